// Rectangle arithmetic in character cells. Right and bottom are inclusive,
// and every result that comes out empty is stored as the canonical empty
// rectangle (1, 1, 0, 0), so that empty rectangles compare equal.
#include <algorithm>
#include <cstdint>

#include "screen/rects.h"
#include "tavix.h"

namespace tavix::screen {
namespace {

// Edges one cell beyond a 16-bit rectangle (b.left - 1 of the leftmost
// possible b) must not wrap around to the other end, so emptiness is decided
// before the values are narrowed.
int16_t Narrow(int value) {
    return static_cast<int16_t>(std::clamp(value, INT16_MIN, INT16_MAX));
}

RECT Make(int left, int top, int right, int bottom) {
    if (right < left || bottom < top) return kEmptyRect;
    return {Narrow(left), Narrow(top), Narrow(right), Narrow(bottom)};
}

}  // namespace

bool Intersect(RECT& dst, const RECT& a, const RECT& b) {
    dst = Make(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom));
    return !IsEmpty(dst);
}

}  // namespace tavix::screen

using tavix::screen::IsEmpty;
using tavix::screen::kEmptyRect;

extern "C" {

void SetRect(RECT* rect, int left, int top, int right, int bottom) {
    if (!rect) return;
    *rect = {static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
             static_cast<int16_t>(bottom)};
}

void SetRectEmpty(RECT* rect) {
    if (rect) *rect = kEmptyRect;
}

void CopyRect(RECT* dst, const RECT* src) {
    if (dst && src) *dst = *src;
}

BOOL EqualRect(const RECT* a, const RECT* b) {
    if (!a || !b) return 0;
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

// A missing rectangle counts as empty: it covers no cell.
BOOL IsRectEmpty(const RECT* rect) {
    return !rect || IsEmpty(*rect);
}

BOOL IsRectEmptyValue(RECT rect) {
    return IsEmpty(rect);
}

BOOL PtInRect(const RECT* rect, POINT point) {
    return rect && tavix::screen::Contains(*rect, point.y, point.x);
}

BOOL PtInRectValue(RECT rect, POINT point) {
    return tavix::screen::Contains(rect, point.y, point.x);
}

void OffsetRect(RECT* rect, int dx, int dy) {
    if (!rect) return;
    rect->left = static_cast<int16_t>(rect->left + dx);
    rect->right = static_cast<int16_t>(rect->right + dx);
    rect->top = static_cast<int16_t>(rect->top + dy);
    rect->bottom = static_cast<int16_t>(rect->bottom + dy);
}

void GrowRect(RECT* rect, int dx, int dy) {
    if (!rect) return;
    rect->right = static_cast<int16_t>(rect->right + dx);
    rect->bottom = static_cast<int16_t>(rect->bottom + dy);
}

void NormalizeRect(RECT* rect) {
    if (!rect) return;
    if (rect->bottom < rect->top) std::swap(rect->top, rect->bottom);
    if (rect->right < rect->left) std::swap(rect->left, rect->right);
}

LONG RectArea(const RECT* rect) {
    if (!rect) return 0;
    return (static_cast<LONG>(rect->right) - rect->left + 1) *
           (static_cast<LONG>(rect->bottom) - rect->top + 1);
}

BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b) return 0;
    RECT r;
    bool any = tavix::screen::Intersect(r, *a, *b);
    *dst = r;
    return any;
}

BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b) return 0;
    RECT r;
    if (IsEmpty(*b)) {
        r = *a;
    } else if (IsEmpty(*a)) {
        r = *b;
    } else {
        r = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
             std::max(a->bottom, b->bottom)};
    }
    *dst = r;
    return !IsEmpty(r);
}

// The bands are cut so that each lies inside a even when b reaches past a
// or misses it: the left band ends at a's right edge at the latest, the
// right band starts at a's left edge at the earliest, and so on. Where b
// lies inside a this is exactly the plain five-band split.
void SubtractRect(const RECT* a, const RECT* b, RECT bands[5]) {
    if (!a || !b || !bands) return;
    using tavix::screen::Make;
    RECT w = *a;
    bands[0] = Make(w.left, w.top, std::min<int>(b->left - 1, w.right), w.bottom);
    if (b->left >= w.left) w.left = b->left;
    bands[4] = Make(std::max<int>(b->right + 1, w.left), w.top, w.right, w.bottom);
    if (w.right >= b->right) w.right = b->right;
    bands[1] = Make(w.left, w.top, w.right, std::min<int>(b->top - 1, w.bottom));
    if (b->top >= w.top) w.top = b->top;
    bands[3] = Make(w.left, std::max<int>(b->bottom + 1, w.top), w.right, w.bottom);
    bands[2] = Make(w.left, w.top, w.right, std::min(b->bottom, w.bottom));
}

}  // extern "C"
