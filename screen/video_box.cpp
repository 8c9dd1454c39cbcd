// Boxes, filled blocks and the cell-by-cell string writers, all built on the
// cell writers of video_span.cpp.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "screen/video_state.h"
#include "tavix.h"

namespace tavix::screen {
namespace {

constexpr uint8_t kIntensityBit = 0x08;

// Border characters in the order horizontal, vertical, top-left,
// bottom-left, top-right, bottom-right (code page 437).
struct BoxChars {
    uint8_t horizontal, vertical, topLeft, bottomLeft, topRight, bottomRight;
};

constexpr BoxChars kBoxStyles[] = {
    {0xC4, 0xB3, 0xDA, 0xC0, 0xBF, 0xD9},  // 0 single line
    {0xCD, 0xBA, 0xC9, 0xC8, 0xBB, 0xBC},  // 1 double line
    {'-', '|', '-', '-', '-', '-'},        // 2 plain
};
constexpr int kDoubleLine = 1;

// Writes a string cell by cell from (row, col); with a non-zero prefix, the
// character after each prefix is written with the intensity bit inverted and
// the prefix takes no column. Returns the column after the text.
int WriteTextCells(int row, int col, const char* string, BYTE attr, uint8_t prefix) {
    long long column = col;
    for (const char* p = string; p && *p; ++p) {
        uint8_t ch = static_cast<uint8_t>(*p);
        BYTE cellAttr = attr;
        if (prefix != 0 && ch == prefix) {
            ++p;
            if (*p == 0) break;
            ch = static_cast<uint8_t>(*p);
            cellAttr = attr ^ kIntensityBit;
        }
        WriteCell(row, ClampToInt(column), ch, cellAttr);
        ++column;
    }
    return ClampToInt(column);
}

void WriteStringWithPrefix(int row, int col, const char* string, BYTE attr, uint8_t prefix) {
    SetCursorPosition(row, col);
    SetCursorPosition(row, WriteTextCells(row, col, string, attr, prefix));
}

}  // namespace
}  // namespace tavix::screen

using namespace tavix::screen;

extern "C" {

BOOL FillBlock(int top, int left, int bottom, int right, BYTE attr) {
    if (bottom < top || right < left) return 0;
    // Rows outside the screen would be dropped anyway; skipping them keeps a
    // huge block from walking millions of invisible rows.
    int first = std::max(top, 0);
    int last = std::min(bottom, video.screenRows - 1);
    for (int row = first; row <= last; ++row) FillSpan(row, left, right, attr, ' ');
    return 1;
}

// A style other than the three known ones is not a box: nothing is drawn and
// the result is 0.
BOOL DrawBox(int top, int left, int bottom, int right, BYTE attr, int style) {
    if (style < 0 || style >= static_cast<int>(std::size(kBoxStyles))) return 0;
    if (static_cast<long long>(bottom) - top < 2 || static_cast<long long>(right) - left < 2) {
        return 0;
    }
    const BoxChars& box = kBoxStyles[style];
    const int inner = ClampToInt(static_cast<long long>(right) - left - 1);
    WriteCell(top, left, box.topLeft, attr);
    RepeatCell(top, left + 1, box.horizontal, attr, inner);
    WriteCell(top, right, box.topRight, attr);
    int firstInner = std::max(top + 1, 0);
    int lastInner = std::min(bottom - 1, video.screenRows - 1);
    for (int row = firstInner; row <= lastInner; ++row) {
        WriteCell(row, left, box.vertical, attr);
        WriteCell(row, right, box.vertical, attr);
    }
    WriteCell(bottom, left, box.bottomLeft, attr);
    RepeatCell(bottom, left + 1, box.horizontal, attr, inner);
    WriteCell(bottom, right, box.bottomRight, attr);
    return 1;
}

void DrawFilledBox(int top, int left, int bottom, int right, BYTE fillAttr, BYTE borderAttr) {
    DrawBox(top, left, bottom, right, borderAttr, kDoubleLine);
    FillBlock(top + 1, left + 1, bottom - 1, right - 1, fillAttr);
}

void WriteStringPadded(int row, int col, const char* string, BYTE attr, int width) {
    SetCursorPosition(row, col);
    int written = 0;
    while (string && written < width && string[written] != 0) {
        WriteCell(row, ClampToInt(static_cast<long long>(col) + written),
                  static_cast<uint8_t>(string[written]), attr);
        ++written;
    }
    if (written < width) {
        RepeatCell(row, ClampToInt(static_cast<long long>(col) + written), ' ', attr,
                   width - written);
    }
    SetCursorPosition(row, ClampToInt(static_cast<long long>(col) + written));
}

void WriteString(int row, int col, const char* string, BYTE attr) {
    WriteStringWithPrefix(row, col, string, attr, 0);
}

void WriteStringWithHotkeys(int row, int col, const char* string, BYTE attr) {
    WriteStringWithPrefix(row, col, string, attr, video.hotkeyPrefix);
}

}  // extern "C"
