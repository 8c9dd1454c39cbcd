// The driver's calls that go through the BIOS video services: the hardware
// cursor's position and shape, scrolling and clearing. They act on the
// screen itself, never on the off-screen buffer.
#include <algorithm>
#include <cstdint>

#include "platform/machine.h"
#include "screen/video_state.h"
#include "tavix.h"

namespace tavix::screen {
namespace {

// A start line with bit 5 set hides the hardware cursor.
constexpr int kHiddenCursorStart = 0x20;

}  // namespace
}  // namespace tavix::screen

using tavix::screen::video;

extern "C" {

void SetCursorPosition(int row, int col) {
    video.cursorRow = row;
    video.cursorCol = col;
    tavix::platform::CurrentMachine().setCursorPosition(row, col);
}

void GetCursorPosition(int* row, int* col) {
    int r = 0;
    int c = 0;
    tavix::platform::CurrentMachine().getCursorPosition(r, c);
    video.cursorRow = r;
    video.cursorCol = c;
    if (row) *row = r;
    if (col) *col = c;
}

void SetCursorShape(int start, int end) {
    video.cursorStart = start;
    video.cursorEnd = end;
    tavix::platform::CurrentMachine().setCursorShape(static_cast<uint8_t>(start),
                                                     static_cast<uint8_t>(end));
}

void HideTextCursor(void) {
    SetCursorShape(tavix::screen::kHiddenCursorStart, 0);
}

// Colour adapters have 8 scan lines per cell, monochrome ones 14.
void ShowTextCursor(BOOL block) {
    const bool colour = video.hardwareSeg == tavix::screen::kColourSegment;
    const int end = colour ? 7 : 13;
    const int start = block ? 0 : (colour ? 6 : 12);
    SetCursorShape(start, end);
}

// The line count travels in AL, so only its low byte counts; a count of 0
// (256 lines, say) clears the area, as the BIOS does. The area is clipped
// to the screen first.
void ScrollScreenArea(int left, int top, int right, int bottom, int lines, BYTE attr) {
    top = std::max(top, 0);
    left = std::max(left, 0);
    bottom = std::min(bottom, video.screenRows - 1);
    right = std::min(right, video.screenCols - 1);
    if (top > bottom || left > right) return;
    const long long magnitude = lines < 0 ? -static_cast<long long>(lines) : lines;
    const int count = static_cast<uint8_t>(magnitude);
    tavix::platform::CurrentMachine().scrollArea(lines < 0 ? -count : count, attr, top, left,
                                                 bottom, right);
}

void ClearScreen(BYTE attr) {
    if (video.screenRows <= 0 || video.screenCols <= 0) return;
    tavix::platform::CurrentMachine().scrollArea(0, attr & 0x7F, 0, 0, video.screenRows - 1,
                                                 video.screenCols - 1);
}

}  // extern "C"
