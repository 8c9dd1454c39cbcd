// The queue: posting and broadcasting, the quit message, window filters and
// ranges, the full-ring rule, and the input poller's priority order.
#include "input/input_internal.h"
#include "msg/input_poller.h"
#include "msg/msg_internal.h"
#include "support/spy.h"
#include "support/window_system_fixture.h"

namespace {

using tavix::testing::Spied;
using tavix::testing::Spy;
using tavix::testing::WindowSystemTest;

class Queue : public WindowSystemTest {};

TEST_F(Queue, PostQuitMessageReachesEveryTopLevelWindow) {
    HWND a = MakeWindow("a");
    HWND b = MakeWindow("b");
    MakeWindow("child", WS_CHILD, 1, 1, 2, 2, a);
    PostQuitMessage(3);
    // One entry for each top-level window: a and b count, the child does not, so 2 and not 3.
    EXPECT_EQ(tavix::msg::PendingMessageCount(), 2);
    MSG m = {};
    // GetMessage answers 0 for WM_QUIT but still fills in the message. A loop that stops at the
    // first 0 would leave the entry for a in the queue.
    EXPECT_EQ(GetMessage(&m, 0, 0, 0), 0);
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 3);
    EXPECT_EQ(m.hwnd, b);  // topmost first
    EXPECT_EQ(GetMessage(&m, 0, 0, 0), 0);
    EXPECT_EQ(m.hwnd, a);
}

TEST_F(Queue, BroadcastPostWithoutReceiversQueuesNothing) {
    EXPECT_EQ(PostMessage(HWND_BROADCAST, WM_USER, 0, 0), 0);
    HWND a = MakeWindow("a");
    SetWindowProc(a, nullptr);  // a window without procedure receives nothing
    EXPECT_EQ(PostMessage(HWND_BROADCAST, WM_USER, 0, 0), 0);
    EXPECT_EQ(tavix::msg::PendingMessageCount(), 0);
}

TEST_F(Queue, GetMessageWithAWindowFilterStillReturnsTheHead) {
    HWND a = MakeWindow("a");
    HWND b = MakeWindow("b");
    PostMessage(a, WM_USER, 1, 0);
    PostMessage(b, WM_USER, 2, 0);
    MSG m = {};
    // The filter names b, yet the older entry for a comes out: GetMessage takes the head whatever
    // window is asked for, unlike PeekMessage with a filter in the next test.
    EXPECT_EQ(GetMessage(&m, b, 0, 0), 1);
    EXPECT_EQ(m.hwnd, a);
    EXPECT_EQ(m.wParam, 1);
    EXPECT_EQ(m.time, 0u);
}

TEST_F(Queue, RangeRemovalLeavesAMarkerInPlace) {
    HWND a = MakeWindow("a");
    HWND child = MakeWindow("child", WS_CHILD, 1, 1, 2, 2, a);
    PostMessage(a, WM_USER, 1, 0);
    PostMessage(a, WM_USER + 1, 2, 0);
    PostMessage(child, WM_TIMER, 3, 0);
    MSG m = {};
    // The entry of a descendant matches a window filter.
    EXPECT_EQ(PeekMessage(&m, a, WM_TIMER, WM_TIMER, PM_REMOVE), 1);
    EXPECT_EQ(m.hwnd, child);
    EXPECT_EQ(m.wParam, 3);
    // Still 3 after a removal, because the timer entry was the last of three and its slot now
    // holds a marker instead of being closed up.
    EXPECT_EQ(tavix::msg::PendingMessageCount(), 3);
    EXPECT_EQ(PeekMessage(&m, 0, WM_TIMER, WM_TIMER, PM_NOREMOVE), 0);
    // The range starts above WM_USER, so the search passes over the head and finds the second
    // entry. PM_NOREMOVE leaves it there for the reads below.
    EXPECT_EQ(PeekMessage(&m, 0, WM_USER + 1, 0xFFFF, PM_NOREMOVE), 1);
    EXPECT_EQ(m.wParam, 2);
    // Three reads empty the queue: WM_USER, WM_USER + 1, then the marker, which GetMessage hands
    // out as WM_REMOVED. Code that reads the queue has to expect that message.
    GetMessage(&m, 0, 0, 0);
    GetMessage(&m, 0, 0, 0);
    GetMessage(&m, 0, 0, 0);
    EXPECT_EQ(m.message, WM_REMOVED);
    EXPECT_EQ(PeekMessage(&m, 0, 0, 0, PM_NOREMOVE), 0);
}

TEST_F(Queue, AFullRingRefusesTheNextMessageAndStaysConsistent) {
    HWND a = MakeWindow("a");
    // Each wParam holds its posting order, so the reading loop can prove that nothing was lost,
    // reordered or overwritten by the refused 999.
    for (int i = 0; i < tavix::msg::kQueueSlots; ++i) {
        ASSERT_EQ(PostMessage(a, WM_USER, static_cast<WPARAM>(i), 0), 1) << i;
    }
    EXPECT_EQ(PostMessage(a, WM_USER, 999, 0), 0);
    EXPECT_EQ(tavix::msg::PendingMessageCount(), tavix::msg::kQueueSlots);
    MSG m = {};
    for (int i = 0; i < tavix::msg::kQueueSlots; ++i) {
        ASSERT_EQ(GetMessage(&m, 0, 0, 0), 1);
        ASSERT_EQ(m.wParam, i);
    }
    EXPECT_EQ(PeekMessage(&m, 0, 0, 0, PM_NOREMOVE), 0);
    // After going from full to empty the ring must accept and return messages again.
    EXPECT_EQ(PostMessage(a, WM_USER, 7, 0), 1);
    EXPECT_EQ(GetMessage(&m, 0, 0, 0), 1);
    EXPECT_EQ(m.wParam, 7);
}

TEST_F(Queue, TheIdleHookRunsOnlyOnAnEmptyQueueAndKeysComeFirst) {
    HWND a = MakeWindow("a");
    // The low byte, 0x61, is the character that arrives in wParam; the shift state set next
    // arrives in lParam.
    vm.pushKey(0x1E61);  // 'a'
    vm.setShiftState(0x0002);
    vm.setTicks(1234);
    PostMessage(a, WM_USER, 0, 0);
    MSG m = {};
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER);  // posted messages come before new input
    // The key is still waiting, which shows that the poller did not run while a posted message was
    // there.
    EXPECT_EQ(vm.keysWaiting(), 1u);
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_CHAR);
    EXPECT_EQ(m.hwnd, 0);
    EXPECT_EQ(m.wParam, 'a');
    EXPECT_EQ(m.lParam, 0x0002);
    EXPECT_EQ(m.time, 1234u);
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(vm.waitCalls(), 0);  // PeekMessage never sleeps
}

TEST_F(Queue, AnAltTapBecomesAMenuKeyAfterTheKeys) {
    // The menu key is pending before the key is pushed, yet WM_CHAR comes out first: the poller's
    // priority decides, not the order of arrival.
    tavix::input::AddPendingMenuKey();
    vm.pushKey(0x1E61);
    MSG m = {};
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_CHAR);
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_MENUKEY);
    EXPECT_EQ(tavix::input::PendingMenuKeys(), 0);
}

int hookCalls = 0;
BOOL CountingHook(MSG*) {
    ++hookCalls;
    // The hook queues nothing, so PeekQueueHead has no message to report and answers 0.
    return 0;
}

TEST_F(Queue, SetIdleHookReturnsThePreviousHook) {
    // The old hook is kept so that the last line of the test can put it back.
    IDLEHOOK poller = SetIdleHook(CountingHook);
    EXPECT_EQ(poller, &tavix::msg::InputPoller);
    MSG m = {};
    EXPECT_EQ(PeekQueueHead(&m), 0u);
    EXPECT_EQ(hookCalls, 1);
    EXPECT_EQ(SetIdleHook(poller), &CountingHook);
}

TEST_F(Queue, SendingToNothingReturnsZero) {
    HWND a = MakeWindow("a");
    SetWindowProc(a, nullptr);
    // Three ways to have no receiver: a window without a procedure, handle 0, and a number no
    // window has. The caller cannot tell this 0 from a procedure that answered 0.
    EXPECT_EQ(SendMessage(a, WM_GETID, 0, 0), 0);
    EXPECT_EQ(SendMessage(0, WM_GETID, 0, 0), 0);
    EXPECT_EQ(SendMessage(999, WM_GETID, 0, 0), 0);
}

}  // namespace
