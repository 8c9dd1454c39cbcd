// Window shadows: cells beside and below a window recoloured in the shadow
// colour with their characters kept. The placement bits of the style put
// the shadow above or below and to the left or right; without one it falls
// below and to the right.
//
// A shadow lies outside its window, so it is clipped by the screen and by
// the client areas of the window's ancestors (menus by the screen only),
// never by the window's own visible area, which would leave nothing of it.
#include <algorithm>

#include "screen/paint_internal.h"
#include "tavix.h"
#include "wm/wm_internal.h"

namespace tavix::screen {
namespace {

using wm::WindowRecord;

constexpr int kShadowColour = 1;
constexpr DWORD kShadowAboveLeft = WS_SHADOW_ABOVELEFT;
constexpr DWORD kShadowBelowLeft = WS_SHADOW_BELOWLEFT;
constexpr DWORD kShadowAboveRight = WS_SHADOW_ABOVERIGHT;

struct ShadowAreas {
    RECT row;
    RECT columns;
};

RECT Rect(int left, int top, int right, int bottom) {
    RECT r;
    SetRect(&r, left, top, right, bottom);
    return r;
}

ShadowAreas AreasFor(const WindowRecord* w) {
    const int l = w->rcWindow.left, t = w->rcWindow.top;
    const int r = w->rcWindow.right, b = w->rcWindow.bottom;
    if (w->style & kShadowAboveLeft) {
        return {Rect(l - 2, t - 1, r - 2, t - 1), Rect(l - 2, t, l - 1, b - 1)};
    }
    if (w->style & kShadowBelowLeft) {
        return {Rect(l - 2, b + 1, r - 2, b + 1), Rect(l - 2, t + 1, l - 1, b)};
    }
    if (w->style & kShadowAboveRight) {
        return {Rect(l + 2, t - 1, r + 2, t - 1), Rect(r + 1, t, r + 2, b - 1)};
    }
    return {Rect(l + 2, b + 1, r + 2, b + 1), Rect(r + 1, t + 1, r + 2, b)};
}

void Recolour(const WindowRecord* w, RECT area, BYTE attr) {
    if (!wm::IsMenuWindow(w)) {
        for (const WindowRecord* a = w->pParent; a; a = a->pParent) {
            if (!Intersect(area, area, a->rcClient)) return;
        }
    }
    SetScreenRectAttr(0, &area, InterfaceChar(IC_SHADOW), attr);
}

}  // namespace
}  // namespace tavix::screen

extern "C" BOOL DrawShadow(HWND hwnd) {
    const BYTE attr = GetSysColor(0, tavix::screen::kShadowColour);
    if (SendMessage(hwnd, WM_DRAWSHADOW, 0, 0) != 0) return 1;
    tavix::wm::WindowRecord* w = tavix::wm::Resolve(hwnd);
    if (!w || (w->style & (WS_HIDDEN | WS_MINIMIZE)) || !(w->style & WS_SHADOW)) return 0;
    tavix::screen::ShadowAreas areas = tavix::screen::AreasFor(w);
    tavix::screen::Recolour(w, areas.row, attr);
    tavix::screen::Recolour(w, areas.columns, attr);
    return 1;
}
