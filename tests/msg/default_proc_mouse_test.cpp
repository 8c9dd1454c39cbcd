// The frame's mouse actions in the default window procedure: the boxes of
// the top row on normal, maximised and iconised windows, dragging the top
// row and the bottom-right corner, raising on a top-row click, and the
// double click on the system-menu box that closes the window.
#include "support/rect.h"
#include "support/spy.h"
#include "support/window_system_fixture.h"
#include "wm/wm_internal.h"

namespace {

using tavix::testing::Spied;
using tavix::testing::Spy;
using tavix::testing::WindowRectOf;
using tavix::testing::WindowSystemTest;

constexpr DWORD kBoxes = WS_BORDER | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

class FrameMouse : public WindowSystemTest {
  protected:
    FrameMouse() {
        Spy::Get().ignored.push_back(WM_DRAWFRAME);
        Spy::Get().ignored.push_back(WM_DRAWSHADOW);
    }
    std::vector<std::string>& Log() { return Spy::Get().log; }

    static LRESULT Press(HWND hwnd, int col, int row) {
        return SendMessage(hwnd, WM_LBUTTONDOWN, 0, MAKELONG(col, row));
    }

    // The system commands the window received, in order.
    std::vector<std::string> Commands() {
        std::vector<std::string> commands;
        for (const std::string& line : Log()) {
            if (line.find("WM_SYSCOMMAND") != std::string::npos) commands.push_back(line);
        }
        return commands;
    }

    static int Pending() {
        int n = 0;
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) ++n;
        return n;
    }
};

TEST_F(FrameMouse, TheLastCellMaximisesANormalWindowAndRestoresAMaximisedOne) {
    HWND w = Spied(MakeWindow("w", kBoxes, 10, 5, 20, 8), "w");
    Press(w, 29, 5);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"w WM_SYSCOMMAND 20528 0"}));
    EXPECT_TRUE(IsZoomed(w));
    Log().clear();
    Press(w, 79, 0);  // the last cell of the maximised window's top row
    EXPECT_EQ(Commands(), (std::vector<std::string>{"w WM_SYSCOMMAND 20496 0"}));
    EXPECT_FALSE(IsZoomed(w));
    EXPECT_EQ(WindowRectOf(w), (RECT{10, 5, 29, 12}));
}

TEST_F(FrameMouse, TheCellBeforeItIconisesAndTheLastCellOfAnIconRestores) {
    HWND w = Spied(MakeWindow("w", kBoxes, 10, 5, 20, 8), "w");
    Press(w, 28, 5);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"w WM_SYSCOMMAND 20512 0"}));
    ASSERT_TRUE(IsIconic(w));
    const RECT icon = WindowRectOf(w);
    Log().clear();
    // An icon has no minimise box: the cell before the last does nothing.
    Press(w, icon.right - 1, icon.top);
    EXPECT_TRUE(Commands().empty());
    Press(w, icon.right, icon.top);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"w WM_SYSCOMMAND 20496 0"}));
    EXPECT_FALSE(IsIconic(w));
    EXPECT_EQ(WindowRectOf(w), (RECT{10, 5, 29, 12}));
}

TEST_F(FrameMouse, BoxesAreOnlyWhereTheStyleHasThem) {
    HWND w = Spied(MakeWindow("w", WS_BORDER, 10, 5, 20, 8), "w");
    for (int col : {10, 28, 29, 15}) EXPECT_EQ(Press(w, col, 5), 1) << "column " << col;
    EXPECT_TRUE(Commands().empty());
    EXPECT_FALSE(IsZoomed(w) || IsIconic(w));
    // The system-menu box opens the system menu; left with Esc, it reports 0.
    HWND s = MakeWindow("s", kBoxes, 40, 5, 20, 8);
    PostMessage(0, WM_CHAR, 27, 0);
    EXPECT_EQ(Press(s, 40, 5), 0);
    EXPECT_EQ(GetFocus(), s);
}

TEST_F(FrameMouse, ATopRowClickRaisesTheWindow) {
    HWND a = MakeWindow("a", WS_BORDER, 0, 0, 20, 8);
    HWND b = MakeWindow("b", WS_BORDER, 5, 2, 20, 8);
    ASSERT_EQ(tavix::wm::ZOrderHead()->hwnd, b);
    Press(a, 3, 1);  // not the top row: nothing happens
    EXPECT_EQ(tavix::wm::ZOrderHead()->hwnd, b);
    Press(a, 3, 0);
    EXPECT_EQ(tavix::wm::ZOrderHead()->hwnd, a);
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), a);
}

TEST_F(FrameMouse, AWindowWithoutWsMovableIgnoresDragsOfItsTopRow) {
    HWND fixed = MakeWindow("fixed", kBoxes, 10, 5, 20, 8);
    PostMessage(0, WM_MOUSEMOVE, 0, MAKELONG(30, 10));
    PostMessage(0, WM_LBUTTONUP, 0, MAKELONG(30, 10));
    EXPECT_EQ(Press(fixed, 15, 5), 1);
    EXPECT_EQ(WindowRectOf(fixed), (RECT{10, 5, 29, 12}));
    EXPECT_EQ(Pending(), 2);  // no loop took them

    HWND movable = MakeWindow("movable", kBoxes | WS_MOVABLE, 10, 5, 20, 8);
    PostMessage(0, WM_MOUSEMOVE, 0, MAKELONG(30, 10));
    PostMessage(0, WM_LBUTTONUP, 0, MAKELONG(30, 10));
    EXPECT_EQ(Press(movable, 15, 5), 1);
    // Gripped five columns from the left edge; the top row follows the mouse.
    EXPECT_EQ(WindowRectOf(movable), (RECT{25, 10, 44, 17}));
    EXPECT_EQ(Pending(), 0);
    // The boxes still work on a movable window.
    Press(movable, 44, 10);
    EXPECT_TRUE(IsZoomed(movable));
}

TEST_F(FrameMouse, TheBottomRightCellSizesUnlessIconised) {
    HWND w = MakeWindow("w", kBoxes | WS_SIZABLE, 10, 5, 20, 8);
    PostMessage(0, WM_MOUSEMOVE, 0, MAKELONG(35, 15));
    PostMessage(0, WM_LBUTTONUP, 0, MAKELONG(35, 15));
    EXPECT_EQ(Press(w, 28, 12), 1);  // not the corner
    EXPECT_EQ(Pending(), 2);
    PostMessage(0, WM_MOUSEMOVE, 0, MAKELONG(35, 15));
    PostMessage(0, WM_LBUTTONUP, 0, MAKELONG(35, 15));
    EXPECT_EQ(Press(w, 29, 12), 1);
    EXPECT_EQ(WindowRectOf(w), (RECT{10, 5, 35, 15}));
    ToggleMinimize(w);
    const RECT icon = WindowRectOf(w);
    PostMessage(0, WM_LBUTTONUP, 0, 0);
    Press(w, icon.right, icon.bottom);
    EXPECT_EQ(WindowRectOf(w), icon);
    EXPECT_EQ(Pending(), 1);
}

TEST_F(FrameMouse, ADoubleClickOnTheSystemMenuBoxCloses) {
    HWND w = Spied(MakeWindow("w", kBoxes, 10, 5, 20, 8), "w");
    EXPECT_EQ(SendMessage(w, WM_LBUTTONDBLCLK, 0, MAKELONG(11, 5)), 1);  // beside the box
    EXPECT_EQ(SendMessage(w, WM_LBUTTONDBLCLK, 0, MAKELONG(10, 6)), 1);  // below it
    EXPECT_EQ(Pending(), 0);
    EXPECT_EQ(SendMessage(w, WM_LBUTTONDBLCLK, 0, MAKELONG(10, 5)), 1);
    MSG m = {};
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, w);
    EXPECT_EQ(m.message, WM_SYSCOMMAND);
    EXPECT_EQ(m.wParam, SC_CLOSE);
    DispatchMessage(&m);
    EXPECT_FALSE(IsWindow(w));
    // Without a system menu there is no box to double-click.
    HWND plain = MakeWindow("plain", WS_BORDER, 10, 5, 20, 8);
    SendMessage(plain, WM_LBUTTONDBLCLK, 0, MAKELONG(10, 5));
    EXPECT_EQ(Pending(), 0);
}

}  // namespace
