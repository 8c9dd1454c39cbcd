// Dispatch: key and paste routing with the keys' translations, mouse
// routing through the capture and the hit test, and click activation in its
// message order.
#include "support/spy.h"
#include "support/window_system_fixture.h"

namespace {

using tavix::testing::Spied;
using tavix::testing::Spy;
using tavix::testing::WindowSystemTest;

// The helpers build messages with window 0, so DispatchMessage has to choose the target itself. In
// the expected log lines wParam is decimal and lParam is hexadecimal without a prefix: column 6,
// row 3 packs to 3 * 65536 + 6 and appears as 30006.
class Dispatch : public WindowSystemTest {
  protected:
    MSG Key(WPARAM key, WORD shift = 0) { return MSG{0, WM_CHAR, key, MAKELONG(shift, 0), 0, 0}; }
    MSG Mouse(UINT message, int col, int row) {
        return MSG{0, message, 0, MAKELONG(col, row), 0, 0};
    }
    std::vector<std::string>& Log() { return Spy::Get().log; }
};

TEST_F(Dispatch, KeysGoToTheFocusWindowOrTheDesktop) {
    HWND a = Spied(MakeWindow("a"), "a");
    Spied(GetDesktopWindow(), "desktop");
    MSG m = Key('x');
    DispatchMessage(&m);
    SetFocus(a);
    Log().clear();
    m = Key('y');
    EXPECT_EQ(DispatchMessage(&m), 1);
    EXPECT_EQ(Log(), (std::vector<std::string>{"a WM_CHAR 121 0"}));
    // The message went in with window 0; DispatchMessage writes the window it chose back into the
    // caller's structure.
    EXPECT_EQ(m.hwnd, a);
}

TEST_F(Dispatch, APasteGoesToTheFocusWindowAndTheDefaultIgnoresIt) {
    HWND a = Spied(MakeWindow("a"), "a");
    SetFocus(a);
    Log().clear();
    const char text[] = "pasted";
    MSG m = {0, WM_PASTETEXT, 0, reinterpret_cast<LPARAM>(text), 0, 0};
    EXPECT_EQ(DispatchMessage(&m), 1);
    EXPECT_EQ(m.hwnd, a);
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0].rfind("a WM_PASTETEXT 0 ", 0), 0u) << Log()[0];
    EXPECT_EQ(DefWindowProc(a, WM_PASTETEXT, 0, reinterpret_cast<LPARAM>(text)), 0);
}

TEST_F(Dispatch, F10AlsoQueuesAMenuKeyButNotWithModifiers) {
    HWND a = Spied(MakeWindow("a"), "a");
    SetFocus(a);
    Log().clear();
    MSG m = Key(196);
    DispatchMessage(&m);
    EXPECT_EQ(Log(), (std::vector<std::string>{"a WM_CHAR 196 0"}));
    MSG queued = {};
    // The key itself is sent at once, while the menu key waits in the queue. Removing it here
    // matters for the second half, where an empty queue has to prove that Ctrl+F10 posted nothing.
    ASSERT_TRUE(PeekMessage(&queued, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(queued.message, WM_MENUKEY);
    EXPECT_EQ(queued.hwnd, a);
    m = Key(196, 0x04);  // Ctrl
    DispatchMessage(&m);
    EXPECT_FALSE(PeekMessage(&queued, 0, 0, 0, PM_REMOVE));
}

TEST_F(Dispatch, CtrlF6BecomesASystemCommand) {
    HWND a = Spied(MakeWindow("a"), "a");
    SetFocus(a);
    struct Row {
        WORD shift;
        const char* expected;
    } rows[] = {{0x04, "a WM_SYSCOMMAND 20576 0"},
                {0x05, "a WM_SYSCOMMAND 20592 0"},
                {0x06, "a WM_SYSCOMMAND 20592 0"}};
    // The log must hold exactly one line, so the command replaces the WM_CHAR instead of following
    // it. Adding bit 1 or bit 2 to Ctrl selects the same second command, 20592 instead of 20576.
    for (const Row& row : rows) {
        Log().clear();
        MSG m = Key(227, row.shift);
        DispatchMessage(&m);
        EXPECT_EQ(Log(), (std::vector<std::string>{row.expected})) << "shift " << row.shift;
    }
}

TEST_F(Dispatch, AltSpaceWithoutASystemMenuIsSentAsAKey) {
    HWND a = Spied(MakeWindow("a"), "a");
    SetFocus(a);
    Log().clear();
    MSG m = Key(' ', 0x08);
    EXPECT_EQ(DispatchMessage(&m), 1);
    EXPECT_EQ(Log(), (std::vector<std::string>{"a WM_CHAR 32 8"}));
}

TEST_F(Dispatch, MessagesForDestroyedWindowsAreDropped) {
    HWND a = Spied(MakeWindow("a"), "a");
    PostMessage(a, WM_USER, 0, 0);
    DestroyWindow(a);
    Log().clear();
    MSG m = {};
    // A message posted before the destroy does not keep the window alive, so dispatching must cope
    // with a handle that no longer names a window. The result is 1 even though nothing is
    // delivered.
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(DispatchMessage(&m), 1);
    EXPECT_TRUE(Log().empty());
}

TEST_F(Dispatch, MouseMessagesGoToTheWindowUnderTheMouseOrTheCapture) {
    HWND lower = Spied(MakeWindow("lower", 0, 0, 0, 20, 10), "lower");
    HWND upper = Spied(MakeWindow("upper", 0, 5, 2, 10, 5), "upper");
    Log().clear();
    // Upper covers columns 5 to 14 and rows 2 to 6, inside lower's 0 to 19 and 0 to 9. So (6, 3)
    // lies in both and goes to the one in front, while (1, 1) lies only in lower. The logged
    // position stays in screen coordinates, not relative to the window.
    MSG m = Mouse(WM_MOUSEMOVE, 6, 3);
    DispatchMessage(&m);
    m = Mouse(WM_MOUSEMOVE, 1, 1);
    DispatchMessage(&m);
    m = Mouse(WM_MOUSEMOVE, 30, 20);  // nobody there: dropped
    DispatchMessage(&m);
    EXPECT_EQ(Log(), (std::vector<std::string>{"upper WM_MOUSEMOVE 0 30006",
                                               "lower WM_MOUSEMOVE 0 10001"}));
    SetCapture(upper);
    SetFocus(upper);
    Log().clear();
    // The same cell that reached lower above now goes to upper, because the capture takes
    // precedence over the hit test.
    m = Mouse(WM_MOUSEMOVE, 1, 1);
    DispatchMessage(&m);
    EXPECT_EQ(Log(), (std::vector<std::string>{"upper WM_MOUSEMOVE 0 10001"}));
    (void)lower;
}

TEST_F(Dispatch, ClickActivationMessageOrder) {
    HWND first = Spied(MakeWindow("first", WS_CANACTIVATE, 0, 0, 20, 10), "first");
    HWND second = Spied(MakeWindow("second", WS_CANACTIVATE, 30, 0, 20, 10), "second");
    SetFocus(first);
    ASSERT_EQ(GetActiveWindow(), first);
    Log().clear();
    // The target's WM_MOUSEACTIVATE makes it active, as the default
    // procedure will.
    Spy::Get().forced[{second, WM_MOUSEACTIVATE}] = 1;
    struct Activate {
        static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
            // The handle is set before SpyProc logs the message. The activation messages are still
            // expected after the WM_MOUSEACTIVATE line, so they are sent once this procedure has
            // returned.
            if (message == WM_MOUSEACTIVATE) SetActiveWindowHandle(hwnd);
            return tavix::testing::SpyProc(hwnd, message, wParam, lParam);
        }
    };
    // This replaces the procedure that Spied installed; the log stays complete only because
    // Activate::Proc passes every message on to SpyProc.
    SetWindowProc(second, Activate::Proc);
    MSG m = Mouse(WM_LBUTTONDOWN, 31, 1);
    DispatchMessage(&m);
    // Window handles appear here as plain numbers: the 3 in WM_KILLFOCUS is second, gaining the
    // focus, and the 2 in WM_SETFOCUS is first, losing it. Creating another window earlier could
    // shift these values. The click itself arrives last, when the target is already active and
    // focused.
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "second WM_SETCURSOR 0 1001f",
                         "second WM_MOUSEACTIVATE 0 2010001",
                         "first WM_ACTIVATE 0 30000",
                         "first WM_NCACTIVATE 0 0",
                         "second WM_ACTIVATE 2 20000",
                         // The default WM_ACTIVATE gives the new active
                         // window the focus, so the target is not activated
                         // a second time.
                         "first WM_KILLFOCUS 3 0",
                         "second WM_SETFOCUS 2 0",
                         "second WM_NCACTIVATE 1 0",
                         "second WM_LBUTTONDOWN 0 1001f",
                     }));
}

TEST_F(Dispatch, AClickOnADisabledWindowActivatesNothingAndIsStillSent) {
    HWND a = Spied(MakeWindow("a", WS_CANACTIVATE | WS_DISABLED, 0, 0, 20, 10), "a");
    Log().clear();
    MSG m = {a, WM_LBUTTONDOWN, 0, MAKELONG(1, 1), 0, 0};  // posted to it, no hit test
    DispatchMessage(&m);
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"a WM_SETCURSOR 0 10001", "a WM_LBUTTONDOWN 0 10001"}));
    // WS_CANACTIVATE does not help a disabled window: no WM_MOUSEACTIVATE was logged and there is
    // still no active window.
    EXPECT_EQ(GetActiveWindow(), 0);
}

TEST_F(Dispatch, BothButtonMessagesHaveNoWindowAndAreDropped) {
    Spied(MakeWindow("a", 0, 0, 0, 20, 10), "a");
    Log().clear();
    // The position lies inside the window, so a hit test would have found it; the message is
    // dropped because of its type.
    MSG m = Mouse(WM_BOTHBUTTONSDOWN, 1, 1);
    EXPECT_EQ(DispatchMessage(&m), 1);
    EXPECT_TRUE(Log().empty());
}

}  // namespace
