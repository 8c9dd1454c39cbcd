// Focus, activation and enabling: the message orders of a focus change and
// the counted enabling of whole trees.
#include "support/spy.h"
#include "support/window_system_fixture.h"

namespace {

using tavix::testing::Spied;
using tavix::testing::Spy;
using tavix::testing::WindowSystemTest;

// Moves the focus, the activation and the capture between windows and checks both the handles
// reported and the messages sent. Spied windows write to a shared log that is cleared once the
// setup is done, and WM_PAINT is ignored so that repainting cannot upset the exact comparisons.
// SetFocus returns the window that had the focus before, and focusing a control inside another
// top-level window changes the active window as well. Enabling works on a count per window, passed
// down through the tree.
class Focus : public WindowSystemTest {
  protected:
    std::vector<std::string>& Log() { return Spy::Get().log; }
    void SetUp() override { Spy::Get().ignored.push_back(WM_PAINT); }
};

TEST_F(Focus, TheFocusWindowAgainSendsNothing) {
    HWND a = Spied(MakeWindow("a", WS_CANACTIVATE), "a");
    SetFocus(a);
    Log().clear();
    EXPECT_EQ(SetFocus(a), a);
    EXPECT_TRUE(Log().empty());
}

TEST_F(Focus, FocusZeroKillsTheFocusAndKeepsTheActiveWindow) {
    HWND a = Spied(MakeWindow("a", WS_CANACTIVATE), "a");
    SetFocus(a);
    Log().clear();
    EXPECT_EQ(SetFocus(0), a);
    // The first parameter names the window gaining the focus, so it is 0 here.
    EXPECT_EQ(Log(), (std::vector<std::string>{"a WM_KILLFOCUS 0 0"}));
    EXPECT_EQ(GetFocus(), 0);
    EXPECT_EQ(GetActiveWindow(), a);
}

TEST_F(Focus, AControlOfAnInactiveWindowActivatesItBeforeTakingTheFocus) {
    HWND first = Spied(MakeWindow("first", WS_CANACTIVATE, 0, 0, 20, 10), "first");
    HWND second = Spied(MakeWindow("second", WS_CANACTIVATE, 30, 0, 20, 10), "second");
    HWND control = Spied(MakeWindow("control", WS_CHILD, 31, 1, 5, 1, second), "control");
    SetFocus(first);
    Log().clear();
    EXPECT_EQ(SetFocus(control), first);
    std::vector<std::string> log;
    for (const std::string& line : Log()) {
        // Keeps the focus and non-client messages, so that others sent during the change do not
        // matter to the comparison.
        if (line.find("WM_NC") != std::string::npos || line.find("FOCUS") != std::string::npos) {
            log.push_back(line);
        }
    }
    // Each focus message names the other window involved. The old window's frame goes inactive
    // before the new one goes active, and the control gets the focus last, once its window is
    // active.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "first WM_KILLFOCUS " + std::to_string(control) + " 0",
                       "first WM_NCACTIVATE 0 0",
                       "second WM_NCACTIVATE 1 0",
                       "control WM_SETFOCUS " + std::to_string(first) + " 0",
                   }));
    EXPECT_EQ(GetActiveWindow(), second);
}

TEST_F(Focus, EnablingIsCounted) {
    HWND a = Spied(MakeWindow("a"), "a");
    Log().clear();
    // The disable count runs 1, 2, 1, 0 through the next calls and stays at 0 on the extra enable.
    // The window is enabled when the count is 0, so one enable after two disables is not enough.
    EnableWindow(a, 0);
    EnableWindow(a, 0);
    EnableWindow(a, 1);
    EXPECT_FALSE(IsWindowEnabled(a));
    EnableWindow(a, 1);
    EXPECT_TRUE(IsWindowEnabled(a));
    EnableWindow(a, 1);  // already enabled: the count stays 0, the message still goes
    EXPECT_TRUE(IsWindowEnabled(a));
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"a WM_ENABLE 0 0", "a WM_ENABLE 0 0", "a WM_ENABLE 1 0",
                                        "a WM_ENABLE 1 0", "a WM_ENABLE 1 0"}));
    EXPECT_EQ(EnableWindow(0, 1), 0);
}

TEST_F(Focus, EnablingReachesEveryDescendantOnce) {
    HWND parent = Spied(MakeWindow("parent", 0, 0, 0, 30, 10), "parent");
    HWND child = Spied(MakeWindow("child", WS_CHILD, 1, 1, 10, 5, parent), "child");
    HWND grandchild = Spied(MakeWindow("grandchild", WS_CHILD, 2, 2, 3, 1, child), "grandchild");
    Log().clear();
    EnableWindow(parent, 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"parent WM_ENABLE 0 0", "child WM_ENABLE 0 0",
                                               "grandchild WM_ENABLE 0 0"}));
    // A window inside a disabled parent can be enabled on its own, and the
    // parent's later enable does not disable it again.
    EnableWindow(child, 1);
    EXPECT_TRUE(IsWindowEnabled(child));
    // Disabling the parent left counts of 1, 1, 1 down the tree, and enabling the child made them
    // 1, 0, 0. This call brings the parent to 0 and leaves the two zeros below it alone, since a
    // count does not go negative.
    EnableWindow(parent, 1);
    EXPECT_TRUE(IsWindowEnabled(parent));
    EXPECT_TRUE(IsWindowEnabled(child));
    EXPECT_TRUE(IsWindowEnabled(grandchild));
}

TEST_F(Focus, CaptureAndTheHitTest) {
    HWND a = MakeWindow("a", 0, 0, 0, 10, 5);
    HWND b = MakeWindow("b", 0, 40, 10, 10, 5);
    EXPECT_EQ(WindowFromPoint(MAKELONG(1, 1)), a);
    SetCapture(b);
    EXPECT_EQ(GetCapture(), b);
    // While the capture is held the point does not matter: b is returned for a cell that lies
    // inside a.
    EXPECT_EQ(WindowFromPoint(MAKELONG(1, 1)), b);
    ReleaseCapture();
    EXPECT_EQ(WindowFromPoint(MAKELONG(1, 1)), a);
    // A screen cell that no window covers gives 0, not the desktop.
    EXPECT_EQ(WindowFromPoint(MAKELONG(70, 24)), 0);
}

// A destroyed window's handle is given out again, so neither the active
// nor the capture handle may keep naming it.
TEST_F(Focus, DestroyingTheActiveOrCaptureWindowClearsItsHandle) {
    HWND a = MakeWindow("a", WS_CANACTIVATE, 0, 0, 10, 5);
    HWND b = MakeWindow("b", WS_CANACTIVATE, 40, 10, 10, 5);
    SetFocus(a);
    SetCapture(b);
    ASSERT_EQ(GetActiveWindow(), a);
    // The capture window goes first, to show that clearing the capture leaves the active window
    // alone.
    DestroyWindow(b);
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_EQ(GetActiveWindow(), a);
    DestroyWindow(a);
    EXPECT_EQ(GetActiveWindow(), 0);
    HWND again = MakeWindow("again", 0, 40, 10, 10, 5);
    // The checks below mean something only if the old handle really is in use again; a leftover
    // active handle would then name this new window.
    ASSERT_EQ(again, a);
    EXPECT_EQ(GetActiveWindow(), 0);
    // The new window lies at column 40, so a hit at (1, 1) could come only from a stale handle.
    EXPECT_EQ(WindowFromPoint(MAKELONG(1, 1)), 0);
}

}  // namespace
