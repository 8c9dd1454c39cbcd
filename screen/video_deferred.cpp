// Deferred drawing: a whole repaint is drawn into an off-screen copy of the
// screen and then copied to the screen, only the rows that were written and
// only the columns between the lowest and highest written, so the screen
// does not flicker and a small repaint rewrites little.
//
// Deferred drawing does not nest; the painter tests IsDeferredDrawing before
// it begins.
#include <algorithm>
#include <cstring>

#include "screen/screen_internal.h"
#include "screen/video_state.h"
#include "tavix.h"

namespace tavix::screen {
namespace {

constexpr int kEmptyFirst = 0x7FFF;
constexpr int kEmptyLast = 0;

struct OffscreenBuffer {
    Cell* cells = nullptr;         // rows x cols cells, row-major like the screen
    uint8_t* dirtyRows = nullptr;  // one byte per row, non-zero when written
    int rows = 0;
    int cols = 0;
    size_t bytes = 0;
    int firstDirty = kEmptyFirst;
    int lastDirty = kEmptyLast;
    bool fullRefresh = false;
    bool ready = false;
};

OffscreenBuffer offscreen;

void ResetDirtyState() {
    offscreen.firstDirty = kEmptyFirst;
    offscreen.lastDirty = kEmptyLast;
    offscreen.fullRefresh = false;
    if (offscreen.dirtyRows) std::memset(offscreen.dirtyRows, 0, offscreen.rows);
}

void FreeOffscreenBuffer() {
    myfree(offscreen.dirtyRows);
    myfree(offscreen.cells);
    offscreen = OffscreenBuffer{};
}

// Draws straight to the screen again without copying anything.
void StopDeferredDrawing() {
    video.deferredDrawing = false;
    video.videoSeg = video.screenSeg;
}

// Hides the mouse cursor while a whole copy to or from the screen runs.
class MouseHidden {
  public:
    MouseHidden() { Neighbours().hideMouseCursor(); }
    ~MouseHidden() { Neighbours().showMouseCursor(); }
    MouseHidden(const MouseHidden&) = delete;
    MouseHidden& operator=(const MouseHidden&) = delete;
};

}  // namespace

void AllocOffscreenBuffer() {
    if (video.deferredDrawing) StopDeferredDrawing();
    FreeOffscreenBuffer();
    const int rows = video.screenRows;
    const int cols = video.screenCols;
    const size_t bytes = static_cast<size_t>(rows) * cols * sizeof(Cell);
    auto* dirtyRows = static_cast<uint8_t*>(emalloc(static_cast<size_t>(rows)));
    auto* cells = dirtyRows ? static_cast<Cell*>(emalloc(bytes)) : nullptr;
    if (!dirtyRows || !cells) {
        // Not ready: deferred drawing falls back to drawing on the screen
        // and the next BeginDeferredDrawing tries again.
        myfree(dirtyRows);
        return;
    }
    offscreen.cells = cells;
    offscreen.dirtyRows = dirtyRows;
    offscreen.rows = rows;
    offscreen.cols = cols;
    offscreen.bytes = bytes;
    ResetDirtyState();
    offscreen.ready = true;
}

void ResetOffscreenBuffer() {
    FreeOffscreenBuffer();
}

bool OffscreenFitsScreen() {
    return offscreen.ready && offscreen.rows == video.screenRows &&
           offscreen.cols == video.screenCols;
}

Cell* OffscreenCells() {
    return offscreen.cells;
}

}  // namespace tavix::screen

using namespace tavix::screen;

extern "C" {

void BeginDeferredDrawing(void) {
    if (video.deferredDrawing || !video.screenSeg) return;
    // A buffer made for another screen size is made again.
    if (!OffscreenFitsScreen()) AllocOffscreenBuffer();
    // Without a buffer the repaint is drawn straight on the screen:
    // deferredDrawing stays off, so every writer and the flush behave as
    // for direct drawing.
    if (!OffscreenFitsScreen()) return;
    ResetDirtyState();
    video.deferredDrawing = true;
    MouseHidden mouse;
    video.videoSeg = offscreen.cells;
    std::memcpy(offscreen.cells, video.pageSeg, offscreen.bytes);
}

void EndDeferredDrawing(void) {
    if (!video.deferredDrawing) return;
    video.videoSeg = video.screenSeg;
    {
        MouseHidden mouse;
        // The buffer always has the screen's size while deferred drawing is
        // on; the limits below only keep a stray range inside the row.
        const int first = std::max(offscreen.firstDirty, 0);
        const int last = std::min(offscreen.lastDirty, offscreen.cols - 1);
        if (first <= last) {
            const size_t width = static_cast<size_t>(last - first + 1) * sizeof(Cell);
            for (int row = 0; row < offscreen.rows; ++row) {
                if (!offscreen.fullRefresh && !offscreen.dirtyRows[row]) continue;
                const size_t at = static_cast<size_t>(row) * offscreen.cols + first;
                std::memcpy(video.screenSeg + at, offscreen.cells + at, width);
            }
        }
    }
    ResetDirtyState();
    video.deferredDrawing = false;
}

void ClearOffscreenBuffer(BYTE attr) {
    offscreen.fullRefresh = true;
    offscreen.firstDirty = 0;
    offscreen.lastDirty = video.screenCols - 1;
    if (!video.videoSeg) return;
    std::fill(video.videoSeg,
              video.videoSeg + static_cast<size_t>(video.screenRows) * video.screenCols,
              tavix::platform::MakeCell(video.padChar, attr));
}

void MarkRowDirty(int row) {
    if (offscreen.dirtyRows && row >= 0 && row < offscreen.rows) offscreen.dirtyRows[row] = 1;
}

void MarkColumnsDirty(int first, int last) {
    if (!video.deferredDrawing) return;
    offscreen.firstDirty = std::min(offscreen.firstDirty, first);
    offscreen.lastDirty = std::max(offscreen.lastDirty, last);
}

}  // extern "C"
