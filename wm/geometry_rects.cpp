// Window rectangles without side effects: storing one directly, widening a
// client rectangle to the window rectangle a style needs, and the two state
// queries.
#include "tavix.h"
#include "wm/geometry_internal.h"

using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

namespace {

// Styles that give a window a caption row above its client area.
constexpr DWORD kCaptionStyles =
    WS_BORDER | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CANACTIVATE | WS_SYSMENU;

}  // namespace

extern "C" {

BOOL SetWindowRectDirect(HWND hwnd, int bottom, int right, int top, int left) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 0;
    w->rcWindow = {static_cast<int16_t>(left), static_cast<int16_t>(top),
                   static_cast<int16_t>(right), static_cast<int16_t>(bottom)};
    return UpdateClientRect(hwnd);
}

void AdjustWindowRect(RECT* lpRect, DWORD dwStyle, BOOL bMenu) {
    if (!lpRect) return;
    if (dwStyle & WS_BORDER) {
        --lpRect->left;
        ++lpRect->right;
        ++lpRect->bottom;
    } else {
        if (dwStyle & WS_VSCROLL) ++lpRect->right;
        if (dwStyle & WS_HSCROLL) ++lpRect->bottom;
    }
    if (dwStyle & kCaptionStyles) --lpRect->top;
    if (bMenu) --lpRect->top;
}

BOOL IsZoomed(HWND hwnd) {
    WindowRecord* w = Resolve(hwnd);
    return (w && (w->style & WS_MAXIMIZE)) ? 1 : 0;
}

BOOL IsIconic(HWND hwnd) {
    WindowRecord* w = Resolve(hwnd);
    return (w && (w->style & WS_MINIMIZE)) ? 1 : 0;
}

}  // extern "C"
