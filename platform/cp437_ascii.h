// Code page 437 for terminals whose character set is not UTF-8: each
// character byte as one byte such a terminal shows, either from the VT100
// line-drawing set (frames, shades and a few symbols) or an ASCII stand-in.
#pragma once

#include <cstdint>

namespace tavix::platform {

struct AsciiGlyph {
    char ch;
    // ch is a final byte of the VT100 line-drawing set (ESC ( 0), where 'q'
    // is a horizontal line and 'l' an upper-left corner.
    bool lineDrawing;
};

// Printable ASCII shows as itself; double and mixed frame lines show as the
// single lines of the line-drawing set; other glyphs as the nearest ASCII.
AsciiGlyph Cp437ToAscii(uint8_t ch);

}  // namespace tavix::platform
