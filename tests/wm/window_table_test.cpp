// The window table: handle numbering and reuse, growth past 256 slots, and
// the rule that a failed growth leaves the old table intact.
#include <vector>

#include "support/window_system_fixture.h"
#include "wm/wm_internal.h"

namespace {

using tavix::testing::WindowSystemTest;

class WindowTable : public WindowSystemTest {};

TEST_F(WindowTable, DesktopIsTheFirstWindowAndFreedHandlesAreReusedLowestFirst) {
    EXPECT_EQ(GetDesktopWindow(), 1);
    std::vector<HWND> windows;
    for (int i = 0; i < 5; ++i) windows.push_back(MakeWindow());
    EXPECT_EQ(windows, (std::vector<HWND>{2, 3, 4, 5, 6}));
    tavix::wm::FreeWindowRecord(5, 1);
    tavix::wm::FreeWindowRecord(3, 1);
    EXPECT_FALSE(IsWindow(3));
    EXPECT_EQ(MakeWindow(), 3);
    EXPECT_EQ(MakeWindow(), 5);
    EXPECT_EQ(MakeWindow(), 7);
}

TEST_F(WindowTable, The257thWindowDoublesTheTable) {
    HWND last = 0;
    while (last < 256) last = MakeWindow();
    EXPECT_EQ(last, 256);
    EXPECT_TRUE(IsWindow(256));
    EXPECT_EQ(tavix::wm::TableSlotCount(), 256);
    EXPECT_EQ(MakeWindow(), 257);
    EXPECT_EQ(tavix::wm::TableSlotCount(), 512);
    EXPECT_TRUE(IsWindow(256));
    EXPECT_FALSE(IsWindow(258));
    EXPECT_FALSE(IsWindow(513));
}

LRESULT AnswerCompacting(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return message == WM_COMPACTING ? 1 : DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(WindowTable, FailedGrowthKeepsTheOldTableAndCreatesNothing) {
    HWND last = 0;
    while (last < 256) last = MakeWindow();
    // Windows that give memory back, so running out does not stop the
    // program: the allocator retries once and then reports failure. (The
    // broadcast's result is the reply of the last window it reaches.)
    for (HWND h = 2; h <= last; ++h) SetWindowProc(h, AnswerCompacting);
    size_t live = vm.liveAllocations();
    vm.failNextAllocations(2, /*after=*/2);  // title and record succeed, the table fails twice
    EXPECT_EQ(MakeWindow(), 0);
    EXPECT_EQ(tavix::wm::TableSlotCount(), 256);
    EXPECT_EQ(vm.liveAllocations(), live);
    for (HWND h = 1; h <= 256; ++h) ASSERT_TRUE(IsWindow(h)) << h;
    EXPECT_EQ(GetWindow(last, GW_HWNDPREV), 0);  // nothing left on the z-order list
    vm.failNextAllocations(0);
    EXPECT_EQ(MakeWindow(), 257);
}

TEST_F(WindowTable, InvalidHandlesResolveToNothing) {
    for (HWND h : {HWND{0}, HWND{2}, HWND{256}, HWND{0xFFFF}}) {
        EXPECT_FALSE(IsWindow(h)) << h;
        EXPECT_EQ(GetParent(h), 0) << h;
        EXPECT_EQ(GetWindowStyle(h), 0u) << h;
        EXPECT_EQ(GetWindowWord(h, GWW_ID), 0) << h;
        EXPECT_EQ(SetWindowProc(h, DefWindowProc), nullptr) << h;
    }
}

}  // namespace
