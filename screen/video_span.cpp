// The cell writers: WriteSpan, the core that every text and fill routine
// ends in, and the single-cell, repeat and fill writers built on it, plus
// the raw cell address, copy and fill helpers.
//
// A span is assembled in a local row buffer and stored with one block move;
// it is clipped to the screen (rows outside are dropped, columns left of 0
// and right of the last column are cut off).
#include <algorithm>
#include <cstring>

#include "screen/screen_internal.h"
#include "screen/video_state.h"

namespace tavix::screen {
namespace {

constexpr uint8_t kTransparentChar = 0xFF;
constexpr uint8_t kIntensityBit = 0x08;

// Keeps the pad counter raised and padChar replaced for one fill.
class PaddingScope {
  public:
    explicit PaddingScope(uint8_t ch) : savedPadChar_(video.padChar) {
        video.padChar = ch;
        ++video.padCounter;
    }
    ~PaddingScope() {
        --video.padCounter;
        video.padChar = savedPadChar_;
    }
    PaddingScope(const PaddingScope&) = delete;
    PaddingScope& operator=(const PaddingScope&) = delete;

  private:
    uint8_t savedPadChar_;
};

}  // namespace

RowMouseGuard::RowMouseGuard(int row) {
    // Only the screen itself can have the mouse cursor on it, and a repaint
    // that hid the cursor already need not hide it again.
    const VideoHooks& mouse = Neighbours();
    if (mouse.mousePresent() && !mouse.mouseCursorHidden() && DrawingToScreen() &&
        mouse.mouseTextRow() == row) {
        mouse.hideMouseCursor();
        hidden_ = true;
    }
}

RowMouseGuard::~RowMouseGuard() {
    if (hidden_) Neighbours().showMouseCursor();
}

void WriteSpanCells(int row, int col, int endCol, uint8_t attr, const uint8_t* text, size_t length,
                    SpanText kind) {
    if (!text || !video.videoSeg || row < 0 || row >= video.screenRows || col >= video.screenCols) {
        return;
    }
    if (video.clipping && (row < video.clip.top || row > video.clip.bottom)) return;
    RowMouseGuard mouse(row);
    endCol = std::min(endCol, video.screenCols - 1);
    Cell* rowCells = video.videoSeg + static_cast<size_t>(row) * video.screenCols;

    // Only columns 0..endCol (at most kMaxColumns of them) ever enter the
    // buffer, so it cannot overflow.
    Cell cells[platform::kMaxColumns];
    int count = 0;
    int column = col;
    const bool hotkeys = kind == SpanText::kHotkeyString;
    const size_t limit = hotkeys ? SIZE_MAX : length;
    for (size_t i = 0; i < limit && column <= endCol; ++column) {
        uint8_t ch = text[i++];
        if (hotkeys && ch == 0) break;
        uint8_t cellAttr = attr;
        bool transparent = ch == kTransparentChar;
        if (hotkeys && ch == video.hotkeyPrefix) {
            ch = text[i++];
            if (ch == 0) break;
            cellAttr = video.hotkeyAttr ? video.hotkeyAttr : attr ^ kIntensityBit;
            transparent = false;
        }
        if (column < 0) continue;
        cells[count++] = transparent ? rowCells[column] : platform::MakeCell(ch, cellAttr);
    }
    if (video.padCounter != 0) {
        for (int c = std::max(column, 0); c <= endCol; ++c) {
            cells[count++] = platform::MakeCell(video.padChar, attr);
        }
    }
    const int start = std::max(col, 0);
    int from = start;
    int to = start + count - 1;
    if (video.clipping) {
        from = std::max<int>(from, video.clip.left);
        to = std::min<int>(to, video.clip.right);
    }
    if (from <= to) {
        std::memcpy(rowCells + from, cells + (from - start),
                    static_cast<size_t>(to - from + 1) * sizeof(Cell));
    }
    NoteCellsWritten(row, row, start, endCol);
}

void NoteTargetCellsWritten(const Cell* at, size_t count) {
    const size_t total = static_cast<size_t>(video.screenRows) * video.screenCols;
    if (video.deferredDrawing || !video.videoSeg || count == 0 || at < video.videoSeg ||
        at >= video.videoSeg + total) {
        return;
    }
    const size_t from = static_cast<size_t>(at - video.videoSeg);
    const size_t to = std::min(from + count, total) - 1;
    const int cols = video.screenCols;
    const bool oneRow = from / cols == to / cols;
    NoteCellsWritten(static_cast<int>(from / cols), static_cast<int>(to / cols),
                     oneRow ? static_cast<int>(from % cols) : 0,
                     oneRow ? static_cast<int>(to % cols) : cols - 1);
}

void WriteCellAsIs(int row, int col, uint8_t ch, uint8_t attr) {
    WriteSpanCells(row, col, std::min(col, video.screenCols - 1), attr, &ch, 1, SpanText::kLiteral);
}

}  // namespace tavix::screen

using tavix::screen::video;

extern "C" {

void WriteSpan(int row, int col, int endCol, BYTE attr, const char* string) {
    tavix::screen::WriteSpanCells(row, col, endCol, attr, reinterpret_cast<const uint8_t*>(string),
                                  0, tavix::screen::SpanText::kHotkeyString);
}

// The character is written as it is, even when it is the hot-key prefix or
// NUL: one cell has no next character to highlight, and dropping the
// character would lose it from every text written cell by cell.
void WriteCell(int row, int col, BYTE ch, BYTE attr) {
    tavix::screen::WriteSpanCells(row, col, std::min(col, video.screenCols - 1),
                                  tavix::screen::MapForCellWriters(attr), &ch, 1,
                                  tavix::screen::SpanText::kLiteral);
}

void FillSpan(int row, int col, int endCol, BYTE attr, BYTE ch) {
    tavix::screen::PaddingScope padding(ch);
    static const uint8_t kEmpty[] = {0};
    tavix::screen::WriteSpanCells(row, col, std::min(endCol, video.screenCols - 1),
                                  tavix::screen::MapForCellWriters(attr), kEmpty, 0,
                                  tavix::screen::SpanText::kHotkeyString);
}

void RepeatCell(int row, int col, BYTE ch, BYTE attr, int count) {
    FillSpan(row, col, tavix::screen::ClampToInt(static_cast<long long>(col) + count - 1), attr,
             ch);
}

// Points outside the screen have no cell: the result is null for them. On
// the screen itself the caller may write anywhere from the cell on, so every
// row from its row to the last counts as written. (The off-screen buffer
// copies what its caller marks with MarkRowDirty and MarkColumnsDirty.)
uint16_t* CellAddress(POINT point) {
    if (!video.videoSeg || point.x < 0 || point.x >= video.screenCols || point.y < 0 ||
        point.y >= video.screenRows) {
        return nullptr;
    }
    if (!video.deferredDrawing) {
        tavix::screen::NoteCellsWritten(point.y, video.screenRows - 1, point.x,
                                        video.screenCols - 1);
    }
    return video.videoSeg + static_cast<size_t>(point.y) * video.screenCols + point.x;
}

void CopyCells(uint16_t* dst, const uint16_t* src, size_t bytes) {
    if (!dst || !src || bytes == 0) return;
    std::memmove(dst, src, bytes);
    tavix::screen::NoteTargetCellsWritten(dst, bytes / sizeof(uint16_t));
}

void FillCells(uint16_t* dst, WORD cellWord, size_t count) {
    if (!dst) return;
    const uint16_t cell = static_cast<uint16_t>((cellWord << 8) | (cellWord >> 8));
    std::fill(dst, dst + count, cell);
    tavix::screen::NoteTargetCellsWritten(dst, count);
}

}  // extern "C"
