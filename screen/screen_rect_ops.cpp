// Operations on a rectangle of screen cells: fill, invert, recolour, save,
// restore and move. They clip to the screen and, for ordinary windows, to
// the window's visible client area, but never against windows that lie
// over it: popups save and restore what they cover, and the painting order
// takes care of the rest.
//
// Each operation works row by row on the clipped rectangle, marks the rows
// it writes dirty for the off-screen buffer and hides the mouse cursor
// while it writes to the screen itself.
#include <algorithm>
#include <cstring>

#include "screen/paint_internal.h"
#include "screen/screen_internal.h"
#include "tavix.h"
#include "wm/wm_internal.h"

namespace tavix::screen {
namespace {

using platform::Cell;
using wm::WindowRecord;

constexpr uint8_t kInvertMask = 0x7F;  // colours inverted, blink kept

// Windows that draw over their ancestors' areas on purpose.
bool ClipsToOwnArea(const WindowRecord* w) {
    return !(w->state & (WF_MENU | WF_COMBOPART | WF_DIALOG));
}

// The common first step: clips the rectangle in place, reports its width
// and keeps the mouse cursor hidden while the operation runs.
class PreparedRect {
  public:
    PreparedRect(HWND hwnd, RECT* rect) {
        // 0 is the screen itself; any other handle must name a window.
        if (!rect || !VideoTarget() || (hwnd != 0 && !wm::Resolve(hwnd))) return;
        RECT r;
        if (!Intersect(r, *rect, ScreenRect())) {
            *rect = r;
            return;
        }
        WindowRecord* w = wm::Resolve(hwnd);
        if (w && ClipsToOwnArea(w)) {
            RECT visible;
            if (!GetVisibleRect(hwnd, 0, &visible) || !Intersect(r, r, visible)) {
                *rect = r;
                return;
            }
        }
        *rect = r;
        width_ = r.right - r.left + 1;
        ok_ = true;
        if (!IsDeferredDrawing() && !Neighbours().mouseCursorHidden()) {
            Neighbours().hideMouseCursor();
            mouseHidden_ = true;
        }
    }
    ~PreparedRect() {
        if (mouseHidden_) Neighbours().showMouseCursor();
    }
    PreparedRect(const PreparedRect&) = delete;
    PreparedRect& operator=(const PreparedRect&) = delete;

    bool ok() const { return ok_; }
    int width() const { return width_; }

  private:
    bool ok_ = false;
    bool mouseHidden_ = false;
    int width_ = 0;
};

Cell* RowCells(int row) {
    return VideoTarget() + static_cast<size_t>(row) * ScreenCols();
}

void MarkWritten(int row, int left, int right) {
    NoteCellsWritten(row, row, left, right);
}

// Applies f to every cell of the prepared rectangle, marking the rows.
template <typename F>
void ForEachCell(const RECT& given, F f) {
    const RECT r = DrawingClipOf(given);
    for (int row = r.top; row <= r.bottom; ++row) {
        Cell* cells = RowCells(row);
        for (int col = r.left; col <= r.right; ++col) cells[col] = f(cells[col]);
        MarkWritten(row, r.left, r.right);
    }
}

}  // namespace
}  // namespace tavix::screen

using tavix::platform::Cell;
using tavix::screen::PreparedRect;

extern "C" {

BOOL FillScreenRect(HWND hwnd, RECT* rect, BYTE ch, BYTE attr) {
    PreparedRect prepared(hwnd, rect);
    if (!prepared.ok()) return 0;
    const Cell cell =
        tavix::platform::MakeCell(ch, tavix::screen::ResolveAttr(tavix::wm::Resolve(hwnd), attr));
    tavix::screen::ForEachCell(*rect, [cell](Cell) { return cell; });
    return 1;
}

BOOL InvertScreenRect(HWND hwnd, RECT* rect) {
    PreparedRect prepared(hwnd, rect);
    if (!prepared.ok()) return 0;
    tavix::screen::ForEachCell(
        *rect, [](Cell c) { return static_cast<Cell>(c ^ (tavix::screen::kInvertMask << 8)); });
    return 1;
}

BOOL SetScreenRectAttr(HWND hwnd, RECT* rect, BYTE ignored, BYTE attr) {
    (void)ignored;
    PreparedRect prepared(hwnd, rect);
    if (!prepared.ok()) return 0;
    tavix::wm::WindowRecord* w = tavix::wm::Resolve(hwnd);
    if (w && !tavix::wm::IsMenuWindow(w)) {
        // Rows first, then columns: the result is the same rectangle, and
        // the operation fails as soon as no row is left.
        for (tavix::wm::WindowRecord* a = w->pParent; a; a = a->pParent) {
            rect->top = std::max(rect->top, a->rcClient.top);
            rect->bottom = std::min(rect->bottom, a->rcClient.bottom);
            if (rect->bottom < rect->top) {
                *rect = tavix::screen::kEmptyRect;
                return 0;
            }
            rect->left = std::max(rect->left, a->rcClient.left);
            rect->right = std::min(rect->right, a->rcClient.right);
            if (rect->right < rect->left) {
                *rect = tavix::screen::kEmptyRect;
                return 0;
            }
        }
    }
    tavix::screen::ForEachCell(*rect, [attr](Cell c) {
        return tavix::platform::MakeCell(tavix::platform::CellChar(c), attr);
    });
    return 1;
}

BOOL SaveScreenRect(HWND hwnd, RECT* rect, void* buffer) {
    if (!buffer) return 0;
    PreparedRect prepared(hwnd, rect);
    if (!prepared.ok()) return 0;
    auto* out = static_cast<unsigned char*>(buffer);
    const size_t rowBytes = static_cast<size_t>(prepared.width()) * sizeof(Cell);
    for (int row = rect->top; row <= rect->bottom; ++row, out += rowBytes) {
        std::memcpy(out, tavix::screen::RowCells(row) + rect->left, rowBytes);
    }
    return 1;
}

BOOL RestoreScreenRect(HWND hwnd, RECT* rect, const void* buffer) {
    if (!buffer) return 0;
    PreparedRect prepared(hwnd, rect);
    if (!prepared.ok()) return 0;
    auto* in = static_cast<const unsigned char*>(buffer);
    const size_t rowBytes = static_cast<size_t>(prepared.width()) * sizeof(Cell);
    for (int row = rect->top; row <= rect->bottom; ++row, in += rowBytes) {
        std::memcpy(tavix::screen::RowCells(row) + rect->left, in, rowBytes);
        tavix::screen::MarkWritten(row, rect->left, rect->right);
    }
    return 1;
}

// The destination has the clipped source's size and is placed where the
// source's clipped top-left cell lands; cells of it that fall off the screen
// are dropped rather than written past the screen.
BOOL MoveScreenRect(HWND hwnd, RECT* dst, RECT* src) {
    if (!dst || !src) return 0;
    const RECT asGiven = *src;
    PreparedRect prepared(hwnd, src);
    if (!prepared.ok()) return 0;
    // Worked out in full precision: a 16-bit offset could wrap and point the
    // copy at cells outside the source.
    const int dx = dst->left - asGiven.left;
    const int dy = dst->top - asGiven.top;
    const RECT screen = tavix::screen::ScreenRect();
    const int left = std::max(src->left + dx, static_cast<int>(screen.left));
    const int top = std::max(src->top + dy, static_cast<int>(screen.top));
    const int right = std::min(src->right + dx, static_cast<int>(screen.right));
    const int bottom = std::min(src->bottom + dy, static_cast<int>(screen.bottom));
    if (right < left || bottom < top) {
        *dst = tavix::screen::kEmptyRect;
        return 1;
    }
    const RECT onScreen = {static_cast<int16_t>(left), static_cast<int16_t>(top),
                           static_cast<int16_t>(right), static_cast<int16_t>(bottom)};
    *dst = onScreen;
    const size_t rowBytes = static_cast<size_t>(onScreen.right - onScreen.left + 1) * sizeof(Cell);
    const int srcLeft = onScreen.left - dx;
    auto copyRow = [&](int row) {
        std::memmove(tavix::screen::RowCells(row) + onScreen.left,
                     tavix::screen::RowCells(row - dy) + srcLeft, rowBytes);
        tavix::screen::MarkWritten(row, onScreen.left, onScreen.right);
    };
    // Moving down copies the bottom row first, so that no source row is
    // overwritten before it is copied.
    if (dy > 0) {
        for (int row = onScreen.bottom; row >= onScreen.top; --row) copyRow(row);
    } else {
        for (int row = onScreen.top; row <= onScreen.bottom; ++row) copyRow(row);
    }
    return 1;
}

}  // extern "C"
