// The window system's own text output: a string at (row, column) of a
// window's client area in an explicit attribute. Clipping is worked out
// once per call as a mask of the screen columns of the row: the columns
// outside the window's visible area and, for windows that ask for it with
// WS_CLIPSIBLINGS or WS_CLIPCHILDREN, the columns that windows above it
// cover. Masked columns go to the cell writer as FFh, which leaves the
// screen cell as it is, so the row piece is still written with one move.
#include <algorithm>
#include <cstring>

#include "platform/machine.h"
#include "screen/paint_internal.h"
#include "screen/repaint_coverage.h"
#include "screen/screen_internal.h"
#include "tavix.h"
#include "wm/wm_internal.h"

namespace tavix::screen {
namespace {

using wm::WindowRecord;

constexpr char kTab = '\t';
constexpr int kTabWidth = 8;
constexpr char kTransparent = static_cast<char>(0xFF);

// One byte per screen column, so that whole spans are set with one memset.
// Only the columns the text can reach are cleared and read; the others
// count as masked.
class ColumnMask {
  public:
    // Everything outside [left, right] is masked.
    void Open(int left, int right) {
        left_ = std::max(left, 0);
        right_ = std::min(right, platform::kMaxColumns - 1);
        if (left_ <= right_)
            std::memset(masked_ + left_, 0, static_cast<size_t>(right_ - left_ + 1));
    }
    void MaskSpan(int first, int last) {
        first = std::max(first, left_);
        last = std::min(last, right_);
        if (first <= last) std::memset(masked_ + first, 1, static_cast<size_t>(last - first + 1));
    }
    bool IsMasked(int c) const { return c < left_ || c > right_ || masked_[c]; }
    // Marks the columns the windows above w cover on the row, from the
    // coverage record of a full-screen repaint where one runs.
    void MaskCovered(WindowRecord* w, int row);

  private:
    int left_ = 0;
    int right_ = -1;
    uint8_t masked_[platform::kMaxColumns];
};

bool RowsInclude(const RECT& r, int row) {
    return r.top <= row && row <= r.bottom;
}

// Masks the columns of the whole visible area of a window lying over the
// row.
void MaskWindow(ColumnMask& mask, const WindowRecord* other, int row) {
    if ((other->style & WS_HIDDEN) || !RowsInclude(other->rcWindow, row)) return;
    RECT v;
    if (GetVisibleRect(other->hwnd, 1, &v) && RowsInclude(v, row)) mask.MaskSpan(v.left, v.right);
}

void MaskCoveredColumns(ColumnMask& mask, WindowRecord* w, int row) {
    if (w->style & WS_CLIPSIBLINGS) {
        WindowRecord* desktop = wm::DesktopRecord();
        for (WindowRecord* c = w; c != desktop && c->pParent; c = c->pParent) {
            if (!StackedAmongSiblings(c)) continue;
            for (WindowRecord* s = c->pParent->pFirstCreated; s != c; s = s->pNextCreated) {
                MaskWindow(mask, s, row);
            }
        }
        for (WindowRecord* z = wm::ZOrderHead(); z && z != w; z = z->pNextZ) {
            if (wm::IsTopLevel(z) || wm::IsMenuWindow(z)) MaskWindow(mask, z, row);
        }
    }
    if (w->style & WS_CLIPCHILDREN) {
        for (WindowRecord* c = w->pFirstCreated; c; c = c->pNextCreated) MaskWindow(mask, c, row);
    }
}

void ColumnMask::MaskCovered(WindowRecord* w, int row) {
    if (!(w->style & (WS_CLIPSIBLINGS | WS_CLIPCHILDREN)) || left_ > right_) return;
    if (!MaskCoveredFromRepaint(w, row, left_, right_, masked_)) MaskCoveredColumns(*this, w, row);
}

// Reads a string one column at a time: the hot-key prefix takes no column
// of its own, it travels with the character after it. A prefix at the very
// end shows nothing, as in the cell writer.
class ColumnReader {
  public:
    explicit ColumnReader(const char* s) : s_(s), prefix_(static_cast<char>(HotkeyPrefix())) {}
    bool AtEnd() const { return *s_ == 0 || (IsPrefixed() && s_[1] == 0); }
    bool IsPrefixed() const { return prefix_ != 0 && *s_ == prefix_; }
    char Current() const { return *s_; }
    char Shown() const { return IsPrefixed() ? s_[1] : *s_; }
    void Skip() { s_ += IsPrefixed() ? 2 : 1; }

  private:
    const char* s_;
    char prefix_;
};

int PositiveModulo(long value, int divisor) {
    long m = value % divisor;
    return static_cast<int>(m < 0 ? m + divisor : m);
}

}  // namespace

void WriteRepeated(wm::WindowRecord* w, int row, long col, long count, uint8_t ch, uint8_t attr) {
    // What can only fall off the screen is left out, so that the string
    // fits a row buffer.
    long screenCol = w->rcClient.left + col;
    if (screenCol < 0) {
        count += screenCol;
        col -= screenCol;
        screenCol = 0;
    }
    count = std::min(count, static_cast<long>(GetScreenCols()) - screenCol);
    if (count <= 0) return;
    char text[platform::kMaxColumns + 1];
    std::memset(text, static_cast<char>(ch), static_cast<size_t>(count));
    text[count] = 0;
    WindowTextOut(w->hwnd, row, static_cast<int>(col), text, attr);
}

}  // namespace tavix::screen

using tavix::screen::ColumnMask;
using tavix::screen::ColumnReader;
using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

namespace {

uint8_t FillCharOf(const WindowRecord* w) {
    return static_cast<uint8_t>(w->fillChar & 0xFF);
}

}  // namespace

extern "C" {

BOOL WindowTextOut(HWND hwnd, int row, int col, const char* string, BYTE attr) {
    WindowRecord* w = Resolve(hwnd);
    if (!w || (w->style & WS_HIDDEN)) return 0;
    const long screenRow = static_cast<long>(row) + w->rcClient.top;
    if (screenRow < 0 || screenRow >= GetScreenRows() || screenRow < w->rcWindow.top ||
        screenRow > w->rcWindow.bottom) {
        return 0;
    }
    if (!string) return 1;
    const int sRow = static_cast<int>(screenRow);
    RECT visible;
    if (!tavix::screen::DrawingVisibleRect(w, visible)) return 1;
    // Cells a repaint of part of the screen would drop are not worked out.
    visible = tavix::screen::DrawingClipOf(visible);
    if (tavix::screen::IsEmpty(visible) || sRow < visible.top || sRow > visible.bottom) return 1;
    ColumnMask mask;
    mask.Open(visible.left, visible.right);
    const int lastCol = visible.right;
    if (!tavix::screen::FullRepaintRunning() || tavix::screen::ClipToWindowRect() != 0) {
        mask.MaskCovered(w, sRow);
    }

    ColumnReader text(string);
    long column = static_cast<long>(col) + w->rcClient.left;
    for (; column < 0; ++column) {
        if (text.AtEnd()) return 1;
        text.Skip();
    }
    for (; column <= lastCol && mask.IsMasked(static_cast<int>(column)); ++column) {
        if (text.AtEnd()) return 1;
        text.Skip();
    }
    if (column > lastCol) return 1;
    const int start = static_cast<int>(column);

    // Each column takes at most two bytes: a prefix and its character.
    char out[2 * tavix::platform::kMaxColumns + 1];
    size_t n = 0;
    for (int c = start; c <= lastCol && !text.AtEnd();) {
        if (text.Current() == tavix::screen::kTab) {
            int cells = tavix::screen::kTabWidth -
                        tavix::screen::PositiveModulo(static_cast<long>(c) - w->rcClient.left,
                                                      tavix::screen::kTabWidth);
            for (; cells > 0 && c <= lastCol; --cells, ++c) {
                out[n++] = mask.IsMasked(c) ? tavix::screen::kTransparent : ' ';
            }
            text.Skip();
            continue;
        }
        if (mask.IsMasked(c)) {
            // A prefix would make the cell writer show FFh highlighted
            // instead of leaving the cell alone, so it goes with the
            // character it marks.
            out[n++] = tavix::screen::kTransparent;
        } else if (text.IsPrefixed()) {
            out[n++] = text.Current();
            out[n++] = text.Shown();
        } else {
            out[n++] = text.Current();
        }
        text.Skip();
        ++c;
    }
    out[n] = 0;
    if (n == 0) return 1;
    if (IsMonoMapEnabled()) attr = MapMonoAttr(attr);
    attr = tavix::screen::ResolveAttr(w, attr);
    WriteSpan(sRow, start, lastCol, attr, out);
    return 1;
}

BOOL WindowCharOut(HWND hwnd, int row, int col, BYTE ch, BYTE attr) {
    WindowRecord* w = Resolve(hwnd);
    if (!w || (w->style & WS_HIDDEN) || !IsCellVisible(hwnd, row, col)) return 0;
    if (IsMonoMapEnabled()) attr = MapMonoAttr(attr);
    attr = tavix::screen::ResolveAttr(w, attr);
    const int screenCol = col + w->rcClient.left;
    if (screenCol < 0) return 0;
    tavix::screen::WriteCellAsIs(row + w->rcClient.top, screenCol, ch, attr);
    return 1;
}

BOOL ClearToEndOfLine(HWND hwnd, int row, int col, BYTE attr) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 0;
    const long width = static_cast<long>(w->rcClient.right) - w->rcClient.left - col + 1;
    tavix::screen::WriteRepeated(w, row, col, width, FillCharOf(w), attr);
    return 1;
}

BOOL ClearToEndOfWindow(HWND hwnd, int row, int col, BYTE attr) {
    WindowRecord* w = Resolve(hwnd);
    if (!w || (w->style & WS_HIDDEN)) return 0;
    ClearToEndOfLine(hwnd, row, col, attr);
    const int lastRow = w->rcClient.bottom - w->rcClient.top;
    for (int r = row + 1; r <= lastRow; ++r) {
        if (!Resolve(hwnd)) break;
        ClearToEndOfLine(hwnd, r, 0, attr);
    }
    return 1;
}

BOOL FillClientRect(HWND hwnd, const RECT* rect, BYTE attr) {
    WindowRecord* w = Resolve(hwnd);
    if (!w || !rect) return 0;
    // Only rows of the window rectangle can be written.
    const int first = std::max<int>(rect->top, w->rcWindow.top - w->rcClient.top);
    const int last = std::min<int>(rect->bottom, w->rcWindow.bottom - w->rcClient.top);
    const long width = static_cast<long>(rect->right) - rect->left + 1;
    for (int r = first; r <= last; ++r) {
        tavix::screen::WriteRepeated(w, r, rect->left, width, FillCharOf(w), attr);
    }
    return 1;
}

BOOL WriteCentered(HWND hwnd, int row, const char* string, BYTE attr) {
    WindowRecord* w = Resolve(hwnd);
    if (!w || (w->style & WS_HIDDEN) || !string) return 1;
    const long width = static_cast<long>(w->rcClient.right) - w->rcClient.left + 1;
    const long prefixed = std::strchr(string, '~') ? 1 : 0;
    const long length = static_cast<long>(std::strlen(string));
    WindowTextOut(hwnd, row, static_cast<int>((width + prefixed - length) / 2), string, attr);
    return 1;
}

}  // extern "C"
