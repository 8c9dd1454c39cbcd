// The scroll bar's instance data, kept at the start of its controlData. Only
// the scroll bar's own files read and write it; the window manager asks
// whether a range is empty through the hook start-up installs.
#pragma once

#include <cstdint>

#include "tavix.h"
#include "wm/wm_internal.h"

namespace tavix::controls {

struct ScrollBarInfo {
    int16_t nMin;      // lowest position
    int16_t nMax;      // highest position
    int16_t nPos;      // current position
    int16_t thumbPos;  // cell of the thumb counted from the first arrow
    uint32_t sbFlags;  // low byte: vertical or horizontal bar
};
static_assert(sizeof(ScrollBarInfo) == 12 && sizeof(ScrollBarInfo) <= wm::kControlDataBytes);

ScrollBarInfo LoadScrollBarInfo(const wm::WindowRecord* bar);

// True when hwnd is a scroll bar whose range is empty (minimum equals
// maximum): such a bar stays hidden when its parent is shown.
bool ScrollRangeIsEmpty(HWND hwnd);

}  // namespace tavix::controls
