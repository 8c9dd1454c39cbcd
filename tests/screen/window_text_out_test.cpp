// The window text routines: clipping by the visible area and, with the clip
// styles, by the windows above; tabs, the hot-key prefix and negative
// columns; the fill routines and single characters.
#include <gtest/gtest.h>

#include <string>

#include "screen/paint_fixture.h"
#include "screen/paint_internal.h"
#include "tavix.h"
#include "wm/wm_internal.h"

namespace {

// Draws into windows laid over a screen of dots and reads the screen cells back, so that a dot
// left standing shows where output was held off. Positions go in as client rows and columns and
// are checked as screen ones. A window made later lies above those made earlier, which is how each
// test builds its cover. The last group draws nothing and puts the same clipping questions to
// IsCellVisible, one cell at a time.
constexpr const char* kThirty = "abcdefghijklmnopqrstuvwxyz0123";

class TextRoutines : public tavix::testing::PaintTest {
  protected:
    TextRoutines() { Dots(); }
    // Both numbers are screen positions: client column 0 of a bordered window at the left edge is
    // found at 1.
    std::string Row(int row, int from, int count) const {
        return vm.textRow(row).substr(from, count);
    }
};

TEST_F(TextRoutines, ClipSiblingsLeavesTheCellsOfASiblingAbove) {
    HWND parent = Make("", 0, 0, 0, 80, 25);
    HWND lower = Make("", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 40, 5, parent);
    Make("", WS_CHILD, 10, 2, 10, 1, parent);  // covers columns 10-19 of row 2
    // The letters k to t fall on columns 10-19 and are lost, not moved along: u still lands on
    // column 20. A partly masked string counts as written.
    EXPECT_EQ(WindowTextOut(lower, 2, 0, kThirty, 0x1F), 1);
    EXPECT_EQ(Row(2, 0, 32), "abcdefghij..........uvwxyz0123..");
    EXPECT_EQ(vm.attrAt(2, 10), 0x07);
    EXPECT_EQ(vm.attrAt(2, 20), 0x1F);
}

TEST_F(TextRoutines, WithoutClipSiblingsTheWholeStringIsWritten) {
    HWND parent = Make("", 0, 0, 0, 80, 25);
    HWND lower = Make("", WS_CHILD, 0, 0, 40, 5, parent);
    Make("", WS_CHILD, 10, 2, 10, 1, parent);
    // Only the missing style differs from the test before, and now k to t go over the sibling.
    EXPECT_EQ(WindowTextOut(lower, 2, 0, kThirty, 0x1F), 1);
    EXPECT_EQ(Row(2, 0, 32), std::string(kThirty) + "..");
}

TEST_F(TextRoutines, ClipSiblingsAlsoKeepsOutOfTopLevelWindowsAbove) {
    HWND lowerTop = Make("", 0, 0, 0, 40, 10);
    // This child has no siblings. What covers it is a window above its parent, so f to j are lost
    // on columns 5-9 and k follows on 10.
    HWND child = Make("", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 40, 10, lowerTop);
    Make("", 0, 5, 0, 5, 3);  // a later top-level window over columns 5-9
    WindowTextOut(child, 1, 0, kThirty, 0x1F);
    EXPECT_EQ(Row(1, 0, 12), "abcde.....kl");
}

TEST_F(TextRoutines, ClipChildrenLeavesTheChildrensCells) {
    HWND parent = Make("", WS_CLIPCHILDREN, 0, 0, 40, 10);
    Make("", WS_CHILD, 3, 1, 2, 2, parent);
    // Columns 8-9 would lose i and j if this window counted. The visible child takes only d and e,
    // on columns 3-4.
    Make("", WS_CHILD | WS_HIDDEN, 8, 1, 2, 2, parent);  // hidden: does not count
    WindowTextOut(parent, 1, 0, kThirty, 0x1F);
    EXPECT_EQ(Row(1, 0, 12), "abc..fghijkl");
}

TEST_F(TextRoutines, AFullRepaintDoesNotMask) {
    HWND parent = Make("", 0, 0, 0, 80, 25);
    HWND lower = Make("", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 40, 5, parent);
    Make("", WS_CHILD, 10, 2, 10, 1, parent);
    // The corners are inclusive, so this is the whole 40 by 5 window. With the flag set, the text
    // goes over columns 10-19 as well, although style and sibling would otherwise mask them.
    tavix::wm::Resolve(lower)->rcVisible = {0, 0, 39, 4};
    tavix::screen::SetPaintFlags(tavix::screen::kPaintFullScreen);
    WindowTextOut(lower, 2, 0, kThirty, 0x1F);
    tavix::screen::ClearPaintFlags(tavix::screen::kPaintFullScreen);
    EXPECT_EQ(Row(2, 0, 30), kThirty);
}

TEST_F(TextRoutines, TextStaysInsideTheVisibleArea) {
    HWND parent = Make("", WS_BORDER, 0, 0, 12, 5);  // client columns 1-10
    // The child reaches to column 24, but its parent's client area ends at 10. From column 5 that
    // leaves room for six letters, a to f, and the frame at column 11 stays untouched.
    HWND child = Make("", WS_CHILD, 5, 1, 20, 3, parent);
    EXPECT_EQ(WindowTextOut(child, 0, 0, kThirty, 0x1F), 1);
    EXPECT_EQ(Row(1, 0, 14), ".....abcdef...");
}

TEST_F(TextRoutines, ATabAdvancesToTheNextStopFromTheClientEdge) {
    HWND hwnd = Make("", WS_BORDER, 5, 0, 30, 5);  // client starts at column 6
    // X lands on screen column 6 + 8 = 14 and Y on 6 + 16 = 22. Stops counted from the screen edge
    // would put X on 16.
    WindowTextOut(hwnd, 0, 0, "abc\tX\tY", 0x1F);
    // The tab at client column 3 fills to client column 8; the next one at
    // client column 9 fills to 16.
    EXPECT_EQ(Row(1, 6, 18), "abc     X       Y.");
}

TEST_F(TextRoutines, ATabInMaskedColumnsLeavesThemAlone) {
    HWND parent = Make("", 0, 0, 0, 80, 25);
    HWND lower = Make("", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 40, 5, parent);
    Make("", WS_CHILD, 2, 0, 3, 1, parent);  // columns 2-4
    // The tab runs over columns 1-7 and counts the masked ones, so b still lands on 8; only 1 and
    // 5-7 are blanked.
    WindowTextOut(lower, 0, 0, "a\tb", 0x1F);
    EXPECT_EQ(Row(0, 0, 10), "a ...   b.");
}

TEST_F(TextRoutines, ANegativeColumnDropsTheCharactersLeftOfTheWindow) {
    HWND hwnd = Make("", 0, 0, 0, 20, 5);
    // The letters u, v and w take columns -3 to -1, which leaves x for column 0. Below, all of
    // "short" ends at column -6, and the result is 1 even so.
    EXPECT_EQ(WindowTextOut(hwnd, 0, -3, "uvwxyz", 0x1F), 1);
    EXPECT_EQ(Row(0, 0, 4), "xyz.");
    EXPECT_EQ(WindowTextOut(hwnd, 1, -10, "short", 0x1F), 1);
    EXPECT_EQ(Row(1, 0, 4), "....");
}

TEST_F(TextRoutines, TheHotkeyPrefixTakesNoColumn) {
    HWND hwnd = Make("", 0, 0, 0, 20, 5);
    SetHotkeyPrefix('~');
    WindowTextOut(hwnd, 0, 0, "~Restore", 0x70);
    EXPECT_EQ(Row(0, 0, 8), "Restore.");
    // The prefix marks the character after it, which gets 0x78 in place of 0x70; the rest keep the
    // colour passed in.
    EXPECT_EQ(vm.attrAt(0, 0), 0x78);
    EXPECT_EQ(vm.attrAt(0, 1), 0x70);
    // Dropped columns take the prefix with their character.
    WindowTextOut(hwnd, 1, -1, "a~bc", 0x70);
    // Column -1 uses up only the a, so the marked b comes to column 0.
    EXPECT_EQ(Row(1, 0, 3), "bc.");
    EXPECT_EQ(vm.attrAt(1, 0), 0x78);
    // With no prefix set, the tilde is an ordinary character and takes a column of its own.
    SetHotkeyPrefix(0);
    WindowTextOut(hwnd, 2, 0, "~R", 0x70);
    EXPECT_EQ(Row(2, 0, 3), "~R.");
}

TEST_F(TextRoutines, AHotkeyInAMaskedColumnLeavesTheCell) {
    HWND parent = Make("", 0, 0, 0, 80, 25);
    HWND lower = Make("", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 40, 5, parent);
    Make("", WS_CHILD, 2, 0, 1, 1, parent);
    SetHotkeyPrefix('~');
    // The marked c belongs on column 2, under the sibling. Neither its letter nor its highlight
    // may reach that cell, and d keeps column 3.
    WindowTextOut(lower, 0, 0, "ab~cd", 0x70);
    EXPECT_EQ(Row(0, 0, 5), "ab.d.");
    EXPECT_EQ(vm.attrAt(0, 2), 0x07);
}

TEST_F(TextRoutines, WriteCenteredCountsNoColumnForThePrefix) {
    HWND hwnd = Make("", 0, 0, 0, 20, 3);
    SetHotkeyPrefix('~');
    // Seven letters are shown, so the text starts at (20 - 7) / 2 = 6, rounded down.
    EXPECT_EQ(WriteCentered(hwnd, 0, "~Restore", 0x70), 1);
    EXPECT_EQ(Row(0, 0, 14), "......Restore.");
    EXPECT_EQ(vm.attrAt(0, 6), 0x78);
    WriteCentered(hwnd, 1, "odd", 0x70);  // (20 - 3) / 2 = 8
    EXPECT_EQ(Row(1, 8, 4), "odd.");
    // Unlike WindowTextOut, this gives 1 even for a handle that names no window, so the result
    // does not tell whether anything was written.
    EXPECT_EQ(WriteCentered(999, 0, "x", 0x70), 1);
}

TEST_F(TextRoutines, FailuresAndNothingToWrite) {
    HWND hwnd = Make("", WS_BORDER, 0, 20, 10, 5);  // rows 20-24
    EXPECT_EQ(WindowTextOut(999, 0, 0, "x", 0x70), 0);
    EXPECT_EQ(WindowTextOut(hwnd, 5, 0, "x", 0x70), 0);   // row 26: off the screen
    EXPECT_EQ(WindowTextOut(hwnd, -3, 0, "x", 0x70), 0);  // row 18: outside the window
    // Client row 0 is screen row 21, so this is row 20: inside the window but not in its client
    // area. That counts as success with nothing drawn, while a row outside the window altogether
    // gives 0.
    EXPECT_EQ(WindowTextOut(hwnd, -1, 0, "x", 0x70), 1);  // the frame row: not visible
    EXPECT_EQ(vm.charAt(20, 1), '.');
    HWND hidden = Make("", WS_HIDDEN, 0, 0, 10, 5);
    EXPECT_EQ(WindowTextOut(hidden, 0, 0, "x", 0x70), 0);
    EXPECT_EQ(vm.charAt(0, 0), '.');
}

TEST_F(TextRoutines, TheDefaultColourAndTheMonochromeTable) {
    HWND hwnd = Make("", 0, 0, 0, 10, 5);
    // A colour of 255 is not written as it stands; the system colour takes its place.
    WindowTextOut(hwnd, 0, 0, "a", 255);
    EXPECT_EQ(vm.attrAt(0, 0), GetSysColor(0, 9));
    EnableMonoMap(1);
    WindowTextOut(hwnd, 1, 0, "b", 0x1E);
    EnableMonoMap(0);
    EXPECT_EQ(vm.attrAt(1, 0), 0x07);
}

TEST_F(TextRoutines, TheFillRoutinesUseTheFillCharacter) {
    HWND hwnd = Make("", WS_BORDER, 0, 0, 10, 5);  // client (1,1)-(8,3)
    tavix::wm::Resolve(hwnd)->fillChar = '#';
    // Client column 5 is screen column 6, and the client area ends at 8: three cells.
    EXPECT_EQ(ClearToEndOfLine(hwnd, 0, 5, 0x1F), 1);
    EXPECT_EQ(Row(1, 0, 10), "......###.");
    Dots();
    // Starts at screen row 2, column 7, then takes row 3 in full. The row above the start and the
    // frame stay as they were.
    EXPECT_EQ(ClearToEndOfWindow(hwnd, 1, 6, 0x1F), 1);
    EXPECT_EQ(Row(1, 0, 10), "..........");
    EXPECT_EQ(Row(2, 0, 10), ".......##.");
    EXPECT_EQ(Row(3, 0, 10), ".########.");
    EXPECT_EQ(Row(4, 0, 10), "..........");
    Dots();
    // Left, top, right and bottom in client cells, the last two included: screen columns 3-4 from
    // row 2 on. The bottom of 5 lies below the client area, so the fill stops at row 3.
    const RECT r = {2, 1, 3, 5};
    EXPECT_EQ(FillClientRect(hwnd, &r, 0x1F), 1);
    EXPECT_EQ(Row(1, 0, 10), "..........");
    EXPECT_EQ(Row(2, 0, 10), "...##.....");
    EXPECT_EQ(Row(3, 0, 10), "...##.....");
    EXPECT_EQ(Row(4, 0, 10), "..........");
    EXPECT_EQ(ClearToEndOfLine(hwnd, 0, 20, 0x1F), 1);  // nothing to clear
    EXPECT_EQ(ClearToEndOfWindow(Make("", WS_HIDDEN, 0, 0, 5, 5), 0, 0, 0x1F), 0);
}

TEST_F(TextRoutines, AFillFarLeftOfTheScreenShowsItsVisiblePart) {
    // The window spans columns -30000 to 9, so ten blanks show and column 10 keeps its dot.
    HWND hwnd = Make("", 0, -30000, 0, 30010, 3);
    ClearToEndOfLine(hwnd, 0, 0, 0x1F);
    EXPECT_EQ(Row(0, 0, 11), "          .");
}

TEST_F(TextRoutines, WindowCharOutWritesTheCharacterAsItIs) {
    HWND hwnd = Make("", 0, 0, 0, 10, 5);
    SetHotkeyPrefix('~');
    EXPECT_EQ(WindowCharOut(hwnd, 0, 0, '~', 0x1F), 1);
    EXPECT_EQ(vm.charAt(0, 0), '~');
    // A single character that cannot be shown gives 0, where WindowTextOut gives 1 for text that
    // is merely not visible.
    EXPECT_EQ(WindowCharOut(hwnd, 0, 20, 'x', 0x1F), 0);  // outside the window
    Make("", 0, 5, 0, 5, 5);
    EXPECT_EQ(WindowCharOut(hwnd, 0, 6, 'x', 0x1F), 0);  // under a top-level window
    EXPECT_EQ(vm.charAt(0, 6), '.');
}

class CellVisible : public tavix::testing::PaintTest {};

TEST_F(CellVisible, TheScreenAndTheVisibleArea) {
    HWND hwnd = Make("", WS_BORDER, 70, 20, 20, 10);
    EXPECT_EQ(IsCellVisible(hwnd, 0, 0), 1);
    // The client area starts at screen column 71, and 71 + 9 = 80 is the first column past the
    // screen, though the window itself goes on to 89.
    EXPECT_EQ(IsCellVisible(hwnd, 0, 9), 0);   // column 80
    EXPECT_EQ(IsCellVisible(hwnd, -1, 0), 0);  // the frame row
    EXPECT_EQ(IsCellVisible(999, 0, 0), 0);
}

TEST_F(CellVisible, TopLevelWindowsAboveAlwaysHide) {
    HWND lower = Make("", 0, 0, 0, 20, 10);
    Make("", 0, 10, 5, 20, 10);
    // The upper window covers rows 5-14 and columns 10-29, so row 4 is the last one free of it.
    EXPECT_EQ(IsCellVisible(lower, 4, 12), 1);
    EXPECT_EQ(IsCellVisible(lower, 5, 12), 0);
    tavix::wm::Resolve(lower)->rcVisible = {0, 0, 19, 9};
    tavix::screen::SetPaintFlags(tavix::screen::kPaintFullScreen);
    EXPECT_EQ(IsCellVisible(lower, 5, 12), 1);
    tavix::screen::ClearPaintFlags(tavix::screen::kPaintFullScreen);
}

TEST_F(CellVisible, SiblingsHideOnlyWithClipSiblings) {
    HWND parent = Make("", 0, 0, 0, 40, 20);
    HWND lower = Make("", WS_CHILD, 0, 0, 20, 10, parent);
    Make("", WS_CHILD, 10, 5, 20, 10, parent);
    EXPECT_EQ(IsCellVisible(lower, 5, 12), 1);
    // The style counts from the next question on: the same cell turns from visible to hidden.
    AddWindowStyle(lower, WS_CLIPSIBLINGS);
    EXPECT_EQ(IsCellVisible(lower, 5, 12), 0);
}

TEST_F(CellVisible, SiblingsOfAnAncestorHideAlways) {
    HWND parent = Make("", 0, 0, 0, 40, 20);
    HWND lowerBox = Make("", WS_CHILD, 0, 0, 20, 10, parent);
    HWND inner = Make("", WS_CHILD, 0, 0, 20, 10, lowerBox);
    Make("", WS_CHILD, 10, 5, 20, 10, parent);
    // No window here has a clip style. The cover is a sibling of lowerBox, not of inner, and such
    // a window hides the cell regardless.
    EXPECT_EQ(IsCellVisible(inner, 5, 12), 0);
    EXPECT_EQ(IsCellVisible(inner, 4, 12), 1);
}

TEST_F(CellVisible, ChildrenHideWithClipChildren) {
    HWND parent = Make("", 0, 0, 0, 40, 20);
    Make("", WS_CHILD, 10, 5, 5, 5, parent);
    EXPECT_EQ(IsCellVisible(parent, 6, 11), 1);
    AddWindowStyle(parent, WS_CLIPCHILDREN);
    EXPECT_EQ(IsCellVisible(parent, 6, 11), 0);
}

TEST_F(CellVisible, AFrameControlHidesOnlyItsBorder) {
    HWND parent = Make("", 0, 0, 0, 40, 20);
    HWND lower = Make("", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 40, 20, parent);
    HWND frame = CreateWindow("FRAME", "", WS_CHILD, 10, 5, 10, 5, parent, 0, 0, nullptr);
    // An ordinary window would hide its inside too, so the checks below mean something only for
    // this class.
    ASSERT_EQ(GetClassIndex(frame), 10);
    EXPECT_EQ(IsCellVisible(lower, 5, 10), 0);  // corner
    EXPECT_EQ(IsCellVisible(lower, 7, 15), 1);  // inside
    EXPECT_EQ(IsCellVisible(lower, 9, 15), 0);  // bottom edge
}

}  // namespace
