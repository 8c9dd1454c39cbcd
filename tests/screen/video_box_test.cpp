// Boxes, filled blocks and the cell-by-cell string writers.
#include <gtest/gtest.h>

#include <string>

#include "screen/video_fixture.h"
#include "tavix.h"

namespace {

using tavix::testing::VideoScreen;

TEST(DrawBox, TwoByTwoHasNoInsideAndDrawsNothing) {
    VideoScreen screen({.rows = 4, .columns = 4});
    screen.dots();
    // The corners are top, left, bottom, right and belong to the box, so this is 2 by 2 cells. A
    // box needs at least three cells in each direction; the next two calls fail in one direction
    // only.
    EXPECT_EQ(DrawBox(0, 0, 1, 1, 0x70, 0), 0);
    EXPECT_EQ(DrawBox(0, 0, 3, 1, 0x70, 0), 0);
    EXPECT_EQ(DrawBox(0, 0, 1, 3, 0x70, 0), 0);
    EXPECT_EQ(screen.vm.textRow(0) + screen.vm.textRow(1), "........");
}

TEST(DrawBox, ThreeByThreeDrawsEightBorderCellsAndKeepsTheCentre) {
    VideoScreen screen({.rows = 3, .columns = 4});
    screen.dots();
    // The border cells take the new attribute, while the centre keeps both its dot and its 07h:
    // DrawBox does not fill.
    EXPECT_EQ(DrawBox(0, 0, 2, 2, 0x1F, 0), 1);
    EXPECT_EQ(screen.vm.dump(),
              "┌─┐.\n1F1F1F07\n"
              "│.│.\n1F071F07\n"
              "└─┘.\n1F1F1F07\n");
}

TEST(DrawBox, TheThreeStyles) {
    struct StyleCase {
        // 0 is a single line, 1 a double line and 2 plain ASCII characters.
        int style;
        const char* expected;
    };
    const StyleCase cases[] = {
        {0, "┌──┐\n│  │\n└──┘\n"},
        {1, "╔══╗\n║  ║\n╚══╝\n"},
        {2, "----\n|  |\n----\n"},
    };
    for (const StyleCase& c : cases) {
        VideoScreen screen({.rows = 3, .columns = 4});
        EXPECT_EQ(DrawBox(0, 0, 2, 3, 0x70, c.style), 1);
        std::string text =
            screen.vm.textRow(0) + "\n" + screen.vm.textRow(1) + "\n" + screen.vm.textRow(2) + "\n";
        EXPECT_EQ(text, c.expected) << "style " << c.style;
    }
}

TEST(DrawBox, UnknownStyleDrawsNothing) {
    VideoScreen screen({.rows = 3, .columns = 3});
    screen.dots();
    // 3 and -1 lie just outside the known styles. The call returns 0 and leaves the dots as they
    // were.
    EXPECT_EQ(DrawBox(0, 0, 2, 2, 0x70, 3), 0);
    EXPECT_EQ(DrawBox(0, 0, 2, 2, 0x70, -1), 0);
    EXPECT_EQ(screen.vm.textRow(1), "...");
}

TEST(DrawBox, PartlyOffScreenShowsItsVisiblePart) {
    VideoScreen screen({.rows = 3, .columns = 4});
    screen.dots();
    // The top edge is at row -1 and the right edge at column 6, both off the screen. What shows is
    // the left side in row 0 and the start of the bottom edge in row 1; edges are cut off, not
    // moved to the screen's border.
    EXPECT_EQ(DrawBox(-1, 2, 1, 6, 0x70, 1), 1);
    EXPECT_EQ(screen.vm.textRow(0) + "|" + screen.vm.textRow(1), "..║.|..╚═");
}

TEST(DrawFilledBox, DoubleBorderAndFilledInside) {
    VideoScreen screen({.rows = 4, .columns = 5});
    screen.dots();
    // The first attribute is for the inside and the second for the border, which is always double.
    DrawFilledBox(0, 0, 3, 3, 0x1E, 0x70);
    EXPECT_EQ(screen.vm.dump(),
              "╔══╗.\n7070707007\n"
              "║  ║.\n701E1E7007\n"
              "║  ║.\n701E1E7007\n"
              "╚══╝.\n7070707007\n");
}

TEST(FillBlock, FillsWithSpacesAndRejectsInvertedBlocks) {
    VideoScreen screen({.rows = 3, .columns = 4});
    screen.dots();
    // Top 1 is below bottom 0, and in the next call left 2 is past right 1. Such blocks are
    // refused, not swapped round.
    EXPECT_EQ(FillBlock(1, 1, 0, 2, 0x70), 0);
    EXPECT_EQ(FillBlock(0, 2, 1, 1, 0x70), 0);
    EXPECT_EQ(screen.vm.textRow(0), "....");
    // Reaches past the left and bottom of the screen and is clipped to columns 0-1 and rows 1-2.
    EXPECT_EQ(FillBlock(1, -1, 5, 1, 0x30), 1);
    EXPECT_EQ(screen.vm.dump(),
              "....\n07070707\n"
              "  ..\n30300707\n"
              "  ..\n30300707\n");
}

TEST(WriteStringPadded, PadsToWidthAndPutsCursorAfterTheText) {
    VideoScreen screen({.rows = 1, .columns = 10});
    screen.dots();
    // Three letters and three blanks fill columns 1-6. The cursor goes after the text, to 1 + 3 =
    // 4, and not after the padding.
    WriteStringPadded(0, 1, "abc", 0x70, 6);
    EXPECT_EQ(screen.vm.dump(), ".abc   ...\n07707070707070070707\n");
    EXPECT_EQ(screen.vm.cursorRow(), 0);
    EXPECT_EQ(screen.vm.cursorCol(), 4);
}

TEST(WriteStringPadded, TruncatesAtWidth) {
    VideoScreen screen({.rows = 1, .columns = 10});
    screen.dots();
    WriteStringPadded(0, 2, "abcdef", 0x70, 3);
    EXPECT_EQ(screen.vm.textRow(0), "..abc.....");
    EXPECT_EQ(screen.vm.cursorCol(), 5);
    // A null string counts as an empty one: the two cells are blanked and the cursor stays at the
    // starting column 7.
    WriteStringPadded(0, 7, nullptr, 0x70, 2);
    EXPECT_EQ(screen.vm.textRow(0), "..abc..  .");
    EXPECT_EQ(screen.vm.cursorCol(), 7);
}

TEST(WriteString, ShowsThePrefixCharacterAndMovesTheCursor) {
    VideoScreen screen({.rows = 2, .columns = 10});
    screen.dots();
    // The ~ is written like any other character here and takes a cell, so the cursor ends at 2 + 3
    // = 5.
    WriteString(1, 2, "a~b", 0x70);
    EXPECT_EQ(screen.vm.dumpRows(1, 1), "..a~b.....\n07077070700707070707\n");
    EXPECT_EQ(screen.vm.cursorRow(), 1);
    EXPECT_EQ(screen.vm.cursorCol(), 5);
}

TEST(WriteStringWithHotkeys, HighlightsWithIntensityAndSkipsThePrefix) {
    VideoScreen screen({.rows = 1, .columns = 10});
    screen.dots();
    // hotkeyAttr does not apply here: the letter is always the attribute
    // with intensity toggled.
    SetHotkeyAttr(0x4E);
    // Each ~ is dropped, the one at the end included, so only two cells are written and the cursor
    // ends at 1 + 2 = 3. The letter after the first ~ gets 70h with bit 3 toggled, which is 78h.
    WriteStringWithHotkeys(0, 1, "~Fi~", 0x70);
    EXPECT_EQ(screen.vm.dump(), ".Fi.......\n07787007070707070707\n");
    EXPECT_EQ(screen.vm.cursorCol(), 3);
}

}  // namespace
