// The floor of a presentation: the fewest bytes a careful renderer could
// have sent to turn one screen of an xterm-like terminal into the next, for
// the cells that look different (blanks compare by the colour they show).
// Per changed run it prices the cheapest cursor move from where the cursor
// was (CUP, CHA, CUF/CUB, CR, LF, BS, CR LF or writing a short gap again),
// the shortest SGR change, the UTF-8 glyphs, ECH and EL for blank runs and,
// where asked, REP for runs of one glyph; then the move to where the cursor
// must be left. It is priced the way the shared terminal benchmark prices
// it, so that the two agree; scrolling and insert/delete are not modelled.
#pragma once

#include <optional>
#include <vector>

namespace tavix::bench {

// SGR flags of a cell, as the terminal keeps them.
inline constexpr unsigned kFloorBold = 1;
inline constexpr unsigned kFloorDim = 2;
inline constexpr unsigned kFloorItalic = 4;
inline constexpr unsigned kFloorUnderline = 8;
inline constexpr unsigned kFloorBlink = 16;
inline constexpr unsigned kFloorReverse = 32;
inline constexpr unsigned kFloorInvisible = 64;
inline constexpr unsigned kFloorStrike = 128;
// A colour: -1 the terminal's default, 0-255 the palette.
inline constexpr int kFloorDefaultColour = -1;

struct FloorAttr {
    int foreground = kFloorDefaultColour;
    int background = kFloorDefaultColour;
    unsigned flags = 0;
    bool operator==(const FloorAttr&) const = default;
};

struct FloorCell {
    char32_t ch = U' ';
    bool continuation = false;  // the right half of a wide character
    FloorAttr attr;
};

struct FloorScreen {
    int rows = 0;
    int columns = 0;
    std::vector<FloorCell> cells;  // row-major
    const FloorCell& at(int row, int col) const {
        return cells[static_cast<size_t>(row) * columns + col];
    }
};

// The terminal's cursor and rendition before a presentation.
struct FloorStart {
    int row = 0;
    int col = 0;
    FloorAttr attr;
};

struct FloorPosition {
    int row = 0;
    int col = 0;
};

struct FloorCost {
    long changedCells = 0;
    long bytes = 0;
};

// start: the cursor and rendition before (nullopt: unknown, as after a
// write into the last column); endCursor: where a visible cursor must be
// left (nullopt when it is hidden).
FloorCost PriceFloor(const FloorScreen& before, const FloorScreen& after, bool useRepeat,
                     std::optional<FloorStart> start, std::optional<FloorPosition> endCursor);

}  // namespace tavix::bench
