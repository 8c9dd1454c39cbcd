// The modal move and size loop: sizes never below 3 x 3 or the minimum the
// window asks for and never past the parent, moves by mouse and by arrow
// keys with Enter or Esc applying the last outline, every message consumed,
// the focus suspended, the outline on the screen while the loop runs, and
// no loop without memory for the saved screen.
#include <functional>

#include "support/quiet_painting.h"
#include "support/rect.h"
#include "support/spy.h"
#include "support/window_system_fixture.h"
#include "wm/wm_internal.h"

namespace {

using tavix::testing::Spied;
using tavix::testing::Spy;
using tavix::testing::WindowRectOf;
using tavix::testing::WindowSystemTest;

constexpr int kSize = 15;
constexpr int kMove = 16;
constexpr WPARAM kUp = 200;
constexpr WPARAM kLeft = 203;
constexpr WPARAM kRight = 205;
constexpr WPARAM kDown = 208;
constexpr WPARAM kEnter = 13;
constexpr WPARAM kEsc = 27;

class Track : public WindowSystemTest {
  protected:
    Track() { tavix::testing::IgnorePaintMessages(); }
    std::vector<std::string>& Log() { return Spy::Get().log; }

    static void Mouse(int col, int row) { PostMessage(0, WM_MOUSEMOVE, 0, MAKELONG(col, row)); }
    static void Release() { PostMessage(0, WM_LBUTTONUP, 0, 0); }
    static void Key(WPARAM key) { PostMessage(0, WM_CHAR, key, 0); }
    static void Keys(std::initializer_list<WPARAM> keys) {
        for (WPARAM key : keys) Key(key);
    }

    // A parent whose client area is (1, 1, 58, 18) and a movable, sizable
    // child at (10, 5) of 20 x 8 cells.
    void MakeParentAndChild(DWORD extra = 0) {
        parent = MakeWindow("p", WS_BORDER, 0, 0, 60, 20);
        child = Spied(CreateWindow("NORMAL", "c", WS_CHILD | WS_MOVABLE | WS_SIZABLE | extra, 10, 5,
                                   20, 8, parent, 0, 0, nullptr),
                      "child");
    }

    HWND parent = 0;
    HWND child = 0;
};

TEST_F(Track, ASizeNeverGoesBelowThreeByThree) {
    MakeParentAndChild();
    Mouse(11, 6);  // 2 x 2: refused
    Mouse(9, 20);  // left of the window: empty, refused
    Mouse(12, 7);  // 3 x 3
    Mouse(10, 5);  // 1 x 1: refused
    Release();
    EXPECT_EQ(TrackMoveSize(child, kSize, 12, 29), 1);
    EXPECT_EQ(WindowRectOf(child), (RECT{10, 5, 12, 7}));
}

MINMAXINFO askedMinimum = {};
LRESULT WantsTenByFour(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETMINMAXINFO) {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        askedMinimum = *limits;
        limits->rcMinimized.right = static_cast<int16_t>(limits->rcMinimized.left + 9);
        limits->rcMinimized.bottom = static_cast<int16_t>(limits->rcMinimized.top + 3);
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(Track, ASizeKeepsTheMinimumTheWindowAsksFor) {
    MakeParentAndChild();
    SetWindowProc(child, WantsTenByFour);
    Mouse(18, 8);   // 9 x 4: refused
    Mouse(19, 7);   // 10 x 3: refused
    Mouse(19, 8);   // 10 x 4
    Mouse(12, 20);  // outside the parent: ignored
    Release();
    TrackMoveSize(child, kSize, 12, 29);
    EXPECT_EQ(askedMinimum.rcMinimized, (RECT{10, 5, 12, 7}));
    EXPECT_EQ(askedMinimum.rcMaximized, (RECT{0, 0, 0, 0}));
    EXPECT_EQ(WindowRectOf(child), (RECT{10, 5, 19, 8}));
}

TEST_F(Track, ASizeNeverGoesPastTheParent) {
    MakeParentAndChild();
    Mouse(70, 10);                                      // beyond the parent's client area: ignored
    Mouse(58, 18);                                      // its bottom-right cell
    for (int i = 0; i < 5; ++i) Keys({kRight, kDown});  // pushing on: refused
    Key(kEnter);
    TrackMoveSize(child, kSize, 12, 29);
    EXPECT_EQ(WindowRectOf(child), (RECT{10, 5, 58, 18}));
}

TEST_F(Track, AWindowPastTheParentMayStillShrinkButNotGrow) {
    MakeParentAndChild();
    MoveWindowTo(child, 10, 50);  // (50, 10, 69, 17): its right part lies outside
    Keys({kRight, kLeft, kLeft, kEsc});
    TrackMoveSize(child, kSize, 0, 50);
    EXPECT_EQ(WindowRectOf(child), (RECT{50, 10, 67, 17}));
}

TEST_F(Track, AKeyboardMoveTakesOneCellPerArrowAndEscApplies) {
    MakeParentAndChild();
    Keys({kRight, kRight, kRight, kDown, kUp, kDown, kLeft, 'x', kEsc});
    Log().clear();
    EXPECT_EQ(SendMessage(child, WM_SYSCOMMAND, SC_MOVE, 0), 1);
    EXPECT_EQ(WindowRectOf(child), (RECT{12, 6, 31, 13}));
    EXPECT_FALSE(PeekMessage(nullptr, 0, 0, 0, PM_NOREMOVE));
}

TEST_F(Track, EnterAndTheButtonReleaseApplyTooAndTheLoopConsumesEverything) {
    MakeParentAndChild();
    Keys({kLeft});
    PostMessage(child, WM_TIMER, 1, 0);
    PostMessage(parent, WM_KEYCOMMAND, 5, 0);
    Key(kEnter);
    Key(kLeft);  // after the end: stays queued
    Log().clear();
    SendMessage(child, WM_SYSCOMMAND, SC_MOVE, 0);
    EXPECT_EQ(WindowRectOf(child), (RECT{9, 5, 28, 12}));
    for (const std::string& line : Log()) EXPECT_EQ(line.find("WM_TIMER"), std::string::npos);
    MSG m = {};
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.wParam, kLeft);
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));

    Keys({kUp, kUp});
    Release();
    SendMessage(child, WM_SYSCOMMAND, SC_SIZE, 0);
    EXPECT_EQ(WindowRectOf(child), (RECT{9, 5, 28, 10}));
}

TEST_F(Track, AMouseMovePutsTheTopRowUnderTheMouseKeepingTheGrip) {
    MakeParentAndChild();
    Mouse(40, 2);
    Mouse(70, 3);  // outside the parent: ignored
    Release();
    EXPECT_EQ(TrackMoveSize(child, kMove, 5, 14), 1);  // gripped 4 columns in
    EXPECT_EQ(WindowRectOf(child), (RECT{36, 2, 55, 9}));
}

TEST_F(Track, AMoveNeverLeavesTheParentAltogether) {
    MakeParentAndChild();
    MoveWindowTo(child, 1, 1);
    SizeWindow(child, 3, 5);  // (1, 1, 5, 3)
    for (int i = 0; i < 8; ++i) Key(kLeft);
    Key(kEsc);
    SendMessage(child, WM_SYSCOMMAND, SC_MOVE, 0);
    // One column stays over the parent's client area.
    EXPECT_EQ(WindowRectOf(child), (RECT{-3, 1, 1, 3}));
}

TEST_F(Track, TheFocusIsSuspendedAroundTheLoopAndTheCaptureReleased) {
    MakeParentAndChild();
    HWND focus = Spied(MakeWindow("focus"), "focus");
    SetFocus(focus);
    Key(kEsc);
    Log().clear();
    SendMessage(child, WM_SYSCOMMAND, SC_MOVE, 0);
    std::vector<std::string> focusLines;
    for (const std::string& line : Log()) {
        if (line.rfind("focus ", 0) == 0) focusLines.push_back(line);
    }
    EXPECT_EQ(focusLines,
              (std::vector<std::string>{"focus WM_KILLFOCUS 0 0", "focus WM_SETFOCUS 0 0"}));
    EXPECT_EQ(GetFocus(), focus);
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(Track, NoLoopWithoutTheStyleForItOrWithAnUnknownMode) {
    parent = MakeWindow("p", WS_BORDER, 0, 0, 60, 20);
    HWND fixed = CreateWindow("NORMAL", "f", WS_CHILD, 10, 5, 20, 8, parent, 0, 0, nullptr);
    Key(kEsc);
    EXPECT_EQ(TrackMoveSize(fixed, kMove, 5, 10), 0);
    EXPECT_EQ(TrackMoveSize(fixed, kSize, 12, 29), 0);
    EXPECT_EQ(TrackMoveSize(0, kMove, 0, 0), 0);
    AddWindowStyle(fixed, WS_MOVABLE | WS_SIZABLE);
    EXPECT_EQ(TrackMoveSize(fixed, 17, 5, 10), 0);
    EXPECT_TRUE(PeekMessage(nullptr, 0, 0, 0, PM_NOREMOVE));  // the Esc is still there
}

TEST_F(Track, NoMemoryForTheSavedScreenMeansNoLoop) {
    // The lowest top-level window has the last word in the low-memory
    // broadcast; it answers, so the allocator gives up instead of stopping.
    HWND helper = Spied(MakeWindow("helper"), "helper");
    Spy::Get().forced[{helper, WM_COMPACTING}] = 1;
    MakeParentAndChild();
    Key(kRight);
    Key(kEsc);
    vm.failNextAllocations(2);
    EXPECT_EQ(SendMessage(child, WM_SYSCOMMAND, SC_MOVE, 0), 1);
    EXPECT_EQ(TrackMoveSize(child, kMove, 0, 10), 1);  // memory is back
    EXPECT_EQ(WindowRectOf(child), (RECT{11, 5, 30, 12}));
}

// Runs a test step whenever the loop finds the queue empty.
void OnEmptyQueue(tavix::vm::VirtualMachine& vm, std::function<void()> step) {
    vm.setWaitHandler([step](tavix::vm::VirtualMachine&, std::optional<uint32_t>) { step(); });
}

// The characters of rows top..bottom, columns left..right, '.' where the
// attribute is not attr.
std::vector<std::string> Picture(tavix::vm::VirtualMachine& vm, int top, int left, int bottom,
                                 int right, BYTE attr) {
    std::vector<std::string> rows;
    for (int row = top; row <= bottom; ++row) {
        std::string line;
        for (int col = left; col <= right; ++col) {
            line += vm.attrAt(row, col) == attr ? static_cast<char>(vm.charAt(row, col)) : '.';
        }
        rows.push_back(line);
    }
    return rows;
}

TEST_F(Track, TheOutlineIsDrawnInPlainBoxCharactersOverTheSavedScreen) {
    MakeParentAndChild();
    const BYTE outline = GetSysColor(child, 13);
    ASSERT_NE(vm.attrAt(5, 9), outline);
    std::vector<std::vector<std::string>> seen;
    Key(kLeft);
    OnEmptyQueue(vm, [&] {
        seen.push_back(Picture(vm, 4, 8, 13, 30, outline));
        Key(kEsc);
    });
    SendMessage(child, WM_SYSCOMMAND, SC_MOVE, 0);
    ASSERT_EQ(seen.size(), 1u);
    // The outline at (9, 5, 28, 12); the first one, at (10, 5, 29, 12), was
    // wiped by putting the saved screen back.
    EXPECT_EQ(seen[0], (std::vector<std::string>{
                           ".......................",
                           ".--------------------..",
                           ".|..................|..",
                           ".|..................|..",
                           ".|..................|..",
                           ".|..................|..",
                           ".|..................|..",
                           ".|..................|..",
                           ".--------------------..",
                           ".......................",
                       }));
}

TEST_F(Track, AnOutlineOneCellThinIsWidenedByACellOnEachSide) {
    MakeParentAndChild();
    SizeWindow(child, 1, 5);  // (10, 5, 14, 5)
    const BYTE outline = GetSysColor(child, 13);
    std::vector<std::vector<std::string>> seen;
    OnEmptyQueue(vm, [&] {
        seen.push_back(Picture(vm, 3, 9, 7, 15, outline));
        Key(kEsc);
    });
    SendMessage(child, WM_SYSCOMMAND, SC_MOVE, 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], (std::vector<std::string>{
                           ".......",
                           ".-----.",
                           ".|...|.",
                           ".-----.",
                           ".......",
                       }));
}

}  // namespace
