// What the geometry files share: rectangle helpers, the frame scroll bars of
// a window, the show tree, the limits record and the system-menu item
// states that follow maximising and iconising.
#pragma once

#include "tavix.h"
#include "wm/wm_internal.h"

namespace tavix::wm {

inline constexpr RECT kEmptyRect = {1, 1, 0, 0};
inline constexpr WORD kScrollBarClass = 4;

inline bool IsEmptyRect(const RECT& r) {
    return IsRectEmpty(&r) != 0;
}

// The common part, or the canonical empty rectangle.
inline RECT IntersectRects(const RECT& a, const RECT& b) {
    RECT r;
    IntersectRect(&r, &a, &b);
    return r;
}

inline bool RectContains(const RECT& r, int col, int row) {
    return col >= r.left && col <= r.right && row >= r.top && row <= r.bottom;
}

inline int RectWidth(const RECT& r) {
    return r.right - r.left + 1;
}

inline int RectHeight(const RECT& r) {
    return r.bottom - r.top + 1;
}

inline RECT WholeScreen() {
    return RECT{0, 0, static_cast<int16_t>(GetScreenCols() - 1),
                static_cast<int16_t>(GetScreenRows() - 1)};
}

// The built-in class a window's class descends from.
inline WORD RootClassOf(const WindowRecord* w) {
    ClassRecord* c = GetClassRecord(w->classIndex);
    return c ? c->rootIndex : w->classIndex;
}

// A window's frame scroll bars: among its scroll-bar children the last one
// with WS_VSCROLL is the vertical bar, the last other one the horizontal bar.
struct FrameScrollBars {
    HWND horizontal = 0;
    HWND vertical = 0;
};
FrameScrollBars GetFrameScrollBars(const WindowRecord* w);

// A scroll bar whose range is empty (minimum equals maximum) stays hidden.
bool ScrollRangeIsEmpty(const WindowRecord* bar);

// Sets or clears WS_HIDDEN on a window and its subtree with one
// WM_SHOWWINDOW each; the menu bars of the descendants follow them.
BOOL ShowWindowTree(HWND hwnd, bool show);

// Moves a window to a rectangle's top-left cell and gives it its size.
void PlaceWindow(HWND hwnd, const RECT& r);

// Sends WM_GETMINMAXINFO with one rectangle of the limits record set and
// returns that rectangle as the window left it.
enum class LimitsSlot { kMaximized, kMinimized };
RECT AskLimits(HWND hwnd, LimitsSlot slot, const RECT& proposed);

// The system-menu items that each change of state enables and grays.
enum class StateChange { kMaximized, kRestoredFromMaximized, kIconised, kRestoredFromIconised };
void UpdateSystemMenuItems(HWND hwnd, StateChange change);

// True when the window lies anywhere below root (a window is not its own
// descendant).
inline bool IsDescendant(HWND root, HWND hwnd) {
    return IsChild(root, hwnd) != 0;
}

}  // namespace tavix::wm
