// A window-system program for the idle test: a message loop that reports on
// the screen what woke it. 'p' posts a message to itself, 't' sets a
// half-second timer, 'q' quits.
#include "tavix.h"

namespace {

void Show(const char* text) {
    WriteStringPadded(1, 0, text, 0x07, 40);
}

LRESULT ProbeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    static int timers = 0;
    switch (message) {
        case WM_CHAR:
            if (wParam == 'p') PostMessage(hwnd, WM_USER, 0, 0);
            if (wParam == 't') SetTimer(hwnd, 1, 500, nullptr);
            if (wParam == 'q') PostQuitMessage(0);
            return 0;
        case WM_USER:
            Show("posted message handled");
            return 0;
        case WM_TIMER:
            KillTimer(hwnd, 1);
            Show(++timers == 1 ? "timer fired" : "timer fired again");
            return 0;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

int main() {
    InitWindowSystem();
    HWND hwnd = CreateWindow("NORMAL", "probe", 0, 0, 0, 40, 3, 0, 0, 0, nullptr);
    SetWindowProc(hwnd, ProbeProc);
    SetFocus(hwnd);
    WriteString(0, 0, "idle probe waiting", 0x07);
    MSG m;
    while (GetMessage(&m, 0, 0, 0)) DispatchMessage(&m);
    return static_cast<int>(m.wParam);
}
