// The presenter: the bytes that bring a terminal from what it shows to what
// video memory holds. It is pure (no I/O, no clock); the terminal machine
// writes what it returns in one write.
//
// The whole rule set:
//  1. The presenter keeps what the terminal shows, cell by cell, as it looks:
//     a blank (character 0 or space, or a cell monochrome shows as nothing)
//     is known by the background it shows alone, so blanks that differ only
//     in their foreground are the same. Only cells that look different from
//     what the terminal shows are written.
//  2. A presentation from an unknown screen (the first one, after forget(),
//     after a change of size) clears it first: the SGR of the commonest
//     blank's colour, cursor home, ED 2. Blanks of that colour then cost
//     nothing.
//  3. Per run of changed cells of a row, the cheapest way there from where
//     the terminal's cursor is: CUP (the row alone in column 1, nothing at
//     the home position), CHA, CUF, CUB, BS, CR, LF, CR LF, CUD, CUU, or
//     writing the few unchanged cells in between again (at most kGapCells).
//     Writing a row's last column leaves the cursor in the terminal's
//     pending-wrap state, so the next move is a CUP.
//  4. A run of changed blanks of one colour is written as spaces, or erased
//     with ECH where that and the move past it are shorter; where every cell
//     from a changed blank to the end of the row is that blank, EL erases
//     the tail instead when that is shorter than writing what changed in it.
//     Erasing fills with the current background, so the SGR is set for the
//     blank first; in monochrome only plain blanks are erased (reverse and
//     underline do not survive an erase on every terminal). With repeat on
//     (terminals known to support REP, CSI n b), a run of one glyph in one
//     rendition is written once and repeated where that is shorter.
//  5. A cell whose rendition differs from the terminal's is preceded by one
//     SGR sequence, the shorter of the parts that changed (foreground,
//     background, blink; in monochrome bold, underline, reverse, blink) and
//     a reset naming every part; a blank sets only what it shows (its
//     background; in monochrome reverse and underline). While the
//     terminal's rendition is unknown the SGR starts with 0.
//  6. Colour: PC colour c shows as ANSI colour kPcToAnsi[c & 7] (the PC
//     counts blue, green, cyan, red, magenta, brown, light grey from 1; ANSI
//     counts red, green, yellow, blue, magenta, cyan, white); foregrounds as
//     30-37, or 90-97 when bit 3 (intensity) is set; backgrounds as 40-47;
//     attribute bit 7 as blink (SGR 5, 25 off).
//  7. Monochrome (mode 7, or a terminal without colour): the attribute is
//     read as a monochrome adapter reads it, in the terminal's own colours:
//     background 7 with foreground 0 is reverse video; any other foreground
//     0 is invisible (the cell shows blank); foreground 1 is underlined;
//     bit 3 is bold; bit 7 is blink.
//  8. Characters are code page 437 glyphs sent as UTF-8 (the control range
//     as its pictures, 0 as a space). Without UTF-8 (a terminal in a locale
//     of another character set) each is one byte: frame lines, shades and
//     a few symbols from the VT100 line-drawing set, chosen into G0 with
//     ESC ( 0 and back to ASCII with ESC ( B only where the set changes
//     (the set in use is unknown after forget()), the rest as ASCII
//     stand-ins (cp437_ascii.h).
//  9. The mouse driver's text cursor: the cell under the mouse shows
//     (cell AND andMask) XOR xorMask.
// 10. The hardware cursor comes last. A cursor start line of 20h or more
//     hides it (DECTCEM off, CSI ?25l), as does a position outside the
//     screen. A shown cursor is moved (the cheapest move, as in 3) when the
//     terminal's cursor is not already there, gets its shape (DECSCUSR:
//     blinking block, CSI 1 SP q, when the start line is at most half the
//     end line, else blinking underline, CSI 3 SP q) when the shape changed,
//     and DECTCEM on (CSI ?25h) when it was hidden.
// 11. Only the rows the frame names as written, and the rows the mouse
//     pointer left or entered, are compared with what the terminal shows;
//     the others are taken to hold what they held at the last presentation.
//     An unknown screen is compared whole. A presentation that changes
//     nothing writes nothing at all. Otherwise,
//     with synchronized updates on (terminals that said they support mode
//     2026), the bytes are bracketed by CSI ?2026h and CSI ?2026l.
// 12. forget() makes the terminal's contents, rendition and cursor unknown;
//     a change of screen size makes the contents unknown.
//
// The terminal is assumed to erase with the current background colour, as
// xterm and the terminals that follow it do; one that erases with its
// default background would show the desktop's blanks in that colour.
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
    // The rows of cells written since the last frame; the others hold what
    // they held then. Every row unless told otherwise.
    int firstRow = 0;
    int lastRow = kMaxRows - 1;
};

// Unchanged cells written again rather than moving over them, at most.
inline constexpr int kGapCells = 8;

struct PresenterOptions {
    bool monochrome = false;
    // The terminal answered the mode query as supporting synchronized updates.
    bool synchronizedUpdate = false;
    // The terminal is known to repeat the preceding character (REP).
    bool repeat = false;
    // The locale's character set is UTF-8.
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
    void setSynchronizedUpdate(bool on) { options_.synchronizedUpdate = on; }
    void setRepeat(bool on) { options_.repeat = on; }
    const PresenterOptions& options() const { return options_; }
    void setUtf8(bool utf8);
    // Rows compared with what the terminal shows, over all presentations.
    uint64_t rowsScanned() const { return rowsScanned_; }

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
    // The terminal's cursor and rendition as far as they are known. The
    // position is -1 when unknown (pending wrap, or nothing written yet).
    // The character set in G0, without UTF-8.
    enum class Charset : uint8_t { kUnknown, kAscii, kLineDrawing };
    struct Pen {
        int row = -1;
        int col = -1;
        bool renditionKnown = false;
        Rendition rendition;
        Charset charset = Charset::kUnknown;
    };
    enum class Shape : uint8_t { kUnknown, kBlock, kUnderline };
    // The mouse pointer of the last frame; row -1 when it was not shown.
    struct Pointer {
        int row = -1;
        int col = -1;
        uint16_t andMask = 0xFFFF;
        uint16_t xorMask = 0;
        bool operator==(const Pointer&) const = default;
    };
    Pointer pointerOf(const Frame& frame) const;
    // wanted_ for one row of the frame, the pointer applied.
    void refreshRow(const Frame& frame, const Pointer& pointer, int row);
    enum class Visibility : uint8_t { kUnknown, kShown, kHidden };

    // How a cell looks: blanks become a space in a canonical attribute
    // (the background alone; in monochrome plain, reverse or underlined),
    // monochrome attributes their canonical form.
    Cell visualOf(Cell cell) const;
    static bool IsBlank(Cell visual) { return CellChar(visual) == ' '; }
    // Erasing leaves this blank: any colour; in monochrome a plain blank.
    bool erasable(Cell visual) const;
    Rendition renditionOf(Cell visual) const;
    // The rendition a blank is written in: the pen's, changed only in what
    // the blank shows.
    Rendition blankRendition(const Pen& pen, Cell visual) const;

    // Sequences (presenter_sequences.cpp); each updates the pen.
    void appendRendition(Pen& pen, const Rendition& wanted, std::string& out) const;
    void appendMove(Pen& pen, int row, int col, std::string& out) const;
    void appendCell(Pen& pen, Cell visual, std::string& out) const;
    void appendRepeat(Pen& pen, int count, std::string& out) const;
    // Erases leave the cursor where it is.
    static void AppendErase(int count, std::string& out);
    static void AppendEraseLine(std::string& out);

    // Clears an unknown screen to the commonest blank of wanted_.
    void clearScreen(const Cell* cells, std::string& out);
    void presentRow(int row, const Cell* wanted, std::string& out);
    // Moves to (row, col), or writes the unchanged cells between the
    // cursor and col again when that is shorter.
    void reach(int row, int col, const Cell* wanted, std::string& out);
    void emitCursor(const Frame& frame, std::string& out);

    PresenterOptions options_;
    // What the terminal shows, as visualOf() cells; valid_ false means
    // nothing is known.
    std::vector<Cell> shown_;
    std::vector<Cell> wanted_;  // the frame as visualOf() cells, reused
    int rows_ = 0;
    int columns_ = 0;
    bool valid_ = false;
    Pen pen_;
    Pointer pointer_;
    uint64_t rowsScanned_ = 0;
    Shape shape_ = Shape::kUnknown;
    Visibility visibility_ = Visibility::kUnknown;
    // The UTF-8 bytes of each character's glyph.
    struct Glyph {
        char bytes[4];
        uint8_t length;
        bool lineDrawing;
    };
    Glyph glyphs_[256];
    void buildGlyphs();
};

}  // namespace tavix::platform
