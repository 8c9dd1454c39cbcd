// The presenter's exact bytes: what a presentation writes for no change, one
// changed cell, a full repaint, colours, glyphs, the mouse text cursor and
// the hardware cursor.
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

TEST(Presenter, FirstPresentationIsAFullRepaintWithOneMovePerRow) {
    Screen screen(2, 4);
    screen.at(0, 0) = MakeCell('a', 0x07);
    screen.at(0, 1) = MakeCell('b', 0x07);
    screen.at(0, 2) = MakeCell('c', 0x1F);
    screen.at(0, 3) = MakeCell('d', 0x1F);
    screen.at(1, 0) = MakeCell('e', 0x1F);
    screen.at(1, 1) = MakeCell('f', 0x1E);
    screen.at(1, 2) = MakeCell('g', 0x4E);
    screen.at(1, 3) = MakeCell('h', 0x4E);
    Presenter presenter;
    EXPECT_BYTES(Present(presenter, screen), Bracket("\x1b[1;1H\x1b[0;37;40mab\x1b[97;44mcd"
                                                     "\x1b[2;1He\x1b[93mf\x1b[41mgh"
                                                     "\x1b[?25l"));
}

TEST(Presenter, OneChangedCellWithTheLastAttributeIsMoveAndCharacter) {
    Screen screen(25, 80);
    Presenter presenter = Shown(screen);
    screen.at(3, 10) = MakeCell('X', 0x07);
    EXPECT_BYTES(Present(presenter, screen), Bracket("\x1b[4;11HX"));
}

TEST(Presenter, OneChangedCellWithANewAttributeAddsOneColourChange) {
    Screen screen(25, 80);
    Presenter presenter = Shown(screen);
    screen.at(24, 79) = MakeCell('Y', 0x1F);
    EXPECT_BYTES(Present(presenter, screen), Bracket("\x1b[25;80H\x1b[97;44mY"));
    // Back to the old attribute: the colour changes back, nothing else.
    screen.at(0, 0) = MakeCell('Z', 0x07);
    EXPECT_BYTES(Present(presenter, screen), Bracket("\x1b[1;1H\x1b[37;40mZ"));
}

TEST(Presenter, OneChangedCellWithAShownCursorPutsTheCursorBack) {
    Screen screen(25, 80);
    screen.frame.cursorRow = 5;
    screen.frame.cursorCol = 6;
    screen.frame.cursorStart = 6;
    screen.frame.cursorEnd = 7;
    Presenter presenter = Shown(screen);
    screen.at(2, 3) = MakeCell('Q', 0x07);
    EXPECT_BYTES(Present(presenter, screen), Bracket("\x1b[3;4HQ\x1b[6;7H"));
}

TEST(Presenter, AdjacentChangesShareOneMoveAndAGapNeedsAnother) {
    Screen screen(3, 10);
    Presenter presenter = Shown(screen);
    screen.at(1, 2) = MakeCell('a', 0x07);
    screen.at(1, 3) = MakeCell('b', 0x07);
    screen.at(1, 6) = MakeCell('c', 0x07);
    EXPECT_BYTES(Present(presenter, screen), Bracket("\x1b[2;3Hab\x1b[2;7Hc"));
}

TEST(Presenter, TheLastColumnIsFollowedByAMoveEvenOnTheNextRow) {
    // After the last column the terminal's cursor waits to wrap; its
    // position is not trusted.
    Screen screen(3, 4);
    Presenter presenter = Shown(screen);
    screen.at(0, 3) = MakeCell('a', 0x07);
    screen.at(1, 0) = MakeCell('b', 0x07);
    EXPECT_BYTES(Present(presenter, screen), Bracket("\x1b[1;4Ha\x1b[2;1Hb"));
}

TEST(Presenter, ACellContinuesWhereTheCursorWasLeft) {
    Screen screen(3, 10);
    screen.frame.cursorRow = 1;
    screen.frame.cursorCol = 4;
    screen.frame.cursorStart = 6;
    screen.frame.cursorEnd = 7;
    Presenter presenter = Shown(screen);
    // The terminal's cursor stands at (1, 4): no move before the cell, then
    // one move back to the hardware cursor's place.
    screen.at(1, 4) = MakeCell('k', 0x07);
    EXPECT_BYTES(Present(presenter, screen), Bracket("k\x1b[2;5H"));
}

struct ColourRow {
    uint8_t attr;
    const char* sgr;
};

TEST(Presenter, PcColoursMapOntoTheAnsiColours) {
    const ColourRow rows[] = {
        {0x00, "0;30;40"},   {0x01, "0;34;40"}, {0x02, "0;32;40"}, {0x03, "0;36;40"},
        {0x04, "0;31;40"},   {0x05, "0;35;40"}, {0x06, "0;33;40"}, {0x07, "0;37;40"},
        {0x08, "0;90;40"},   {0x09, "0;94;40"}, {0x0A, "0;92;40"}, {0x0B, "0;96;40"},
        {0x0C, "0;91;40"},   {0x0D, "0;95;40"}, {0x0E, "0;93;40"}, {0x0F, "0;97;40"},
        {0x10, "0;30;44"},   {0x20, "0;30;42"}, {0x30, "0;30;46"}, {0x40, "0;30;41"},
        {0x50, "0;30;45"},   {0x60, "0;30;43"}, {0x70, "0;30;47"}, {0x87, "0;37;40;5"},
        {0xF1, "0;34;47;5"},
    };
    for (const ColourRow& row : rows) {
        Screen screen(1, 1, MakeCell('x', row.attr));
        Presenter presenter;
        EXPECT_BYTES(Present(presenter, screen),
                     Bracket("\x1b[1;1H\x1b[" + std::string(row.sgr) + "mx\x1b[?25l"))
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
        EXPECT_BYTES(Present(presenter, screen), Bracket("\x1b[1;1H" + std::string(row.sgr) + "b"))
            << std::hex << int(row.from) << " -> " << int(row.to);
    }
}

TEST(Presenter, CodePage437GlyphsGoOutAsUtf8) {
    Screen screen(1, 8);
    const uint8_t chars[] = {0xC9, 0xCD, 0x01, 0x00, 0xB0, 0x7F, 0xFF, 'A'};
    for (int c = 0; c < 8; ++c) screen.at(0, c) = MakeCell(chars[c], 0x07);
    Presenter presenter;
    EXPECT_BYTES(Present(presenter, screen),
                 Bracket("\x1b[1;1H\x1b[0;37;40m╔═☺ ░⌂\u00A0A\x1b[?25l"));
}

TEST(Presenter, WithoutUtf8FramesUseTheLineDrawingSetAndTheRestAsciiStandIns) {
    Screen screen(1, 10);
    const uint8_t chars[] = {0xC9, 0xCD, 0xBB, 'A', 0xB3, 0x01, 0x82, 0x00, 0xB0, 0x1E};
    for (int c = 0; c < 10; ++c) screen.at(0, c) = MakeCell(chars[c], 0x07);
    Presenter presenter({.utf8 = false});
    // The set changes only where it must; a blank shows in either.
    EXPECT_BYTES(Present(presenter, screen),
                 Bracket("\x1b[1;1H\x1b[0;37;40m\x1b(0lqk\x1b(BA\x1b(0x\x1b(Boe \x1b(0a\x1b(B^"
                         "\x1b[?25l"));
    // The set in use is remembered from one presentation to the next ...
    screen.at(0, 3) = MakeCell('B', 0x07);
    EXPECT_BYTES(Present(presenter, screen), Bracket("\x1b[1;4HB"));
    screen.at(0, 3) = MakeCell(0xC4, 0x07);
    EXPECT_BYTES(Present(presenter, screen), Bracket("\x1b[1;4H\x1b(0q"));
    // ... and chosen again once it is unknown.
    presenter.forget();
    screen.at(0, 9) = MakeCell('z', 0x07);
    const std::string repaint = Present(presenter, screen);
    EXPECT_EQ(repaint.find("\x1b(0lqk"), repaint.find("m") + 1) << Visible(repaint);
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
        {0x20, 0, "\x1b[?25l"},                  // hidden
        {0x26, 7, "\x1b[?25l"},                  // hidden, whatever the lines
        {0x40, 7, "\x1b[?25l"},
    };
    for (const CursorRow& row : rows) {
        Screen screen(3, 4);
        Presenter presenter = Shown(screen);  // the cursor starts hidden
        screen.frame.cursorRow = 1;
        screen.frame.cursorCol = 2;
        screen.frame.cursorStart = row.start;
        screen.frame.cursorEnd = row.end;
        const std::string expected = (row.start >= kHidden) ? "" : Bracket(row.bytes);
        EXPECT_BYTES(Present(presenter, screen), expected)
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
    EXPECT_BYTES(Present(presenter, screen), Bracket("\x1b[2;8H"));
    screen.frame.cursorStart = 0;
    EXPECT_BYTES(Present(presenter, screen), Bracket("\x1b[1 q"));
    screen.frame.cursorStart = 0x20;
    EXPECT_BYTES(Present(presenter, screen), Bracket("\x1b[?25l"));
    // Moving a hidden cursor sends nothing.
    screen.frame.cursorRow = 4;
    EXPECT_BYTES(Present(presenter, screen), "");
    screen.frame.cursorStart = 0;
    EXPECT_BYTES(Present(presenter, screen), Bracket("\x1b[5;8H\x1b[?25h"));
    // A position outside the screen hides the cursor.
    screen.frame.cursorCol = 10;
    EXPECT_BYTES(Present(presenter, screen), Bracket("\x1b[?25l"));
}

TEST(Presenter, MouseTextCursorChangesTheCellUnderTheMouse) {
    Screen screen(2, 4, MakeCell('.', 0x07));
    Presenter presenter = Shown(screen);
    screen.frame.mouseShown = true;
    screen.frame.mouseRow = 1;
    screen.frame.mouseCol = 2;
    screen.frame.mouseAnd = 0x77FF;  // keep the character and the low colour bits
    screen.frame.mouseXor = 0x7700;  // invert the colours
    EXPECT_BYTES(Present(presenter, screen), Bracket("\x1b[2;3H\x1b[30;47m."));
    // Moving the mouse repaints the old cell and the new one.
    screen.frame.mouseCol = 0;
    EXPECT_BYTES(Present(presenter, screen), Bracket("\x1b[2;1H.\x1b[2;3H\x1b[37;40m."));
    // Hiding it restores the cell.
    screen.frame.mouseShown = false;
    EXPECT_BYTES(Present(presenter, screen), Bracket("\x1b[2;1H."));
}

struct MonoRow {
    uint8_t attr;
    const char* bytes;  // SGR and character
};

TEST(Presenter, MonochromeReadsAttributesAsTheMonochromeAdapter) {
    const MonoRow rows[] = {
        {0x07, "\x1b[0mx"},   {0x0F, "\x1b[0;1mx"},   {0x01, "\x1b[0;4mx"}, {0x09, "\x1b[0;1;4mx"},
        {0x70, "\x1b[0;7mx"}, {0x78, "\x1b[0;1;7mx"}, {0x87, "\x1b[0;5mx"}, {0xF0, "\x1b[0;5;7mx"},
        {0x00, "\x1b[0m "},   {0x08, "\x1b[0m "},     {0x1E, "\x1b[0;1mx"}, {0x77, "\x1b[0mx"},
    };
    for (const MonoRow& row : rows) {
        Screen screen(1, 1, MakeCell('x', row.attr));
        Presenter presenter({.monochrome = true});
        EXPECT_BYTES(Present(presenter, screen),
                     Bracket("\x1b[1;1H" + std::string(row.bytes) + "\x1b[?25l"))
            << "attribute " << std::hex << int(row.attr);
    }
}

TEST(Presenter, MonochromeChangesNameOnlyWhatChanged) {
    Screen screen(1, 3, MakeCell('a', 0x07));
    Presenter presenter = Shown(screen, {.monochrome = true});
    screen.at(0, 0) = MakeCell('b', 0x70);
    screen.at(0, 1) = MakeCell('c', 0x0F);
    screen.at(0, 2) = MakeCell('d', 0x07);
    EXPECT_BYTES(Present(presenter, screen), Bracket("\x1b[1;1H\x1b[7mb\x1b[1;27mc\x1b[22md"));
}

TEST(Presenter, ForgettingOrResizingRepaintsEverything) {
    Screen screen(2, 2, MakeCell('a', 0x07));
    Presenter presenter = Shown(screen);
    const std::string full = Bracket("\x1b[1;1H\x1b[0;37;40maa\x1b[2;1Haa\x1b[?25l");
    presenter.forget();
    EXPECT_BYTES(Present(presenter, screen), full);

    Screen wider(2, 3, MakeCell('a', 0x07));
    // The rendition is still known; the cells are not.
    EXPECT_BYTES(Present(presenter, wider), Bracket("\x1b[1;1Haaa\x1b[2;1Haaa"));
}

TEST(Presenter, SwitchingToMonochromeRepaints) {
    Screen screen(1, 2, MakeCell('a', 0x70));
    Presenter presenter = Shown(screen);
    presenter.setMonochrome(true);
    EXPECT_BYTES(Present(presenter, screen), Bracket("\x1b[1;1H\x1b[0;7maa"));
}

TEST(Presenter, WithoutSynchronizedUpdatesThereIsNoBracket) {
    Screen screen(1, 2, MakeCell('a', 0x07));
    Presenter presenter = Shown(screen, {.synchronizedUpdate = false});
    screen.at(0, 1) = MakeCell('b', 0x07);
    EXPECT_BYTES(Present(presenter, screen), "\x1b[1;2Hb");
    EXPECT_BYTES(Present(presenter, screen), "");
}

TEST(Presenter, AFrameWithoutCellsWritesNothing) {
    Presenter presenter;
    Frame frame;
    std::string out = "kept";
    presenter.present(frame, out);
    EXPECT_EQ(out, "kept");
}

}  // namespace
