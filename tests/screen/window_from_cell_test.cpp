// Finding the window over a screen cell, and walking windows for the
// application.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/window_system_fixture.h"
#include "tavix.h"

namespace {

// Two things are tested: finding the window at a screen cell, and walking windows with a callback.
// The lookups take the row first and then the column, while windows are created with x before y.
// In the walking tests, Record notes each handle in a shared list and is steered by two shared
// handles, which SetUp resets so that no test sees the values of the one before.
class FromCell : public tavix::testing::WindowSystemTest {};

TEST_F(FromCell, TheTopmostWindowOverTheCell) {
    HWND lower = MakeWindow("lower", 0, 0, 0, 20, 10);
    HWND upper = MakeWindow("upper", 0, 10, 5, 20, 10);
    EXPECT_EQ(WindowFromCell(2, 2), lower);
    // Row 6, column 12 lies in both windows, and the one made later wins.
    EXPECT_EQ(WindowFromCell(6, 12), upper);
    EXPECT_EQ(WindowFromCell(20, 70), 0);
    HWND child = MakeWindow("child", WS_CHILD, 11, 6, 3, 3, upper);
    EXPECT_EQ(WindowFromCell(7, 12), child);
    // This window is the newest and covers the whole screen, but being hidden it must not take the
    // cell from the child.
    MakeWindow("hidden", WS_HIDDEN, 0, 0, 80, 25);
    EXPECT_EQ(WindowFromCell(7, 12), child);
}

TEST_F(FromCell, TheDeepestDescendant) {
    HWND top = MakeWindow("top", 0, 0, 0, 40, 20);
    HWND a = MakeWindow("a", WS_CHILD, 0, 0, 20, 10, top);
    HWND a1 = MakeWindow("a1", WS_CHILD, 2, 2, 5, 5, a);
    HWND b = MakeWindow("b", WS_CHILD, 15, 5, 20, 10, top);
    EXPECT_EQ(ChildFromCell(top, 3, 3), a1);
    // Row 8 is below a1, which ends at row 6, so the search stops at its parent.
    EXPECT_EQ(ChildFromCell(top, 8, 10), a);
    EXPECT_EQ(ChildFromCell(top, 6, 16), b);   // b lies above a
    EXPECT_EQ(ChildFromCell(top, 18, 38), 0);  // the window itself is not a result
    EXPECT_EQ(ChildFromCell(999, 0, 0), 0);
}

TEST_F(FromCell, AFrameControlCoversOnlyItsBorder) {
    HWND top = MakeWindow("top", 0, 0, 0, 40, 20);
    HWND frame = CreateWindow("FRAME", "", WS_CHILD, 5, 5, 10, 5, top, 0, 0, nullptr);
    EXPECT_EQ(ChildFromCell(top, 5, 7), frame);
    // Row 7 is inside the frame, which covers rows 5 to 9. The cell falls through to the top
    // window, and since that is the starting point the result is 0.
    EXPECT_EQ(ChildFromCell(top, 7, 7), 0);
}

std::vector<HWND> visited;
// Zero stands for no window, so with this value Record lets the walk run to its end.
HWND stopAt = 0;
HWND destroyOnVisit = 0;

// The handle is noted before it may be destroyed. A zero return ends the walk. The check on lParam
// means that a walk reaching this callback has to pass exactly that value through.
BOOL Record(HWND hwnd, LPARAM lParam) {
    EXPECT_EQ(lParam, 0x12345678);
    visited.push_back(hwnd);
    if (hwnd == destroyOnVisit) DestroyWindow(hwnd);
    return hwnd != stopAt;
}

class Enumerate : public tavix::testing::WindowSystemTest {
  protected:
    void SetUp() override {
        visited.clear();
        stopAt = 0;
        destroyOnVisit = 0;
    }
};

TEST_F(Enumerate, DescendantsDepthFirstEachAfterItsOwn) {
    HWND top = MakeWindow("top", 0, 0, 0, 40, 20);
    HWND a = MakeWindow("a", WS_CHILD, 0, 0, 20, 10, top);
    HWND a1 = MakeWindow("a1", WS_CHILD, 1, 1, 5, 5, a);
    HWND b = MakeWindow("b", WS_CHILD, 20, 0, 20, 10, top);
    // A window comes after its own descendants, so a1 is visited before a. The return value 1
    // means that the walk was not stopped.
    EXPECT_EQ(EnumChildWindows(top, Record, 0x12345678), 1);
    // The child list runs most recently linked first.
    EXPECT_EQ(visited, (std::vector<HWND>{b, a1, a}));
}

TEST_F(Enumerate, TheCallbackStopsTheWalk) {
    HWND top = MakeWindow("top", 0, 0, 0, 40, 20);
    HWND a = MakeWindow("a", WS_CHILD, 0, 0, 20, 10, top);
    HWND b = MakeWindow("b", WS_CHILD, 20, 0, 20, 10, top);
    stopAt = b;
    EXPECT_EQ(EnumChildWindows(top, Record, 0x12345678), 0);
    EXPECT_EQ(visited, std::vector<HWND>{b});
    (void)a;
}

TEST_F(Enumerate, TheCallbackMayDestroyTheWindowItIsGiven) {
    HWND top = MakeWindow("top", 0, 0, 0, 40, 20);
    HWND a = MakeWindow("a", WS_CHILD, 0, 0, 20, 10, top);
    HWND b = MakeWindow("b", WS_CHILD, 20, 0, 20, 10, top);
    // The window b is visited first and is gone when the callback returns, so the step to a must
    // not depend on b's record at that point.
    destroyOnVisit = b;
    EXPECT_EQ(EnumChildWindows(top, Record, 0x12345678), 1);
    EXPECT_EQ(visited, (std::vector<HWND>{b, a}));
    EXPECT_FALSE(IsWindow(b));
}

TEST_F(Enumerate, BadArguments) {
    // An unknown parent counts as a completed walk over nothing and gives 1, while a missing
    // callback gives 0.
    EXPECT_EQ(EnumChildWindows(999, Record, 0), 1);
    EXPECT_EQ(EnumChildWindows(MakeWindow(), nullptr, 0), 0);
    EXPECT_EQ(EnumWindows(nullptr, 0), 0);
    EXPECT_TRUE(visited.empty());
}

TEST_F(Enumerate, EnumWindowsWalksTheZOrderFrontToBack) {
    HWND first = MakeWindow("first", 0, 0, 0, 10, 5);
    HWND second = MakeWindow("second", 0, 0, 0, 10, 5);
    HWND child = MakeWindow("child", WS_CHILD, 0, 0, 3, 3, first);
    EXPECT_EQ(EnumWindows(Record, 0x12345678), 1);
    // The child comes first although its parent is last: the order follows how recently windows
    // were made, not who owns them.
    EXPECT_EQ(visited, (std::vector<HWND>{child, second, first}));
    visited.clear();
    stopAt = second;
    EXPECT_EQ(EnumWindows(Record, 0x12345678), 0);
    EXPECT_EQ(visited, (std::vector<HWND>{child, second}));
}

}  // namespace
