// examples/windows: overlapping windows to operate with the mouse and the
// keyboard. Drag a title row to move a window, drag its bottom-right corner
// to size it, click the boxes at the right of the title row to iconise,
// maximise and restore it, click the box at the left (or press Alt+Space)
// for the system menu. The Notes window has a menu bar: F10, a lone Alt or
// Alt with an underlined letter opens it, and the status line shows the
// command chosen. The keys are listed in the status line.
#include "windows_example.h"

#include <cstdio>
#include <cstring>

#include "chooser.h"
#include "tavix.h"

namespace {

// WS_CLIPSIBLINGS keeps a window's frame and text out of the windows above
// it when it redraws on its own (a caption turning inactive, the clock).
constexpr DWORD kFrameStyle = WS_BORDER | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_SHADOW |
                              WS_MOVABLE | WS_SIZABLE | WS_CANACTIVATE | WS_CLIPSIBLINGS;
constexpr UINT kClockTimer = 1;

// Key codes of the window system (extended keys are scan code + 128).
constexpr WPARAM kKeyTab = 9;
constexpr WPARAM kKeyEsc = 27;
constexpr WPARAM kKeyAltX = 0x2D + 128;
constexpr WPARAM kKeyCtrlF7 = 228;
constexpr WPARAM kKeyCtrlF8 = 229;
constexpr WPARAM kKeyCtrlF9 = 230;
constexpr WPARAM kKeyCtrlF10 = 231;
constexpr WPARAM kKeyCtrlF5 = 226;

// The key hints of the status line. As many as fit the width are shown,
// the shortest chosen first, each in its place in this order.
const char* const kHints[] = {
    "Tab next window",   "Ctrl+F7 move",    "Ctrl+F8 size", "Ctrl+F9 iconise",
    "Ctrl+F10 maximise", "Ctrl+F5 restore", "Esc quit",
};
constexpr int kHintCount = sizeof kHints / sizeof kHints[0];

// The status line's text for a width: one space, then the chosen hints two
// spaces apart.
void FitHints(int width, char* out, size_t size) {
    bool chosen[kHintCount] = {};
    int used = 1;
    for (int picked = 0; picked < kHintCount; ++picked) {
        int shortest = -1;
        for (int i = 0; i < kHintCount; ++i) {
            if (!chosen[i] &&
                (shortest < 0 || std::strlen(kHints[i]) < std::strlen(kHints[shortest]))) {
                shortest = i;
            }
        }
        int cost = static_cast<int>(std::strlen(kHints[shortest])) + (picked ? 2 : 0);
        if (used + cost > width) break;
        chosen[shortest] = true;
        used += cost;
    }
    std::snprintf(out, size, " ");
    bool first = true;
    for (int i = 0; i < kHintCount; ++i) {
        if (!chosen[i]) continue;
        std::strncat(out, first ? "" : "  ", size - std::strlen(out) - 1);
        std::strncat(out, kHints[i], size - std::strlen(out) - 1);
        first = false;
    }
}

// The command last chosen from the menu bar; the status line shows it in
// place of the key hints once there is one.
char chosenText[128];

// The status line keeps to the bottom row and the whole width when the
// terminal is resized; the repaint that follows shows it again.
LRESULT StatusLineProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_WININICHANGE) {
        MoveWindowTo(hwnd, GetScreenRows() - 1, 0);
        SizeWindow(hwnd, 1, GetScreenCols());
        return 0;
    }
    if (message == WM_PAINT) {
        DefWindowProc(hwnd, message, wParam, lParam);
        RECT client;
        GetClientRect(hwnd, &client);
        char text[256];
        if (chosenText[0]) {
            std::snprintf(text, sizeof text, "%s", chosenText);
        } else {
            FitHints(client.right - client.left + 1, text, sizeof text);
        }
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        TextOut(hdc, 0, 0, text, static_cast<int>(std::strlen(text)));
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Icons take their slots from the bottom-right corner of the screen; the
// slots move up one row so that the status line stays in view.
void KeepIconAboveStatusLine(HWND hwnd, LPARAM lParam) {
    if (!IsIconic(hwnd) || !lParam) return;
    RECT& icon = reinterpret_cast<MINMAXINFO*>(lParam)->rcMinimized;
    const int overlap = icon.bottom - (GetScreenRows() - 2);
    if (overlap <= 0) return;
    icon.top = static_cast<int16_t>(icon.top - overlap);
    icon.bottom = static_cast<int16_t>(icon.bottom - overlap);
}

// The commands of the Notes window's menu bar (windows.rc).
enum Command : UINT {
    kCmdNext = 100,
    kCmdMove,
    kCmdSize,
    kCmdMinimize,
    kCmdMaximize,
    kCmdRestore,
    kCmdExit,
    kCmdOpen,
    kCmdShadows = 110,
    kCmdClock,
    kCmdNothing,
    kCmdBlue = 120,
    kCmdCyan,
    kCmdRed,
    kCmdAbout = 130,
};

HWND statusWindow = 0;
HMENU menuBar = 0;

// The status line names the command chosen from the menu bar.
void ShowChosen(UINT id) {
    char item[48] = {};
    GetMenuString(menuBar, id, item, sizeof item, MF_BYCOMMAND);
    char* out = item;
    // The name without its mnemonic mark and without the key shown after a tab.
    for (const char* in = item; *in && *in != '\t'; ++in) {
        if (*in != '~') *out++ = *in;
    }
    *out = 0;
    std::snprintf(chosenText, sizeof chosenText, " Chosen: %s (command %u)", item, id);
    InvalidateRect(statusWindow, nullptr, 1);
    UpdateWindow(statusWindow);
}

void ToggleCheck(UINT id) {
    const bool checked = (GetMenuState(menuBar, id, MF_BYCOMMAND) & MF_CHECKED) != 0;
    CheckMenuItem(menuBar, id, checked ? MF_UNCHECKED : MF_CHECKED);
}

bool quitRequested = false;

void ActivateNext();

void RunCommand(HWND hwnd, UINT id) {
    switch (id) {
        case kCmdNext:
            ActivateNext();
            break;
        case kCmdMove:
            PostMessage(hwnd, WM_SYSCOMMAND, SC_MOVE, 0);
            break;
        case kCmdSize:
            PostMessage(hwnd, WM_SYSCOMMAND, SC_SIZE, 0);
            break;
        case kCmdMinimize:
            PostMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
            break;
        case kCmdMaximize:
            PostMessage(hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
            break;
        case kCmdRestore:
            PostMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
            break;
        case kCmdExit:
            quitRequested = true;
            break;
        case kCmdOpen: {
            // The file chooser of examples/files; the status line names the file.
            char path[sizeof chosenText - 16];
            if (ChooseFile(hwnd, path, sizeof path)) {
                std::snprintf(chosenText, sizeof chosenText, " Opened: %s", path);
                InvalidateRect(statusWindow, nullptr, 1);
                UpdateWindow(statusWindow);
                return;
            }
            break;
        }
        case kCmdShadows:
        case kCmdClock:
            ToggleCheck(id);
            break;
        case kCmdBlue:
        case kCmdCyan:
        case kCmdRed:
            for (UINT c = kCmdBlue; c <= kCmdRed; ++c) {
                CheckMenuItem(menuBar, c, c == id ? MF_CHECKED : MF_UNCHECKED);
            }
            break;
        default:
            break;
    }
    ShowChosen(id);
}

// Text windows: the lines to show, kept in the window's extra bytes.
LRESULT TextWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        RunCommand(hwnd, wParam);
        return 0;
    }
    if (message == WM_GETMINMAXINFO) KeepIconAboveStatusLine(hwnd, lParam);
    if (message == WM_PAINT) {
        DefWindowProc(hwnd, message, wParam, lParam);
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        const char* text = static_cast<const char*>(GetWindowLongPtr(hwnd, 0));
        int row = 0;
        for (const char* line = text; line && *line; ++row) {
            const char* end = std::strchr(line, '\n');
            int length = end ? static_cast<int>(end - line) : static_cast<int>(std::strlen(line));
            TextOut(hdc, 1, row, line, length);
            line = end ? end + 1 : line + length;
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT ClockWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            SetTimer(hwnd, kClockTimer, 1000, nullptr);
            return 0;
        case WM_GETMINMAXINFO:
            KeepIconAboveStatusLine(hwnd, lParam);
            return DefWindowProc(hwnd, message, wParam, lParam);
        case WM_TIMER:
            InvalidateRect(hwnd, nullptr, 0);
            UpdateWindow(hwnd);
            return 0;
        case WM_PAINT: {
            DefWindowProc(hwnd, message, wParam, lParam);
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            int h = 0, m = 0, s = 0;
            GetTime(&h, &m, &s);
            char text[16];
            std::snprintf(text, sizeof text, "%02d:%02d:%02d", h % 100, m % 100, s % 100);
            RECT client;
            GetClientRect(hwnd, &client);
            int width = client.right - client.left + 1;
            int height = client.bottom - client.top + 1;
            TextOut(hdc, (width - 8) / 2, (height - 1) / 2, text, 8);
            EndPaint(hwnd, &ps);
            return 0;
        }
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

bool RegisterClasses() {
    ClassRecord text = {};
    text.lpszClassName = "TextWindow";
    text.lpfnWndProc = TextWindowProc;
    text.cbWndExtra = sizeof(void*);
    ClassRecord clock = {};
    clock.lpszClassName = "ClockWindow";
    clock.lpfnWndProc = ClockWindowProc;
    ClassRecord status = {};
    status.lpszClassName = "StatusLine";
    status.lpfnWndProc = StatusLineProc;
    return RegisterClass(&text) && RegisterClass(&clock) && RegisterClass(&status);
}

HWND MakeTextWindow(const char* title, const char* text, DWORD style, int x, int y, int width,
                    int height, HWND parent, WORD attr) {
    HWND hwnd = CreateWindowCore("TextWindow", title, style, x, y, width, height, attr, 0, parent,
                                 0, 0, nullptr);
    SetWindowLongPtr(hwnd, 0, const_cast<char*>(text));
    return hwnd;
}

// The top-level windows that take part in Tab, in creation order.
HWND windows[8];
int windowCount = 0;

void Activate(HWND hwnd) {
    if (IsIconic(hwnd)) ShowWindow(hwnd, SW_RESTORE);
    BringWindowToTop(hwnd);
    SetFocus(hwnd);
}

void ActivateNext() {
    HWND active = GetActiveWindow();
    int current = -1;
    for (int i = 0; i < windowCount; ++i) {
        if (windows[i] == active) current = i;
    }
    Activate(windows[(current + 1) % windowCount]);
}

// Keys the program handles itself before dispatch; true when consumed.
bool HandleKey(const MSG& m, bool& quit) {
    if (m.message != WM_CHAR) return false;
    // Keys in an open menu are the menu's.
    if (GetWindowState(GetFocus()) & WF_MENU) return false;
    HWND active = GetActiveWindow();
    switch (m.wParam) {
        case kKeyTab:
            ActivateNext();
            return true;
        case kKeyEsc:
        case kKeyAltX:
            quit = true;
            return true;
        case kKeyCtrlF7:
            PostMessage(active, WM_SYSCOMMAND, SC_MOVE, 0);
            return true;
        case kKeyCtrlF8:
            PostMessage(active, WM_SYSCOMMAND, SC_SIZE, 0);
            return true;
        case kKeyCtrlF9:
            PostMessage(active, WM_SYSCOMMAND, SC_MINIMIZE, 0);
            return true;
        case kKeyCtrlF10:
            PostMessage(active, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
            return true;
        case kKeyCtrlF5:
            PostMessage(active, WM_SYSCOMMAND, SC_RESTORE, 0);
            return true;
        default:
            return false;
    }
}

}  // namespace

int WindowsMain() {
    InitWindowSystem();
    UseSystemColors(0, 1);
    if (!RegisterClasses()) return 1;
    int rows = GetScreenRows();
    int cols = GetScreenCols();

    statusWindow =
        CreateWindowCore("StatusLine", "", 0, 0, rows - 1, cols, 1, 0x70, 0, 0, 0, 0, nullptr);

    HWND editor = MakeTextWindow("Notes",
                                 "Drag the title row to move this window.\n"
                                 "Drag the bottom-right corner to size it.\n"
                                 "The boxes at the right iconise, maximise\n"
                                 "and restore it.",
                                 kFrameStyle, 2, 1, 46, 12, 0, 0x1F);
    MakeTextWindow("Child", "A child window\nclipped by its parent.", WS_CHILD | WS_BORDER, 6, 8,
                   28, 4, editor, 0x30);
    windows[windowCount++] = editor;
    // The bar comes from the resource block behind the executable.
    menuBar = LoadMenu(0, "NotesMenu");
    SetMenu(editor, menuBar);
    const HACCEL keys = LoadAccelerators(0, "NotesKeys");

    windows[windowCount++] =
        MakeTextWindow("Colours", "Windows have their own\ncolours and shadows.", kFrameStyle,
                       cols / 2 - 4, 4, 34, 8, 0, 0x4F);
    windows[windowCount++] = CreateWindowCore("ClockWindow", "Clock", kFrameStyle, cols - 24,
                                              rows - 9, 20, 5, 0x2F, 0, 0, 0, 0, nullptr);
    windows[windowCount++] = MakeTextWindow("Keys", "Tab cycles the windows.\nEsc or Alt+X quits.",
                                            kFrameStyle, 10, rows / 2 + 2, 30, 6, 0, 0x70);

    RepaintScreen();
    Activate(windows[0]);

    MSG m;
    bool quit = false;
    while (!quit && !quitRequested && GetMessage(&m, 0, 0, 0)) {
        // Alt with an underlined letter opens that item of the menu bar; the
        // table's keys become the Notes window's commands.
        if (HandleKey(m, quit) || TranslateAccelerator(editor, keys, &m)) continue;
        DispatchMessage(&m);
    }
    return 0;
}
