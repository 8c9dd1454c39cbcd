// Operations on rectangles of screen cells: fill, invert, recolour, save,
// restore and move, with their clipping to the screen and to a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/window_system_fixture.h"
#include "tavix.h"

namespace {

// Each cell of the 6 by 10 screen can be told from the others: its letter gives its column and its
// attribute gives its row. After a copy, both together show where a cell came from.
class ScreenRect : public tavix::testing::WindowSystemTest {
  protected:
    ScreenRect() : WindowSystemTest({.rows = 6, .columns = 10}) { Letters(); }

    // Row r, column c holds the letter 'a' + c in attribute 0x10 + r.
    void Letters() {
        for (int r = 0; r < vm.rows(); ++r) {
            for (int c = 0; c < vm.columns(); ++c) {
                WriteCell(r, c, static_cast<BYTE>('a' + c), static_cast<BYTE>(0x10 + r));
            }
        }
    }
};

TEST_F(ScreenRect, FillWritesEveryCellAndClipsInPlace) {
    // A RECT here is left, top, right, bottom, with the right and bottom cells included. On a
    // screen whose last column is 9 and last row is 5, {7, 4, 12, 9} is cut to {7, 4, 9, 5}, and
    // the cut bounds are written back to the caller.
    RECT r = {7, 4, 12, 9};
    EXPECT_EQ(FillScreenRect(0, &r, '#', 0x4E), 1);
    EXPECT_EQ(r.left, 7);
    EXPECT_EQ(r.top, 4);
    EXPECT_EQ(r.right, 9);
    EXPECT_EQ(r.bottom, 5);
    EXPECT_EQ(vm.dumpRows(3, 5),
              "abcdefghij\n13131313131313131313\n"
              "abcdefg###\n141414141414144E4E4E\n"
              "abcdefg###\n151515151515154E4E4E\n");
}

TEST_F(ScreenRect, NothingOnScreenIsNothingDone) {
    RECT r = {20, 0, 30, 3};
    EXPECT_EQ(FillScreenRect(0, &r, '#', 0x4E), 0);
    // Since the right and bottom cells count, a rectangle is empty only when right is less than
    // left or bottom less than top. {1, 1, 0, 0} is empty, while {0, 0, 0, 0} is a single cell.
    RECT empty = {1, 1, 0, 0};
    EXPECT_EQ(InvertScreenRect(0, &empty), 0);
    EXPECT_EQ(vm.textRow(0), "abcdefghij");
}

TEST_F(ScreenRect, FillWithTheDefaultColourOfAWindow) {
    HWND hwnd = MakeWindow("w", 0, 0, 0, 10, 6);  // attribute 255: the system colours
    // A one-cell rectangle. Attribute 255 is not written as it stands: with a window that also has
    // 255, the fill takes system colour 9.
    RECT r = {0, 0, 0, 0};
    EXPECT_EQ(FillScreenRect(hwnd, &r, 'x', 255), 1);
    EXPECT_EQ(vm.attrAt(0, 0), GetSysColor(0, 9));
}

TEST_F(ScreenRect, AWindowClipsToItsVisibleClientArea) {
    HWND hwnd = MakeWindow("w", WS_BORDER, 2, 1, 5, 4);  // client (3,2)-(5,3)
    // The rectangle is in screen coordinates, not relative to the window. The window covers
    // columns 2-6 and rows 1-4, and its border takes one cell on every side.
    RECT r = {0, 0, 9, 5};
    EXPECT_EQ(FillScreenRect(hwnd, &r, '#', 0x70), 1);
    EXPECT_EQ(vm.textRow(1), "abcdefghij");
    EXPECT_EQ(vm.textRow(2), "abc###ghij");
    EXPECT_EQ(vm.textRow(3), "abc###ghij");
    EXPECT_EQ(vm.textRow(4), "abcdefghij");
}

TEST_F(ScreenRect, MenusDialogsAndComboPartsClipOnlyToTheScreen) {
    HWND hwnd = MakeWindow("w", WS_BORDER, 2, 1, 5, 4);
    for (DWORD state : {WF_MENU, WF_DIALOG, WF_COMBOPART}) {
        // Puts back the letters that the previous pass overwrote. Without this, row 0 would still
        // show ## and a fill that did nothing would pass.
        Letters();
        SetWindowState(hwnd, state);
        // Lies wholly outside the window, which starts at column 2 and row 1, so any clipping to
        // the window would leave nothing to fill.
        RECT r = {0, 0, 1, 0};
        EXPECT_EQ(FillScreenRect(hwnd, &r, '#', 0x70), 1) << state;
        EXPECT_EQ(vm.textRow(0), "##cdefghij") << state;
    }
}

TEST_F(ScreenRect, InvertingTwiceRestoresTheAttributes) {
    WriteCell(0, 0, 'a', 0x9E);  // blinking yellow on blue
    RECT r = {0, 0, 9, 5};
    const std::string before = vm.dump();
    EXPECT_EQ(InvertScreenRect(0, &r), 1);
    // The XOR flips the seven colour bits and leaves bit 7 alone: 9Eh becomes E1h, and a second
    // pass gives 9Eh again.
    EXPECT_EQ(vm.attrAt(0, 0), 0x9E ^ 0x7F);
    EXPECT_EQ(vm.attrAt(0, 0) & 0x80, 0x80);  // blink kept
    EXPECT_EQ(vm.charAt(0, 0), 'a');
    EXPECT_EQ(InvertScreenRect(0, &r), 1);
    EXPECT_EQ(vm.dump(), before);
}

TEST_F(ScreenRect, RecolourKeepsTheCharacters) {
    RECT r = {1, 1, 3, 2};
    // The character argument is ignored here; only the attribute byte of each cell changes, so the
    // letters stay and no blanks appear.
    EXPECT_EQ(SetScreenRectAttr(0, &r, ' ', 0x07), 1);
    EXPECT_EQ(vm.dumpRect(0, 0, 2, 4),
              "abcde\n1010101010\n"
              "abcde\n1107070711\n"
              "abcde\n1207070712\n");
}

TEST_F(ScreenRect, RecolourOfAChildStaysInsideItsAncestors) {
    HWND parent = MakeWindow("p", 0, 0, 0, 6, 4);
    HWND child = MakeWindow("c", WS_CHILD, 0, 0, 6, 4, parent);
    // The child is a dialog, so the operation is not limited to its own
    // client area; the parent's client area still limits it.
    SetWindowState(child, WF_DIALOG);
    RECT r = {4, 2, 9, 5};
    // The parent has no border and covers columns 0-5 and rows 0-3, so {4, 2, 9, 5} is cut to {4,
    // 2, 5, 3}.
    EXPECT_EQ(SetScreenRectAttr(child, &r, ' ', 0x07), 1);
    EXPECT_EQ(r.right, 5);
    EXPECT_EQ(r.bottom, 3);
    EXPECT_EQ(vm.attrAt(3, 5), 0x07);
    EXPECT_EQ(vm.attrAt(3, 6), 0x13);
    EXPECT_EQ(vm.attrAt(4, 4), 0x14);
    // Starts at row 4, one below the parent's last row, so nothing is left after clipping and the
    // call returns 0.
    RECT below = {0, 4, 5, 5};
    EXPECT_EQ(SetScreenRectAttr(child, &below, ' ', 0x07), 0);
}

TEST_F(ScreenRect, SaveAndRestoreRoundTrip) {
    RECT r = {8, 4, 12, 7};  // clipped to (8,4)-(9,5)
    // Sized from the rectangle before the save clips it. Only the first four entries are used, for
    // the 2 by 2 cells that are on the screen.
    std::vector<uint16_t> buffer(static_cast<size_t>(RectArea(&r)));
    EXPECT_EQ(SaveScreenRect(0, &r, buffer.data()), 1);
    EXPECT_EQ(r.right, 9);
    EXPECT_EQ(r.bottom, 5);
    const std::string before = vm.dump();
    // The fill gets a copy because these calls write clipped bounds back, and r must still
    // describe the saved area when it is restored.
    RECT fill = r;
    FillScreenRect(0, &fill, ' ', 0x00);
    EXPECT_NE(vm.dump(), before);
    EXPECT_EQ(RestoreScreenRect(0, &r, buffer.data()), 1);
    EXPECT_EQ(vm.dump(), before);
    // The buffer holds the rows one after another, two bytes per cell.
    EXPECT_EQ(buffer[0], tavix::platform::MakeCell('i', 0x14));
    // Rows are packed at the clipped width of 2, so index 3 is row 1, column 1 of the saved area:
    // screen row 5, column 9.
    EXPECT_EQ(buffer[3], tavix::platform::MakeCell('j', 0x15));
}

TEST_F(ScreenRect, SaveAndRestoreRefuseANullBuffer) {
    RECT r = {0, 0, 1, 1};
    EXPECT_EQ(SaveScreenRect(0, &r, nullptr), 0);
    EXPECT_EQ(RestoreScreenRect(0, &r, nullptr), 0);
}

TEST_F(ScreenRect, MoveDownCopiesTheBottomRowFirst) {
    // Source and destination overlap. With the top row copied first, row 1 would be overwritten
    // before it was read, and row 2 would end as "aaabefghij" instead of "aabcefghij".
    RECT src = {0, 0, 2, 2};
    RECT dst = {1, 1, 3, 3};
    EXPECT_EQ(MoveScreenRect(0, &dst, &src), 1);
    EXPECT_EQ(vm.textRow(0), "abcdefghij");
    EXPECT_EQ(vm.textRow(1), "aabcefghij");
    EXPECT_EQ(vm.textRow(2), "aabcefghij");
    EXPECT_EQ(vm.textRow(3), "aabcefghij");
    EXPECT_EQ(vm.attrAt(3, 1), 0x12);  // the source's third row
    EXPECT_EQ(vm.attrAt(1, 1), 0x10);
}

TEST_F(ScreenRect, MoveUpCopiesTheTopRowFirst) {
    // The overlap runs the other way here. Copying the bottom row first would change rows 3 and 2
    // before they were read, so the top row has to go first.
    RECT src = {5, 2, 7, 4};
    RECT dst = {4, 1, 6, 3};
    EXPECT_EQ(MoveScreenRect(0, &dst, &src), 1);
    EXPECT_EQ(vm.textRow(1), "abcdfghhij");
    EXPECT_EQ(vm.attrAt(1, 4), 0x12);
    EXPECT_EQ(vm.attrAt(3, 4), 0x14);
    EXPECT_EQ(vm.textRow(4), "abcdefghij");
}

TEST_F(ScreenRect, AMoveOffTheScreenWritesOnlyTheCellsOnIt) {
    RECT src = {0, 0, 3, 1};
    // Only columns 8-9 of row 5 are on the screen, so just the first two cells of the source's
    // first row arrive: 'a' and 'b' with attribute 10h.
    RECT dst = {8, 5, 11, 6};
    EXPECT_EQ(MoveScreenRect(0, &dst, &src), 1);
    EXPECT_EQ(dst.left, 8);
    EXPECT_EQ(dst.right, 9);
    EXPECT_EQ(dst.top, 5);
    EXPECT_EQ(dst.bottom, 5);
    EXPECT_EQ(vm.textRow(5), "abcdefghab");
    EXPECT_EQ(vm.attrAt(5, 8), 0x10);
    EXPECT_EQ(vm.textRow(4), "abcdefghij");
}

TEST_F(ScreenRect, AClippedSourceKeepsItsOffsetAtTheDestination) {
    RECT src = {-2, 0, 1, 0};  // visible part: columns 0-1
    // The two hidden source columns still count. Visible column 0 is the third column of the
    // source, so it lands at 4 + 2 = 6, and the letters a and b fill columns 6-7.
    RECT dst = {4, 2, 7, 2};
    EXPECT_EQ(MoveScreenRect(0, &dst, &src), 1);
    EXPECT_EQ(vm.textRow(2), "abcdefabij");
}

}  // namespace

namespace {

class ScreenRectFar : public tavix::testing::WindowSystemTest {
  protected:
    ScreenRectFar() : WindowSystemTest({.rows = 6, .columns = 10}) {}
};

TEST_F(ScreenRectFar, AMoveFarAwayWritesNothing) {
    vm.fillScreen(tavix::platform::MakeCell('.', 0x07));
    const std::string before = vm.dump();
    // The left edges are 64000 columns apart, more than a signed 16-bit number can hold. A shift
    // that wrapped round could bring cells back onto the screen.
    RECT src = {-32000, 0, 5, 5};
    RECT dst = {32000, 0, 32010, 5};
    // The move returns 1 although no cell is written; the empty destination rectangle is what
    // tells the caller that nothing was visible.
    EXPECT_EQ(MoveScreenRect(0, &dst, &src), 1);
    EXPECT_EQ(IsRectEmpty(&dst), 1);
    EXPECT_EQ(vm.dump(), before);
}

}  // namespace
