// A terminal resize on the virtual machine: the next poll adopts the new
// size for the screen and the desktop, re-initialises the mouse, tells
// every window and the desktop with WM_WININICHANGE "SCREEN" and then
// repaints the whole screen once.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "support/spy.h"
#include "support/window_system_fixture.h"

namespace {

using tavix::testing::WindowSystemTest;

std::vector<std::string> notices;

LRESULT Listener(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_WININICHANGE) {
        notices.push_back(std::to_string(hwnd) + " " + reinterpret_cast<const char*>(lParam));
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class ScreenResize : public WindowSystemTest {};

TEST_F(ScreenResize, TheNextPollAdoptsTheNewSize) {
    HWND a = MakeWindow("a");
    HWND b = MakeWindow("b");
    SetWindowProc(a, Listener);
    SetWindowProc(b, Listener);
    vm.setMouseCell(70, 20, 0);
    vm.resize(40, 132);
    EXPECT_EQ(GetScreenRows(), 25);  // nothing happens before the poll
    MSG m;
    PeekMessage(&m, 0, 0, 0, PM_REMOVE);
    EXPECT_EQ(GetScreenRows(), 40);
    EXPECT_EQ(GetScreenCols(), 132);
    RECT desktop;
    GetWindowRect(GetDesktopWindow(), &desktop);
    EXPECT_EQ(desktop.right, 131);
    EXPECT_EQ(desktop.bottom, 39);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_NE(std::find(notices.begin(), notices.end(), std::to_string(a) + " SCREEN"),
              notices.end());
    EXPECT_NE(std::find(notices.begin(), notices.end(), std::to_string(b) + " SCREEN"),
              notices.end());
    // The mouse was reset and shown again.
    EXPECT_EQ(vm.mouseShowCount(), 1);
    // Once only.
    notices.clear();
    PeekMessage(&m, 0, 0, 0, PM_REMOVE);
    EXPECT_TRUE(notices.empty());
}

// Keeps its window at the bottom-right corner of the screen.
LRESULT CornerKeeper(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_WININICHANGE) {
        MoveWindowTo(hwnd, GetScreenRows() - 5, GetScreenCols() - 10);
    }
    return tavix::testing::SpyProc(hwnd, message, wParam, lParam);
}

TEST_F(ScreenResize, TheWholeScreenIsRepaintedOnceAfterTheNotice) {
    using tavix::testing::Spy;
    tavix::testing::Spied(MakeWindow("still", WS_BORDER, 2, 1, 10, 5), "still");
    HWND corner = tavix::testing::Spied(MakeWindow("corner", WS_BORDER, 60, 15, 10, 5), "corner");
    SetWindowProc(corner, CornerKeeper);
    Spy::Get().ignored.push_back(WM_DRAWFRAME);
    Spy::Get().ignored.push_back(WM_DRAWSHADOW);
    Spy::Get().ignored.push_back(WM_ERASEBKGND);
    Spy::Get().ignored.push_back(WM_MOVE);
    vm.resize(30, 100);  // the machine's screen is blank now
    MSG m;
    PeekMessage(&m, 0, 0, 0, PM_REMOVE);

    std::vector<std::string> kinds;
    for (const std::string& line : Spy::Get().log) kinds.push_back(line.substr(0, line.rfind(' ')));
    std::sort(kinds.begin(), kinds.begin() + 2);
    EXPECT_EQ(kinds, (std::vector<std::string>{
                         "corner WM_WININICHANGE 0",
                         "still WM_WININICHANGE 0",
                         "still WM_NCPAINT 0",
                         "still WM_PAINT 0",
                         "corner WM_NCPAINT 0",
                         "corner WM_PAINT 0",
                     }));
    // Both frames are back, the moved one at its new place, and the
    // desktop reaches the new bottom-right cell.
    EXPECT_EQ(vm.dumpRect(1, 2, 1, 3).substr(0, 6), "┌─");
    EXPECT_EQ(vm.dumpRect(29, 98, 29, 99).substr(0, 6), "─┘");
    EXPECT_EQ(vm.attrAt(29, 0), GetSysColor(0, 30));
}

TEST_F(ScreenResize, AModeChangeIsNoResize) {
    vm.setVideoMode(3);
    vm.loadFont8x8();
    EXPECT_FALSE(vm.takeResize());
}

}  // namespace
