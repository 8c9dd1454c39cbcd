// The cursor, scrolling and clearing calls of the video driver.
#include <gtest/gtest.h>

#include "platform/machine.h"
#include "screen/video_fixture.h"
#include "tavix.h"

namespace {

using tavix::platform::MakeCell;
using tavix::testing::VideoScreen;

TEST(Cursor, PositionIsSetAndReadBack) {
    VideoScreen screen;
    SetCursorPosition(7, 33);
    EXPECT_EQ(screen.vm.cursorRow(), 7);
    EXPECT_EQ(screen.vm.cursorCol(), 33);
    // Moves the cursor on the machine itself, so the read below must ask the machine and can't
    // return a position remembered from the driver's own call.
    screen.vm.setCursorPosition(2, 4);
    int row = -1;
    int col = -1;
    GetCursorPosition(&row, &col);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 4);
    // Both pointers may be null; the call then has nowhere to store and must simply return.
    GetCursorPosition(nullptr, nullptr);
}

TEST(Cursor, HideSetsTheHiddenStartLine) {
    VideoScreen screen;
    HideTextCursor();
    EXPECT_TRUE(screen.vm.cursorHidden());
    EXPECT_EQ(screen.vm.cursorStart(), 0x20);
    EXPECT_EQ(screen.vm.cursorEnd(), 0);
}

TEST(Cursor, ShowShapesFollowTheAdapter) {
    struct ShapeCase {
        uint8_t mode;
        int block;
        int start;
        int end;
    };
    const ShapeCase cases[] = {
        {3, 0, 6, 7},
        {3, 1, 0, 7},
        {7, 0, 12, 13},
        {7, 1, 0, 13},
    };
    for (const ShapeCase& c : cases) {
        VideoScreen screen({.mode = c.mode});
        // Hiding first means that showing has to undo the hidden state as well as set a shape.
        HideTextCursor();
        ShowTextCursor(c.block);
        EXPECT_EQ(screen.vm.cursorStart(), c.start)
            << "mode " << int(c.mode) << " block " << c.block;
        EXPECT_EQ(screen.vm.cursorEnd(), c.end) << "mode " << int(c.mode) << " block " << c.block;
        EXPECT_FALSE(screen.vm.cursorHidden());
    }
}

TEST(ScrollScreenArea, ScrollsUpAndDownInsideTheArea) {
    VideoScreen screen({.rows = 4, .columns = 3});
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) screen.vm.videoMemory()[r * 3 + c] = MakeCell('a' + r, 0x07);
    // The arguments are left, top, right, bottom, with both ends included, then the line count.
    // Columns 1-2 move up by one while column 0 stays, and only the freed cells in row 3 take the
    // attribute.
    ScrollScreenArea(1, 0, 2, 3, 1, 0x1E);
    EXPECT_EQ(screen.vm.dump(),
              "abb\n070707\n"
              "bcc\n070707\n"
              "cdd\n070707\n"
              "d  \n071E1E\n");
    // A negative count scrolls down: row 1 moves by two to row 3, and rows 1-2 are blanked.
    ScrollScreenArea(0, 1, 2, 3, -2, 0x30);
    EXPECT_EQ(screen.vm.dump(),
              "abb\n070707\n"
              "   \n303030\n"
              "   \n303030\n"
              "bcc\n070707\n");
}

TEST(ScrollScreenArea, ZeroLinesOrAFullByteClearTheArea) {
    // 256 and -256 have a low byte of 0 and act like 0, which clears the area. 4 is more than the
    // three rows, so no old row is left either.
    for (int lines : {0, 256, -256, 4}) {
        VideoScreen screen({.rows = 3, .columns = 2});
        screen.dots();
        ScrollScreenArea(0, 0, 1, 2, lines, 0x70);
        EXPECT_EQ(screen.vm.textRow(0) + screen.vm.textRow(2), "    ") << "lines " << lines;
        EXPECT_EQ(screen.vm.attrAt(1, 1), 0x70) << "lines " << lines;
    }
}

TEST(ScrollScreenArea, AreaIsClippedToTheScreen) {
    VideoScreen screen({.rows = 2, .columns = 2});
    screen.dots();
    ScrollScreenArea(-5, -5, 100, 100, 0, 0x70);
    EXPECT_EQ(screen.vm.dump(), "  \n7070\n  \n7070\n");
    screen.dots();
    // Starts at column 3 of a two-column screen. Nothing is left after clipping, so even a
    // clearing call must leave the dots.
    ScrollScreenArea(3, 0, 5, 1, 0, 0x70);
    EXPECT_EQ(screen.vm.textRow(0), "..");
}

TEST(ClearScreen, ClearsEverythingWithBlinkRemoved) {
    VideoScreen screen({.rows = 2, .columns = 3});
    screen.dots();
    // The blink bit is dropped before the screen is filled: F1h becomes 71h.
    ClearScreen(0xF1);
    EXPECT_EQ(screen.vm.dump(), "   \n717171\n   \n717171\n");
}

}  // namespace
