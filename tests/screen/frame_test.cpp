// Frames and captions: the frame sets, the caption bar with its title and
// boxes, windows that draw their own frame, the screen hook, and frames of
// windows that others overlap.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "screen/paint_fixture.h"
#include "screen/paint_internal.h"
#include "tavix.h"
#include "wm/wm_internal.h"

namespace {

using tavix::testing::Spy;

// Frames are drawn by direct calls on a screen of dots, so a cell the frame painter skipped can be
// told from one it painted. The prefix '~' has to be set for each test, because drawing a title
// switches it off again.
class Frames : public tavix::testing::PaintTest {
  protected:
    Frames() {
        Dots();
        SetHotkeyPrefix('~');
    }
    // The active flag is written straight into the window's state, so a test can have an active
    // caption without going through activation.
    HWND ActiveWindow(const char* title, DWORD style, int x, int y, int width, int height) {
        HWND hwnd = Make(title, style, x, y, width, height);
        tavix::wm::Resolve(hwnd)->state |= WF_ACTIVECAPTION;
        return hwnd;
    }
};

// The dump takes in one cell around the window, columns 0 to 11 and rows 0 to 6, to show that
// nothing is drawn outside. The inside keeps its dots and 07, since DrawFrame does not paint the
// client area.
TEST_F(Frames, AnActiveTenByFiveWindow) {
    HWND hwnd = ActiveWindow("", WS_BORDER, 1, 1, 10, 5);
    EXPECT_EQ(DrawFrame(hwnd, 1), 1);
    EXPECT_EQ(vm.dumpRect(0, 0, 6, 11),
              "............\n070707070707070707070707\n"
              ".╔════════╗.\n071F1F1F1F1F1F1F1F1F1F07\n"
              ".║........║.\n071F07070707070707071F07\n"
              ".║........║.\n071F07070707070707071F07\n"
              ".║........║.\n071F07070707070707071F07\n"
              ".╚════════╝.\n071F1F1F1F1F1F1F1F1F1F07\n"
              "............\n070707070707070707070707\n");
}

TEST_F(Frames, AnInactiveFrameIsSingleLine) {
    HWND hwnd = Make("", WS_BORDER, 0, 0, 4, 3);
    EXPECT_EQ(DrawFrame(hwnd, 0), 1);
    EXPECT_EQ(Text(0, 0, 5), "┌──┐.");
    EXPECT_EQ(Text(1, 0, 5), "│..│.");
    EXPECT_EQ(Text(2, 0, 5), "└──┘.");
}

// With WS_SYSCOLORS the side of the frame ignores the window's own 0x1F. Just the argument changes
// between the two calls, and it selects colour 13 for active or 14 for inactive.
TEST_F(Frames, TheFrameColoursOfASystemColourWindow) {
    HWND hwnd = Make("", WS_BORDER | WS_SYSCOLORS, 0, 0, 4, 3, 0, 0x1F);
    DrawFrame(hwnd, 1);
    EXPECT_EQ(vm.attrAt(1, 0), GetSysColor(0, 13));
    DrawFrame(hwnd, 0);
    EXPECT_EQ(vm.attrAt(1, 0), GetSysColor(0, 14));
}

TEST_F(Frames, AVisibleVerticalScrollBarTakesTheRightSide) {
    HWND hwnd = ActiveWindow("", WS_BORDER | WS_VSCROLL, 0, 0, 10, 5);
    // The frame bar is built with the window.
    HWND bar = 0;
    GetScrollBars(hwnd, nullptr, &bar);
    ASSERT_NE(bar, 0);
    DrawFrame(hwnd, 1);
    // Column 9 stays a dot because the frame leaves that side to the bar, which DrawFrame does not
    // draw itself. The corners still belong to the frame.
    EXPECT_EQ(Text(1, 0, 10), "║.........");
    EXPECT_EQ(Text(0, 0, 10), "╔════════╗");
    // A hidden bar leaves the side to the frame.
    AddWindowStyle(bar, WS_HIDDEN);
    DrawFrame(hwnd, 1);
    EXPECT_EQ(Text(1, 0, 10), "║........║");
}

TEST_F(Frames, AVisibleHorizontalScrollBarTakesTheBottomRow) {
    HWND hwnd = ActiveWindow("", WS_BORDER | WS_HSCROLL, 0, 0, 10, 5);
    CreateWindow("SCROLLBAR", "", WS_CHILD | WS_HSCROLL, 1, 4, 8, 1, hwnd, 0, 0, nullptr);
    DrawFrame(hwnd, 1);
    // The bar fills columns 1 to 8 of the bottom row, so the frame draws just the two corners
    // there.
    EXPECT_EQ(Text(4, 0, 10), "╚........╝");
}

TEST_F(Frames, TheSystemMenuMinimiseAndMaximiseBoxes) {
    HWND hwnd =
        ActiveWindow("", WS_BORDER | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0, 0, 12, 4);
    DrawFrame(hwnd, 1);
    // In a window twelve columns wide the system menu box takes the left corner, the maximise box
    // the right corner, column 11, and the minimise box the column before it. The codes are the
    // defaults from the interface character table.
    EXPECT_EQ(vm.charAt(0, 0), 0xF0);
    EXPECT_EQ(vm.charAt(0, 10), 0x19);
    EXPECT_EQ(vm.charAt(0, 11), 0x18);
    EXPECT_EQ(vm.attrAt(0, 11), GetSysColor(0, 27));
    AddWindowStyle(hwnd, WS_MAXIMIZE);
    DrawFrame(hwnd, 1);
    // A maximised window shows the restore character in the same corner.
    EXPECT_EQ(vm.charAt(0, 11), 0x12);
}

TEST_F(Frames, TheTitleIsCentredWithItsHotkeyAndThePrefixIsOffAfterwards) {
    HWND hwnd = ActiveWindow("~Restore", WS_BORDER, 0, 0, 20, 3);
    DrawFrame(hwnd, 1);
    // Centred in the client width of 18 columns: client column 5.
    EXPECT_EQ(Text(0, 0, 20), "╔═════Restore══════╗");
    // The prefix takes no column, so the title counts as seven characters: (18 - 7) / 2 = 5, and
    // the border makes that screen column 6. The hotkey letter has its intensity bit flipped, 0x1F
    // to 0x17.
    EXPECT_EQ(vm.attrAt(0, 6), 0x1F ^ 0x08);
    EXPECT_EQ(vm.attrAt(0, 7), 0x1F);
    // With the prefix switched off, '~' is an ordinary character and must appear in the text.
    WindowTextOut(hwnd, 0, 0, "~x", 0x1F);
    EXPECT_EQ(Text(1, 1, 2), "~x");
}

// With WS_CANACTIVATE the caption fills the whole top row, corners included, with blanks when
// active and shaded cells when inactive. The title is still centred in the client width: (9 - 5) /
// 2 = 2, which is screen column 3.
TEST_F(Frames, AnActivatableWindowHasAFilledCaptionBar) {
    HWND hwnd = ActiveWindow("Title", WS_BORDER | WS_CANACTIVATE, 0, 0, 11, 3);
    DrawFrame(hwnd, 1);
    EXPECT_EQ(Text(0, 0, 12), "   Title   .");
    EXPECT_EQ(vm.attrAt(0, 0), GetSysColor(0, 28));
    EXPECT_EQ(vm.attrAt(0, 3), 0x07);
    // The flag and the argument are changed together, so that caption and frame agree that the
    // window is inactive.
    tavix::wm::Resolve(hwnd)->state &= ~WF_ACTIVECAPTION;
    DrawFrame(hwnd, 0);
    EXPECT_EQ(Text(0, 0, 12), "░░░Title░░░.");
    EXPECT_EQ(vm.attrAt(0, 0), GetSysColor(0, 29));
}

// One row has no room for a box, yet the call succeeds: the edit control gets brackets in its
// first and last columns, 2 and 9, and the row below stays untouched.
TEST_F(Frames, AOneRowEditControlShowsBracketsAndNoBox) {
    HWND edit = CreateWindowCore("EDIT", "", WS_BORDER, 2, 0, 8, 1, 0x1F, 0, 0, 0, 0, nullptr);
    ASSERT_NE(edit, 0);
    EXPECT_EQ(DrawFrame(edit, 0), 1);
    EXPECT_EQ(Text(0, 0, 11), "..[......].");
    EXPECT_EQ(Text(1, 0, 11), "...........");
}

TEST_F(Frames, APushButtonTakesTheRaisedSetAndNoTitle) {
    HWND button =
        CreateWindowCore("PUSHBUTTON", "OK", WS_BORDER, 0, 0, 6, 3, 0x1F, 0, 0, 0, 0, nullptr);
    ASSERT_EQ(GetClassIndex(button), 6);
    // Style 1 is asked for, but the class decides: the button gets the lines of style 3, single at
    // the top and left and double at the right and bottom.
    EXPECT_EQ(DrawBorder(button, 0x1F, 1), 1);
    EXPECT_EQ(Text(0, 0, 6), "┌────╖");
    EXPECT_EQ(Text(1, 0, 6), "│....║");
    EXPECT_EQ(Text(2, 0, 6), "╘════╝");
}

TEST_F(Frames, TheFrameSetsOfEveryStyle) {
    struct Row {
        int style;
        const char* top;
        const char* middle;
        const char* bottom;
    };
    // Style 4 is the reverse of style 3: its double lines are at the top and left.
    const Row rows[] = {
        {0, "┌──┐", "│..│", "└──┘"}, {1, "╔══╗", "║..║", "╚══╝"}, {2, "----", "|..│", "----"},
        {3, "┌──╖", "│..║", "╘══╝"}, {4, "╔══╕", "║..│", "╙──┘"},
    };
    for (const Row& row : rows) {
        // The screen is reset and the window destroyed in each round, so no frame is compared
        // against cells, or hidden by a window, from the round before.
        Dots();
        HWND hwnd = Make("", WS_BORDER, 0, 0, 4, 3);
        // Drawn as an active window so that the caption takes the same set.
        tavix::wm::Resolve(hwnd)->state |= WF_ACTIVECAPTION;
        DrawBorder(hwnd, 0x1F, row.style);
        EXPECT_EQ(Text(1, 0, 4), row.middle) << "style " << row.style;
        EXPECT_EQ(Text(2, 0, 4), row.bottom) << "style " << row.style;
        DestroyWindow(hwnd);
    }
}

// A height or a width of 2 is used up by the border itself, so both calls report 0 and the row
// stays dotted. A window without WS_BORDER is refused whatever its size.
TEST_F(Frames, WindowsWithoutInsideGetNoFrame) {
    HWND flat = Make("", WS_BORDER, 0, 0, 10, 2);
    HWND narrow = Make("", WS_BORDER, 20, 0, 2, 5);
    EXPECT_EQ(DrawBorder(flat, 0x1F, 1), 0);
    EXPECT_EQ(DrawBorder(narrow, 0x1F, 1), 0);
    DrawFrame(flat, 1);
    DrawFrame(narrow, 1);
    EXPECT_EQ(Text(0, 0, 25), ".........................");
    HWND plain = Make("", 0, 40, 0, 10, 5);
    EXPECT_EQ(DrawBorder(plain, 0x1F, 1), 0);
}

TEST_F(Frames, DrawFrameFailsForWindowsItCannotShow) {
    EXPECT_EQ(DrawFrame(999, 1), 0);
    HWND away = Make("", WS_BORDER, 100, 0, 10, 5);
    EXPECT_EQ(DrawFrame(away, 1), 0);
    // The clip counter must be back at zero after a refused call too, or later output would be
    // clipped by the wrong rectangle.
    EXPECT_EQ(tavix::screen::ClipToWindowRect(), 0);
    EXPECT_EQ(DrawCaption(999, 1), 0);
    EXPECT_EQ(DrawCaption(Make("", WS_BORDER | WS_HIDDEN, 0, 0, 5, 5), 1), 0);
}

// The counter is not restored to the 3 it had before: the painter ends by setting it to zero, so a
// caller cannot carry its own count across DrawFrame.
TEST_F(Frames, TheFramePainterLeavesTheClipCounterAtZero) {
    HWND hwnd = Make("", WS_BORDER, 0, 0, 10, 5);
    tavix::screen::SetClipToWindowRect(3);
    DrawFrame(hwnd, 1);
    EXPECT_EQ(tavix::screen::ClipToWindowRect(), 0);
    EXPECT_EQ(tavix::screen::PaintFlags(), 0);
}

std::vector<std::pair<HWND, WORD>> hookCalls;
void RecordHook(HWND hwnd, WORD tag) {
    hookCalls.emplace_back(hwnd, tag);
}

TEST_F(Frames, AWindowThatDrawsItsOwnFrameStillGetsTheHookCalls) {
    HWND hwnd = MakeSpied("own", WS_BORDER, 0, 0, 10, 5);
    // A reply of 1 to WM_DRAWFRAME says the window has drawn its frame, so the painter leaves the
    // cells alone and still returns 1.
    Spy::Get().forced[{hwnd, WM_DRAWFRAME}] = 1;
    tavix::wm::Resolve(hwnd)->paintTag = 7;
    hookCalls.clear();
    SetScreenHook(RecordHook);
    EXPECT_EQ(DrawFrame(hwnd, 1), 1);
    // The hook is removed before the checks, so that later painting adds nothing to hookCalls.
    SetScreenHook(nullptr);
    EXPECT_EQ(vm.charAt(0, 0), '.');
    EXPECT_EQ(LogOf("WM_DRAWFRAME"), std::vector<std::string>{"own WM_DRAWFRAME 1"});
    // The hook is called twice, first with the window's tag and then with 0, which lets it tell
    // the start of the frame from its end.
    EXPECT_EQ(hookCalls, (std::vector<std::pair<HWND, WORD>>{{hwnd, 7}, {hwnd, 0}}));
}

TEST_F(Frames, TheHookIsNotCalledForWindowsWithoutATag) {
    HWND hwnd = Make("", WS_BORDER, 0, 0, 10, 5);
    hookCalls.clear();
    SetScreenHook(RecordHook);
    DrawFrame(hwnd, 1);
    SetScreenHook(nullptr);
    EXPECT_TRUE(hookCalls.empty());
}

TEST_F(Frames, AFrameUnderAnotherWindowLeavesItsCells) {
    HWND lower = Make("lower", WS_BORDER | WS_CLIPSIBLINGS, 0, 0, 20, 8);
    HWND upper = Make("", 0, 10, 3, 20, 10, 0, 0x4E);
    tavix::wm::Resolve(upper)->fillChar = '#';
    RepaintScreen();
    // Columns 10 to 19 of rows 3 to 7 belong to both windows. Comparing the upper window's whole
    // area shows that redrawing the lower frame changed none of it.
    const std::string before = vm.dumpRect(3, 10, 12, 29);
    DrawFrame(lower, 0);
    EXPECT_EQ(vm.dumpRect(3, 10, 12, 29), before);
    EXPECT_EQ(Text(0, 0, 20), "┌──────lower───────┐");
    EXPECT_EQ(Text(3, 0, 11), "│         #");
}

// This window lacks WS_CLIPSIBLINGS, and its frame must still leave out the cells under the other
// window. The dots are laid again after both windows exist, so a skipped cell shows as a dot.
TEST_F(Frames, EachFrameCellIsTestedWhenTheWindowIsOverlapped) {
    HWND lower = Make("", WS_BORDER, 0, 0, 20, 8);
    Make("", 0, 19, 3, 5, 2);  // over the right side at rows 3 and 4
    Dots();
    DrawFrame(lower, 0);
    EXPECT_EQ(vm.charAt(2, 19), 0xB3);
    EXPECT_EQ(vm.charAt(3, 19), '.');
    EXPECT_EQ(vm.charAt(4, 19), '.');
    EXPECT_EQ(vm.charAt(5, 19), 0xB3);
}

TEST_F(Frames, DrawFrameCellAgainstTheVisibleArea) {
    HWND hwnd = Make("", WS_BORDER, 0, 0, 10, 5);
    // The visible rectangle is in screen cells and is narrowed by hand to end at column 4. Column
    // 1 lies inside it and is drawn; column 6 lies outside, and the call returns 0 without
    // writing.
    tavix::wm::Resolve(hwnd)->rcVisible = {0, 0, 4, 4};
    EXPECT_EQ(DrawFrameCell(hwnd, 0, 0, 'a', 0x1F, 0), 1);  // screen (1,1)
    EXPECT_EQ(DrawFrameCell(hwnd, 0, 5, 'b', 0x1F, 0), 0);  // screen (1,6)
    EXPECT_EQ(vm.charAt(1, 1), 'a');
    EXPECT_EQ(vm.charAt(1, 6), '.');
}

// The corners (0,0) and (4,9) lie outside the client area, so a repaint can draw them just by
// widening the visible rectangle for the frame. The final check expects the client's left edge, 1,
// to be restored; otherwise client output could reach the border.
TEST_F(Frames, DuringARepaintTheFrameUsesTheVisibleWindowArea) {
    HWND hwnd = MakeSpied("w", WS_BORDER, 0, 0, 10, 5);
    RepaintScreen();
    EXPECT_EQ(vm.charAt(0, 0), 0xDA);
    EXPECT_EQ(vm.charAt(4, 9), 0xD9);
    // The client area's visible rectangle is back in place after the frame.
    EXPECT_EQ(tavix::wm::Resolve(hwnd)->rcVisible.left, 1);
}

}  // namespace

namespace {

// Valid indexes run from 0 to IC_COUNT - 1. Outside them both functions return 0, and the setter
// otherwise returns the character it replaces.
TEST(InterfaceChars, TheDefaultsAndTheSetter) {
    const BYTE defaults[IC_COUNT] = {
        ' ', ' ',  0xB0, 0xF0, 0x19, 0x18, ' ',  '[',  ']',  0x19, 'X',  '(', ')', '[', ']', '<',
        '>', 0xF3, 0xF2, ' ',  0x1B, 0x1A, 0x18, 0x19, 0xB0, 0xAF, 0xFB, ' ', '~', 'X', 0x12};
    for (int i = 0; i < IC_COUNT; ++i) EXPECT_EQ(GetInterfaceChar(i), defaults[i]) << "index " << i;
    EXPECT_EQ(GetInterfaceChar(-1), 0);
    EXPECT_EQ(GetInterfaceChar(IC_COUNT), 0);
    EXPECT_EQ(SetInterfaceChar(IC_SYSMENU, '*'), 0xF0);
    EXPECT_EQ(GetInterfaceChar(IC_SYSMENU), '*');
    EXPECT_EQ(SetInterfaceChar(IC_COUNT, '*'), 0);
}

class InterfaceCharFrames : public tavix::testing::PaintTest {};

// The caption looks the characters up when it draws, so a change made with the setter shows in the
// next frame. In six columns the boxes take both corners and leave four cells of line.
TEST_F(InterfaceCharFrames, TheCaptionDrawsTheCurrentCharacters) {
    SetInterfaceChar(IC_SYSMENU, '*');
    SetInterfaceChar(IC_MAXIMIZE, '+');
    HWND hwnd = Make("", WS_BORDER | WS_SYSMENU | WS_MAXIMIZEBOX, 0, 0, 6, 3);
    DrawFrame(hwnd, 0);
    EXPECT_EQ(Text(0, 0, 6), "*────+");
}

}  // namespace
