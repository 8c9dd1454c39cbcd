// Clipping of a window by the screen and its ancestors (what of it can be
// seen at all), and the test whether a visible window lies over it. Neither
// looks at the windows above a window cell by cell; that is the text
// routines' business.
#include "screen/paint_internal.h"
#include "tavix.h"
#include "wm/wm_internal.h"

namespace tavix::screen {

using wm::WindowRecord;

bool DrawingVisibleRect(WindowRecord* w, RECT& out) {
    if (RepaintRunning()) {
        out = w->rcVisible;
        return !IsEmpty(out);
    }
    return GetVisibleRect(w->hwnd, 0, &out) != 0;
}

namespace {

// A FRAME control is drawn as a border only, so it lies over a rectangle
// only when one of its edges runs through it.
bool FrameEdgeInside(const RECT& frame, const RECT& v) {
    return frame.top >= v.top || frame.bottom <= v.bottom || frame.left >= v.left ||
           frame.right <= v.right;
}

// True when a visible sibling stacked above c overlaps v.
bool SiblingAboveOverlaps(const WindowRecord* c, const RECT& v) {
    if (!StackedAmongSiblings(c)) return false;
    for (const WindowRecord* s = c->pParent->pFirstCreated; s != c; s = s->pNextCreated) {
        if ((s->style & WS_HIDDEN) || !Intersects(s->rcWindow, v)) continue;
        if (s->classIndex == wm::kFrameClass && !FrameEdgeInside(s->rcWindow, v)) continue;
        return true;
    }
    return false;
}

}  // namespace
}  // namespace tavix::screen

using tavix::screen::Intersect;
using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

extern "C" {

BOOL GetVisibleRect(HWND hwnd, LONG wholeWindow, RECT* rect) {
    WindowRecord* w = Resolve(hwnd);
    if (!w || !rect) return 0;
    RECT r = tavix::screen::ScreenRect();
    // Drawing into hidden windows is stopped by the drawing calls; their
    // visible area is left as the whole screen.
    if (w->style & WS_HIDDEN) {
        *rect = r;
        return 1;
    }
    bool useWindow = wholeWindow != 0 || tavix::screen::ClipToWindowRect() != 0;
    if (!Intersect(r, r, useWindow ? w->rcWindow : w->rcClient)) {
        *rect = r;
        return 0;
    }
    // Drop-down and system menus may cover anything.
    WindowRecord* parent = w->pParent;
    if (tavix::wm::IsMenuWindow(w) && parent &&
        (tavix::wm::IsMenuWindow(parent) || (parent->style & WS_SYSMENU))) {
        *rect = r;
        return 1;
    }
    // Scroll bars and menu bars sit in their parent's frame.
    bool inParentFrame = w->classIndex == tavix::wm::kScrollBarClass || tavix::wm::IsMenuWindow(w);
    for (WindowRecord* a = parent; a; a = a->pParent) {
        const RECT& clip = (a == parent && inParentFrame) ? a->rcWindow : a->rcClient;
        if (!Intersect(r, r, clip)) {
            *rect = r;
            return 0;
        }
    }
    *rect = r;
    return 1;
}

BOOL IsWindowOverlapped(HWND hwnd) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 0;
    if (tavix::wm::IsMenuWindow(w) && (w->style & WS_BORDER)) return 0;
    RECT v;
    if (tavix::screen::RepaintRunning()) {
        v = w->rcVisible;
        if (tavix::screen::IsEmpty(v)) return 0;
    } else if (!GetVisibleRect(hwnd, 0, &v)) {
        return 0;
    }
    for (const WindowRecord* c = w; c->pParent; c = c->pParent) {
        if (tavix::screen::SiblingAboveOverlaps(c, v)) return 1;
    }
    return 0;
}

}  // extern "C"
