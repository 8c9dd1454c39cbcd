// Window text through the accessors and the default procedure, the caret
// position, and the attribute accessors.
#include <cstring>

#include "support/window_system_fixture.h"

namespace {

using tavix::testing::WindowSystemTest;

class WindowText : public WindowSystemTest {};

TEST_F(WindowText, GetWindowTextCopiesAtMostSizeMinusOne) {
    HWND hwnd = MakeWindow("Hello, World!");
    char buffer[32];
    // The size includes the terminator and the result does not: size 6 copies the 5 characters of
    // "Hello", size 14 just holds all 13, and size 1 leaves room for the terminator alone.
    struct Row {
        int size;
        LRESULT result;
        const char* text;
    } rows[] = {{32, 13, "Hello, World!"}, {14, 13, "Hello, World!"}, {6, 5, "Hello"}, {1, 0, ""}};
    for (const Row& row : rows) {
        // The filler makes a missing terminator visible, because the comparison would run on into
        // the x characters.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(GetWindowText(hwnd, buffer, row.size), row.result) << "size " << row.size;
        EXPECT_STREQ(buffer, row.text) << "size " << row.size;
    }
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(GetWindowText(hwnd, buffer, 0), 0);
    EXPECT_EQ(buffer[0], 'x');  // size 0 leaves the buffer alone
    EXPECT_EQ(GetWindowTextLength(hwnd), 13);
}

TEST_F(WindowText, SetWindowTextReplacesTheTitle) {
    HWND hwnd = MakeWindow("old");
    EXPECT_EQ(SetWindowText(hwnd, "a new title"), 1);
    EXPECT_EQ(GetWindowTextLength(hwnd), 11);
    EXPECT_EQ(FindWindow("NORMAL", "A NEW TITLE"), hwnd);
    EXPECT_EQ(SetWindowText(hwnd, nullptr), 1);  // null is the empty text
    EXPECT_EQ(GetWindowTextLength(hwnd), 0);
    EXPECT_EQ(SetWindowText(0, "x"), 0);
    EXPECT_EQ(GetWindowTextLength(0), 0);
}

TEST_F(WindowText, ATitlelessWindowReadsNothing) {
    HWND hwnd = MakeWindow();
    // The window first gets a title, so that the null message has something to remove.
    SetWindowText(hwnd, "x");
    // The default procedure stores no title for a null text pointer.
    SendMessage(hwnd, WM_SETTEXT, 0, 0);
    char buffer[4] = "abc";
    // With no title the buffer is not even terminated, unlike a read of size 1 from a titled
    // window. A caller has to prepare the buffer itself.
    EXPECT_EQ(GetWindowText(hwnd, buffer, 4), 0);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(FindWindow("NORMAL", ""), 0);  // a window without title never matches
}

TEST_F(WindowText, CaretPositionFollowsTheClientArea) {
    HWND hwnd = MakeWindow("c", WS_BORDER, 10, 5, 20, 8);
    // The caret call takes the row first, while MakeWindow takes the column first. With the border
    // adding 1 each way, the cursor lands on row 5 + 1 + 2 = 8 and column 10 + 1 + 3 = 14.
    EXPECT_EQ(SetCaretPos(hwnd, 2, 3), 1);
    EXPECT_EQ(vm.cursorRow(), 5 + 1 + 2);
    EXPECT_EQ(vm.cursorCol(), 10 + 1 + 3);
    HWND hidden = MakeWindow("h", WS_HIDDEN);
    EXPECT_EQ(SetCaretPos(hidden, 0, 0), 0);
    EXPECT_EQ(SetCaretPos(0, 0, 0), 0);
}

TEST_F(WindowText, AttributeAndStateAccessors) {
    HWND hwnd = MakeWindow();
    EXPECT_EQ(GetWindowAttr(hwnd), 255);
    // The setter returns the attribute it replaces, so the new value shows only in the next read.
    EXPECT_EQ(SetWindowAttr(hwnd, 0x1E, 0), 255);
    EXPECT_EQ(GetWindowAttr(hwnd), 0x1E);
    // The result is the combined style, not just the added bit.
    EXPECT_EQ(AddWindowStyle(hwnd, WS_BORDER), WS_BORDER | WS_SYSCOLORS);
    EXPECT_TRUE(GetWindowState(hwnd) & WF_UPDATEPENDING);
    EXPECT_FALSE(IsCaptionActive(hwnd));
    SetWindowState(hwnd, WF_ACTIVECAPTION);
    // The caption counts as active as soon as this state bit is set; no activation message is
    // needed.
    EXPECT_TRUE(IsCaptionActive(hwnd));
    EXPECT_EQ(GetSystemMenu(hwnd, 0), 0);
}

}  // namespace
