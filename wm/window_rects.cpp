// Reading a window's rectangles, in screen cells.
#include "screen/rects.h"
#include "tavix.h"
#include "wm/wm_internal.h"

using tavix::screen::kEmptyRect;

extern "C" {

// An invalid handle still fills the caller's rectangle, with kEmptyRect, and still returns lpRect;
// a null result means only that lpRect was null.
RECT* GetWindowRect(HWND hwnd, RECT* lpRect) {
    if (!lpRect) return nullptr;
    tavix::wm::WindowRecord* w = tavix::wm::Resolve(hwnd);
    *lpRect = w ? w->rcWindow : kEmptyRect;
    return lpRect;
}

RECT* GetClientRect(HWND hwnd, RECT* lpRect) {
    if (!lpRect) return nullptr;
    tavix::wm::WindowRecord* w = tavix::wm::Resolve(hwnd);
    *lpRect = w ? w->rcClient : kEmptyRect;
    return lpRect;
}

}  // extern "C"
