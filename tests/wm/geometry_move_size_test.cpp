// Moving and sizing: the whole subtree moves with its own WM_MOVE each, the
// menu bar and the system menu follow, WM_SIZE reports the kind and the
// client size, the frame scroll bars are laid out along the new edges, and
// the client rectangle follows the border, menu-bar and scroll styles.
#include "support/rect.h"
#include "support/spy.h"
#include "support/window_system_fixture.h"
#include "wm/wm_internal.h"

namespace {

using tavix::testing::ClientRectOf;
using tavix::testing::Spied;
using tavix::testing::Spy;
using tavix::testing::WindowRectOf;
using tavix::testing::WindowSystemTest;

class Geometry : public WindowSystemTest {
  protected:
    std::vector<std::string>& Log() { return Spy::Get().log; }

    HWND Child(HWND parent, int x, int y, int width, int height, DWORD style = 0) {
        return CreateWindow("NORMAL", "c", WS_CHILD | style, x, y, width, height, parent, 0, 0,
                            nullptr);
    }

    // A menu window standing in for a menu bar or a system menu: no parent,
    // hidden, 12 x 9 cells at the origin.
    HWND MenuWindow() {
        HWND menu = tavix::wm::CreateGenericWindow(0, 0, 0, 8, 11, nullptr, 0x70, WS_HIDDEN, 0, 0);
        tavix::wm::Resolve(menu)->state |= WF_MENU;
        return menu;
    }
};

TEST_F(Geometry, AMoveSendsWmMoveToEveryDescendantWithItsOwnPosition) {
    HWND parent = Spied(MakeWindow("p", WS_BORDER, 10, 5, 30, 12), "parent");
    HWND child = Spied(Child(parent, 12, 7, 10, 4), "child");
    HWND grandchild = Spied(Child(child, 13, 8, 3, 2), "grandchild");
    HWND second = Spied(Child(parent, 25, 6, 4, 4), "second");
    Log().clear();
    EXPECT_EQ(MoveWindowTo(parent, 2, 1), 1);
    // Children follow in child-list order (most recently linked first), each
    // before its own children.
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "parent WM_MOVE 0 20001",
                         "second WM_MOVE 0 30010",
                         "child WM_MOVE 0 40003",
                         "grandchild WM_MOVE 0 50004",
                     }));
    EXPECT_EQ(WindowRectOf(parent), (RECT{1, 2, 30, 13}));
    EXPECT_EQ(ClientRectOf(parent), (RECT{2, 3, 29, 12}));
    EXPECT_EQ(WindowRectOf(child), (RECT{3, 4, 12, 7}));
    EXPECT_EQ(WindowRectOf(grandchild), (RECT{4, 5, 6, 6}));
    EXPECT_EQ(WindowRectOf(second), (RECT{16, 3, 19, 6}));
}

TEST_F(Geometry, AMoveTakesTheMenuBarAndTheSystemMenuAlong) {
    HWND hwnd = MakeWindow("w", WS_BORDER, 10, 5, 30, 12);
    HWND bar = MenuWindow();
    HWND sysMenu = MenuWindow();
    SetMenu(hwnd, bar);
    tavix::wm::Resolve(hwnd)->hSysMenu = sysMenu;
    ASSERT_EQ(WindowRectOf(bar), (RECT{11, 6, 38, 6}));
    MoveWindowTo(hwnd, 0, 40);
    // The bar lies on the row below the top border over the client columns;
    // the system menu opens one row below the window's top-left cell.
    EXPECT_EQ(WindowRectOf(bar), (RECT{41, 1, 68, 1}));
    EXPECT_EQ(ClientRectOf(hwnd), (RECT{41, 2, 68, 10}));
    EXPECT_EQ(WindowRectOf(sysMenu), (RECT{40, 1, 51, 9}));
}

TEST_F(Geometry, SetWindowRectDirectMovesNothingElseAndSendsNothing) {
    HWND parent = Spied(MakeWindow("p", WS_BORDER, 10, 5, 30, 12), "parent");
    HWND child = Spied(Child(parent, 12, 7, 10, 4), "child");
    Log().clear();
    EXPECT_EQ(SetWindowRectDirect(parent, 20, 50, 10, 20), 1);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(WindowRectOf(parent), (RECT{20, 10, 50, 20}));
    EXPECT_EQ(ClientRectOf(parent), (RECT{21, 11, 49, 19}));
    EXPECT_EQ(WindowRectOf(child), (RECT{12, 7, 21, 10}));
    EXPECT_EQ(SetWindowRectDirect(0, 1, 1, 0, 0), 0);
    EXPECT_EQ(MoveWindowTo(0, 1, 1), 0);
    EXPECT_EQ(SizeWindow(0, 1, 1), 0);
}

TEST_F(Geometry, SizeKeepsTheTopLeftAndReportsTheKindAndClientSize) {
    HWND hwnd = Spied(MakeWindow("w", WS_BORDER, 10, 5, 30, 12), "w");
    Spy::Get().forced[{hwnd, WM_SIZE}] = 42;
    struct Row {
        DWORD state;
        const char* expected;
    } rows[] = {{0, "w WM_SIZE 0 30012"},
                {WS_MAXIMIZE, "w WM_SIZE 1 30012"},
                {WS_MINIMIZE, "w WM_SIZE 2 30012"},
                {WS_MAXIMIZE | WS_MINIMIZE, "w WM_SIZE 1 30012"}};
    for (const Row& row : rows) {
        tavix::wm::Resolve(hwnd)->style = WS_BORDER | row.state;
        Log().clear();
        EXPECT_EQ(SizeWindow(hwnd, 5, 20), 42) << row.expected;
        EXPECT_EQ(Log(), (std::vector<std::string>{row.expected}));
    }
    EXPECT_EQ(WindowRectOf(hwnd), (RECT{10, 5, 29, 9}));
    EXPECT_EQ(ClientRectOf(hwnd), (RECT{11, 6, 28, 8}));
}

TEST_F(Geometry, FrameScrollBarsFollowTheEdgesOfABorderedWindow) {
    HWND hwnd = MakeWindow("w", WS_BORDER | WS_VSCROLL | WS_HSCROLL, 0, 0, 20, 10);
    // The frame bars are built with the window.
    HWND vertical = 0, horizontal = 0;
    GetScrollBars(hwnd, &horizontal, &vertical);
    EXPECT_EQ(WindowRectOf(vertical), (RECT{19, 1, 19, 8}));
    EXPECT_EQ(WindowRectOf(horizontal), (RECT{1, 9, 18, 9}));
    SizeWindow(hwnd, 8, 30);
    // On the border: the right column from below the top border, the bottom
    // row under the client columns.
    EXPECT_EQ(ClientRectOf(hwnd), (RECT{1, 1, 28, 6}));
    EXPECT_EQ(WindowRectOf(vertical), (RECT{29, 1, 29, 6}));
    EXPECT_EQ(WindowRectOf(horizontal), (RECT{1, 7, 28, 7}));
    MoveWindowTo(hwnd, 3, 4);
    EXPECT_EQ(WindowRectOf(vertical), (RECT{33, 4, 33, 9}));
    EXPECT_EQ(WindowRectOf(horizontal), (RECT{5, 10, 32, 10}));
}

TEST_F(Geometry, FrameScrollBarsOfABorderlessWindowWithAMenuBar) {
    HWND hwnd = MakeWindow("w", WS_VSCROLL | WS_HSCROLL, 0, 0, 20, 10);
    HWND vertical = 0, horizontal = 0;
    GetScrollBars(hwnd, &horizontal, &vertical);
    EXPECT_EQ(WindowRectOf(vertical), (RECT{19, 0, 19, 8}));
    EXPECT_EQ(WindowRectOf(horizontal), (RECT{0, 9, 18, 9}));
    HWND bar = MenuWindow();
    SetMenu(hwnd, bar);
    SizeWindow(hwnd, 12, 40);
    // The vertical bar runs from the top row down beside the menu row too.
    EXPECT_EQ(ClientRectOf(hwnd), (RECT{0, 1, 38, 10}));
    EXPECT_EQ(WindowRectOf(vertical), (RECT{39, 0, 39, 10}));
    EXPECT_EQ(WindowRectOf(horizontal), (RECT{0, 11, 38, 11}));
    EXPECT_EQ(WindowRectOf(bar), (RECT{0, 0, 38, 0}));
}

TEST_F(Geometry, ClientRectanglesFollowBorderMenuBarAndScrollStyles) {
    struct Row {
        const char* name;
        DWORD style;
        bool menu;
        RECT client;  // of a 10 x 5 window at (0, 0)
    } rows[] = {
        {"border", WS_BORDER, false, {1, 1, 8, 3}},
        {"border, menu", WS_BORDER, true, {1, 2, 8, 3}},
        {"border, vscroll", WS_BORDER | WS_VSCROLL, false, {1, 1, 8, 3}},
        {"border, both scrolls", WS_BORDER | WS_VSCROLL | WS_HSCROLL, false, {1, 1, 8, 3}},
        {"plain", 0, false, {0, 0, 9, 4}},
        {"vscroll", WS_VSCROLL, false, {0, 0, 8, 4}},
        {"hscroll", WS_HSCROLL, false, {0, 0, 9, 3}},
        {"both scrolls, menu", WS_VSCROLL | WS_HSCROLL, true, {0, 1, 8, 3}},
    };
    for (const Row& row : rows) {
        HWND hwnd = MakeWindow("w", row.style, 0, 0, 10, 5);
        if (row.menu) SetMenu(hwnd, MenuWindow());
        EXPECT_EQ(ClientRectOf(hwnd), row.client) << row.name;
        // The client area is kept through a move and a size to the same size.
        MoveWindowTo(hwnd, 4, 6);
        SizeWindow(hwnd, 5, 10);
        RECT moved = row.client;
        moved.left += 6;
        moved.right += 6;
        moved.top += 4;
        moved.bottom += 4;
        EXPECT_EQ(ClientRectOf(hwnd), moved) << row.name;
    }
}

TEST_F(Geometry, AdjustWindowRectWidensAClientRectangleToItsWindow) {
    struct Row {
        const char* name;
        DWORD style;
        BOOL menu;
        RECT window;  // for the client rectangle (10, 5, 29, 14)
    } rows[] = {
        {"plain", 0, 0, {10, 5, 29, 14}},
        {"border", WS_BORDER, 0, {9, 4, 30, 15}},
        {"border, menu", WS_BORDER, 1, {9, 3, 30, 15}},
        {"border, scrolls", WS_BORDER | WS_VSCROLL | WS_HSCROLL, 0, {9, 4, 30, 15}},
        {"vscroll", WS_VSCROLL, 0, {10, 5, 30, 14}},
        {"hscroll", WS_HSCROLL, 0, {10, 5, 29, 15}},
        {"maximise box", WS_MAXIMIZEBOX, 0, {10, 4, 29, 14}},
        {"minimise box", WS_MINIMIZEBOX, 0, {10, 4, 29, 14}},
        {"can activate", WS_CANACTIVATE, 0, {10, 4, 29, 14}},
        {"system menu, menu", WS_SYSMENU, 1, {10, 3, 29, 14}},
        {"menu only", 0, 1, {10, 4, 29, 14}},
    };
    for (const Row& row : rows) {
        RECT r = {10, 5, 29, 14};
        AdjustWindowRect(&r, row.style, row.menu);
        EXPECT_EQ(r, row.window) << row.name;
    }
    AdjustWindowRect(nullptr, WS_BORDER, 1);  // nothing to widen
}

TEST_F(Geometry, AdjustedRectangleGivesBackTheClientRectangle) {
    const DWORD style = WS_BORDER | WS_VSCROLL | WS_SYSMENU;
    RECT r = {5, 5, 24, 14};
    AdjustWindowRect(&r, style, 1);
    HWND hwnd = MakeWindow("w", style, r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1);
    SetMenu(hwnd, MenuWindow());
    EXPECT_EQ(ClientRectOf(hwnd), (RECT{5, 5, 24, 14}));
}

TEST_F(Geometry, ZoomedAndIconicReadTheStyle) {
    HWND hwnd = MakeWindow("w", WS_MAXIMIZE);
    EXPECT_EQ(IsZoomed(hwnd), 1);
    EXPECT_EQ(IsIconic(hwnd), 0);
    tavix::wm::Resolve(hwnd)->style = WS_MINIMIZE;
    EXPECT_EQ(IsZoomed(hwnd), 0);
    EXPECT_EQ(IsIconic(hwnd), 1);
    EXPECT_EQ(IsZoomed(0), 0);
    EXPECT_EQ(IsIconic(999), 0);
}

}  // namespace
