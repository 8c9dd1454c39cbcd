// The "Hello" MDI child: a greeting in the colour chosen from the Color
// menu, the Hello menu bar while it is active, and a confirmation before it
// closes.
#include "app/demo.h"

using demo::State;

namespace {

// The window's own record, reached through its extra bytes.
struct HelloRecord {
    WORD iColor;   // command id of the chosen colour
    WORD clrText;  // foreground colour of the greeting
};

// Colour of each colour command, from IDM_BLACK on.
constexpr WORD kColours[] = {0, 4, 2, 1, 7};
constexpr int kColourCount = sizeof kColours / sizeof kColours[0];
constexpr WORD kCloseQuestion = MB_OKCANCEL | MB_ICONQUESTION;

HelloRecord* RecordOf(HWND hwnd) {
    return static_cast<HelloRecord*>(GetWindowLongPtr(hwnd, 0));
}

bool IsColourCommand(WPARAM id) {
    return id >= demo::IDM_BLACK && id < demo::IDM_BLACK + kColourCount;
}

void ChooseColour(HWND hwnd, WPARAM id) {
    HelloRecord* record = RecordOf(hwnd);
    if (!record) return;
    HMENU menu = GetMenu(State().hwndFrame);
    CheckMenuItem(menu, record->iColor, MF_UNCHECKED);
    CheckMenuItem(menu, static_cast<UINT>(id), MF_CHECKED);
    record->iColor = static_cast<WORD>(id);
    record->clrText = kColours[id - demo::IDM_BLACK];
    // No paint message is ever queued: the greeting is drawn in its new
    // colour now.
    InvalidateRect(hwnd, nullptr, 0);
    UpdateWindow(hwnd);
}

void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    if (!hdc) return;
    if (HelloRecord* record = RecordOf(hwnd)) SetTextColor(hdc, record->clrText);
    EraseBackground(hwnd);
    TextOut(hdc, 0, 0, "Hello, World!", 13);
    EndPaint(hwnd, &ps);
}

void OnMdiActivate(HWND hwnd, WPARAM active) {
    const demo::Globals& g = State();
    if (active) {
        SendMessage(g.hwndClient, WM_MDISETMENU, 0, MAKELONG(g.hMenuHello, g.hMenuHelloWindow));
    }
    if (HelloRecord* record = RecordOf(hwnd)) {
        CheckMenuItem(g.hMenuHello, record->iColor, active ? MF_CHECKED : MF_UNCHECKED);
    }
    if (!active) {
        SendMessage(g.hwndClient, WM_MDISETMENU, 0, MAKELONG(g.hMenuInit, g.hMenuInitWindow));
    }
    DrawMenuBar(g.hwndFrame);
}

}  // namespace

LRESULT HelloWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            auto* record = static_cast<HelloRecord*>(emalloc(sizeof(HelloRecord)));
            if (record) *record = {demo::IDM_BLACK, 0};
            SetWindowLongPtr(hwnd, 0, record);
            State().hwndClient = GetParent(hwnd);
            State().hwndFrame = GetParent(State().hwndClient);
            return 0;
        }
        case WM_COMMAND:
            if (IsColourCommand(wParam)) {
                ChooseColour(hwnd, wParam);
                return 0;
            }
            // Other commands reach the child from the system menu of a
            // maximised child on the frame's bar; the default procedure
            // carries them out.
            break;
        case WM_PAINT:
            Paint(hwnd);
            return 0;
        case WM_MDIACTIVATE:
            OnMdiActivate(hwnd, wParam);
            return 0;
        case WM_CLOSE:
        case WM_QUERYENDSESSION:
            if (MessageBox(hwnd, "OK to close window?", "Hello", kCloseQuestion) != IDOK) return 0;
            break;
        case WM_DESTROY:
            myfree(SetWindowLongPtr(hwnd, 0, nullptr));
            return 0;
        default:
            break;
    }
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}
