// Buttons: sizes at creation, the keys a push button accepts, clicks and
// their notifications (spy procedure), the pushed state, and the check
// state of check boxes and radio buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/spy.h"
#include "support/window_system_fixture.h"

namespace {

using tavix::testing::Spied;
using tavix::testing::Spy;

// A fixture with one parent whose messages the spy writes to a log. The log is cleared once the
// parent exists, so a test reads only what its own buttons caused. Buttons go through Make, which
// puts each of them at column 5, row 5 with id 42; tests that look at cells or notifications count
// on those numbers.
class Buttons : public tavix::testing::WindowSystemTest {
  protected:
    Buttons() {
        parent = Spied(MakeWindow("parent", 0, 0, 0, 80, 25), "parent");
        Spy::Get().log.clear();
    }
    HWND Make(const char* cls, const char* text, DWORD style, int w, int h) {
        return CreateWindowCore(cls, text, style, 5, 5, w, h, 255, 42, parent, 0, 0, nullptr);
    }
    // Picks the two kinds of click notification out of the log in the order they came, so paint
    // and focus messages to the parent can't upset a count.
    std::vector<std::string> Notifications() {
        std::vector<std::string> out;
        for (const std::string& line : Spy::Get().log) {
            if (line.find("WM_COMMAND") != std::string::npos ||
                line.find("WM_KEYCOMMAND") != std::string::npos) {
                out.push_back(line);
            }
        }
        return out;
    }
    HWND parent;
};

TEST_F(Buttons, SizesAtCreation) {
    struct Case {
        const char* cls;
        const char* text;
        int w, h;
        int expectWidth, expectHeight;
        bool border;
    };
    // A push button is as wide as its text plus two cells unless more was asked for: Cancel gives
    // 6 + 2 = 8, ~Yes gives 3 + 2 = 5 because the tilde takes no cell, and OK keeps its 12. Check
    // boxes and radio buttons ignore the size passed in and take the text plus four cells on one
    // row, so ~Bold asked for 50 by 3 becomes 8 by 1.
    const Case cases[] = {
        {"PUSHBUTTON", "Cancel", 3, 1, 8, 1, false}, {"BUTTON", "Cancel", 3, 3, 8, 3, true},
        {"PUSHBUTTON", "~Yes", 2, 1, 5, 1, false},   {"PUSHBUTTON", "OK", 12, 1, 12, 1, false},
        {"CHECKBOX", "~Bold", 50, 3, 8, 1, false},   {"RADIOBUTTON", "Left", 0, 0, 8, 1, false},
    };
    for (const Case& c : cases) {
        HWND b = Make(c.cls, c.text, 0, c.w, c.h);
        RECT r;
        GetWindowRect(b, &r);
        // Window rectangles include their last column and row, hence the + 1.
        EXPECT_EQ(r.right - r.left + 1, c.expectWidth) << c.cls << " " << c.text;
        EXPECT_EQ(r.bottom - r.top + 1, c.expectHeight) << c.cls << " " << c.text;
        EXPECT_EQ((GetWindowStyle(b) & WS_BORDER) != 0, c.border) << c.cls << " " << c.text;
    }
    // A check box gets its tab stop unasked, a radio button only when the caller passes the style.
    EXPECT_TRUE(GetWindowStyle(Make("CHECKBOX", "x", 0, 0, 0)) & WS_TABSTOP);
    EXPECT_FALSE(GetWindowStyle(Make("RADIOBUTTON", "x", 0, 0, 0)) & WS_TABSTOP);
    EXPECT_TRUE(GetWindowStyle(Make("RADIOBUTTON", "x", WS_TABSTOP, 0, 0)) & WS_TABSTOP);
}

TEST_F(Buttons, TheKeysAPushButtonAccepts) {
    HWND yes = Make("PUSHBUTTON", "~Yes", 0, 8, 1);
    HWND plain = Make("PUSHBUTTON", "Plain", 0, 8, 1);
    struct Case {
        HWND button;
        WPARAM key;
        bool clicks;
    };
    // A button with a marked letter takes that letter in either case, the space bar and Enter, and
    // refuses the rest. One without a marked letter takes whatever key comes, even 200, which is
    // no character.
    const Case cases[] = {{yes, 'Y', true},  {yes, 'y', true},   {yes, ' ', true},
                          {yes, 13, true},   {yes, 'e', false},  {yes, '~', false},
                          {yes, 200, false}, {plain, 'q', true}, {plain, 200, true}};
    for (const Case& c : cases) {
        Spy::Get().log.clear();
        SendMessage(c.button, WM_CHAR, c.key, 0);
        EXPECT_EQ(Notifications().size(), c.clicks ? 1u : 0u) << "key " << c.key;
    }
}

TEST_F(Buttons, AClickNotifiesTheParentWithItsIdAndHandle) {
    HWND b = Make("PUSHBUTTON", "Go", 0, 6, 1);
    HWND k = Make("PUSHBUTTON", "Key", BS_KEYCOMMAND, 6, 1);
    SendMessage(b, WM_CHAR, ' ', 0);
    SendMessage(k, WM_CHAR, ' ', 0);
    char first[64], second[64];
    // The spy prints wParam in decimal and lParam in hex. A click has nothing in the high word of
    // lParam, so the bare handle is the whole value.
    std::snprintf(first, sizeof first, "parent WM_COMMAND 42 %x", b);
    std::snprintf(second, sizeof second, "parent WM_KEYCOMMAND 42 %x", k);
    EXPECT_EQ(Notifications(), (std::vector<std::string>{first, second}));
}

TEST_F(Buttons, CheckBoxesToggleOnAnyKeyAndRadioButtonsUncheckWhenClickedChecked) {
    HWND check = Make("CHECKBOX", "c", 0, 0, 0);
    HWND radio = Make("RADIOBUTTON", "r", 0, 0, 0);
    for (WPARAM key : {WPARAM{'a'}, WPARAM{9}, WPARAM{' '}}) {
        const BOOL before = IsButtonChecked(check);
        SendMessage(check, WM_CHAR, key, 0);
        EXPECT_NE(IsButtonChecked(check), before) << key;
    }
    // A radio button doesn't toggle like a check box: it has to be checked first for the click to
    // show that it goes back to 0.
    SetButtonCheck(radio, 1, 1);
    SendMessage(radio, WM_CHAR, ' ', 0);
    EXPECT_EQ(IsButtonChecked(radio), 0);
    // The check state is a number and not a flag, so 2 must come back as 2.
    SetButtonCheck(check, 2, 1);
    EXPECT_EQ(IsButtonChecked(check), 2);
    EXPECT_EQ(IsButtonChecked(0), 0);
    EXPECT_EQ(SetButtonCheck(0, 1, 0), -1);
    EXPECT_EQ(ButtonWndProc(0, WM_PAINT, 0, 0), -1);
}

TEST_F(Buttons, APushButtonIsPushedWhileItHasTheFocus) {
    HWND b = Make("PUSHBUTTON", "Go", 0, 6, 1);
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0), 0);
    SetFocus(b);
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0), 1);
    // Pushed is drawn with the colours reversed.
    const BYTE normal = GetWindowDefaultAttr(b);
    // Swaps the two halves of the attribute and drops bit 7 and what was shifted above it: 0x1F
    // gives 0x1F0 | 0x01 = 0x1F1, and masked 0x71. The screen calls take the row first, so this is
    // row 5, column 6, inside the button.
    EXPECT_EQ(vm.attrAt(5, 6), ((normal << 4) | (normal >> 4)) & 0x7F);
    SetFocus(parent);
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0), 0);
    EXPECT_EQ(vm.attrAt(5, 6), normal);
    EXPECT_EQ(vm.textRow(5).substr(5, 6), "< Go >");
}

TEST_F(Buttons, TheMouseClicksOnReleaseInsideOnly) {
    HWND b = Make("PUSHBUTTON", "Go", 0, 6, 1);
    struct Case {
        int releaseCol;
        size_t notifications;
    };
    // The button covers columns 5 to 10, so a release at column 30 must be silent and one at
    // column 7 must click.
    for (const Case c : {Case{30, 0u}, Case{7, 1u}}) {
        Spy::Get().log.clear();
        static int releaseCol = 0;
        static int waits = 0;
        releaseCol = c.releaseCol;
        waits = 0;
        vm.setMouseCell(7, 5, 1);
        // Runs whenever the button waits for input inside the SendMessage below. The first wait
        // moves the mouse with the button still held, the later ones let it go; without a release
        // the wait would not end.
        vm.setWaitHandler([](tavix::vm::VirtualMachine& m, std::optional<uint32_t>) {
            ++waits;
            m.setMouseCell(releaseCol, 5, waits == 1 ? 1 : 0);
        });
        SendMessage(b, WM_LBUTTONDOWN, 0, MAKELONG(7, 5));
        // Taken away again so that nothing moves the mouse during the checks.
        vm.setWaitHandler(nullptr);
        EXPECT_EQ(Notifications().size(), c.notifications) << c.releaseCol;
        EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0), 0) << "drawn released after the click";
    }
}

TEST_F(Buttons, DialogCodes) {
    // The button classes share 0x2000 and tell their kind in the lower bits: 0x20 for a plain push
    // button, 0x10 for the default one, 0x40 for a radio button and none for a check box. A text
    // has no 0x2000 at all.
    EXPECT_EQ(SendMessage(Make("PUSHBUTTON", "a", 0, 4, 1), WM_GETDLGCODE, 0, 0), 0x2020);
    EXPECT_EQ(SendMessage(Make("PUSHBUTTON", "a", BS_DEFPUSHBUTTON, 4, 1), WM_GETDLGCODE, 0, 0),
              0x2010);
    EXPECT_EQ(SendMessage(Make("RADIOBUTTON", "a", 0, 0, 0), WM_GETDLGCODE, 0, 0), 0x2040);
    EXPECT_EQ(SendMessage(Make("CHECKBOX", "a", 0, 0, 0), WM_GETDLGCODE, 0, 0), 0x2000);
    EXPECT_EQ(SendMessage(Make("TEXT", "a", 0, 4, 1), WM_GETDLGCODE, 0, 0), 0x100);
}

TEST_F(Buttons, StaticsKindsTextAndHitTesting) {
    HWND s = Make("STATIC", "a long label text", 0, 6, 1);
    EXPECT_EQ(GetClassIndex(s), 9);
    EXPECT_TRUE(GetWindowStyle(s) & WS_GROUP);
    UpdateWindow(parent);
    PaintWindowTree(s);
    // Seven cells are read though the label is six wide: the seventh, column 11, must have stayed
    // blank.
    EXPECT_EQ(vm.textRow(5).substr(5, 7), "a long ");  // cut at the right edge
    SendMessage(s, WM_SETTEXT, 0, 0);
    EXPECT_EQ(vm.textRow(5).substr(5, 6), "a long");  // left drawn until a repaint
    HWND frame = Make("FRAME", "", 0, 10, 5);
    EXPECT_EQ(GetClassIndex(frame), 10);
    EXPECT_TRUE(GetWindowStyle(frame) & WS_BORDER);
    // The frame starts at column 5, so column 8 is inside it and column 5 is its left border; the
    // two must give different answers.
    EXPECT_EQ(SendMessage(frame, WM_SETCURSOR, 0, MAKELONG(8, 7)), 3);
    EXPECT_EQ(SendMessage(frame, WM_SETCURSOR, 0, MAKELONG(5, 7)), 2);
    HWND icon = CreateWindowCore("ICON", "", 0, 5, 5, 8, 4, 255, 0x7F00, parent, 0, 0, nullptr);
    EXPECT_EQ(PaintStatic(icon), 1);  // no such icon: nothing drawn
    EXPECT_EQ(PaintStatic(0), -1);
}

}  // namespace
