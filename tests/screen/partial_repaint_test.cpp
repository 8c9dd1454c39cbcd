// Repainting only what a move or a size changed leaves the screen exactly as
// a full repaint would: random stacks of windows (frames, boxes, shadows on
// every side, children, text clipped against the windows above) get random
// moves and sizes, each followed by the limited repaint, and the screen must
// then equal what RepaintScreen draws. Windows away from the change are not
// asked to paint at all.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "screen/partial_repaint.h"
#include "support/window_system_fixture.h"
#include "tavix.h"

namespace {

using tavix::screen::GeometryRecord;
using tavix::testing::WindowSystemTest;

constexpr DWORD kShadowSides[] = {0, WS_SHADOW_ABOVELEFT, WS_SHADOW_BELOWLEFT,
                                  WS_SHADOW_ABOVERIGHT};
constexpr WPARAM kRight = 0x4D00;
constexpr WPARAM kDown = 0x5000;
constexpr WPARAM kEnter = 0x1C0D;

int paints = 0;

// The rows where two dumps differ, each as both versions.
std::string DifferingRows(const std::string& got, const std::string& want) {
    std::istringstream a(got);
    std::istringstream b(want);
    std::string out;
    std::string la;
    std::string lb;
    for (int line = 0; std::getline(a, la) && std::getline(b, lb); ++line) {
        if (la != lb) out += "line " + std::to_string(line) + ":\n  " + la + "\n  " + lb + "\n";
    }
    return out;
}

// The default painting, then a line of text in every client row, which the
// text routines clip against the windows above.
LRESULT TextWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
    if (message == WM_NCPAINT) ++paints;
    if (message == WM_PAINT) {
        RECT r;
        GetClientRect(hwnd, &r);
        for (int row = 0; row <= r.bottom - r.top; ++row) {
            WindowTextOut(hwnd, row, row % 3, "The quick brown fox", 255);
        }
    }
    return result;
}

class PartialRepaint : public WindowSystemTest, public ::testing::WithParamInterface<int> {
  protected:
    PartialRepaint() : WindowSystemTest({.rows = 25, .columns = 80}), random_(GetParam()) {}

    int pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

    HWND makeWindow(HWND parent) {
        DWORD style = WS_MOVABLE | WS_SIZABLE;
        if (pick(4)) style |= WS_BORDER;
        if (pick(2)) style |= WS_SHADOW | kShadowSides[pick(4)];
        if (pick(2)) style |= WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CANACTIVATE;
        if (pick(2)) style |= WS_CLIPSIBLINGS;
        if (pick(3) == 0) style |= WS_CLIPCHILDREN;
        if (parent) style |= WS_CHILD;
        int left = pick(70) - 4;
        int top = pick(22) - 2;
        if (parent) {
            RECT client;
            GetClientRect(parent, &client);
            left = pick(std::max(1, client.right + 4)) - 2;
            top = pick(std::max(1, client.bottom + 3)) - 1;
        }
        HWND hwnd =
            CreateWindowCore("NORMAL", pick(3) ? "Title" : "A much longer window title", style,
                             left, top, 4 + pick(40), 3 + pick(12),
                             static_cast<WORD>(0x10 + pick(0x70)), 0, parent, 0, 0, nullptr);
        if (!hwnd) ADD_FAILURE() << "a window of the stack was not created";
        if (pick(3)) SetWindowProc(hwnd, TextWindow);
        return hwnd;
    }

    std::mt19937 random_;
    std::vector<HWND> windows_;
};

TEST_P(PartialRepaint, MovesAndSizesLeaveWhatAFullRepaintLeaves) {
    const int count = 3 + pick(12);
    for (int i = 0; i < count; ++i) {
        const bool child = !windows_.empty() && pick(3) == 0;
        windows_.push_back(makeWindow(child ? windows_[pick(windows_.size())] : 0));
    }
    if (pick(2)) SetActiveWindowHandle(windows_[pick(windows_.size())]);
    RepaintScreen();
    for (int step = 0; step < 40; ++step) {
        HWND hwnd = windows_[pick(windows_.size())];
        RECT r;
        GetWindowRect(hwnd, &r);
        const std::string before = vm.dump();
        switch (pick(3)) {
            case 0: {
                const GeometryRecord record;
                MoveWindowTo(hwnd, r.top + pick(9) - 4, r.left + pick(17) - 8);
                record.repaint();
                break;
            }
            case 1: {
                const GeometryRecord record;
                SizeWindow(hwnd, 2 + pick(14), 3 + pick(40));
                record.repaint();
                break;
            }
            default:  // the keyboard's move or size, ended with Enter
                vm.pushKeys({static_cast<uint16_t>(pick(2) ? kRight : kDown), kEnter});
                SendMessage(hwnd, WM_SYSCOMMAND, pick(2) ? SC_MOVE : SC_SIZE, 0);
                break;
        }
        const std::string limited = vm.dump();
        RepaintScreen();
        const std::string full = vm.dump();
        ASSERT_TRUE(limited == full) << "step " << step << ", window " << hwnd << "\n"
                                     << DifferingRows(limited, full) << "before:\n"
                                     << before;
    }
}

INSTANTIATE_TEST_SUITE_P(Stacks, PartialRepaint, ::testing::Range(1, 41));

class FarApart : public WindowSystemTest {};

TEST_F(FarApart, OnlyTheWindowsOverTheChangePaint) {
    const DWORD style = WS_BORDER | WS_SHADOW | WS_MOVABLE;
    HWND left = CreateWindowCore("NORMAL", "left", style, 2, 2, 20, 8, 0x1F, 0, 0, 0, 0, nullptr);
    HWND right =
        CreateWindowCore("NORMAL", "right", style, 50, 2, 20, 8, 0x2F, 0, 0, 0, 0, nullptr);
    HWND under =
        CreateWindowCore("NORMAL", "under", style, 10, 12, 20, 8, 0x3F, 0, 0, 0, 0, nullptr);
    for (HWND hwnd : {left, right, under}) SetWindowProc(hwnd, TextWindow);
    BringWindowToTop(left);
    RepaintScreen();
    paints = 0;
    const GeometryRecord record;
    MoveWindowTo(left, 6, 4);
    record.repaint();
    // The moved window and the one it now overlaps; the window on the right
    // is left alone.
    EXPECT_EQ(paints, 2);
    const std::string limited = vm.dump();
    RepaintScreen();
    EXPECT_EQ(limited, vm.dump());
    EXPECT_EQ(paints, 5);
}

}  // namespace
