/* A C program against include/tavix.h, compiled as C99 with every warning
 * and linked by the C compiler driver: the header is plain C, and the
 * library brings the C++ run-time it needs. It starts the window system
 * (the test runs it in a pty), creates a window of its own class, sends it
 * a message, and leaves through the message loop without waiting; status 0
 * when every step did what it should. */
#include <stdio.h>

#include "tavix.h"

static int created = 0;
static int pinged = 0;

static LRESULT ProgramWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) ++created;
    if (message == WM_USER) {
        pinged = (int)wParam;
        return 42;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

int main(void) {
    WNDCLASS cls = {0};
    HWND hwnd;
    MSG msg;
    if (!InitWindowSystem()) return 1;
    cls.lpszClassName = "CProgram";
    cls.lpfnWndProc = ProgramWndProc;
    if (!RegisterClass(&cls)) return 2;
    hwnd = CreateWindow("CProgram", "From C", WS_BORDER, 2, 2, 20, 5, 0, 0, 0, NULL);
    if (!hwnd || created != 1) return 3;
    if (SendMessage(hwnd, WM_USER, 7, 0) != 42 || pinged != 7) return 4;
    PostQuitMessage(5);
    while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
    if (msg.wParam != 5) return 5;
    puts("c_program: ok");
    return 0;
}
