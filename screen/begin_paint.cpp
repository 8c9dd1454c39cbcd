// What a window procedure calls to paint on its own: BeginPaint and
// EndPaint around its drawing, UpdateWindow to have the out-of-date part
// painted now, EraseBackground before it fills its whole client area.
#include "screen/paint_internal.h"
#include "tavix.h"
#include "wm/wm_internal.h"

using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

extern "C" {

BOOL UpdateWindow(HWND hwnd) {
    if (!Resolve(hwnd)) return 0;
    RECT r;
    if (!GetUpdateRect(hwnd, &r, 0)) return 1;
    SendMessage(hwnd, WM_PAINT, 1, reinterpret_cast<LPARAM>(&r));
    if (WindowRecord* w = Resolve(hwnd)) w->rcUpdate = tavix::screen::kEmptyRect;
    return 1;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    if (!ps || !Resolve(hwnd)) return nullptr;
    HDC hdc = GetDC(hwnd);
    if (!hdc) return nullptr;
    ps->hdc = hdc;
    GetUpdateRect(hwnd, &ps->rcPaint, 0);
    ps->fErase = 0;
    WindowRecord* w = Resolve(hwnd);
    if (w && (w->state & WF_UPDATEPENDING)) {
        SendMessage(hwnd, WM_ERASEBKGND, 1, reinterpret_cast<LPARAM>(hdc));
        ps->fErase = 1;
        w = Resolve(hwnd);  // the erase handler may have destroyed it
        if (w) w->state &= ~WF_UPDATEPENDING;
    }
    if (w) w->rcUpdate = tavix::screen::kEmptyRect;
    return hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (!ps) return 0;
    return ReleaseDC(hwnd, ps->hdc);
}

BOOL EraseBackground(HWND hwnd) {
    if (!Resolve(hwnd)) return 0;
    return SendMessage(hwnd, WM_ERASEBKGND, 0, 0) ? 1 : 0;
}

}  // extern "C"
