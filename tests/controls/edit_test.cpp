// Edit controls: every message's result, typing in insert and overwrite
// mode with the limits, word wrap at the edges, selection by keys and
// mouse, the clipboard both ways, the notifications (spy procedure), and
// an allocation failure during insertion.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/golden.h"
#include "support/spy.h"
#include "support/window_system_fixture.h"

namespace {

using tavix::testing::Spied;
using tavix::testing::Spy;

constexpr WORD kShift = 0x02;

class Edits : public tavix::testing::WindowSystemTest {
  protected:
    Edits() {
        parent = Spied(MakeWindow("parent", 0, 0, 0, 80, 25), "parent");
        ShowWindow(parent, 1);
    }
    // An edit control at (2, 2) of the given client size; a bordered one is
    // two cells larger in each direction.
    HWND Make(DWORD style, int rows, int cols, WORD attr = 0x1F) {
        const bool border = (style & WS_BORDER) && rows > 1;
        const int width = cols + ((style & WS_BORDER) ? 2 : 0);
        return CreateWindowCore("EDIT", "title", style, 2, 2, width, rows + (border ? 2 : 0), attr,
                                7, parent, 0, 0, nullptr);
    }
    static void Type(HWND edit, const std::string& text) {
        for (char ch : text) {
            SendMessage(edit, WM_CHAR, ch == '\n' ? 13 : static_cast<unsigned char>(ch), 0);
        }
    }
    static LRESULT Key(HWND edit, WPARAM key, WORD shift = 0) {
        return SendMessage(edit, WM_CHAR, key, shift);
    }
    static std::string Text(HWND edit) {
        char buffer[8192] = {};
        SendMessage(edit, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
        return buffer;
    }
    static void SetText(HWND edit, const char* text) {
        SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    }
    static std::pair<int, int> Sel(HWND edit) {
        const LRESULT r = SendMessage(edit, EM_GETSEL, 0, 0);
        return {LOWORD(r), HIWORD(r)};
    }
    static void SetSel(HWND edit, int start, int end) {
        SendMessage(edit, EM_SETSEL, 0, MAKELONG(start, end));
    }
    // A notification as the spy logs it, and those the parent received.
    static std::string Note(HWND from, int code) {
        char line[64];
        std::snprintf(line, sizeof line, "parent WM_COMMAND 7 %lx",
                      static_cast<unsigned long>(MAKELONG(from, code)));
        return line;
    }
    static std::vector<std::string> Notes() {
        std::vector<std::string> notes;
        for (const std::string& l : Spy::Get().log) {
            if (l.rfind("parent WM_COMMAND", 0) == 0) notes.push_back(l);
        }
        return notes;
    }
    HWND parent;
};

TEST_F(Edits, CreatedEmpty) {
    HWND edit = Make(WS_BORDER, 1, 20);
    ASSERT_NE(edit, 0);
    EXPECT_EQ(SendMessage(edit, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_EQ(SendMessage(edit, WM_GETID, 0, 0), 7);
    EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessage(edit, EM_GETFLAGS, 0, 0), EF_INSERT);
    EXPECT_EQ(SendMessage(edit, WM_GETDLGCODE, 0, 0), DLGC_HASSETSEL);
    HWND multi = Make(ES_MULTILINE | WS_BORDER, 4, 20);
    EXPECT_EQ(SendMessage(multi, WM_GETDLGCODE, 0, 0), DLGC_HASSETSEL | DLGC_WANTARROWS);
}

TEST_F(Edits, SetAndGetText) {
    HWND edit = Make(ES_MULTILINE, 4, 20);
    SetText(edit, "one\ntwo\nthree");
    EXPECT_EQ(Text(edit), "one\ntwo\nthree");
    EXPECT_EQ(SendMessage(edit, WM_GETTEXTLENGTH, 0, 0), 13);
    EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 3);
    char small[5];
    EXPECT_EQ(SendMessage(edit, WM_GETTEXT, sizeof small, reinterpret_cast<LPARAM>(small)), 4);
    EXPECT_STREQ(small, "one\n");
    EXPECT_EQ(SendMessage(edit, EM_GETMODIFY, 0, 0), 0);
    SetText(edit, nullptr);
    EXPECT_EQ(Text(edit), "");
}

TEST_F(Edits, TypingInsertsAndOverwrites) {
    HWND edit = Make(ES_AUTOHSCROLL, 1, 20);
    Type(edit, "held");
    EXPECT_EQ(Text(edit), "held");
    EXPECT_EQ(SendMessage(edit, EM_GETMODIFY, 0, 0), 1);
    Key(edit, 199);  // Home
    Key(edit, 205);  // Right
    Type(edit, "e");
    EXPECT_EQ(Text(edit), "heeld");
    Key(edit, 210);  // Ins: overwrite
    Type(edit, "lx");
    EXPECT_EQ(Text(edit), "helxd");
    Key(edit, 207);  // End
    Type(edit, "!");
    EXPECT_EQ(Text(edit), "helxd!");
}

TEST_F(Edits, SelectionMessages) {
    HWND edit = Make(ES_AUTOHSCROLL, 1, 20);
    SetText(edit, "hello world");
    EXPECT_EQ(Sel(edit), std::make_pair(0, 0));
    SetSel(edit, 6, 11);
    EXPECT_EQ(Sel(edit), std::make_pair(6, 11));
    EXPECT_EQ(SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("there")), 1);
    EXPECT_EQ(Text(edit), "hello there");
    EXPECT_EQ(Sel(edit), std::make_pair(11, 11));
    // Without a selection nothing is replaced.
    EXPECT_EQ(SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("x")), 0);
    SendMessage(edit, EM_SETSEL, 0, -1);
    EXPECT_EQ(Sel(edit), std::make_pair(0, 11));
    SetSel(edit, 5, 2);  // end before start selects all
    EXPECT_EQ(Sel(edit), std::make_pair(0, 11));
    SetSel(edit, 3, 99);
    EXPECT_EQ(Sel(edit), std::make_pair(3, 11));
}

TEST_F(Edits, LimitText) {
    HWND edit = Make(ES_AUTOHSCROLL, 1, 20);
    EXPECT_EQ(SendMessage(edit, EM_LIMITTEXT, 5, 0), 1);
    Type(edit, "abcdefgh");
    EXPECT_EQ(Text(edit), "abcde");
    SetText(edit, "0123456789");
    EXPECT_EQ(Text(edit), "01234");
}

TEST_F(Edits, FieldWithoutScrollingFillsItsCellsAndStops) {
    HWND edit = Make(0, 1, 20);
    Type(edit, "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(Text(edit), "abcdefghijklmnopqrst");
    EXPECT_EQ(Sel(edit), std::make_pair(19, 19));
}

TEST_F(Edits, PaintsSingleAndMultiLine) {
    HWND field = Make(WS_BORDER | ES_AUTOHSCROLL, 1, 12, 0x1F);
    HWND multi =
        CreateWindowCore("EDIT", "", WS_BORDER, 2, 5, 16, 6, 0x1E, 8, parent, 0, 0, nullptr);
    SetText(field, "hello world");
    SetText(multi, "first line\nsecond\n\nfourth");
    SetSel(multi, 3, 14);
    RepaintScreen();
    EXPECT_GOLDEN("edit_single_and_multi", vm.dumpRect(1, 0, 11, 20));
}

}  // namespace

namespace {

TEST_F(Edits, LineAndOffsetArithmetic) {
    HWND edit = Make(ES_MULTILINE, 4, 20);
    SetText(edit, "ab\n\ncd\tx\nlast");
    struct Row {
        int line;
        LRESULT index;
        LRESULT length;
        const char* text;
    };
    const Row rows[] = {
        {1, 0, 2, "ab"},   {2, 3, 0, ""},  {3, 4, 4, "cd\tx"},
        {4, 9, 4, "last"}, {5, -1, 0, ""}, {0, -1, 0, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, r.line, 0), r.index);
        EXPECT_EQ(SendMessage(edit, EM_LINELENGTH, r.line, 0), r.length);
        char buffer[16] = {};
        buffer[0] = sizeof buffer;
        EXPECT_EQ(SendMessage(edit, EM_GETLINE, r.line, reinterpret_cast<LPARAM>(buffer)),
                  static_cast<LRESULT>(std::string(r.text).size()));
        if (r.index >= 0) {
            EXPECT_STREQ(buffer, r.text);
        }
    }
    struct Pos {
        int pos;
        LRESULT line;
    };
    for (const Pos& p : {Pos{0, 1}, Pos{2, 1}, Pos{3, 2}, Pos{4, 3}, Pos{8, 3}, Pos{9, 4},
                         Pos{13, 4}, Pos{500, 4}}) {
        SCOPED_TRACE(p.pos);
        EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, p.pos, 0), p.line);
    }
    // -1 is the selection's start, 0 without a selection.
    EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, 0xFFFF, 0), 0);
    SetSel(edit, 5, 10);
    EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, 0xFFFF, 0), 3);
    // A short buffer gets its size less one and a NUL.
    char shortBuffer[4] = {4, 0, 0, 0};
    EXPECT_EQ(SendMessage(edit, EM_GETLINE, 4, reinterpret_cast<LPARAM>(shortBuffer)), 3);
    EXPECT_STREQ(shortBuffer, "las");
}

TEST_F(Edits, OtherMessagesAndTheirResults) {
    HWND edit = Make(ES_MULTILINE | ES_AUTOVSCROLL, 3, 20);
    SetText(edit, "a\nb\nc\nd\ne\nf");
    EXPECT_EQ(SendMessage(edit, 0x304, 0, 0), 0);
    EXPECT_EQ(SendMessage(edit, 0x30F, 0, 0), 0);
    EXPECT_EQ(SendMessage(edit, WM_SETCURSOR, 0, 0), 1);
    EXPECT_EQ(SendMessage(edit, EM_SETMODIFY, 1, 0), 1);
    EXPECT_EQ(SendMessage(edit, EM_GETMODIFY, 0, 0), 1);
    SendMessage(edit, EM_SETMODIFY, 0, 0);
    EXPECT_EQ(SendMessage(edit, EM_GETMODIFY, 0, 0), 0);
    EXPECT_EQ(SendMessage(edit, EM_SETPASSWORDCHAR, '*', 0), 1);
    // Scrolling by lines keeps the caret on a shown line.
    EXPECT_EQ(SendMessage(edit, EM_LINESCROLL, 0, MAKELONG(0, 3)), 1);
    EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, Sel(edit).first, 0), 4);
    SendMessage(edit, EM_LINESCROLL, 0, MAKELONG(0, 50));
    EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, Sel(edit).first, 0), 6);
    // The buffer in one piece, its size beside it.
    WORD size = 0;
    const char* text = reinterpret_cast<const char*>(
        SendMessage(edit, EM_GETHANDLE, 0, reinterpret_cast<LPARAM>(&size)));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "a\nb\nc\nd\ne\nf");
    EXPECT_EQ(size, 4096);
    // A new buffer becomes the control's; a final line feed counts a line.
    char* block = static_cast<char*>(emalloc(32));
    std::strcpy(block, "x\ny\n");
    EXPECT_EQ(SendMessage(edit, EM_SETHANDLE, 32, reinterpret_cast<LPARAM>(block)), 1);
    EXPECT_EQ(Text(edit), "x\ny\n");
    EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 3);
    EXPECT_EQ(Sel(edit), std::make_pair(0, 0));
    Type(edit, "0123456789012345678901234567890123");
    EXPECT_EQ(SendMessage(edit, WM_GETTEXTLENGTH, 0, 0), 31);
}

TEST_F(Edits, CommandsGoToTheParent) {
    HWND edit = Make(0, 1, 20);
    Spy::Get().forced[{parent, WM_COMMAND}] = 42;
    EXPECT_EQ(SendMessage(edit, WM_COMMAND, 5, 0), 42);
    Spy::Get().log.clear();
    SendMessage(edit, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_FALSE(Spy::Get().log.empty());
    EXPECT_EQ(Spy::Get().log[0], "parent WM_SYSCOMMAND 20480 0");
}

TEST_F(Edits, KeysAtTheEdges) {
    HWND single = Make(ES_AUTOHSCROLL, 1, 20);
    EXPECT_EQ(Key(single, 8), 0);  // Backspace at the start
    Type(single, "ab");
    EXPECT_EQ(Key(single, 13), 1);  // Enter notifies instead
    EXPECT_EQ(Text(single), "ab");
    EXPECT_EQ(Key(single, 200), 0);  // Up in a single-line edit
    HWND multi = Make(ES_MULTILINE | ES_AUTOVSCROLL, 4, 20);
    SetText(multi, "one\ntwo");
    Key(multi, 207);  // End
    EXPECT_EQ(Key(multi, 207), 0);
    Key(multi, 211);  // Del on the line feed joins the lines
    EXPECT_EQ(Text(multi), "onetwo");
    EXPECT_EQ(SendMessage(multi, EM_GETLINECOUNT, 0, 0), 1);
    Key(multi, 13);
    EXPECT_EQ(Text(multi), "one\ntwo");
    Key(multi, 8);
    EXPECT_EQ(Text(multi), "onetwo");
    // Overwrite never replaces a line feed.
    SetText(multi, "ab\ncd");
    Key(multi, 210);
    Type(multi, "xyz");
    EXPECT_EQ(Text(multi), "xyz\ncd");
    // Up and Down keep the caret's column, or take a shorter line's end.
    SetText(multi, "long line\nab\nanother");
    Key(multi, 205, 0);
    for (int i = 0; i < 6; ++i) Key(multi, 205);
    Key(multi, 208);
    EXPECT_EQ(Sel(multi).first, 12);
    Key(multi, 208);
    EXPECT_EQ(Sel(multi).first, 15);
    Key(multi, 200);
    Key(multi, 200);
    EXPECT_EQ(Sel(multi).first, 2);
    // Ctrl+Right and Ctrl+Left move by words; Ctrl+PgDn and Ctrl+PgUp to
    // the ends.
    SetText(multi, "one  two\nthree");
    Key(multi, 244);
    EXPECT_EQ(Sel(multi).first, 5);
    Key(multi, 244);
    EXPECT_EQ(Sel(multi).first, 9);
    Key(multi, 243);
    EXPECT_EQ(Sel(multi).first, 5);
    Key(multi, 246);
    EXPECT_EQ(Sel(multi).first, 14);
    EXPECT_EQ(Key(multi, 246), 0);
    Key(multi, 132);
    EXPECT_EQ(Sel(multi).first, 0);
}

// Word wrap in a multi-line edit 10 columns wide without scrolling across.
TEST_F(Edits, WordWrapAtTheEdges) {
    struct Case {
        const char* typed;
        const char* text;
    };
    const Case cases[] = {
        // The last word moves down with its leading space.
        {"hello worlds", "hello\n worlds"},
        // A character in the last column of a line without a space breaks
        // the word after it.
        {"abcdefghijklm", "abcdefghij\nklm"},
        // Exactly filling the line wraps at the last column.
        {"abcdefghij", "abcdefghij\n"},
        // Trailing spaces typed into the last column go to the next line.
        {"abcdefgh   x", "abcdefgh \n  x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        HWND edit = Make(ES_MULTILINE | ES_AUTOVSCROLL, 3, 10);
        Type(edit, c.typed);
        EXPECT_EQ(Text(edit), c.text);
        DestroyWindow(edit);
    }
    // With horizontal scrolling a line simply grows.
    HWND scrolling = Make(ES_MULTILINE | ES_AUTOHSCROLL, 3, 10);
    Type(scrolling, "hello worlds");
    EXPECT_EQ(Text(scrolling), "hello worlds");
    // On the last row without vertical scrolling typing stops at the edge.
    HWND boxed = Make(ES_MULTILINE, 1 + 1, 5);
    Type(boxed, "abc\nabcdefgh");
    EXPECT_EQ(Text(boxed), "abc\nabcde");
}

TEST_F(Edits, SelectionByKeys) {
    HWND edit = Make(ES_MULTILINE | ES_AUTOVSCROLL, 4, 20);
    SetText(edit, "alpha beta\ngamma");
    Key(edit, 205, kShift);
    Key(edit, 205, kShift);
    EXPECT_EQ(Sel(edit), std::make_pair(0, 2));
    Key(edit, 244, kShift | 0x04);  // Ctrl+Shift+Right: to the next word
    EXPECT_EQ(Sel(edit), std::make_pair(0, 6));
    Key(edit, 141);  // Shift+End from the keypad
    EXPECT_EQ(Sel(edit), std::make_pair(0, 10));
    Key(edit, 142);  // Shift+Down
    EXPECT_EQ(Sel(edit), std::make_pair(0, 16));
    Key(edit, 137);  // Shift+Left
    EXPECT_EQ(Sel(edit), std::make_pair(0, 15));
    // Typing replaces the selection.
    Type(edit, "X");
    EXPECT_EQ(Text(edit), "Xa");
    // A selection made backwards is reported in order; a plain key ends it.
    Key(edit, 203, kShift);
    Key(edit, 203, kShift);
    EXPECT_EQ(Sel(edit), std::make_pair(0, 1));
    Key(edit, 205);
    EXPECT_EQ(Sel(edit), std::make_pair(1, 1));
    // Home extends too; Del deletes a selection.
    Key(edit, 199, kShift);
    Key(edit, 211);
    EXPECT_EQ(Text(edit), "a");
}

TEST_F(Edits, SelectionByMouse) {
    HWND edit = Make(ES_MULTILINE | ES_AUTOVSCROLL, 4, 20);
    SetText(edit, "first word\nsecond line");
    // The client area starts at column 2, row 2 of the screen.
    auto at = [](int col, int row) { return MAKELONG(2 + col, 2 + row); };
    SendMessage(edit, WM_LBUTTONDOWN, 0, at(2, 0));
    EXPECT_EQ(GetCapture(), edit);
    SendMessage(edit, WM_MOUSEMOVE, 0, at(3, 1));
    SendMessage(edit, WM_LBUTTONUP, 0, at(3, 1));
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_EQ(Sel(edit), std::make_pair(2, 14));
    // A click past a line's end takes the end; a click alone selects
    // nothing.
    SendMessage(edit, WM_LBUTTONDOWN, 0, at(15, 0));
    SendMessage(edit, WM_LBUTTONUP, 0, at(15, 0));
    EXPECT_EQ(Sel(edit), std::make_pair(10, 10));
    // Below the last line: the last line.
    SendMessage(edit, WM_LBUTTONDOWN, 0, at(1, 3));
    SendMessage(edit, WM_LBUTTONUP, 0, at(1, 3));
    EXPECT_EQ(Sel(edit), std::make_pair(12, 12));
    // A double click selects the word.
    SendMessage(edit, WM_LBUTTONDBLCLK, 0, at(8, 1));
    EXPECT_EQ(Sel(edit), std::make_pair(18, 22));
    // A drag below the last row scrolls down a line at a time, as long as
    // the button is held.
    SetText(edit, "1\n2\n3\n4\n5\n6\n7");
    SendMessage(edit, WM_LBUTTONDOWN, 0, at(0, 1));
    SendMessage(edit, WM_MOUSEMOVE, 0, at(0, 9));
    EXPECT_EQ(Sel(edit), std::make_pair(2, 8));
    SendMessage(edit, WM_MOUSEREPEAT, 0, at(0, 9));
    SendMessage(edit, WM_LBUTTONUP, 0, at(0, 9));
    EXPECT_EQ(Sel(edit), std::make_pair(2, 10));
    EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, 10, 0), 6);
    SetText(edit, "first word\nsecond line");
    // Shift with a click extends from the caret.
    SendMessage(edit, WM_LBUTTONDOWN, 0, at(1, 0));
    SendMessage(edit, WM_LBUTTONUP, 0, at(1, 0));
    SendMessage(edit, WM_LBUTTONDOWN, kShift, at(4, 1));
    SendMessage(edit, WM_LBUTTONUP, kShift, at(4, 1));
    EXPECT_EQ(Sel(edit), std::make_pair(1, 15));
}

TEST_F(Edits, DragWithTheMouseDriver) {
    HWND edit = Make(ES_AUTOHSCROLL, 1, 20);
    SetText(edit, "drag over this");
    ShowWindow(edit, 1);
    auto pump = [] {
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    };
    vm.setMouseCell(7, 2, 1);
    pump();
    vm.setMouseCell(11, 2, 1);
    pump();
    vm.setMouseCell(11, 2, 0);
    pump();
    EXPECT_EQ(Sel(edit), std::make_pair(5, 9));
    EXPECT_EQ(GetFocus(), edit);
}

TEST_F(Edits, ClipboardBothWays) {
    HWND edit = Make(ES_AUTOHSCROLL, 1, 30);
    SetText(edit, "copy this text");
    // Without a selection nothing is copied and the clipboard is untouched.
    OpenClipboard(parent);
    SetClipboardData(CF_TEXT, "before");
    CloseClipboard();
    EXPECT_EQ(SendMessage(edit, WM_COPY, 0, 0), 0);
    EXPECT_STREQ(GetClipboardData(CF_TEXT), "before");
    SetSel(edit, 5, 9);
    EXPECT_EQ(SendMessage(edit, WM_COPY, 0, 0), 1);
    EXPECT_STREQ(GetClipboardData(CF_TEXT), "this");
    EXPECT_EQ(GetClipboardOwner(), edit);
    // Paste at the caret; the caret follows the text.
    Key(edit, 207);
    EXPECT_EQ(SendMessage(edit, WM_PASTE, 0, 0), 1);
    EXPECT_EQ(Text(edit), "copy this textthis");
    EXPECT_EQ(Sel(edit), std::make_pair(18, 18));
    // Cut takes the selection away; clear deletes without copying.
    SetSel(edit, 0, 5);
    EXPECT_EQ(SendMessage(edit, WM_CUT, 0, 0), 1);
    EXPECT_EQ(Text(edit), "this textthis");
    EXPECT_STREQ(GetClipboardData(CF_TEXT), "copy ");
    SetSel(edit, 4, 9);
    EXPECT_EQ(SendMessage(edit, WM_CLEAR, 0, 0), 1);
    EXPECT_EQ(Text(edit), "thisthis");
    EXPECT_EQ(SendMessage(edit, WM_CLEAR, 0, 0), 0);
    // The keys: Shift+F9 copies, F9 pastes, Shift+Del cuts, Shift+Ins pastes.
    SetSel(edit, 0, 4);
    EXPECT_EQ(Key(edit, 220), 1);
    EXPECT_STREQ(GetClipboardData(CF_TEXT), "this");
    Key(edit, 207);
    Key(edit, 195);
    EXPECT_EQ(Text(edit), "thisthisthis");
    SetSel(edit, 0, 8);
    Key(edit, 211, kShift);
    EXPECT_EQ(Text(edit), "this");
    Key(edit, 210, kShift);
    EXPECT_EQ(Text(edit), "thisthisthis");
    // A clipboard held open by another window refuses every transfer.
    OpenClipboard(parent);
    SetSel(edit, 0, 4);
    EXPECT_EQ(SendMessage(edit, WM_COPY, 0, 0), 0);
    EXPECT_EQ(SendMessage(edit, WM_PASTE, 0, 0), 0);
    CloseClipboard();
    // An empty clipboard pastes nothing.
    EmptyClipboard();
    EXPECT_EQ(SendMessage(edit, WM_PASTE, 0, 0), 0);
}

TEST_F(Edits, PastedLineEndsAsTheControlExpects) {
    OpenClipboard(parent);
    SetClipboardData(CF_TEXT, "one\r\ntwo\rthree");
    CloseClipboard();
    HWND multi = Make(ES_MULTILINE | ES_AUTOVSCROLL, 4, 20);
    SendMessage(multi, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(multi), "one\ntwo\nthree");
    HWND single = Make(ES_AUTOHSCROLL, 1, 20);
    SendMessage(single, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(single), "one");
    // A paste that would pass the limit inserts nothing.
    SendMessage(single, EM_LIMITTEXT, 5, 0);
    EXPECT_EQ(SendMessage(single, WM_PASTE, 0, 0), 0);
    EXPECT_EQ(Text(single), "one");
}

TEST_F(Edits, ReadOnlyAndPassword) {
    HWND edit = Make(ES_AUTOHSCROLL | ES_READONLY, 1, 20);
    SetText(edit, "fixed");
    EXPECT_EQ(Key(edit, 'x'), 0);
    EXPECT_EQ(Key(edit, 8), 0);
    SetSel(edit, 0, 5);
    EXPECT_EQ(SendMessage(edit, WM_CUT, 0, 0), 0);
    EXPECT_EQ(SendMessage(edit, WM_COPY, 0, 0), 1);
    SetSel(edit, 0, 5);
    EXPECT_EQ(SendMessage(edit, WM_CLEAR, 0, 0), 0);
    EXPECT_EQ(SendMessage(edit, WM_PASTE, 0, 0), 0);
    EXPECT_EQ(Text(edit), "fixed");
    SendMessage(edit, EM_SETREADONLY, 0, 0);
    Key(edit, 207);
    Type(edit, "!");
    EXPECT_EQ(Text(edit), "fixed!");
    // A password's text is not copied.
    HWND secret = Make(ES_AUTOHSCROLL | ES_PASSWORD, 1, 20);
    SetText(secret, "hidden");
    SendMessage(secret, EM_SETSEL, 0, -1);
    EXPECT_EQ(SendMessage(secret, WM_COPY, 0, 0), 0);
    EXPECT_STREQ(GetClipboardData(CF_TEXT), "fixed");
}

TEST_F(Edits, Notifications) {
    HWND edit = Make(ES_AUTOHSCROLL, 1, 20);
    HWND other = Make(ES_AUTOHSCROLL, 1, 20);
    Spy::Get().log.clear();
    SetFocus(edit);
    Type(edit, "a");
    Key(edit, 13);
    Key(edit, 27);
    Key(edit, 8);
    Key(edit, 8);  // nothing to delete: no notification
    SetFocus(other);
    const std::vector<std::string> expected = {
        Note(edit, EN_SETFOCUS),  Note(edit, EN_CHANGE), Note(edit, EN_ENTER),
        Note(edit, EN_ESCAPE),    Note(edit, EN_CHANGE), Note(edit, EN_KILLFOCUS),
        Note(other, EN_SETFOCUS),
    };
    EXPECT_EQ(Notes(), expected);
}

TEST_F(Edits, ScrollBarMessagesNotify) {
    HWND edit = Make(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 3, 20);
    SetText(edit, "1\n2\n3\n4\n5\n6\n7");
    Spy::Get().log.clear();
    EXPECT_EQ(SendMessage(edit, WM_VSCROLL, SB_LINEDOWN, 0), 1);
    EXPECT_EQ(SendMessage(edit, WM_VSCROLL, SB_PAGEDOWN, 0), 1);
    EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, Sel(edit).first, 0), 5);
    SendMessage(edit, WM_VSCROLL, SB_THUMBTRACK, MAKELONG(2, 0));
    EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, Sel(edit).first, 0), 2);
    // Across: a move of the caret, and its notification.
    EXPECT_EQ(SendMessage(edit, WM_HSCROLL, SB_LINEDOWN, 0), 1);
    SendMessage(edit, WM_HSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(Notes(), (std::vector<std::string>{Note(edit, EN_VSCROLL), Note(edit, EN_VSCROLL),
                                                 Note(edit, EN_HSCROLL), Note(edit, EN_HSCROLL)}));
    HWND bar = 0, vbar = 0;
    GetScrollBars(edit, &bar, &vbar);
    int lo = 0, hi = 0;
    GetScrollRange(vbar, SB_CTL, &lo, &hi);
    EXPECT_EQ(hi, 7);
}

TEST_F(Edits, FailedCreationLeavesNothing) {
    Spy::Get().forced[{parent, WM_COMPACTING}] = 1;
    int refused = 0;
    for (int after = 0; after < 6; ++after) {
        SCOPED_TRACE(after);
        const int before = vm.liveAllocations();
        vm.failNextAllocations(2, after);
        HWND edit = Make(ES_MULTILINE, 4, 20);
        vm.failNextAllocations(0);
        if (edit) {
            EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 1);
            DestroyWindow(edit);
        } else {
            ++refused;
        }
        EXPECT_EQ(vm.liveAllocations(), before);
    }
    EXPECT_GT(refused, 2);
}

TEST_F(Edits, FailedInsertionLeavesTheText) {
    Spy::Get().forced[{parent, WM_COMPACTING}] = 1;
    HWND edit = Make(ES_MULTILINE | ES_AUTOVSCROLL, 4, 20);
    SendMessage(edit, EM_LIMITTEXT, 0, 0);
    std::string full(4095, 'a');
    for (size_t i = 40; i < full.size(); i += 41) full[i] = '\n';
    SetText(edit, full.c_str());
    Key(edit, 246);
    // The store is full: the next character needs a larger block.
    vm.failNextAllocations(2);
    EXPECT_EQ(Key(edit, 'x'), 0);
    EXPECT_EQ(Text(edit), full);
    OpenClipboard(parent);
    SetClipboardData(CF_TEXT, "more\ntext");
    CloseClipboard();
    // Each allocation of the paste fails in turn, then none does.
    for (int after = 0; after < 6; ++after) {
        vm.failNextAllocations(2, after);
        SendMessage(edit, WM_PASTE, 0, 0);
        vm.failNextAllocations(0);
        if (Text(edit) != full) {
            EXPECT_EQ(Text(edit), full + "more\ntext");
            break;
        }
    }
    EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 101);
}

}  // namespace

namespace {

TEST_F(Edits, ScreensWithSelectionScrolledAndPassword) {
    // A field with a selection and the caret at its end, scrolled across.
    HWND field = Make(WS_BORDER | ES_AUTOHSCROLL, 1, 12);
    SetText(field, "a field scrolled across");
    // Bordered multi-line, scrolled down and across, with its bar.
    HWND multi =
        CreateWindowCore("EDIT", "", WS_BORDER | WS_VSCROLL | ES_AUTOVSCROLL | ES_AUTOHSCROLL, 2, 4,
                         18, 6, 0x1E, 8, parent, 0, 0, nullptr);
    SetText(multi,
            "line 1 of a few words\nline 2 is longer than the box\nline 3 of a few words\n"
            "line 4 has a tab:\there\nline 5\nline 6");
    // A password field, and a borderless field that shows its focus
    // reversed.
    HWND secret = Make(ES_AUTOHSCROLL | ES_PASSWORD, 1, 12);
    MoveWindowTo(secret, 11, 2);
    SetText(secret, "hidden");
    SendMessage(secret, EM_SETPASSWORDCHAR, '*', 0);
    HWND plain = Make(ES_AUTOHSCROLL, 1, 12, 0x30);
    MoveWindowTo(plain, 11, 16);
    SetText(plain, "plain");
    RepaintScreen();
    // The multi-line edit scrolled down by keys and across to line 2's end.
    SetFocus(multi);
    Key(multi, 246);
    for (int i = 0; i < 4; ++i) Key(multi, 200);
    Key(multi, 207);
    // The field and the multi-line edit keep selections made without the
    // focus; the plain field has the focus, shown reversed.
    SetFocus(plain);
    SetSel(multi, 40, 51);
    SetSel(field, 17, 23);
    EXPECT_GOLDEN("edit_screens", vm.dumpRows(1, 12));
    EXPECT_FALSE(vm.cursorHidden());
    EXPECT_EQ(vm.cursorRow(), 11);
    EXPECT_EQ(vm.cursorCol(), 16);
}

TEST_F(Edits, CaretFollowsTheFocusAndTheMode) {
    HWND edit = Make(WS_BORDER | ES_AUTOHSCROLL, 1, 12);
    SetText(edit, "abc");
    ShowWindow(edit, 1);
    EXPECT_TRUE(vm.cursorHidden());
    SetFocus(edit);
    Key(edit, 207);
    EXPECT_FALSE(vm.cursorHidden());
    EXPECT_EQ(vm.cursorRow(), 2);
    EXPECT_EQ(vm.cursorCol(), 3 + 3);  // after the bracket, past "abc"
    const int blockEnd = vm.cursorEnd() - vm.cursorStart();
    Key(edit, 210);  // overwrite: the underline
    EXPECT_LT(vm.cursorEnd() - vm.cursorStart(), blockEnd);
    SetFocus(parent);
    EXPECT_TRUE(vm.cursorHidden());
}

}  // namespace

namespace {

// Each message's result on a two-line text "ab\ncd" with the caret at 1.
TEST_F(Edits, ResultsOfEachMessage) {
    struct Row {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT result;
    };
    const Row rows[] = {
        {WM_SETTEXT, 0, reinterpret_cast<LPARAM>("ab\ncd"), 1},
        {WM_GETTEXTLENGTH, 0, 0, 5},
        {WM_GETID, 0, 0, 7},
        {WM_PAINT, 0, 0, 1},
        {WM_SHOWWINDOW, 1, 0, 1},
        {WM_SETCURSOR, 0, 0, 1},
        {WM_CHAR, 205, 0, 1},    // Right
        {WM_CHAR, 203, 0, 1},    // Left
        {WM_CHAR, 203, 0, 0},    // Left at the start
        {WM_CHAR, 207, 0, 1},    // End
        {WM_CHAR, 0x7F0, 0, 1},  // no key: nothing done
        {EM_GETSEL, 0, 0, MAKELONG(2, 2)},
        {EM_SETSEL, 0, MAKELONG(1, 4), 1},
        {EM_GETSEL, 0, 0, MAKELONG(1, 4)},
        {EM_LINEFROMCHAR, 0xFFFF, 0, 1},
        {WM_COPY, 0, 0, 1},
        {WM_COPY, 0, 0, 0},  // the copy ended the selection
        {EM_GETLINECOUNT, 0, 0, 2},
        {EM_LINEINDEX, 2, 0, 3},
        {EM_LINEINDEX, 3, 0, -1},
        {EM_LINELENGTH, 2, 0, 2},
        {EM_LINELENGTH, 3, 0, 0},
        {EM_GETMODIFY, 0, 0, 0},
        {EM_SETMODIFY, 1, 0, 1},
        {EM_GETMODIFY, 0, 0, 1},
        {EM_LIMITTEXT, 3, 0, 1},
        {WM_CHAR, 'x', 0, 0},  // past the limit
        {EM_LIMITTEXT, 0, 0, 1},
        {WM_PASTE, 0, 0, 1},
        {EM_GETFLAGS, 0, 0, EF_INSERT | EF_MODIFIED},
        {EM_SETFLAGS, EF_MODIFIED, 0, 1},
        {EM_GETFLAGS, 0, 0, EF_MODIFIED},
        {EM_SETREADONLY, 1, 0, 1},
        {WM_CHAR, 'x', 0, 0},
        {EM_SETREADONLY, 0, 0, 1},
        {EM_SETPASSWORDCHAR, '*', 0, 1},
        {0x304, 0, 0, 0},
        {0x30F, 0, 0, 0},
        {WM_GETDLGCODE, 0, 0, DLGC_WANTARROWS | DLGC_HASSETSEL},
        {WM_DESTROY, 0, 0, 1},
        {EM_GETLINECOUNT, 0, 0, 0},  // no edit data any more
    };
    HWND edit = Make(ES_MULTILINE | ES_AUTOVSCROLL, 4, 20);
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(GetMessageName(r.message) ? GetMessageName(r.message) : "") + " " +
                     std::to_string(r.message) + " " + std::to_string(r.wParam));
        EXPECT_EQ(SendMessage(edit, r.message, r.wParam, r.lParam), r.result);
    }
    EXPECT_EQ(Text(edit), "");
}

}  // namespace
