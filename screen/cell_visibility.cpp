// Whether one cell of a window can be drawn without overwriting a window
// that lies above it. Frame cells and single characters are tested this
// way; text runs use the per-row column mask of the text routines instead.
// During a full-screen repaint the painting order alone decides, so only
// the screen and the ancestors clip.
#include "screen/paint_internal.h"
#include "tavix.h"
#include "wm/wm_internal.h"

namespace tavix::screen {
namespace {

using wm::WindowRecord;

bool OnEdge(const RECT& r, int row, int col) {
    return row == r.top || row == r.bottom || col == r.left || col == r.right;
}

}  // namespace

bool CoversCell(WindowRecord* w, int row, int col, bool wholeWindow) {
    if ((w->style & WS_HIDDEN) || !Contains(w->rcWindow, row, col)) return false;
    const bool frame = w->classIndex == wm::kFrameClass;
    if (w->style & WS_CLIPSIBLINGS) {
        RECT v;
        if (!GetVisibleRect(w->hwnd, wholeWindow ? 1 : 0, &v) || !Contains(v, row, col)) {
            return false;
        }
        return !frame || OnEdge(v, row, col);
    }
    return !frame || OnEdge(w->rcWindow, row, col);
}

}  // namespace tavix::screen

using tavix::screen::CoversCell;
using tavix::wm::WindowRecord;

extern "C" BOOL IsCellVisible(HWND hwnd, int row, int col) {
    WindowRecord* w = tavix::wm::Resolve(hwnd);
    if (!w) return 0;
    const long screenRow = static_cast<long>(row) + w->rcClient.top;
    const long screenCol = static_cast<long>(col) + w->rcClient.left;
    if (screenRow < 0 || screenRow >= GetScreenRows() || screenCol < 0 ||
        screenCol >= GetScreenCols()) {
        return 0;
    }
    const int r = static_cast<int>(screenRow);
    const int c = static_cast<int>(screenCol);
    RECT visible;
    if (!tavix::screen::DrawingVisibleRect(w, visible) || !tavix::screen::Contains(visible, r, c)) {
        return 0;
    }
    if (tavix::screen::FullRepaintRunning()) return 1;
    if (w->style & WS_CLIPCHILDREN) {
        for (WindowRecord* child = w->pFirstCreated; child; child = child->pNextCreated) {
            if (CoversCell(child, r, c, true)) return 0;
        }
    }
    WindowRecord* desktop = tavix::wm::DesktopRecord();
    WindowRecord* start = (w->style & WS_CLIPSIBLINGS) ? w : w->pParent;
    for (WindowRecord* a = start; a && a != desktop && a->pParent; a = a->pParent) {
        if (!tavix::screen::StackedAmongSiblings(a)) continue;
        for (WindowRecord* s = a->pParent->pFirstCreated; s != a; s = s->pNextCreated) {
            if (s != w && CoversCell(s, r, c, true)) return 0;
        }
    }
    for (WindowRecord* z = tavix::wm::ZOrderHead(); z && z != w; z = z->pNextZ) {
        if (!tavix::wm::IsTopLevel(z) && !tavix::wm::IsMenuWindow(z)) continue;
        if (CoversCell(z, r, c, true)) return 0;
    }
    return 1;
}
