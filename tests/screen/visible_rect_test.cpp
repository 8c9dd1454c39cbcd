// The visible part of a window (clipped by the screen and its ancestors)
// and the test whether a window above lies over it.
#include <gtest/gtest.h>

#include <string>

#include "screen/paint_internal.h"
#include "support/window_system_fixture.h"
#include "tavix.h"
#include "wm/wm_internal.h"

namespace {

using tavix::wm::Resolve;

// Windows are built at known places, and the tests check which part of them can be seen and
// whether another window covers them. Rectangles include their right and bottom edges, and child
// windows are placed in screen coordinates, not relative to the parent. The first group follows
// GetVisibleRect as it cuts a window by the screen and its ancestors, with exceptions for scroll
// bars and menus. The second group checks IsWindowOverlapped, which looks at windows higher in the
// order and during a repaint relies on the stored visible rectangle. Several tests write window
// records directly to get an exact geometry.
std::string Str(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

class VisibleRect : public tavix::testing::WindowSystemTest {
  protected:
    // A menu window owned by owner: linked by pParent only, as menus are.
    HWND MakeMenu(HWND owner, int x, int y, int width, int height, DWORD style = 0) {
        HWND menu = MakeWindow("", style, x, y, width, height);
        tavix::wm::WindowRecord* m = Resolve(menu);
        // MakeWindow has linked the new window like any other. It is unlinked before pParent is
        // set, so the menu knows its owner without standing in the owner's child list.
        tavix::wm::UnlinkFromParent(m);
        m->pParent = Resolve(owner);
        m->state |= WF_MENU;
        return menu;
    }
};

TEST_F(VisibleRect, ATopLevelWindowIsClippedByTheScreen) {
    // Unclipped, the window would reach column 89 and row 29; the 80 by 25 screen cuts it to 79
    // and 24.
    HWND hwnd = MakeWindow("w", 0, 70, 20, 20, 10);
    RECT r;
    EXPECT_EQ(GetVisibleRect(hwnd, 0, &r), 1);
    EXPECT_EQ(Str(r), "(70,20,79,24)");
}

TEST_F(VisibleRect, AChildIsLimitedToItsParentsClientArea) {
    HWND parent = MakeWindow("p", WS_BORDER, 10, 5, 20, 10);  // client (11,6)-(28,13)
    // The child covers (20,10)-(39,19), so its right and bottom edges come from the parent's
    // client area.
    HWND child = MakeWindow("c", WS_CHILD, 20, 10, 20, 10, parent);
    RECT r;
    EXPECT_EQ(GetVisibleRect(child, 0, &r), 1);
    EXPECT_EQ(Str(r), "(20,10,28,13)");
}

TEST_F(VisibleRect, AChildEntirelyOutsideItsParentIsClippedAway) {
    HWND parent = MakeWindow("p", WS_BORDER, 10, 5, 20, 10);
    HWND child = MakeWindow("c", WS_CHILD, 40, 5, 5, 5, parent);
    // The sevens show that the rectangle is written even when the result is 0. An empty result is
    // (1,1,0,0), with right and bottom smaller than left and top.
    RECT r = {7, 7, 7, 7};
    EXPECT_EQ(GetVisibleRect(child, 0, &r), 0);
    EXPECT_EQ(Str(r), "(1,1,0,0)");
}

TEST_F(VisibleRect, AGrandchildIsClippedByEveryAncestor) {
    HWND outer = MakeWindow("o", 0, 0, 0, 30, 10);
    HWND middle = MakeWindow("m", WS_CHILD, 20, 0, 30, 10, outer);  // columns 20-49
    HWND inner = MakeWindow("i", WS_CHILD, 10, 2, 30, 3, middle);   // columns 10-39
    RECT r;
    EXPECT_EQ(GetVisibleRect(inner, 0, &r), 1);
    // Columns 10-39, 20-49 and 0-29 have 20-29 in common. Cutting by the direct parent alone would
    // give 20-39.
    EXPECT_EQ(Str(r), "(20,2,29,4)");
}

TEST_F(VisibleRect, ClientAreaOrWholeWindow) {
    HWND hwnd = MakeWindow("w", WS_BORDER, 10, 5, 20, 10);
    RECT r;
    // A second argument of 0 asks for the client area, 1 for the window with its border.
    GetVisibleRect(hwnd, 0, &r);
    EXPECT_EQ(Str(r), "(11,6,28,13)");
    GetVisibleRect(hwnd, 1, &r);
    EXPECT_EQ(Str(r), "(10,5,29,14)");
    // While a frame is drawn the window rectangle is used as well.
    tavix::screen::SetClipToWindowRect(1);
    GetVisibleRect(hwnd, 0, &r);
    // The setting is shared driver state, so it is switched off before anything else can ask for a
    // client area and get the window rectangle.
    tavix::screen::SetClipToWindowRect(0);
    EXPECT_EQ(Str(r), "(10,5,29,14)");
}

TEST_F(VisibleRect, AHiddenWindowGivesTheWholeScreen) {
    HWND hwnd = MakeWindow("w", WS_HIDDEN, 10, 5, 5, 5);
    RECT r;
    // A hidden window does not give an empty result, so a return of 1 does not tell a caller that
    // the window is shown.
    EXPECT_EQ(GetVisibleRect(hwnd, 0, &r), 1);
    EXPECT_EQ(Str(r), "(0,0,79,24)");
}

TEST_F(VisibleRect, AnInvalidHandleLeavesTheRectangleUnwritten) {
    RECT r = {7, 7, 7, 7};
    // Unlike a window that is clipped away, an unknown handle leaves the caller's rectangle as it
    // was, so its contents mean nothing after this 0.
    EXPECT_EQ(GetVisibleRect(500, 0, &r), 0);
    EXPECT_EQ(Str(r), "(7,7,7,7)");
    EXPECT_EQ(GetVisibleRect(1, 0, nullptr), 0);
}

TEST_F(VisibleRect, AScrollBarMaySitOnItsParentsBorder) {
    HWND outer = MakeWindow("o", 0, 0, 0, 60, 20);
    HWND parent = MakeWindow("p", WS_BORDER | WS_CHILD, 10, 5, 20, 10, outer);
    // The parent covers columns 10 to 29 and its client area ends at 28. The bar stands in column
    // 29, on the border, where an ordinary child would be clipped away.
    HWND bar =
        CreateWindow("SCROLLBAR", "", WS_CHILD | WS_VSCROLL, 29, 6, 1, 8, parent, 0, 0, nullptr);
    ASSERT_EQ(GetClassIndex(bar), 4);
    RECT r;
    EXPECT_EQ(GetVisibleRect(bar, 0, &r), 1);
    EXPECT_EQ(Str(r), "(29,6,29,13)");
    // Above the direct parent the ancestors' client areas clip as usual.
    Resolve(outer)->rcClient.right = 28;
    // The outer client area now ends at column 28. The exception holds for the direct parent
    // alone, so nothing of the bar in column 29 remains.
    EXPECT_EQ(GetVisibleRect(bar, 0, &r), 0);
}

TEST_F(VisibleRect, ADropDownMenuIsNotClippedByItsOwner) {
    // The owner is a single row, and the drop-down starts below it at row 1. Clipping by the owner
    // would leave nothing; the screen alone cuts rows 1-30 to 1-24.
    HWND bar = MakeWindow("bar", WS_SYSMENU, 0, 0, 10, 1);
    HWND dropDown = MakeMenu(bar, 5, 1, 20, 30);
    RECT r;
    EXPECT_EQ(GetVisibleRect(dropDown, 0, &r), 1);
    EXPECT_EQ(Str(r), "(5,1,24,24)");
    // A menu owned by a menu is not clipped either.
    HWND submenu = MakeMenu(dropDown, 30, 3, 10, 5);
    EXPECT_EQ(GetVisibleRect(submenu, 0, &r), 1);
    EXPECT_EQ(Str(r), "(30,3,39,7)");
}

TEST_F(VisibleRect, AMenuBarIsClippedByItsOwnersWindowRectangle) {
    HWND owner = MakeWindow("o", WS_BORDER, 10, 5, 20, 10);
    // The bar would run to column 50. It ends at 29, the owner's border column, and not at 28,
    // where the client area ends.
    HWND menuBar = MakeMenu(owner, 11, 6, 40, 1);
    RECT r;
    EXPECT_EQ(GetVisibleRect(menuBar, 0, &r), 1);
    EXPECT_EQ(Str(r), "(11,6,29,6)");
}

// Adds nothing of its own; it reuses MakeMenu under a separate suite name.
class Overlapped : public VisibleRect {};

TEST_F(Overlapped, ALowerSiblingIsOverlappedAndTheUpperIsNot) {
    HWND lower = MakeWindow("lower", 0, 0, 0, 20, 10);
    // A window made later lies above earlier ones. The two share columns 10-19 and rows 5-9, but
    // that counts against the lower one alone.
    HWND upper = MakeWindow("upper", 0, 10, 5, 20, 10);
    HWND apart = MakeWindow("apart", 0, 50, 0, 10, 5);
    EXPECT_EQ(IsWindowOverlapped(lower), 1);
    EXPECT_EQ(IsWindowOverlapped(upper), 0);
    EXPECT_EQ(IsWindowOverlapped(apart), 0);
    EXPECT_EQ(IsWindowOverlapped(0), 0);
}

TEST_F(Overlapped, AHiddenWindowAboveDoesNotCount) {
    HWND lower = MakeWindow("lower", 0, 0, 0, 20, 10);
    MakeWindow("upper", WS_HIDDEN, 10, 5, 20, 10);
    EXPECT_EQ(IsWindowOverlapped(lower), 0);
}

TEST_F(Overlapped, AWindowAboveAnAncestorCounts) {
    HWND lower = MakeWindow("lower", 0, 0, 0, 40, 20);
    HWND child = MakeWindow("child", WS_CHILD, 1, 1, 10, 5, lower);
    HWND other = MakeWindow("other", 0, 30, 10, 20, 10);  // over lower, not over child
    EXPECT_EQ(IsWindowOverlapped(child), 0);
    tavix::wm::WindowRecord* o = Resolve(other);
    // The record is changed directly and now covers columns 5-10 and rows 3-5 of the child. The
    // covering window is a sibling of the child's parent, so the search has to go up through the
    // ancestors.
    o->rcWindow = {5, 3, 30, 12};
    EXPECT_EQ(IsWindowOverlapped(child), 1);
}

TEST_F(Overlapped, AFrameControlCountsOnlyWhenAnEdgeRunsThroughTheWindow) {
    HWND parent = MakeWindow("p", 0, 0, 0, 60, 20);
    HWND button = MakeWindow("b", WS_CHILD, 10, 5, 10, 3, parent);  // (10,5)-(19,7)
    // The frame is made after the button and so lies above it. Its interior does not hide
    // anything, which is why surrounding the button completely is not an overlap.
    HWND frame = CreateWindow("FRAME", "", WS_CHILD, 9, 4, 12, 5, parent, 0, 0, nullptr);
    ASSERT_EQ(GetClassIndex(frame), 10);
    // (9,4)-(20,8): one cell to spare on every side of the button.
    tavix::wm::WindowRecord* f = Resolve(frame);
    f->rcWindow = {9, 4, 20, 8};
    EXPECT_EQ(IsWindowOverlapped(button), 0);
    // Column 12 lies inside the button's columns 10-19, so the frame's left edge now crosses it.
    f->rcWindow = {12, 4, 20, 8};  // the left edge runs through the button
    EXPECT_EQ(IsWindowOverlapped(button), 1);
}

TEST_F(Overlapped, APopupMenuIsNeverOverlapped) {
    HWND owner = MakeWindow("o", WS_SYSMENU, 0, 0, 10, 1);
    HWND popup = MakeMenu(owner, 0, 1, 10, 5, WS_BORDER);
    // This window is newer and covers the popup completely, yet the answer stays 0.
    MakeWindow("over", 0, 0, 0, 40, 20);
    EXPECT_EQ(IsWindowOverlapped(popup), 0);
}

TEST_F(Overlapped, DuringARepaintTheStoredVisibleRectangleIsUsed) {
    HWND lower = MakeWindow("lower", 0, 0, 0, 20, 10);
    MakeWindow("upper", 0, 10, 5, 20, 10);
    tavix::wm::WindowRecord* w = Resolve(lower);
    // With this flag set, rcVisible is compared with the windows above instead of the full window.
    // The same pair of windows therefore gives different answers below as the stored rectangle
    // changes.
    tavix::screen::SetPaintFlags(tavix::screen::kPaintTree);
    w->rcVisible = {0, 0, 5, 3};  // outside the upper window
    EXPECT_EQ(IsWindowOverlapped(lower), 0);
    // An empty stored rectangle has nothing that could be covered.
    w->rcVisible = {1, 1, 0, 0};
    EXPECT_EQ(IsWindowOverlapped(lower), 0);
    w->rcVisible = {0, 0, 19, 9};
    EXPECT_EQ(IsWindowOverlapped(lower), 1);
    // The paint flags are shared state and would otherwise change the answers in tests that run
    // later.
    tavix::screen::ClearPaintFlags(tavix::screen::kPaintTree);
}

}  // namespace
