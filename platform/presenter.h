// The presenter: the bytes that bring a terminal from what it shows to what
// video memory holds. It is pure (no I/O, no clock); the terminal machine
// writes what it returns in one write.
//
// The whole rule set:
//  1. Only cells that differ from what the terminal shows are written. The
//     changed cells of a row form runs; a run begins with one cursor move
//     (CUP, CSI row;col H) unless the terminal's cursor already stands there
//     after the previous cell. Writing a row's last column leaves the cursor
//     in the terminal's pending-wrap state, so the next run always moves.
//  2. A cell whose rendition differs from the last one emitted is preceded
//     by one SGR sequence holding only the parts that changed (foreground,
//     background, blink; in monochrome bold, underline, reverse, blink).
//     While the terminal's rendition is unknown (first presentation, after
//     forget()) the SGR starts with 0 and names every part.
//  3. Colour: PC colour c shows as ANSI colour kPcToAnsi[c & 7] (the PC
//     counts blue, green, cyan, red, magenta, brown, light grey from 1; ANSI
//     counts red, green, yellow, blue, magenta, cyan, white); foregrounds as
//     30-37, or 90-97 when bit 3 (intensity) is set; backgrounds as 40-47;
//     attribute bit 7 as blink (SGR 5, 25 off).
//  4. Monochrome (mode 7, or a terminal without colour): the attribute is
//     read as a monochrome adapter reads it, in the terminal's own colours:
//     background 7 with foreground 0 is reverse video; any other foreground
//     0 is invisible (the cell shows blank); foreground 1 is underlined;
//     bit 3 is bold; bit 7 is blink.
//  5. Characters are code page 437 glyphs sent as UTF-8 (the control range
//     as its pictures, 0 as a space). Without UTF-8 (a terminal in a locale
//     of another character set) each is one byte: frame lines, shades and
//     a few symbols from the VT100 line-drawing set, chosen into G0 with
//     ESC ( 0 and back to ASCII with ESC ( B only where the set changes
//     (the set in use is unknown after forget()), the rest as ASCII
//     stand-ins (cp437_ascii.h).
//  6. The mouse driver's text cursor: the cell under the mouse shows
//     (cell AND andMask) XOR xorMask.
//  7. The hardware cursor comes last. A cursor start line of 20h or more
//     hides it (DECTCEM off, CSI ?25l), as does a position outside the
//     screen. A shown cursor is moved (CUP) when the terminal's cursor is
//     not already there, gets its shape (DECSCUSR: blinking block, CSI 1 SP q,
//     when the start line is at most half the end line, else blinking
//     underline, CSI 3 SP q) when the shape changed, and DECTCEM on
//     (CSI ?25h) when it was hidden.
//  8. A presentation that changes nothing writes nothing at all. Otherwise,
//     with synchronized updates on, the bytes are bracketed by CSI ?2026h
//     and CSI ?2026l.
//  9. forget() makes the terminal's contents, rendition and cursor unknown,
//     so the next presentation writes everything; a change of screen size
//     does the same.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace tavix::platform {

// The ANSI colour number of each PC colour 0-7.
inline constexpr uint8_t kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// What video memory and the cursors hold at the moment of presenting.
struct Frame {
    const Cell* cells = nullptr;  // rows * columns, row-major
    int rows = 0;
    int columns = 0;
    int cursorRow = 0;
    int cursorCol = 0;
    uint8_t cursorStart = 6;
    uint8_t cursorEnd = 7;
    // The mouse driver's text cursor, when it is shown.
    bool mouseShown = false;
    int mouseRow = 0;
    int mouseCol = 0;
    uint16_t mouseAnd = 0xFFFF;
    uint16_t mouseXor = 0;
};

struct PresenterOptions {
    bool monochrome = false;
    bool synchronizedUpdate = true;
    bool utf8 = true;
};

class Presenter {
  public:
    explicit Presenter(PresenterOptions options = {});

    // Appends to out the bytes that make the terminal show frame, and
    // remembers that it now does.
    void present(const Frame& frame, std::string& out);
    // The terminal's contents are no longer known (it was given away, or
    // cleared behind the presenter's back): the next presentation repaints.
    void forget();
    void setMonochrome(bool monochrome);
    bool monochrome() const { return options_.monochrome; }
    void setUtf8(bool utf8);

  private:
    struct Rendition {
        uint8_t foreground = 0;  // SGR number; 0 in monochrome
        uint8_t background = 0;
        bool blink = false;
        bool bold = false;
        bool underline = false;
        bool reverse = false;
        bool operator==(const Rendition&) const = default;
    };
    enum class Shape : uint8_t { kUnknown, kBlock, kUnderline };
    enum class Visibility : uint8_t { kUnknown, kShown, kHidden };
    enum class Charset : uint8_t { kUnknown, kAscii, kLineDrawing };

    Rendition renditionOf(uint8_t attr, bool& invisible) const;
    void emitRendition(const Rendition& wanted, std::string& out);
    void emitMove(int row, int col, std::string& out);
    void emitGlyph(uint8_t ch, std::string& out);
    void emitCells(const Frame& frame, std::string& out);
    void buildGlyphs();
    void emitCursor(const Frame& frame, std::string& out);

    PresenterOptions options_;
    // What the terminal shows; valid_ false means nothing is known.
    std::vector<Cell> shown_;
    int rows_ = 0;
    int columns_ = 0;
    bool valid_ = false;
    bool renditionKnown_ = false;
    Rendition rendition_;
    // The terminal's cursor position; -1 when unknown (pending wrap or
    // nothing written yet).
    int termRow_ = -1;
    int termCol_ = -1;
    Shape shape_ = Shape::kUnknown;
    Visibility visibility_ = Visibility::kUnknown;
    Charset charset_ = Charset::kUnknown;  // the set in G0, without UTF-8
    // The bytes of each character's glyph.
    struct Glyph {
        char bytes[4];
        uint8_t length;
        bool lineDrawing;
    };
    Glyph glyphs_[256];
};

}  // namespace tavix::platform
