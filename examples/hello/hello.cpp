// examples/hello: the smallest complete tavix program. A window class, a
// main window with a menu bar and keys from the program's own resources
// (hello.rc), a timer that counts the seconds, a message box, and the
// message loop. File > Exit, Alt+X or closing the window ends it.
#include "hello.h"

#include <cstdio>

#include "tavix.h"

namespace {

// The command ids of hello.rc.
constexpr WPARAM kAbout = 1;
constexpr WPARAM kExit = 2;
constexpr UINT kSecondTimer = 1;
constexpr UINT kSecondMs = 1000;

int seconds = 0;

LRESULT HelloWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER:
            ++seconds;
            InvalidateRect(hwnd, nullptr, 0);
            UpdateWindow(hwnd);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            char text[40];
            const int length = std::snprintf(text, sizeof text, "Running for %d s.", seconds);
            TextOut(hdc, 2, 1, "Hello, world!", 13);
            TextOut(hdc, 2, 3, text, length);
            TextOut(hdc, 2, 5, "F1: about, Alt+X: exit", 22);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_COMMAND:
            if (wParam == kAbout) {
                MessageBox(hwnd, "Hello, a tavix program.", "About Hello", MB_OK | MB_ICONASTERISK);
            } else if (wParam == kExit) {
                DestroyWindow(hwnd);
            }
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

int HelloMain(void) {
    seconds = 0;
    InitWindowSystem();

    WNDCLASS cls = {};
    cls.lpszClassName = "Hello";
    cls.lpfnWndProc = HelloWndProc;
    if (!RegisterClass(&cls)) return 1;

    const DWORD style = WS_BORDER | WS_SYSMENU | WS_SHADOW | WS_MOVABLE | WS_CANACTIVATE;
    HWND hwnd = CreateWindowCore("Hello", "Hello", style, 10, 4, 40, 12, 0x1F, 0, 0, 0, 0, nullptr);
    // 0 reads the resources behind the program's own image.
    HMENU menu = LoadMenu(0, "HelloMenu");
    HACCEL keys = LoadAccelerators(0, "HelloKeys");
    if (!hwnd || !menu || !keys) {
        MessageBox(0, "The program's resources are missing.", "Hello", MB_OK | MB_ICONHAND);
        return 1;
    }
    SetMenu(hwnd, menu);
    DrawMenuBar(hwnd);
    SetTimer(hwnd, kSecondTimer, kSecondMs, nullptr);
    SetFocus(hwnd);
    UpdateWindow(hwnd);

    // Alt+letter opens the menu bar, the table's keys become WM_COMMAND;
    // every other message goes to its window procedure.
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        if (!TranslateAccelerator(hwnd, keys, &msg)) DispatchMessage(&msg);
    }
    DestroyAcceleratorTable(keys);
    return static_cast<int>(msg.wParam);
}
