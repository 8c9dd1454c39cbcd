// The window that lies over a screen cell, by the same covering rules as
// text clipping: the topmost window of the whole screen, or the deepest
// descendant of one window.
#include "screen/paint_internal.h"
#include "tavix.h"
#include "wm/wm_internal.h"

namespace tavix::screen {
namespace {

using wm::WindowRecord;

// Children before the window itself, topmost child first.
WindowRecord* DeepestCovering(WindowRecord* parent, int row, int col) {
    for (WindowRecord* c = parent->pFirstCreated; c; c = c->pNextCreated) {
        if (c->style & WS_HIDDEN) continue;
        if (WindowRecord* inner = DeepestCovering(c, row, col)) return inner;
        if (CoversCell(c, row, col, true)) return c;
    }
    return nullptr;
}

}  // namespace
}  // namespace tavix::screen

extern "C" {

HWND WindowFromCell(int row, int col) {
    for (tavix::wm::WindowRecord* z = tavix::wm::ZOrderHead(); z; z = z->pNextZ) {
        if (tavix::screen::CoversCell(z, row, col, true)) return z->hwnd;
    }
    return 0;
}

HWND ChildFromCell(HWND hwnd, int row, int col) {
    tavix::wm::WindowRecord* w = tavix::wm::Resolve(hwnd);
    if (!w) return 0;
    tavix::wm::WindowRecord* found = tavix::screen::DeepestCovering(w, row, col);
    return found ? found->hwnd : 0;
}

}  // extern "C"
