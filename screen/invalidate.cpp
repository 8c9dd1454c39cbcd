// Update rectangles: what of a window's client area is out of date. A window
// has one update rectangle, the bounding box of everything invalidated, and
// a flag that asks for the background to be erased at the next BeginPaint.
// Nothing here paints: an update rectangle only waits for UpdateWindow,
// BeginPaint or a repaint.
#include "screen/paint_internal.h"
#include "tavix.h"
#include "wm/wm_internal.h"

using tavix::screen::IsEmpty;
using tavix::screen::kEmptyRect;
using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

extern "C" {

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 0;
    RECT r = w->rcClient;
    if (rect) IntersectRect(&r, &r, rect);
    if (!IsEmpty(w->rcUpdate)) UnionRect(&r, &w->rcUpdate, &r);
    w->rcUpdate = IsEmpty(r) ? kEmptyRect : r;
    if (erase & 0xFF) w->state |= WF_UPDATEPENDING;
    return 1;
}

// One rectangle cannot hold an update area with a hole, so validating a
// part in the middle leaves the whole bounding box out of date; only bands
// that reach the edge of the update rectangle go away.
BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    WindowRecord* w = Resolve(hwnd);
    if (!w || IsEmpty(w->rcUpdate)) return 0;
    if (!rect) {
        w->rcUpdate = kEmptyRect;
        return 1;
    }
    RECT v;
    if (!IntersectRect(&v, rect, &w->rcClient)) return 1;
    RECT bands[5];
    SubtractRect(&w->rcUpdate, &v, bands);
    RECT remaining = kEmptyRect;
    for (int i = 0; i < 5; ++i) {
        if (i == 2 || IsEmpty(bands[i])) continue;
        UnionRect(&remaining, &remaining, &bands[i]);
    }
    w->rcUpdate = remaining;
    return 1;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase) {
    WindowRecord* w = Resolve(hwnd);
    if (!w || IsEmpty(w->rcUpdate)) {
        if (rect) *rect = kEmptyRect;
        return 0;
    }
    // The erase message gets a rectangle of its own when the caller passed
    // none, so that it never sees a null pointer.
    RECT local = w->rcUpdate;
    RECT* target = rect ? rect : &local;
    *target = w->rcUpdate;
    if (erase) SendMessage(hwnd, WM_ERASEBKGND, 0xFFFF, reinterpret_cast<LPARAM>(target));
    return 1;
}

BOOL SetUpdateRect(HWND hwnd, const RECT* rect) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 0;
    w->rcUpdate = (rect && !IsEmpty(*rect)) ? *rect : kEmptyRect;
    return 1;
}

}  // extern "C"
