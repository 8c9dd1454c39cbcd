// Start-up: the one-time part runs once, the desktop exists once and stays
// off the z-order list, and DOS break checking is switched off and back.
#include "wm/startup.h"
#include "support/window_system_fixture.h"
#include "wm/wm_internal.h"

namespace {

using tavix::testing::WindowSystemTest;

class Startup : public WindowSystemTest {};

int desktopCalls = 0;
int broadcastCalls = 0;

// Every message is counted before it goes on to the real procedure, so the desktop behaves as
// usual while the test watches for traffic.
LRESULT CountingDesktop(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ++desktopCalls;
    return DesktopWndProc(hwnd, message, wParam, lParam);
}

// Only WM_USER is counted, but every message is answered with 7, so a broadcast result of 7 must
// have come from one of these windows.
LRESULT CountingWindow(HWND, UINT message, WPARAM, LPARAM) {
    if (message == WM_USER) ++broadcastCalls;
    return 7;
}

TEST_F(Startup, ASecondCallRepeatsOnlyThePerCallPart) {
    HWND desktop = GetDesktopWindow();
    EXPECT_EQ(InitWindowSystem(), 1);
    // The fixture has already made the first call, so this one brings the count to 2.
    EXPECT_EQ(tavix::wm::InitialisationCount(), 2);
    EXPECT_EQ(GetDesktopWindow(), desktop);
    EXPECT_FALSE(IsWindow(2));  // no second desktop
    EXPECT_EQ(FindClass("COMBOBOX"), 13);
    ClassRecord record = {};
    record.lpszClassName = "MyFrame";
    EXPECT_TRUE(RegisterClass(&record));
    // A fixed index would move if the second call had registered more classes. The lookup ignores
    // case: MyFrame is found as MYFRAME.
    EXPECT_EQ(FindClass("MYFRAME"), 34);
}

TEST_F(Startup, TheDesktopCoversTheScreenAndIsNotOnTheZOrderList) {
    HWND desktop = GetDesktopWindow();
    tavix::wm::WindowRecord* d = tavix::wm::Resolve(desktop);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->rcWindow.left, 0);
    EXPECT_EQ(d->rcWindow.top, 0);
    // The edges are inclusive, so 80 columns would give a right edge of 79.
    EXPECT_EQ(d->rcWindow.right, GetScreenCols() - 1);
    EXPECT_EQ(d->rcWindow.bottom, GetScreenRows() - 1);
    EXPECT_EQ(d->pParent, nullptr);
    EXPECT_EQ(tavix::wm::ZOrderHead(), nullptr);

    SetWindowProc(desktop, CountingDesktop);
    HWND first = CreateWindow("NORMAL", "1", 0, 0, 0, 5, 5, 0, 0, 0, nullptr);
    HWND second = CreateWindow("NORMAL", "2", 0, 0, 0, 5, 5, 0, 0, 0, nullptr);
    SetWindowProc(first, CountingWindow);
    SetWindowProc(second, CountingWindow);
    // A new window goes to the front of the list. The oldest one therefore ends it, and 0 rather
    // than the desktop follows.
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), 0);
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), first);
    // The counting procedure was in place while both windows were created, so the count is reset
    // to cover the broadcast alone.
    desktopCalls = 0;
    EXPECT_EQ(SendMessage(HWND_BROADCAST, WM_USER, 0, 0), 7);
    EXPECT_EQ(broadcastCalls, 2);
    EXPECT_EQ(desktopCalls, 0);
}

TEST_F(Startup, DesktopProcedureResults) {
    HWND desktop = GetDesktopWindow();
    EXPECT_EQ(SendMessage(desktop, WM_SETCURSOR, 0, 0), 2);
    EXPECT_EQ(SendMessage(desktop, WM_SYSCOLORCHANGE, 3, 0), 1);
    EXPECT_EQ(SendMessage(desktop, WM_CLOSE, 0, 0), 1);
    EXPECT_TRUE(IsWindow(desktop));
    EXPECT_EQ(SendMessage(desktop, WM_GETTEXTLENGTH, 0, 0), 1);  // no default processing
}

TEST_F(Startup, BreakCheckingIsOffWhileRunningAndRestoredAtShutdown) {
    EXPECT_FALSE(vm.breakCheckingOn());
    InitWindowSystem();  // a second call must not forget the state found first
    ShutdownWindowSystem();
    // The second call finds checking already off. Had it saved that state over the first one, the
    // shutdown would restore "off" and this check would fail.
    EXPECT_TRUE(vm.breakCheckingOn());
}

TEST_F(Startup, SystemColourFlag) {
    EXPECT_FALSE(UsingSystemColors());
    // The low byte of 0x101 is 1, which sets the flag; that of 0x100 below is 0, which clears it
    // although the whole value is not zero.
    UseSystemColors(99, 0x101);
    EXPECT_TRUE(UsingSystemColors());
    UseSystemColors(0, 0x100);  // only the low byte counts
    EXPECT_FALSE(UsingSystemColors());
}

}  // namespace

namespace {

class StartupOnVga : public tavix::testing::WindowSystemTest {};

TEST_F(StartupOnVga, TheDesktopFollowsAScreenLineChange) {
    ASSERT_TRUE(ToggleScreenLines());
    // The record is looked up once and read again after the second toggle, so both changes must
    // reach this same record.
    tavix::wm::WindowRecord* d = tavix::wm::Resolve(GetDesktopWindow());
    EXPECT_EQ(d->rcWindow.bottom, 49);
    EXPECT_EQ(d->rcClient.bottom, 49);
    ASSERT_TRUE(ToggleScreenLines());
    EXPECT_EQ(d->rcWindow.bottom, 24);
}

class StartupOnMono : public tavix::testing::WindowSystemTest {
  protected:
    // The mode has to go through the fixture's constructor, because the screen is cleared during
    // start-up, before a test body runs.
    StartupOnMono() : WindowSystemTest({.mode = 7}) {}
};

TEST_F(StartupOnMono, TheScreenIsClearedInTheDesktopColourOfTheStartMode) {
    EXPECT_EQ(vm.attrAt(0, 0), 0x00);
    EXPECT_TRUE(vm.cursorHidden());
    EXPECT_EQ(tavix::wm::Resolve(GetDesktopWindow())->attr, 0x00);
}

}  // namespace
