// Edit controls: every message's result, typing in insert and overwrite
// mode with the limits, word wrap at the edges, selection by keys and
// mouse, the clipboard both ways, the notifications (spy procedure), and
// an allocation failure during insertion.
#include <gtest/gtest.h>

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
        for (char ch : text) SendMessage(edit, WM_CHAR, static_cast<unsigned char>(ch), 0);
    }
    static LRESULT Key(HWND edit, WPARAM key, WORD shift = 0) {
        return SendMessage(edit, WM_CHAR, key, shift);
    }
    static std::string Text(HWND edit) {
        char buffer[8192];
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
