// A terminal resize on the virtual machine: the next poll adopts the new
// size for the screen and the desktop, re-initialises the mouse and tells
// every window and the desktop with WM_WININICHANGE "SCREEN".
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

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

TEST_F(ScreenResize, AModeChangeIsNoResize) {
    vm.setVideoMode(3);
    vm.loadFont8x8();
    EXPECT_FALSE(vm.takeResize());
}

}  // namespace
