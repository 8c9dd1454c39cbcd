// The terminal machine's text screen as the BIOS video services see it:
// the mode, the font information, the cursor and scrolling over the cell
// array that the presenter shows.
#include <algorithm>

#include "platform/cell_scroll.h"
#include "platform/terminal_machine.h"

namespace tavix::platform {
namespace {

constexpr uint16_t kColourCrtc = 0x03D4;
constexpr uint16_t kMonoCrtc = 0x03B4;

}  // namespace

VideoModeInfo TerminalMachine::videoMode() {
    return {mode_, static_cast<uint8_t>(columns_ > 255 ? 0 : columns_), columns_};
}

std::optional<uint8_t> TerminalMachine::fontRowsMinusOne() {
    // The font-information call answers with the terminal's rows, so that
    // the driver finds however many rows the terminal has (at most kMaxRows,
    // which keeps the count within the byte).
    static_assert(kMaxRows <= 256);
    return static_cast<uint8_t>(rows_ - 1);
}

uint16_t TerminalMachine::crtControllerPort() {
    return mode_ == 7 ? kMonoCrtc : kColourCrtc;
}

void TerminalMachine::setVideoMode(uint8_t mode) {
    // Setting a mode clears the screen and brings back the mode's cursor;
    // the size stays the terminal's. Monochrome shows as monochrome on any
    // terminal, colour only on a colour terminal.
    mode_ = (mode == 7 || colour_) ? mode : 7;
    presenter_.setMonochrome(mode_ == 7);
    clearScreen();
    cursorRow_ = cursorCol_ = 0;
    cursorStart_ = mode_ == 7 ? 12 : 6;
    cursorEnd_ = mode_ == 7 ? 13 : 7;
}

void TerminalMachine::setCursorPosition(int row, int col) {
    cursorRow_ = row;
    cursorCol_ = col;
}

void TerminalMachine::getCursorPosition(int& row, int& col) {
    row = cursorRow_;
    col = cursorCol_;
}

void TerminalMachine::setCursorShape(uint8_t start, uint8_t end) {
    cursorStart_ = start;
    cursorEnd_ = end;
}

void TerminalMachine::scrollArea(int lines, uint8_t attr, int top, int left, int bottom,
                                 int right) {
    ScrollCells(video_, rows_, columns_, lines, attr, top, left, bottom, right);
    written_.add(std::max(top, 0), std::min(bottom, rows_ - 1));
}

}  // namespace tavix::platform
