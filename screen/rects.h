// Rectangle arithmetic in character cells, the one vocabulary every floor
// from the video driver up uses. Right and bottom are inclusive; every
// result that comes out empty is the canonical empty rectangle (1, 1, 0, 0),
// so that empty rectangles compare equal. Points are given as (row, column),
// the order of every internal drawing routine.
#pragma once

#include "tavix.h"

namespace tavix::screen {

inline constexpr RECT kEmptyRect = {1, 1, 0, 0};

inline bool IsEmpty(const RECT& r) {
    return r.bottom < r.top || r.right < r.left;
}

inline bool Contains(const RECT& r, int row, int col) {
    return col >= r.left && col <= r.right && row >= r.top && row <= r.bottom;
}

// True when the two share at least one cell.
inline bool Intersects(const RECT& a, const RECT& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The intersection, or kEmptyRect; true when it is not empty.
bool Intersect(RECT& dst, const RECT& a, const RECT& b);

// The common part, or kEmptyRect.
inline RECT Intersection(const RECT& a, const RECT& b) {
    RECT r;
    Intersect(r, a, b);
    return r;
}

inline int Width(const RECT& r) {
    return r.right - r.left + 1;
}

inline int Height(const RECT& r) {
    return r.bottom - r.top + 1;
}

// The whole screen in screen cells.
inline RECT ScreenRect() {
    return {0, 0, static_cast<int16_t>(GetScreenCols() - 1),
            static_cast<int16_t>(GetScreenRows() - 1)};
}

}  // namespace tavix::screen
