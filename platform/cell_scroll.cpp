// Scrolling an area of a cell array, as the BIOS scroll functions do.
#include "platform/cell_scroll.h"

#include <algorithm>

namespace tavix::platform {

// Scrolls a rectangle of a row-major cell array in place: the inclusive bounds are clipped to the
// screen, then each row is copied or blanked.
void ScrollCells(std::vector<Cell>& cells, int rows, int columns, int lines, uint8_t attr, int top,
                 int left, int bottom, int right) {
    top = std::max(top, 0);
    left = std::max(left, 0);
    bottom = std::min(bottom, rows - 1);
    right = std::min(right, columns - 1);
    if (top > bottom || left > right) return;
    const int height = bottom - top + 1;
    int count = lines < 0 ? -lines : lines;
    // A full-height count leaves no source row inside the area, so the loops blank all of it.
    if (count == 0 || count >= height) count = height;
    const Cell blank = MakeCell(' ', attr);
    const int width = right - left + 1;
    auto row = [&](int r) { return cells.begin() + static_cast<ptrdiff_t>(r) * columns + left; };
    auto fill = [&](int r) { std::fill_n(row(r), width, blank); };
    if (lines >= 0) {
        // Top-down, so that a source row is read before it is overwritten: for rows 2 to 6 and
        // count 2, rows 4-6 move to 2-4, then 5 and 6 are blanked.
        for (int r = top; r <= bottom; ++r) {
            if (r + count <= bottom) {
                std::copy_n(row(r + count), width, row(r));
            } else {
                fill(r);
            }
        }
    } else {
        // Bottom-up for the same reason, as the sources now lie above.
        for (int r = bottom; r >= top; --r) {
            if (r - count >= top) {
                std::copy_n(row(r - count), width, row(r));
            } else {
                fill(r);
            }
        }
    }
}

}  // namespace tavix::platform
