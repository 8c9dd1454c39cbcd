// Bringing a window to the top: the window and every ancestor below the one
// that already holds the topmost window are raised, and the outermost of
// them is repainted with its subtree, which draws the raised window over
// what covered it. For a top-level window that is the desktop: the whole
// screen.
#include "screen/paint_internal.h"
#include "tavix.h"
#include "wm/wm_internal.h"

namespace tavix::screen {
namespace {

using wm::WindowRecord;

// Following pParent, so that a menu owned by a window below root counts as
// lying inside root as well.
bool LiesWithin(const WindowRecord* root, const WindowRecord* w) {
    for (const WindowRecord* a = w->pParent; a; a = a->pParent) {
        if (a == root) return true;
    }
    return false;
}

WindowRecord* TopmostShown() {
    for (WindowRecord* z = wm::ZOrderHead(); z; z = z->pNextZ) {
        if (!(z->style & WS_HIDDEN)) return z;
    }
    return nullptr;
}

class RaiseFlagScope {
  public:
    RaiseFlagScope() { SetPaintFlags(kPaintRaise); }
    ~RaiseFlagScope() { ClearPaintFlags(kPaintRaise); }
    RaiseFlagScope(const RaiseFlagScope&) = delete;
    RaiseFlagScope& operator=(const RaiseFlagScope&) = delete;
};

}  // namespace
}  // namespace tavix::screen

extern "C" BOOL BringWindowToTop(HWND hwnd) {
    using tavix::wm::WindowRecord;
    WindowRecord* w = tavix::wm::Resolve(hwnd);
    WindowRecord* desktop = tavix::wm::DesktopRecord();
    if (!w || w == desktop || (w->style & WS_MINIMIZE)) return 0;
    WindowRecord* top = tavix::screen::TopmostShown();
    if (!top) return 1;
    if (top == w || tavix::screen::LiesWithin(w, top) || top->hwnd == w->hMenu) return 1;

    tavix::screen::RaiseFlagScope raising;
    WindowRecord* outermost = nullptr;
    for (WindowRecord* a = w->pParent; a && a != desktop && !tavix::screen::LiesWithin(a, top);
         a = a->pParent) {
        tavix::wm::RaiseWindowRecord(a, true);
        outermost = a;
    }
    tavix::wm::RaiseWindowRecord(w, true);
    WindowRecord* repaint = outermost ? outermost : w->pParent;
    if (repaint && tavix::screen::Intersects(repaint->rcWindow, w->rcWindow)) {
        PaintWindowTree(repaint->hwnd);
    }
    return 1;
}
