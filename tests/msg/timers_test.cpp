// Timers: the interval in ticks, replacement by (window, id), firing from the
// poller only when no input waits, no catching up, callbacks, the midnight
// wrap, and the deadline a waiting reader sleeps until.
#include "msg/msg_internal.h"
#include "platform/machine.h"
#include "support/spy.h"
#include "support/window_system_fixture.h"

namespace {

using tavix::testing::WindowSystemTest;

class Timers : public WindowSystemTest {
  protected:
    // Runs the due timers once and returns the ids of the WM_TIMER messages
    // they posted. (Draining with PeekMessage would poll again.)
    std::vector<WPARAM> Fired() {
        FireDueTimers();
        std::vector<WPARAM> ids;
        for (int n = tavix::msg::PendingMessageCount(); n > 0; --n) {
            MSG m = {};
            RemoveQueueHead(&m);
            if (m.message == WM_TIMER) ids.push_back(m.wParam);
        }
        return ids;
    }
};

TEST_F(Timers, TwoHundredFiftyMillisecondsIsFiveTicks) {
    HWND hwnd = MakeWindow();
    vm.setTicks(100);
    ASSERT_TRUE(SetTimer(hwnd, 1, 250, nullptr));
    vm.advanceTicks(4);
    EXPECT_TRUE(Fired().empty());
    vm.advanceTicks(1);
    MSG m = {};
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_EQ(m.hwnd, hwnd);
    EXPECT_EQ(m.wParam, 1);
    EXPECT_EQ(m.lParam, 105);
    EXPECT_EQ(m.time, 105u);
}

TEST_F(Timers, IntervalsRoundToWholeTicks) {
    HWND hwnd = MakeWindow();
    struct Row {
        UINT elapse;
        uint32_t ticks;
    } rows[] = {{0, 1}, {1, 1}, {27, 1}, {28, 1}, {55, 1}, {250, 5}, {1000, 18}, {65535, 1180}};
    for (const Row& row : rows) {
        vm.setTicks(1000);
        SetTimer(hwnd, 1, row.elapse, nullptr);
        vm.advanceTicks(row.ticks - 1);
        EXPECT_TRUE(Fired().empty()) << row.elapse << " ms";
        vm.advanceTicks(1);
        EXPECT_EQ(Fired().size(), 1u) << row.elapse << " ms";
    }
}

TEST_F(Timers, SettingTheSameWindowAndIdReplacesTheTimer) {
    HWND a = MakeWindow();
    HWND b = MakeWindow();
    SetTimer(a, 7, 250, nullptr);
    SetTimer(a, 7, 1000, nullptr);  // restarts with the new interval
    SetTimer(b, 7, 250, nullptr);   // another window may use the same id
    vm.advanceTicks(5);
    MSG m = {};
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, b);
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_TRUE(KillTimer(b, 7));
    EXPECT_TRUE(KillTimer(b, 99));  // no such timer: still 1
    vm.advanceTicks(13);
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, a);
}

TEST_F(Timers, MissedIntervalsAreNotMadeUp) {
    HWND hwnd = MakeWindow();
    SetTimer(hwnd, 1, 250, nullptr);
    vm.advanceTicks(50);  // ten intervals late
    EXPECT_EQ(Fired().size(), 1u);
    vm.advanceTicks(4);
    EXPECT_TRUE(Fired().empty());
    vm.advanceTicks(1);
    EXPECT_EQ(Fired().size(), 1u);
}

TEST_F(Timers, KeysAndMouseComeBeforeDueTimers) {
    HWND hwnd = MakeWindow();
    SetTimer(hwnd, 1, 0, nullptr);
    vm.advanceTicks(1);
    vm.pushKey(0x1E61);
    MSG m = {};
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_CHAR);
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_TIMER);
}

std::vector<std::pair<HWND, LPARAM>> callbacks;
LRESULT TimerCallback(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    EXPECT_EQ(message, WM_TIMER);
    EXPECT_EQ(wParam, 3);
    callbacks.emplace_back(hwnd, lParam);
    KillTimer(hwnd, 3);  // a callback may kill timers, its own included
    return 0;
}

TEST_F(Timers, CallbacksAreCalledInsteadOfPosting) {
    HWND hwnd = MakeWindow();
    vm.setTicks(10);
    SetTimer(hwnd, 3, 0, TimerCallback);
    vm.advanceTicks(1);
    EXPECT_TRUE(FireDueTimers());
    EXPECT_EQ(callbacks, (std::vector<std::pair<HWND, LPARAM>>{{hwnd, 11}}));
    EXPECT_FALSE(FireDueTimers());
    MSG m = {};
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
}

TEST_F(Timers, TimersKeepFiringAcrossMidnight) {
    HWND hwnd = MakeWindow();
    vm.setTicks(tavix::platform::kTicksPerDay - 2);
    SetTimer(hwnd, 1, 250, nullptr);
    vm.advanceTicks(2);  // the clock restarts at 0
    EXPECT_TRUE(Fired().empty());
    vm.advanceTicks(3);
    EXPECT_EQ(Fired().size(), 1u);
    vm.advanceTicks(5);
    EXPECT_EQ(Fired().size(), 1u);
}

TEST_F(Timers, DestroyingTheWindowKillsItsTimers) {
    HWND hwnd = MakeWindow();
    HWND child = MakeWindow("c", WS_CHILD, 1, 1, 1, 1, hwnd);
    SetTimer(child, 1, 0, nullptr);
    SetTimer(hwnd, 2, 0, nullptr);
    DestroyWindow(hwnd);
    vm.advanceTicks(1);
    EXPECT_FALSE(FireDueTimers());
}

TEST_F(Timers, AWaitingReaderSleepsUntilTheNextDueTick) {
    HWND hwnd = MakeWindow();
    vm.setTicks(200);
    SetTimer(hwnd, 1, 1000, nullptr);  // due at 218
    SetTimer(hwnd, 2, 250, nullptr);   // due at 205
    // The machine sleeps until the deadline it is given: here the clock
    // jumps straight to it.
    vm.setWaitHandler([](tavix::vm::VirtualMachine& machine, std::optional<uint32_t> until) {
        if (until) machine.setTicks(*until);
    });
    MSG m = {};
    EXPECT_EQ(GetMessage(&m, 0, 0, 0), 1);
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_EQ(m.wParam, 2);
    EXPECT_EQ(vm.waitCalls(), 1);
    EXPECT_EQ(vm.lastWaitDeadline(), std::optional<uint32_t>(205));
    EXPECT_EQ(GetMessage(&m, 0, 0, 0), 1);
    EXPECT_EQ(m.wParam, 2);  // due again at 210, before 218
    EXPECT_EQ(vm.lastWaitDeadline(), std::optional<uint32_t>(210));
    KillWindowTimers(hwnd);
    // A posted message is taken without any wait.
    PostMessage(hwnd, WM_USER, 0, 0);
    EXPECT_EQ(GetMessage(&m, 0, 0, 0), 1);
    EXPECT_EQ(vm.waitCalls(), 2);
}

TEST_F(Timers, ATimerShorterThanATickFiresOncePerTickWithoutSpinning) {
    HWND hwnd = MakeWindow();
    vm.setTicks(300);
    SetTimer(hwnd, 1, 10, nullptr);
    // Polling again and again within the tick finds nothing due.
    MSG m = {};
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    vm.setWaitHandler([](tavix::vm::VirtualMachine& machine, std::optional<uint32_t> until) {
        if (until) machine.setTicks(*until);
    });
    // Each message costs one wait, until the next tick.
    for (uint32_t tick = 301; tick <= 304; ++tick) {
        ASSERT_EQ(GetMessage(&m, 0, 0, 0), 1);
        EXPECT_EQ(m.message, WM_TIMER);
        EXPECT_EQ(m.lParam, static_cast<LPARAM>(tick));
        EXPECT_EQ(vm.lastWaitDeadline(), std::optional<uint32_t>(tick));
    }
    EXPECT_EQ(vm.waitCalls(), 4);
}

TEST_F(Timers, TickHelpers) {
    vm.setTicks(1000);
    EXPECT_EQ(GetTickCount(), 1000u);
    EXPECT_EQ(GetTickCountAfter(10), 1000u + 182u);
    EXPECT_EQ(GetTickCountAfter(1), 1000u + 18u);
    vm.setTicks(18 * 3600 + 1);  // a little after 00:59:19
    int h = -1, m = -1, s = -1;
    EXPECT_TRUE(GetTime(&h, &m, &s));
    EXPECT_EQ(h, 0);
    EXPECT_EQ(m, 59);
}

}  // namespace
