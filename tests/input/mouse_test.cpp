// The mouse on the virtual machine: detection and the text cursor, pixels to
// cells, the state flags, and the events of each poll: clicks, double
// clicks, both buttons, the repeat while the left button is held, and the
// deadlines a waiting reader sleeps until.
#include <string>
#include <vector>

#include "input/input_internal.h"
#include "tests/input/input_fixture.h"

namespace {

using tavix::testing::InputTest;
using Messages = std::vector<std::string>;

// Puts a virtual mouse on a cell, lets virtual time pass and checks what the input layer reports.
// At sets the cell and the button bits (1 left, 2 right, 3 both) and polls once, giving a line
// such as "WM_LBUTTONDOWN 0 5,5": message, wParam and cell. Wait moves the clock, so a test can
// land just before or exactly on a deadline. The input layer remembers buttons, cell and clicks
// between polls, so the order of calls in a test matters.
class Mouse : public InputTest {
  protected:
    // Puts the mouse on a cell with buttons held and polls once.
    std::string At(int col, int row, int buttons) {
        vm.setMouseCell(col, row, buttons);
        return Poll();
    }
    void Wait(uint32_t ticks) { vm.advanceTicks(ticks); }
};

TEST_F(Mouse, InitialisationFindsTheMouseAndShowsTheTextCursor) {
    EXPECT_EQ(IsMousePresent(), 1);
    EXPECT_TRUE(tavix::input::MousePresent());
    EXPECT_EQ(vm.mouseAndMask(), 0x77FF);
    EXPECT_EQ(vm.mouseXorMask(), 0x7700);
    EXPECT_EQ(vm.mouseShowCount(), 1);
    EXPECT_FALSE(tavix::input::MouseHiddenForPainting());
    // A second start must leave the show count at 1, not 2: at 2, a single HideMouseCursor would
    // no longer take the cursor off the screen.
    EXPECT_EQ(InitMouse(), 0);
    EXPECT_EQ(vm.mouseShowCount(), 1);  // the reset hid it, the start showed it again
    WORD buttons = 0;
    EXPECT_EQ(MouseReset(&buttons), 0xFFFF);
    EXPECT_EQ(buttons, 2);
}

TEST_F(Mouse, HidingAndShowingFollowTheDriverAndThePaintFlag) {
    HideMouseCursor();
    EXPECT_EQ(vm.mouseShowCount(), 0);
    EXPECT_TRUE(tavix::input::MouseHiddenForPainting());
    ShowMouseCursor();
    EXPECT_EQ(vm.mouseShowCount(), 1);
    EXPECT_FALSE(tavix::input::MouseHiddenForPainting());
    ShutdownWindowSystem();
    EXPECT_FALSE(vm.mouseCursorShown());
}

TEST_F(Mouse, PixelsAreCellsOfEight) {
    // Whole division by 8 gives the cell: 100 / 8 = 12 with 4 left over, 37 / 8 = 4 with 5 left
    // over.
    vm.setMouse(100, 37, 0);
    MOUSESTATE s = {};
    ReadMouseState(&s);
    EXPECT_EQ(s.col, 12);
    EXPECT_EQ(s.row, 4);
    EXPECT_EQ(tavix::input::MouseTextRow(), 4);
    // Pressed at 100,37 and released at 0,0, so the press query must give back where the press
    // happened, not where the mouse is now.
    vm.setMouse(100, 37, 1);
    vm.setMouse(0, 0, 0);
    WORD pressed = 0, count = 0, x = 9, y = 9, now = 0;
    GetButtonPress(0, &now, &count, &x, &y);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 37);
    GetButtonRelease(0, &pressed, &count, &x, &y);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(x, 0);
}

TEST_F(Mouse, StateFlagsSayWhatMovedAndWhatIsDown) {
    struct Row {
        int col, row, buttons;
        WORD flags;
    } rows[] = {
        {3, 3, 0, MS_MOVED},
        {3, 3, 0, 0},
        {3, 3, 1, MS_LEFTDOWN},
        {4, 3, 1, MS_LEFTMOVED | MS_LEFTDOWN},
        {4, 4, 2, MS_RIGHTMOVED | MS_RIGHTDOWN},
        {5, 4, 3, MS_LEFTMOVED | MS_RIGHTMOVED | MS_LEFTDOWN | MS_RIGHTDOWN},
        {5, 4, 3, MS_LEFTDOWN | MS_RIGHTDOWN},
        // The pixel within the cell changes nothing.
        {5, 4, 0, 0},
    };
    // Each row is judged against the state the row before it left, so the rows can't be reordered.
    // Row four goes from 3,3 to 4,3 with left held and gets the left move flag; row five moves on
    // with only right held and gets the right one instead.
    for (const Row& row : rows) {
        vm.setMouseCell(row.col, row.row, row.buttons);
        MOUSESTATE s = {};
        ReadMouseState(&s);
        EXPECT_EQ(s.flags, row.flags) << row.col << "," << row.row << " b" << row.buttons;
    }
    // Pixel 47,39 is the last one of cell 5,4 (47 / 8 = 5, 39 / 8 = 4), so it is no move.
    vm.setMouse(5 * 8 + 7, 4 * 8 + 7, 0);
    MOUSESTATE s = {};
    ReadMouseState(&s);
    EXPECT_EQ(s.flags, 0);
}

// The second release comes 3 + 3 = 6 ticks after the first, inside the default 9. The double click
// isn't returned with that release: it takes one more poll, and the poll after that is empty.
TEST_F(Mouse, ADoubleClickIsDownUpDownUpThenTheDoubleClick) {
    EXPECT_EQ(At(5, 5, 1), "WM_LBUTTONDOWN 0 5,5");
    Wait(2);
    EXPECT_EQ(At(5, 5, 0), "WM_LBUTTONUP 0 5,5");
    Wait(3);
    EXPECT_EQ(At(5, 5, 1), "WM_LBUTTONDOWN 0 5,5");
    Wait(3);
    EXPECT_EQ(At(5, 5, 0), "WM_LBUTTONUP 0 5,5");
    EXPECT_EQ(Poll(), "WM_LBUTTONDBLCLK 0 5,5");
    EXPECT_EQ(Poll(), "");
}

// The time runs from the first release to the second. The calls before Wait use no ticks, so the
// two lie exactly gap apart: 9 still counts, 10 does not.
TEST_F(Mouse, TheSecondReleaseMustComeWithinTheDoubleClickTime) {
    for (uint32_t gap : {9u, 10u}) {
        At(1, 1, 1);
        At(1, 1, 0);
        At(1, 1, 1);
        Wait(gap);
        EXPECT_EQ(At(1, 1, 0), "WM_LBUTTONUP 0 1,1");
        EXPECT_EQ(Poll(), gap <= 9 ? "WM_LBUTTONDBLCLK 0 1,1" : "") << "gap " << gap;
        // Start afresh: a move disarms the deadline.
        At(2, 2, 0);
    }
}

TEST_F(Mouse, AMoveBetweenTheClicksCancelsTheDoubleClick) {
    At(5, 5, 1);
    At(5, 5, 0);
    // The move drops the first click, so the next click counts as a first one although no time has
    // passed.
    EXPECT_EQ(At(6, 5, 0), "WM_MOUSEMOVE 0 6,5");
    EXPECT_EQ(At(6, 5, 1), "WM_LBUTTONDOWN 0 6,5");
    EXPECT_EQ(At(6, 5, 0), "WM_LBUTTONUP 0 6,5");
    EXPECT_EQ(Poll(), "");
}

TEST_F(Mouse, TheRightButtonDoubleClicksToo) {
    EXPECT_EQ(At(2, 3, 2), "WM_RBUTTONDOWN 0 2,3");
    EXPECT_EQ(At(2, 3, 0), "WM_RBUTTONUP 0 2,3");
    EXPECT_EQ(At(2, 3, 2), "WM_RBUTTONDOWN 0 2,3");
    EXPECT_EQ(At(2, 3, 0), "WM_RBUTTONUP 0 2,3");
    EXPECT_EQ(Poll(), "WM_RBUTTONDBLCLK 0 2,3");
    // The right button never repeats.
    At(2, 3, 2);
    Wait(40);
    EXPECT_EQ(Poll(), "");
}

TEST_F(Mouse, BothButtonsTogether) {
    EXPECT_EQ(At(1, 1, 1), "WM_LBUTTONDOWN 0 1,1");
    EXPECT_EQ(At(1, 1, 3), "WM_BOTHBUTTONSDOWN 0 1,1");
    EXPECT_EQ(At(1, 1, 1), "WM_BOTHBUTTONSUP 0 1,1");
    EXPECT_EQ(At(1, 1, 0), "WM_LBUTTONUP 0 1,1");
    // Twenty ticks outlast the 9-tick double-click time, so the second half begins with no click
    // remembered.
    Wait(20);
    EXPECT_EQ(At(1, 1, 2), "WM_RBUTTONDOWN 0 1,1");
    EXPECT_EQ(At(1, 1, 3), "WM_BOTHBUTTONSDOWN 0 1,1");
    EXPECT_EQ(At(1, 1, 2), "WM_BOTHBUTTONSUP 0 1,1");
    EXPECT_EQ(At(1, 1, 0), "WM_RBUTTONUP 0 1,1");
}

TEST_F(Mouse, ADoubleClickWhileTheOtherButtonIsHeldIsABothButtonsDoubleClick) {
    // Right stays down throughout while left goes down and up twice, so both clicks are
    // both-button events.
    At(4, 4, 2);
    EXPECT_EQ(At(4, 4, 3), "WM_BOTHBUTTONSDOWN 0 4,4");
    EXPECT_EQ(At(4, 4, 2), "WM_BOTHBUTTONSUP 0 4,4");
    EXPECT_EQ(At(4, 4, 3), "WM_BOTHBUTTONSDOWN 0 4,4");
    EXPECT_EQ(At(4, 4, 2), "WM_BOTHBUTTONSUP 0 4,4");
    EXPECT_EQ(Poll(), "WM_BOTHBUTTONSDBLCLK 0 4,4");
}

TEST_F(Mouse, TheLeftButtonRepeatsAfter18TicksThenEvery2) {
    EXPECT_EQ(At(7, 7, 1), "WM_LBUTTONDOWN 0 7,7");
    // For a press at tick p the repeats are due at p + 18 and p + 20. The polls at p + 17 and p +
    // 19 are one tick early, and the second poll at p + 18 shows that a repeat is given once.
    Wait(17);
    EXPECT_EQ(Poll(), "");
    Wait(1);
    EXPECT_EQ(Poll(), "WM_MOUSEREPEAT 0 7,7");
    EXPECT_EQ(Poll(), "");
    Wait(1);
    EXPECT_EQ(Poll(), "");
    Wait(1);
    EXPECT_EQ(Poll(), "WM_MOUSEREPEAT 0 7,7");
    // A move with the button held goes on repeating.
    EXPECT_EQ(At(8, 7, 1), "WM_MOUSEMOVE 0 8,7");
    Wait(2);
    EXPECT_EQ(Poll(), "WM_MOUSEREPEAT 0 8,7");
    // Releasing stops it.
    EXPECT_EQ(At(8, 7, 0), "WM_LBUTTONUP 0 8,7");
    Wait(30);
    EXPECT_EQ(Poll(), "");
}

TEST_F(Mouse, TheRepeatGoesOnAcrossMidnight) {
    // Pressed 5 ticks before the day ends, the button first repeats 18 - 5 = 13 ticks into the
    // next day, where the tick count is lower than at the press.
    vm.setTicks(tavix::platform::kTicksPerDay - 5);
    At(1, 1, 1);
    Wait(17);
    EXPECT_EQ(Poll(), "");
    Wait(1);
    EXPECT_EQ(Poll(), "WM_MOUSEREPEAT 0 1,1");
    Wait(2);
    EXPECT_EQ(Poll(), "WM_MOUSEREPEAT 0 1,1");
}

TEST_F(Mouse, TheDoubleClickTime) {
    EXPECT_EQ(GetDoubleClickTime(), 9);
    SetDoubleClickTime(0);
    EXPECT_EQ(GetDoubleClickTime(), 9);
    SetDoubleClickTime(-3);
    EXPECT_EQ(GetDoubleClickTime(), 9);
    SetDoubleClickTime(4);
    EXPECT_EQ(GetDoubleClickTime(), 4);
    At(1, 1, 1);
    At(1, 1, 0);
    At(1, 1, 1);
    // Five ticks would pass under the default of 9 but not under 4, so this shows that the poller
    // uses the new value.
    Wait(5);
    At(1, 1, 0);
    EXPECT_EQ(Poll(), "");
}

TEST_F(Mouse, EventsCarryTheShiftState) {
    vm.setShiftState(0x0104);
    EXPECT_EQ(At(30, 20, 1), "WM_LBUTTONDOWN 260 30,20");
}

TEST_F(Mouse, ALeftButtonTestUsesUpTheMove) {
    vm.setMouseCell(9, 9, 1);
    EXPECT_EQ(IsLeftButtonDown(), 1);
    // The press is still news to the poller; the move is not.
    EXPECT_EQ(Poll(), "WM_LBUTTONDOWN 0 9,9");
    vm.setMouseCell(10, 9, 0);
    EXPECT_EQ(IsLeftButtonDown(), 0);
    EXPECT_EQ(Poll(), "WM_LBUTTONUP 0 10,9");
    EXPECT_EQ(Poll(), "");
}

TEST_F(Mouse, WaitingForARelease) {
    vm.setMouseCell(2, 2, 1);
    MOUSESTATE s = {};
    ReadMouseState(&s);
    // The handler runs whenever the reader would sleep: it adds one tick and at tick 3 lets the
    // button go, well within the 10 allowed.
    vm.setWaitHandler([](tavix::vm::VirtualMachine& m, std::optional<uint32_t>) {
        m.advanceTicks(1);
        if (m.ticks() == 3) m.setMouseCell(2, 2, 0);
    });
    EXPECT_EQ(WaitMouseRelease(&s, MS_LEFTDOWN, 10), 1);
    EXPECT_EQ(vm.ticks(), 3u);
    // A move ends the wait first.
    vm.setMouseCell(2, 2, 1);
    ReadMouseState(&s);
    vm.setWaitHandler([](tavix::vm::VirtualMachine& m, std::optional<uint32_t>) {
        m.advanceTicks(1);
        m.setMouseCell(3, 2, 1);
    });
    EXPECT_EQ(WaitMouseRelease(&s, MS_LEFTDOWN, 10), 0);
    // And so does the time.
    vm.setWaitHandler([](tavix::vm::VirtualMachine& m, std::optional<uint32_t> until) {
        if (until) m.setTicks(*until);
    });
    const uint32_t start = vm.ticks();
    EXPECT_EQ(WaitMouseRelease(&s, MS_LEFTDOWN, 6), 0);
    EXPECT_EQ(vm.ticks(), start + 6);
}

TEST_F(Mouse, WaitingReadersSleepUntilTheRepeatOrTheDoubleClickDeadline) {
    EXPECT_EQ(tavix::input::NextInputDeadline(), std::nullopt);
    vm.setTicks(100);
    At(1, 1, 1);
    EXPECT_EQ(tavix::input::NextInputDeadline(), 118u);
    Wait(5);
    At(1, 1, 0);
    // Released at 105: the double-click deadline.
    EXPECT_EQ(tavix::input::NextInputDeadline(), 114u);
    Wait(10);
    // Past it nothing is due, so nothing wakes the reader.
    EXPECT_EQ(tavix::input::NextInputDeadline(), std::nullopt);
    At(1, 1, 1);
    At(1, 1, 0);
    At(1, 1, 1);
    At(1, 1, 0);
    // A double-click waits for the next poll: due now.
    EXPECT_EQ(tavix::input::NextInputDeadline(), vm.ticks());
    // The message loop sleeps until the repeat.
    Drain();
    At(1, 1, 1);
    MSG m;
    vm.setWaitHandler([](tavix::vm::VirtualMachine& machine, std::optional<uint32_t> until) {
        if (until) machine.setTicks(*until);
    });
    const uint32_t pressed = vm.ticks();
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, WM_MOUSEREPEAT);
    EXPECT_EQ(vm.lastWaitDeadline(), pressed + 18);
}

TEST_F(Mouse, TheRangesHoldTheMouse) {
    vm.setMouse(300, 150, 0);
    // The bounds come high end first here and still act as 8 to 80 and 16 to 40, so 300 is pulled
    // back to 80 and 150 to 40.
    SetHorizontalRange(80, 8);
    SetVerticalRange(16, 40);
    WORD buttons = 0, x = 0, y = 0;
    GetMousePosition(&buttons, &x, &y);
    EXPECT_EQ(x, 80);
    EXPECT_EQ(y, 40);
}

// The same fixture on a machine built without a mouse.
class NoMouse : public InputTest {
  protected:
    NoMouse() : InputTest({.mouse = false}) {}
};

TEST_F(NoMouse, EveryMouseCallIsSkipped) {
    EXPECT_EQ(InitMouse(), 385);
    EXPECT_EQ(IsMousePresent(), 0);
    HideMouseCursor();
    ShowMouseCursor();
    EXPECT_EQ(vm.mouseShowCount(), 0);
    // With a mouse, a held left button would give a press and a repeat deadline; here neither may
    // appear.
    vm.setMouseCell(3, 3, 1);
    MSG m = {};
    EXPECT_EQ(GetMouseEvent(&m), 0);
    EXPECT_EQ(Poll(), "");
    EXPECT_EQ(tavix::input::NextInputDeadline(), std::nullopt);
    ShutdownWindowSystem();
    EXPECT_EQ(vm.mouseShowCount(), 0);
}

}  // namespace
