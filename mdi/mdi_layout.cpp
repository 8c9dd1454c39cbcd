// The arithmetic of cascading and tiling: pure functions from a rectangle
// in screen cells and a number of windows to the records that say where
// each one goes. The active child is always the last record.
#include <cstdint>

#include "mdi/mdi_internal.h"

namespace tavix::mdi {
namespace {

void Place(ArrangeRecord& r, int left, int top, int right, int bottom) {
    r.flags = kArrangeFlags;
    r.left = static_cast<int16_t>(left);
    r.top = static_cast<int16_t>(top);
    r.width = static_cast<int16_t>(right - left + 1);
    r.height = static_cast<int16_t>(bottom - top + 1);
}

// The boundary before which band or column i ends when a length is cut into
// parts: start + i × length / parts, in 16 bits and unsigned as the
// arithmetic is defined.
int Boundary(int start, int i, int length, int parts) {
    const uint16_t product = static_cast<uint16_t>(i * length);
    return start + static_cast<uint16_t>(product / static_cast<uint16_t>(parts));
}

}  // namespace

// Windows of two thirds of the height (and the width less the same margin)
// in groups of s + 1, each group starting again at the top-left corner.
void CascadeLayout(RECT rect, int n, ArrangeRecord* records) {
    const int h = rect.bottom - rect.top + 1;
    const int s = (h - (2 * h / 3)) / 2;
    const int height = h - 2 * s;
    const int width = rect.right - rect.left - 2 * s;
    for (int i = 0; i < n; ++i) {
        const int step = 2 * (i % (s + 1));
        const int top = rect.top + step;
        const int left = rect.left + step;
        Place(records[i], left, top, left + width - 1, top + height - 1);
    }
}

// Q columns; F full rows of Q windows and one short row of Q - K windows
// standing in the right-hand columns at the top. Record row 0 ends at the
// bottom, so the active child (the last record) is at the top right.
void TileLayout(RECT rect, int n, ArrangeRecord* records) {
    if (n <= 0) return;
    const int w = rect.right - rect.left + 1;
    const int h = rect.bottom - rect.top + 1;
    int q = 1;
    while (q * q < n) ++q;
    const int e = q * q - n;
    const int k = q > e ? e : e - q;
    const int f = q > e ? q - 1 : q - 2;
    for (int j = 0; j < q; ++j) {
        const int left = Boundary(rect.left, j, w, q);
        const int right = Boundary(rect.left, j + 1, w, q) - 1;
        const int bands = j < k ? f : f + 1;
        for (int i = 0; i < bands; ++i) {
            int record = 0;
            if (j < k) {
                record = (f - 1 - i) * q + j;
            } else {
                record = i == 0 ? f * q + (j - k) : (f - i) * q + j;
            }
            const int top = Boundary(rect.top, i, h, bands);
            const int bottom = Boundary(rect.top, i + 1, h, bands) - 1;
            if (record >= 0 && record < n) Place(records[record], left, top, right, bottom);
        }
    }
}

}  // namespace tavix::mdi
