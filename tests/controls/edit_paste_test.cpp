// A paste from the terminal into edit controls: typed as the keys type it,
// line ends as Enter in a multi-line control and the first line only in a
// single-line one, stopping at the first refusal; through the queue to the
// focus control, where a line end never reaches the dialog's default
// button. And the clipboard both ways: a copy reaches the machine's
// clipboard offer, and text put on the clipboard pastes back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/spy.h"
#include "support/window_system_fixture.h"

namespace {

using tavix::testing::Spied;
using tavix::testing::Spy;

class EditPaste : public tavix::testing::WindowSystemTest {
  protected:
    EditPaste() {
        parent = Spied(MakeWindow("parent", 0, 0, 0, 80, 25), "parent");
        ShowWindow(parent, 1);
    }
    HWND Make(DWORD style, int rows, int cols) {
        return CreateWindowCore("EDIT", "", style, 2, 2, cols, rows, 0x1F, 7, parent, 0, 0,
                                nullptr);
    }
    static std::string Text(HWND edit) {
        char buffer[512];
        SendMessage(edit, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
        return buffer;
    }
    static LRESULT Paste(HWND edit, const char* text) {
        return SendMessage(edit, WM_PASTETEXT, 0, reinterpret_cast<LPARAM>(text));
    }
    // The notification codes the parent heard from the control (id 7), in
    // order.
    static std::vector<unsigned> Notifications() {
        std::vector<unsigned> codes;
        const std::string prefix = "parent WM_COMMAND 7 ";
        for (const std::string& line : Spy::Get().log) {
            if (line.rfind(prefix, 0) != 0) continue;
            codes.push_back(HIWORD(std::stoul(line.substr(prefix.size()), nullptr, 16)));
        }
        return codes;
    }
    HWND parent;
};

struct PasteRow {
    const char* what;
    DWORD style;
    int rows;
    int cols;
    const char* before;  // the text, the caret at its end
    const char* paste;
    const char* after;
    LRESULT result;
};

TEST_F(EditPaste, TypedAsTheKeysTypeItWithTheLineEndsTheControlTakes) {
    const DWORD multi = ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL;
    const PasteRow rows[] = {
        {"multi-line", multi, 4, 20, "", "one\rtwo\r\rthree", "one\ntwo\n\nthree", 1},
        {"at the caret", multi, 4, 20, "ab", "c\rd", "abc\nd", 1},
        {"tabs and code page 437", multi, 4, 20, "", "a\tgr\x81n", "a\tgr\x81n", 1},
        {"single-line takes the first line", ES_AUTOHSCROLL, 1, 20, "x", "first\rsecond", "xfirst",
         1},
        {"across without line ends", ES_MULTILINE | ES_AUTOHSCROLL, 2, 10, "", "abcdefghijklmn",
         "abcdefghijklmn", 1},
        {"across, a line end on the last row", ES_MULTILINE | ES_AUTOHSCROLL, 2, 10, "",
         "abcdefghijkl\rm\rn", "abcdefghijkl\nm", 0},
        {"an empty first line is nothing", ES_AUTOHSCROLL, 1, 20, "x", "\rsecond", "x", 0},
        {"a full field stops", 0, 1, 8, "", "abcdefghijkl", "abcdefgh", 0},
        // Without scrolling down the last row takes no line end.
        {"a full box stops", ES_MULTILINE, 2, 10, "", "a\rb\rc", "a\nb", 0},
        // Word wrap as typing wraps, at the last column.
        {"wrapped", ES_MULTILINE | ES_AUTOVSCROLL, 3, 10, "", "one two three", "one two\n three",
         1},
        {"read-only", multi | ES_READONLY, 4, 20, "kept", "more", "kept", 0},
    };
    for (const PasteRow& row : rows) {
        HWND edit = Make(row.style, row.rows, row.cols);
        ASSERT_NE(edit, 0) << row.what;
        SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(row.before));
        SendMessage(edit, WM_CHAR, 246, 0);  // Ctrl+PgDn: the caret to the end
        EXPECT_EQ(Paste(edit, row.paste), row.result) << row.what;
        EXPECT_EQ(Text(edit), row.after) << row.what;
        DestroyWindow(edit);
    }
}

// Typed one character after another, or (scrolling both ways) the part
// that fits at once: the same text either way.
TEST_F(EditPaste, ALimitStopsThePasteAndOneChangeIsNotified) {
    for (DWORD across : {0ul, ES_AUTOHSCROLL}) {
        HWND edit = Make(ES_MULTILINE | ES_AUTOVSCROLL | across, 4, 20);
        SendMessage(edit, EM_LIMITTEXT, 8, 0);
        SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("ab"));
        Spy::Get().log.clear();
        EXPECT_EQ(Paste(edit, "c\rdefghij"), 0) << across;
        EXPECT_EQ(Text(edit), "c\ndefgab") << across;
        EXPECT_EQ(SendMessage(edit, EM_GETMODIFY, 0, 0), 1) << across;
        EXPECT_EQ(Notifications(), std::vector<unsigned>{EN_CHANGE}) << across;
        // The caret follows the pasted text.
        EXPECT_EQ(LOWORD(SendMessage(edit, EM_GETSEL, 0, 0)), 6) << across;
        DestroyWindow(edit);
    }
}

// The paste comes through the queue to the focus control; its line end is
// not an Enter, so the parent hears of a change and never of code 1 (the
// Enter a dialog takes for its default button).
TEST_F(EditPaste, AQueuedPasteReachesTheFocusControlWithoutItsEnter) {
    HWND edit = Make(ES_AUTOHSCROLL, 1, 30);
    SetFocus(edit);
    Spy::Get().log.clear();
    vm.paste("name\rrm -rf\r");
    MSG m = {};
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    EXPECT_EQ(Text(edit), "name");
    EXPECT_EQ(Notifications(), std::vector<unsigned>{EN_CHANGE});
}

TEST_F(EditPaste, TheClipboardBothWays) {
    HWND edit = Make(ES_MULTILINE | ES_AUTOVSCROLL, 4, 20);
    SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("copy me\nplease"));
    SendMessage(edit, EM_SETSEL, 0, MAKELONG(0, 7));
    ASSERT_EQ(SendMessage(edit, WM_COPY, 0, 0), 1);
    EXPECT_STREQ(GetClipboardData(CF_TEXT), "copy me");
    SendMessage(edit, EM_SETSEL, 0, MAKELONG(8, 14));
    ASSERT_EQ(SendMessage(edit, WM_CUT, 0, 0), 1);
    EXPECT_EQ(vm.clipboardOffers(), (std::vector<std::string>{"copy me", "please"}));
    EXPECT_EQ(Text(edit), "copy me\n");
    // Text another program put on the clipboard pastes at the caret.
    SetClipboardData(CF_TEXT, "from elsewhere");
    ASSERT_EQ(SendMessage(edit, WM_PASTE, 0, 0), 1);
    EXPECT_EQ(Text(edit), "copy me\nfrom elsewhere");
}

}  // namespace
