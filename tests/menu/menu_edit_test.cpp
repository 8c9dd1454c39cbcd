// The edit operations of menus, by position and by command, the queries,
// the sizes and places of pop-ups, and menus going with their window.
#include <cstring>
#include <string>

#include "menu/menu_fixture.h"
#include "menu/menu_internal.h"
#include "support/rect.h"

using tavix::testing::MenuTest;

namespace {

// The buffer starts zeroed, so an item for which nothing is copied gives an empty string. The
// flags say whether item is a position or a command.
std::string Text(HMENU menu, UINT item, UINT flags) {
    char buffer[64] = {};
    GetMenuString(menu, item, buffer, sizeof buffer, flags);
    return buffer;
}

// Joins the command ids in position order, as in "1,40,2,3", so one string comparison checks both
// which items are left and their order.
std::string Items(HMENU menu) {
    std::string out;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        out += (i ? "," : "") + std::to_string(GetMenuItemID(menu, i));
    }
    return out;
}

// Right and bottom are the last cells inside the rectangle, so a width or height taken from it
// needs + 1.
RECT WindowRectOf(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return r;
}

// Takes a position, not a command, and it must exist: the item found is dereferenced unchecked.
WORD MnemonicOf(HMENU menu, int position) {
    return tavix::menu::ItemAt(tavix::menu::Info(menu), position)->mnemonic;
}

class MenuEdit : public MenuTest {
  protected:
    // Ids run one ahead of positions (id 1 at position 0), so a lookup that confuses commands with
    // positions hits the wrong item and shows up in Items.
    HMENU Three() {
        HMENU m = CreatePopupMenu();
        for (UINT id : {1, 2, 3}) AppendMenu(m, MF_STRING, id, "x");
        return m;
    }
};

TEST_F(MenuEdit, AnAmpersandBecomesTheMnemonicMarkAndSizesThePopup) {
    HMENU m = CreatePopupMenu();
    char text[] = "New &Hello";
    EXPECT_EQ(AppendMenu(m, MF_STRING, 10, text), 1);
    EXPECT_STREQ(text, "New &Hello");  // the caller's string is its own
    EXPECT_EQ(Text(m, 10, MF_BYCOMMAND), "New ~Hello");
    EXPECT_EQ(MnemonicOf(m, 0), 'H');
    const RECT r = WindowRectOf(m);
    // "New Hello" draws 9 characters, since the mark takes no column, and the pop-up adds 4 more:
    // 13 wide. The height is one item row plus 2.
    EXPECT_EQ(r.right - r.left + 1, 9 + 4);
    EXPECT_EQ(r.bottom - r.top + 1, 1 + 2);
    AppendMenu(m, MF_STRING, 11, "Last&");
    EXPECT_EQ(Text(m, 1, MF_BYPOSITION), "Last~");
    // No letter follows the ampersand, so the mnemonic falls back to the first letter of the text.
    EXPECT_EQ(MnemonicOf(m, 1), 'L');
}

TEST_F(MenuEdit, PositionsAndCommands) {
    struct Case {
        const char* what;
        UINT item, flags;
        int result;
        const char* after;
    };
    // Insertion takes the item as a position with or without MF_BYPOSITION: item 1 puts 40 before
    // id 2 both times. Deletion and change look for a command unless told otherwise, and a missing
    // command gives 0 where a position past the end gives -2.
    const Case cases[] = {
        {"insert before the second", 1, MF_INSERT, 1, "1,40,2,3"},
        {"insert before the second by position", 1, MF_INSERT | MF_BYPOSITION, 1, "1,40,2,3"},
        {"insert past the end appends", 99, MF_INSERT, 1, "1,2,3,40"},
        {"append", 0, MF_APPEND, 1, "1,2,3,40"},
        {"delete by command", 2, MF_DELETE, 1, "1,3"},
        {"delete by position", 0, MF_DELETE | MF_BYPOSITION, 1, "2,3"},
        {"delete a missing command", 9, MF_DELETE, 0, "1,2,3"},
        {"delete past the end", 5, MF_DELETE | MF_BYPOSITION, -2, "1,2,3"},
        {"checked without an action removes", 3, MF_CHECKED, 1, "1,2"},
        {"remove by position", 2, MF_REMOVE | MF_BYPOSITION, 1, "1,2"},
        {"change a missing command", 9, MF_CHANGE | MF_STRING, 0, "1,2,3"},
    };
    for (const Case& c : cases) {
        // A new menu for each row, so that an edit in one case can't change what the next starts
        // from.
        HMENU m = Three();
        EXPECT_EQ(ChangeMenu(m, c.item, "new", 40, c.flags), c.result) << c.what;
        EXPECT_EQ(Items(m), c.after) << c.what;
        // The pop-up is resized with each edit: one row per item plus 2, so 6 rows after an
        // insertion and 4 after a deletion.
        EXPECT_EQ(WindowRectOf(m).bottom - WindowRectOf(m).top + 1, GetMenuItemCount(m) + 2)
            << c.what;
    }
    // The -2 that ChangeMenu reports for a position past the end arrives here as its low byte,
    // 0xFE.
    EXPECT_EQ(DeleteMenu(Three(), 5, MF_BYPOSITION), 0xFE);
}

TEST_F(MenuEdit, ChecksAndGraysAreFoundThroughThePopups) {
    // The result is 1 both when setting and when clearing the check, so it reports success and not
    // the earlier state.
    EXPECT_EQ(CheckMenuItem(bar, 11, MF_CHECKED), 1);
    EXPECT_TRUE(GetMenuState(bar, 11, 0) & MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(bar, 11, MF_UNCHECKED), 1);
    EXPECT_FALSE(GetMenuState(bar, 11, 0) & MF_CHECKED);
    EXPECT_EQ(EnableMenuItem(bar, 31, MF_GRAYED), 1);  // inside the cascade
    EXPECT_TRUE(GetMenuState(edit, 31, 0) & MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(bar, 31, MF_ENABLED), 1);
    EXPECT_FALSE(GetMenuState(more, 31, 0) & MF_GRAYED);
    // A new id of 0 leaves the command as it was: the item takes the new text and still answers to
    // 20.
    EXPECT_EQ(ModifyMenu(bar, 20, MF_STRING, 0, "Cut &now"), 1);
    EXPECT_EQ(Text(edit, 0, MF_BYPOSITION), "Cut ~now");
    EXPECT_EQ(GetMenuItemID(edit, 0), 20);
}

TEST_F(MenuEdit, Queries) {
    EXPECT_EQ(GetMenu(frame), bar);
    EXPECT_EQ(GetSubMenu(bar, 1), edit);
    EXPECT_EQ(GetSubMenu(bar, 2), 0);
    EXPECT_EQ(GetSubMenu(bar, 9), 0);
    EXPECT_EQ(GetMenuItemCount(file), 6);
    EXPECT_EQ(GetMenuItemID(file, 9), 0);
    EXPECT_EQ(GetMenuItemIndex(bar, 40), 2);
    EXPECT_EQ(GetMenuItemIndex(bar, 99), -1);
    char small[4];
    // The result is the full length of "E~xit", 5, though only three characters and the terminator
    // fit. A caller can't use it as the number of characters copied.
    EXPECT_EQ(GetMenuString(file, 13, small, sizeof small, 0), 5);
    EXPECT_STREQ(small, "E~x");
    EXPECT_EQ(GetMenuString(file, 2, small, sizeof small, MF_BYPOSITION), 0);  // a separator
    EXPECT_EQ(FindMenuOwner(frame), frame);
    EXPECT_EQ(FindMenuOwner(file), 0);
    EXPECT_EQ(GetMenuItemCount(frame), 0);  // not a menu
}

// The cascade already hangs under Edit, so taking Edit in would close a loop, and a search going
// down through the pop-ups would have no end. The unchanged count shows that a refused pop-up
// leaves no item behind.
TEST_F(MenuEdit, NoCycleOfPopups) {
    EXPECT_EQ(AppendMenu(more, MF_POPUP, edit, "loop"), 0);
    EXPECT_EQ(AppendMenu(more, MF_POPUP, more, "self"), 0);
    EXPECT_EQ(GetMenuItemCount(more), 2);
}

TEST_F(MenuEdit, ABarLaysItsPopupsOutBelowItsItems) {
    // Frame at column 2, row 1 with a border: the bar is row 2 from column 3.
    EXPECT_EQ(WindowRectOf(bar), (RECT{3, 2, 60, 2}));
    EXPECT_EQ(WindowRectOf(file).left, 3);  // item column 2, minus 2
    EXPECT_EQ(WindowRectOf(file).top, 3);
    // The bar starts at 3, "File" 2 columns in; its 4 letters and 2 more columns put "Edit" at 11,
    // and the pop-up starts 2 to the left of that, at 9.
    EXPECT_EQ(WindowRectOf(edit).left, 3 + 2 + 4 + 2 - 2);
    // The cascade starts one column right of its parent, on its item's row.
    EXPECT_EQ(WindowRectOf(more).left, WindowRectOf(edit).right + 1);
    // "More" is the second item, on row top + 2 of its pop-up. With its frame row at top + 1, the
    // cascade has its first item level with it.
    EXPECT_EQ(WindowRectOf(more).top, WindowRectOf(edit).top + 1);
    RECT client;
    GetClientRect(frame, &client);
    EXPECT_EQ(client.top, 3);  // the bar takes the first client row
}

TEST_F(MenuEdit, ACascadePastTheScreenEdgeShiftsLeft) {
    HMENU parent = CreatePopupMenu();
    AppendMenu(parent, MF_STRING, 1, "x");
    // Row comes before column here, and height before width in SizeWindow: the left edge is 60 and
    // the right 60 + 11 - 1 = 70.
    MoveWindowTo(parent, 2, 60);
    SizeWindow(parent, 3, 11);  // ends at column 70
    HMENU cascade = CreatePopupMenu();
    AppendMenu(cascade, MF_STRING, 2, "0123456789abcdef");  // 16 + 4 = 20 wide
    // The parent must be in place before this call, because appending the pop-up is what positions
    // it.
    AppendMenu(parent, MF_POPUP, cascade, "more");
    // Right of its parent the cascade would run from 71 to 90. It is moved back until it ends at
    // the last column, 79, and so starts at 79 - 20 + 1 = 60, over its parent.
    EXPECT_EQ(WindowRectOf(cascade).left, 60);
    EXPECT_EQ(WindowRectOf(cascade).right, 79);
}

TEST_F(MenuEdit, DestroyMenuOfAWindowTakesItsBar) {
    // The handle is the window's, not the bar's. The bar goes with its pop-ups down to the
    // cascade, and the client area gets its first row back.
    EXPECT_EQ(DestroyMenu(frame), 1);
    EXPECT_EQ(GetMenu(frame), 0);
    for (HMENU m : {bar, file, edit, more}) EXPECT_FALSE(IsWindow(m));
    RECT client;
    GetClientRect(frame, &client);
    EXPECT_EQ(client.top, 2);
}

TEST_F(MenuEdit, MenusGoWithTheirWindowAndLeaveNothingBehind) {
    // Counted before the window exists, so that the window, its bar, the pop-up and the system
    // menu must all be released for the counts to match.
    const size_t before = vm.liveAllocations();
    HWND w = CreateWindow("NORMAL", "w", kFrameStyle, 0, 0, 30, 10, 0, 0, 0, nullptr);
    HMENU b = CreateMenu();
    HMENU p = CreatePopupMenu();
    AppendMenu(p, MF_STRING, 1, "&One");
    AppendMenu(b, MF_POPUP, p, "&File");
    SetMenu(w, b);
    ASSERT_NE(GetSystemMenu(w, 0), 0);
    DestroyWindow(w);
    EXPECT_FALSE(IsWindow(b));
    EXPECT_FALSE(IsWindow(p));
    EXPECT_EQ(vm.liveAllocations(), before);
}

TEST_F(MenuEdit, ARemovedPopupLivesOnDetached) {
    // Removing only unhooks the pop-up, so destroying the bar afterwards no longer reaches it. Its
    // own cascade stays attached and lives on with it.
    EXPECT_EQ(RemoveMenu(bar, 1, MF_BYPOSITION), 1);
    DestroyMenu(bar);
    EXPECT_TRUE(IsWindow(edit));
    EXPECT_TRUE(IsWindow(more));
    EXPECT_EQ(GetParent(edit), 0);
}

}  // namespace
