// Which windows lie over which cells during one full-screen repaint, for
// the covered-columns mask of the text routines. A repaint draws every
// window once from the geometry it found at its start (the same snapshot
// rcVisible is), so the whole-window visible rectangle of each window is
// worked out once and kept per cell as the rank of the topmost window over
// it: a mask is then a read of the columns the text uses, whatever the
// number of windows above.
#pragma once

#include <cstdint>

#include "tavix.h"

namespace tavix::wm {
struct WindowRecord;
}

namespace tavix::screen {

// The record lives from the start of a full-screen repaint to its end; a
// repaint started inside another starts afresh and ends it for both. A
// repaint of part of the screen records only that area: outside it no
// window counts as covering anything.
void BeginRepaintCoverage(const RECT* area = nullptr);
void EndRepaintCoverage();

// Marks in masked[first..last] (one byte per screen column) the columns of
// screen row `row` that windows above w cover, by the rules of the text
// routines (siblings above w and its ancestors, and top-level and menu
// windows in front of it, for WS_CLIPSIBLINGS; its children for
// WS_CLIPCHILDREN). False when no record is running or memory for it ran
// out; the caller then works the mask out window by window.
bool MaskCoveredFromRepaint(wm::WindowRecord* w, int row, int first, int last, uint8_t* masked);

}  // namespace tavix::screen
