// The presenter's exact bytes: what a presentation writes for no change, one
// changed cell, a cleared screen and its repaint, the cursor moves, blank
// runs and repeats, colours, glyphs, the mouse text cursor, the hardware
// cursor and the synchronized-update bracket.
#include "platform/presenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tavix::platform::Cell;
using tavix::platform::Frame;
using tavix::platform::MakeCell;
using tavix::platform::Presenter;
using tavix::platform::PresenterOptions;

constexpr char kBegin[] = "\x1b[?2026h";
constexpr char kEnd[] = "\x1b[?2026l";
constexpr uint8_t kHidden = 0x20;

// A small screen and the frame that shows it.
struct Screen {
    Screen(int rows, int columns, Cell fill = MakeCell(' ', 0x07))
        : cells(static_cast<size_t>(rows) * columns, fill) {
        frame.rows = rows;
        frame.columns = columns;
        frame.cursorStart = kHidden;
        frame.cursorEnd = 0;
    }
    Cell& at(int row, int col) { return cells[static_cast<size_t>(row) * frame.columns + col]; }
    const Frame& view() {
        frame.cells = cells.data();
        return frame;
    }
    std::vector<Cell> cells;
    Frame frame;
};

std::string Present(Presenter& presenter, Screen& screen) {
    std::string out;
    presenter.present(screen.view(), out);
    return out;
}

// Makes the presenter show the screen so that later presentations are diffs.
Presenter Shown(Screen& screen, PresenterOptions options = {}) {
    Presenter presenter(options);
    Present(presenter, screen);
    return presenter;
}

std::string Bracket(const std::string& body) {
    return kBegin + body + kEnd;
}

// Escapes the control bytes so that a failing comparison is readable.
std::string Visible(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c == 0x1b) {
            out += "\\e";
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

#define EXPECT_BYTES(actual, expected) EXPECT_EQ(Visible(actual), Visible(expected))

TEST(Presenter, UnchangedScreenWritesNothing) {
    Screen screen(3, 5);
    screen.frame.cursorStart = 6;
    screen.frame.cursorEnd = 7;
    Presenter presenter = Shown(screen);
    EXPECT_BYTES(Present(presenter, screen), "");
    EXPECT_BYTES(Present(presenter, screen), "");
}

TEST(Presenter, FirstPresentationClearsToTheCommonestBlankAndWritesTheRest) {
    Screen screen(2, 6, MakeCell(' ', 0x70));
    screen.at(0, 0) = MakeCell('a', 0x1F);
    screen.at(0, 1) = MakeCell(0, 0x1F);  // a blank, shown by its background alone
    screen.at(0, 2) = MakeCell(' ', 0x17);
    screen.at(1, 4) = MakeCell('b', 0x70);
    Presenter presenter;
    // Blanks of the desktop's colour are left to the erase; the blue blanks
    // keep the white foreground of the letter before them.
    EXPECT_BYTES(Present(presenter, screen),
                 "\x1b[0;30;47m\x1b[H\x1b[2J\x1b[97;44ma  \x1b[2;5H\x1b[30;47mb\x1b[?25l");
}

TEST(Presenter, OneChangedCellWithTheLastAttributeIsMoveAndCharacter) {
    Screen screen(25, 80);
    Presenter presenter = Shown(screen);
    screen.at(3, 10) = MakeCell('X', 0x07);
    EXPECT_BYTES(Present(presenter, screen), "\x1b[4;11HX");
}

TEST(Presenter, OneChangedCellWithANewAttributeAddsOneColourChange) {
    Screen screen(25, 80);
    Presenter presenter = Shown(screen);
    screen.at(24, 79) = MakeCell('Y', 0x1F);
    EXPECT_BYTES(Present(presenter, screen), "\x1b[25;80H\x1b[97;44mY");
    // Back to the old attribute: the colour changes back, nothing else.
    screen.at(0, 0) = MakeCell('Z', 0x07);
    EXPECT_BYTES(Present(presenter, screen), "\x1b[H\x1b[37;40mZ");
}

TEST(Presenter, OneChangedCellWithAShownCursorPutsTheCursorBack) {
    Screen screen(25, 80);
    screen.frame.cursorRow = 5;
    screen.frame.cursorCol = 6;
    screen.frame.cursorStart = 6;
    screen.frame.cursorEnd = 7;
    Presenter presenter = Shown(screen);
    screen.at(2, 3) = MakeCell('Q', 0x07);
    EXPECT_BYTES(Present(presenter, screen), "\x1b[3;4HQ\x1b[6;7H");
}

TEST(Presenter, AShortGapOfUnchangedCellsIsWrittenAgainALongOneMovedOver) {
    Screen screen(3, 40);
    Presenter presenter = Shown(screen);
    screen.at(1, 2) = MakeCell('a', 0x07);
    screen.at(1, 3) = MakeCell('b', 0x07);
    screen.at(1, 6) = MakeCell('c', 0x07);
    screen.at(1, 12) = MakeCell('d', 0x07);
    EXPECT_BYTES(Present(presenter, screen), "\x1b[2;3Hab  c\x1b[5Cd");
}

TEST(Presenter, AGapInAnotherColourCostsItsColourChanges) {
    Screen screen(1, 12, MakeCell('-', 0x1F));
    Presenter presenter = Shown(screen);
    screen.at(0, 1) = MakeCell('a', 0x07);
    screen.at(0, 3) = MakeCell('b', 0x07);  // one cell between: moving is shorter
    EXPECT_BYTES(Present(presenter, screen), "\x1b[1;2H\x1b[37;40ma\x1b[Cb");
}

TEST(Presenter, TheLastColumnIsFollowedByACursorPosition) {
    // After the last column the terminal's cursor waits to wrap; its
    // position is not trusted, so the next row is reached with CUP.
    Screen screen(3, 4);
    Presenter presenter = Shown(screen);
    screen.at(0, 3) = MakeCell('a', 0x07);
    screen.at(1, 0) = MakeCell('b', 0x07);
    EXPECT_BYTES(Present(presenter, screen), "   a\x1b[2Hb");
}

TEST(Presenter, ACellContinuesWhereTheCursorWasLeft) {
    Screen screen(3, 10);
    screen.frame.cursorRow = 1;
    screen.frame.cursorCol = 4;
    screen.frame.cursorStart = 6;
    screen.frame.cursorEnd = 7;
    Presenter presenter = Shown(screen);
    // The terminal's cursor stands at (1, 4): no move before the cell, then
    // one back to the hardware cursor's place.
    screen.at(1, 4) = MakeCell('k', 0x07);
    EXPECT_BYTES(Present(presenter, screen), "k\b");
}

struct MoveRow {
    int fromRow, fromCol, toRow, toCol;
    const char* bytes;
};

TEST(Presenter, TheCursorTakesTheCheapestMove) {
    const MoveRow rows[] = {
        {5, 10, 5, 10, ""},           {5, 10, 5, 11, "\x1b[C"},    // CUF
        {5, 10, 5, 15, "\x1b[5C"},    {5, 10, 5, 9, "\b"},         // BS
        {5, 100, 5, 97, "\x1b[3D"},   {5, 10, 5, 0, "\r"},         // CUB, CR
        {5, 10, 6, 10, "\n"},         {5, 10, 9, 10, "\x1b[4B"},   // LF, CUD
        {5, 10, 4, 10, "\x1b[A"},     {5, 10, 6, 0, "\r\n"},       // CUU, CR LF
        {5, 100, 5, 2, "\x1b[3G"},    {5, 10, 7, 3, "\x1b[8;4H"},  // CHA, CUP
        {5, 10, 0, 0, "\x1b[H"},      {5, 10, 9, 0, "\x1b[10H"},   // CUP home, column 1
        {5, 10, 5, 110, "\x1b[111G"}, {5, 10, 20, 10, "\x1b[15B"},
    };
    for (const MoveRow& row : rows) {
        Screen screen(30, 120);
        screen.frame.cursorStart = 6;
        screen.frame.cursorEnd = 7;
        screen.frame.cursorRow = row.fromRow;
        screen.frame.cursorCol = row.fromCol;
        Presenter presenter = Shown(screen);
        screen.frame.cursorRow = row.toRow;
        screen.frame.cursorCol = row.toCol;
        EXPECT_BYTES(Present(presenter, screen), row.bytes)
            << row.fromRow << "," << row.fromCol << " -> " << row.toRow << "," << row.toCol;
    }
}

struct BlankRow {
    int from, to;  // the columns that become blank
    uint8_t attr;
    bool monochrome;
    std::string bytes;
};

TEST(Presenter, BlankRunsAreErasedWhereThatIsShorter) {
    const BlankRow rows[] = {
        {5, 25, 0x07, false, "\x1b[1;6H\x1b[20X"},          // ECH and a move past it
        {5, 8, 0x07, false, "\x1b[1;6H   "},                // too short to erase
        {30, 40, 0x07, false, "\x1b[1;31H\x1b[K"},          // the line's tail
        {39, 40, 0x07, false, "\x1b[1;40H "},               // one cell: a space is shorter
        {30, 40, 0x1E, false, "\x1b[1;31H\x1b[44m\x1b[K"},  // in another background
        {5, 25, 0x4F, false, "\x1b[1;6H\x1b[41m\x1b[20X"},  // only the background changes
        {5, 25, 0x07, true, "\x1b[1;6H\x1b[20X"},           // a plain monochrome blank
        {5, 25, 0x70, true, "\x1b[1;6H\x1b[7m" + std::string(20, ' ')},  // reverse: spaces
        {30, 40, 0x01, true, "\x1b[1;31H\x1b[4m" + std::string(10, ' ')},
    };
    for (const BlankRow& row : rows) {
        Screen screen(1, 40, MakeCell('x', 0x07));
        Presenter presenter = Shown(screen, {.monochrome = row.monochrome});
        for (int c = row.from; c < row.to; ++c) screen.at(0, c) = MakeCell(' ', row.attr);
        EXPECT_BYTES(Present(presenter, screen), row.bytes)
            << row.from << ".." << row.to << " in " << std::hex << int(row.attr);
    }
}

TEST(Presenter, BlanksThatDifferOnlyInForegroundOrBlinkAreNotWritten) {
    Screen screen(1, 4, MakeCell(' ', 0x17));
    Presenter presenter = Shown(screen);
    screen.at(0, 0) = MakeCell(' ', 0x1E);
    screen.at(0, 1) = MakeCell(0, 0x9F);
    screen.at(0, 2) = MakeCell(' ', 0x10);
    EXPECT_BYTES(Present(presenter, screen), "");
}

struct RepeatRow {
    int from, to;  // the columns that get the glyph
    uint8_t ch;
    bool repeat;
    const char* bytes;
};

TEST(Presenter, RepeatsAreUsedOnlyWhereKnownAndShorter) {
    const RepeatRow rows[] = {
        {2, 12, 0xCD, true, "  ═\x1b[9b"},
        {2, 12, 0xCD, false, "  ══════════"},
        {2, 5, 'x', true, "  xxx"},  // a repeat would be longer
        // A repeat that ends just before the last column leaves some
        // terminals waiting to wrap: the run's last glyph is written out.
        {30, 39, 0xCD, true, "\x1b[31G═\x1b[7b═"},
        {30, 40, 0xCD, true, "\x1b[31G═\x1b[9b"},
    };
    for (const RepeatRow& row : rows) {
        Screen screen(1, 40);
        Presenter presenter = Shown(screen, {.repeat = row.repeat});
        for (int c = row.from; c < row.to; ++c) screen.at(0, c) = MakeCell(row.ch, 0x07);
        EXPECT_BYTES(Present(presenter, screen), row.bytes) << row.from << ".." << row.to;
    }
}

struct ColourRow {
    uint8_t attr;
    const char* sgr;  // from black on black, as the cleared screen leaves it
};

TEST(Presenter, PcColoursMapOntoTheAnsiColours) {
    const ColourRow rows[] = {
        {0x00, ""},   {0x01, "34"}, {0x02, "32"}, {0x03, "36"},   {0x04, "31"},
        {0x05, "35"}, {0x06, "33"}, {0x07, "37"}, {0x08, "90"},   {0x09, "94"},
        {0x0A, "92"}, {0x0B, "96"}, {0x0C, "91"}, {0x0D, "95"},   {0x0E, "93"},
        {0x0F, "97"}, {0x10, "44"}, {0x20, "42"}, {0x30, "46"},   {0x40, "41"},
        {0x50, "45"}, {0x60, "43"}, {0x70, "47"}, {0x87, "37;5"}, {0xF1, "34;47;5"},
    };
    for (const ColourRow& row : rows) {
        Screen screen(1, 1, MakeCell('x', row.attr));
        Presenter presenter;
        const std::string sgr = *row.sgr ? "\x1b[" + std::string(row.sgr) + "m" : "";
        EXPECT_BYTES(Present(presenter, screen), "\x1b[0;30;40m\x1b[H\x1b[2J" + sgr + "x\x1b[?25l")
            << "attribute " << std::hex << int(row.attr);
    }
}

struct ChangeRow {
    uint8_t from;
    uint8_t to;
    const char* sgr;  // "" when no colour change is due
};

TEST(Presenter, AColourChangeNamesOnlyWhatChanged) {
    const ChangeRow rows[] = {
        {0x07, 0x0F, "\x1b[97m"}, {0x07, 0x17, "\x1b[44m"},    {0x07, 0x87, "\x1b[5m"},
        {0x87, 0x07, "\x1b[25m"}, {0x1E, 0x4A, "\x1b[92;41m"}, {0x07, 0x07, ""},
        {0x9F, 0x1F, "\x1b[25m"}, {0x70, 0xF0, "\x1b[5m"},
    };
    for (const ChangeRow& row : rows) {
        Screen screen(1, 2, MakeCell('a', row.from));
        Presenter presenter = Shown(screen);
        screen.at(0, 0) = MakeCell('b', row.to);
        EXPECT_BYTES(Present(presenter, screen), "\x1b[H" + std::string(row.sgr) + "b")
            << std::hex << int(row.from) << " -> " << int(row.to);
    }
}

TEST(Presenter, CodePage437GlyphsGoOutAsUtf8) {
    Screen screen(1, 8);
    const uint8_t chars[] = {0xC9, 0xCD, 0x01, 0x00, 0xB0, 0x7F, 0xFF, 'A'};
    for (int c = 0; c < 8; ++c) screen.at(0, c) = MakeCell(chars[c], 0x07);
    Presenter presenter;
    EXPECT_BYTES(Present(presenter, screen), "\x1b[0;37;40m\x1b[H\x1b[2J╔═☺ ░⌂\u00A0A\x1b[?25l");
}

TEST(Presenter, WithoutUtf8FramesUseTheLineDrawingSetAndTheRestAsciiStandIns) {
    Screen screen(1, 10);
    const uint8_t chars[] = {0xC9, 0xCD, 0xBB, 'A', 0xB3, 0x01, 0x82, 0x00, 0xB0, 0x1E};
    for (int c = 0; c < 10; ++c) screen.at(0, c) = MakeCell(chars[c], 0x07);
    Presenter presenter({.utf8 = false});
    // The set changes only where it must; a blank shows in either.
    EXPECT_BYTES(Present(presenter, screen),
                 "\x1b[0;37;40m\x1b[H\x1b[2J\x1b(0lqk\x1b(BA\x1b(0x\x1b(Boe \x1b(0a\x1b(B^"
                 "\x1b[?25l");
    // The set in use is remembered from one presentation to the next ...
    screen.at(0, 3) = MakeCell('B', 0x07);
    EXPECT_BYTES(Present(presenter, screen), "\x1b[1;4HB");
    screen.at(0, 3) = MakeCell(0xC4, 0x07);
    EXPECT_BYTES(Present(presenter, screen), "\b\x1b(0q");
    // ... and chosen again once it is unknown.
    presenter.forget();
    screen.at(0, 9) = MakeCell('z', 0x07);
    const std::string repaint = Present(presenter, screen);
    EXPECT_EQ(repaint.find("\x1b(0lqk"), repaint.find("\x1b[2J") + 4) << Visible(repaint);
    EXPECT_NE(repaint.find("\x1b(Bz"), std::string::npos) << Visible(repaint);
}

struct CursorRow {
    uint8_t start;
    uint8_t end;
    const char* bytes;
};

TEST(Presenter, CursorShapeAndVisibility) {
    const CursorRow rows[] = {
        {6, 7, "\x1b[2;3H\x1b[3 q\x1b[?25h"},    // colour underline
        {0, 7, "\x1b[2;3H\x1b[1 q\x1b[?25h"},    // colour block
        {12, 13, "\x1b[2;3H\x1b[3 q\x1b[?25h"},  // monochrome underline
        {0, 13, "\x1b[2;3H\x1b[1 q\x1b[?25h"},   // monochrome block
        {6, 0, "\x1b[2;3H\x1b[3 q\x1b[?25h"},    // after the 8x8 font
        {0x20, 0, ""},                           // hidden
        {0x26, 7, ""},                           // hidden, whatever the lines
        {0x40, 7, ""},
    };
    for (const CursorRow& row : rows) {
        Screen screen(3, 4);
        Presenter presenter = Shown(screen);  // the cursor starts hidden
        screen.frame.cursorRow = 1;
        screen.frame.cursorCol = 2;
        screen.frame.cursorStart = row.start;
        screen.frame.cursorEnd = row.end;
        EXPECT_BYTES(Present(presenter, screen), row.bytes)
            << std::hex << int(row.start) << "," << int(row.end);
        // From an unknown state (first presentation) the visibility is sent.
        Presenter fresh;
        std::string first = Present(fresh, screen);
        EXPECT_NE(first.find(row.start >= kHidden ? "\x1b[?25l" : "\x1b[?25h"), std::string::npos);
    }
}

TEST(Presenter, CursorMovesShapeChangesAndHidingAreSentAlone) {
    Screen screen(5, 10);
    screen.frame.cursorRow = 1;
    screen.frame.cursorCol = 1;
    screen.frame.cursorStart = 6;
    screen.frame.cursorEnd = 7;
    Presenter presenter = Shown(screen);

    screen.frame.cursorCol = 7;
    EXPECT_BYTES(Present(presenter, screen), "\x1b[8G");
    screen.frame.cursorStart = 0;
    EXPECT_BYTES(Present(presenter, screen), "\x1b[1 q");
    screen.frame.cursorStart = 0x20;
    EXPECT_BYTES(Present(presenter, screen), "\x1b[?25l");
    // Moving a hidden cursor sends nothing.
    screen.frame.cursorRow = 4;
    EXPECT_BYTES(Present(presenter, screen), "");
    screen.frame.cursorStart = 0;
    EXPECT_BYTES(Present(presenter, screen), "\x1b[3B\x1b[?25h");
    // A position outside the screen hides the cursor.
    screen.frame.cursorCol = 10;
    EXPECT_BYTES(Present(presenter, screen), "\x1b[?25l");
}

TEST(Presenter, MouseTextCursorChangesTheCellUnderTheMouse) {
    Screen screen(2, 4, MakeCell('.', 0x07));
    Presenter presenter = Shown(screen);
    screen.frame.mouseShown = true;
    screen.frame.mouseRow = 1;
    screen.frame.mouseCol = 2;
    screen.frame.mouseAnd = 0x77FF;  // keep the character and the low colour bits
    screen.frame.mouseXor = 0x7700;  // invert the colours
    EXPECT_BYTES(Present(presenter, screen), "\x1b[2;3H\x1b[30;47m.");
    // Moving the mouse repaints the old cell and the new one.
    screen.frame.mouseCol = 0;
    EXPECT_BYTES(Present(presenter, screen), "\r.\x1b[C\x1b[37;40m.");
    // Hiding it restores the cell.
    screen.frame.mouseShown = false;
    EXPECT_BYTES(Present(presenter, screen), "\r.");
}

struct MonoRow {
    uint8_t attr;
    const char* bytes;  // SGR and character after the clear
};

TEST(Presenter, MonochromeReadsAttributesAsTheMonochromeAdapter) {
    const MonoRow rows[] = {
        {0x07, "x"},        {0x0F, "\x1b[1mx"},   {0x01, "\x1b[4mx"}, {0x09, "\x1b[1;4mx"},
        {0x70, "\x1b[7mx"}, {0x78, "\x1b[1;7mx"}, {0x87, "\x1b[5mx"}, {0xF0, "\x1b[5;7mx"},
        {0x00, ""},         {0x08, ""},           {0x1E, "\x1b[1mx"}, {0x77, "x"},
    };
    for (const MonoRow& row : rows) {
        Screen screen(1, 1, MakeCell('x', row.attr));
        Presenter presenter({.monochrome = true});
        EXPECT_BYTES(Present(presenter, screen),
                     "\x1b[m\x1b[H\x1b[2J" + std::string(row.bytes) + "\x1b[?25l")
            << "attribute " << std::hex << int(row.attr);
    }
}

TEST(Presenter, MonochromeChangesTakeTheShorterOfTheChangesAndAReset) {
    Screen screen(1, 3, MakeCell('a', 0x07));
    Presenter presenter = Shown(screen, {.monochrome = true});
    screen.at(0, 0) = MakeCell('b', 0x70);
    screen.at(0, 1) = MakeCell('c', 0x0F);
    screen.at(0, 2) = MakeCell('d', 0x07);
    EXPECT_BYTES(Present(presenter, screen), "\x1b[H\x1b[7mb\x1b[0;1mc\x1b[md");
}

TEST(Presenter, ForgettingOrResizingClearsAndRepaints) {
    Screen screen(2, 2, MakeCell('a', 0x07));
    Presenter presenter = Shown(screen);
    presenter.forget();
    EXPECT_BYTES(Present(presenter, screen),
                 "\x1b[0;30;40m\x1b[H\x1b[2J\x1b[37maa\x1b[2Haa\x1b[?25l");

    Screen wider(2, 3, MakeCell('a', 0x07));
    // The rendition is still known; the cells and the cursor are not.
    EXPECT_BYTES(Present(presenter, wider), "\x1b[H\x1b[2Jaaa\x1b[2Haaa");
}

TEST(Presenter, SwitchingToMonochromeRepaints) {
    Screen screen(1, 2, MakeCell('a', 0x70));
    Presenter presenter = Shown(screen);
    presenter.setMonochrome(true);
    EXPECT_BYTES(Present(presenter, screen), "\x1b[m\x1b[H\x1b[2J\x1b[7maa");
}

TEST(Presenter, SynchronizedUpdatesBracketOnlyPresentationsThatWrite) {
    Screen screen(1, 2, MakeCell('a', 0x07));
    Presenter presenter = Shown(screen, {.synchronizedUpdate = true});
    screen.at(0, 1) = MakeCell('b', 0x07);
    EXPECT_BYTES(Present(presenter, screen), Bracket("\x1b[1;2Hb"));
    EXPECT_BYTES(Present(presenter, screen), "");
    presenter.setSynchronizedUpdate(false);
    screen.at(0, 1) = MakeCell('c', 0x07);
    EXPECT_BYTES(Present(presenter, screen), "\x1b[1;2Hc");
}

TEST(Presenter, AFrameWithoutCellsWritesNothing) {
    Presenter presenter;
    Frame frame;
    std::string out = "kept";
    presenter.present(frame, out);
    EXPECT_EQ(out, "kept");
}

}  // namespace
