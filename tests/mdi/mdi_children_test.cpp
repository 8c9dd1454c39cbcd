// MDI children through the client's messages and the default procedures:
// creation positions and ids, activation and its order of messages,
// maximise and restore with the frame's title and bar, iconising, the
// keyboard, and the bookkeeping when children go away.
#include <string>
#include <vector>

#include "mdi/mdi_fixture.h"
#include "support/rect.h"

namespace {

using tavix::testing::MdiTest;
using tavix::testing::Spy;

// Creates children in an MDI client, sends messages to the frame, the client or a child, and
// checks what the others made of them. One change shows in several places: the active child and
// its zoom flag, the window rectangles, the frame's title, its menu bar and the Window menu, so
// the tests look at these together. The numbers rest on the fixture's layout, with the client's
// top left cell at screen column 0, row 2. Children made later lie above earlier ones, which
// decides who is activated next.
class MdiChildren : public MdiTest {};

// Compares edges that are inclusive: left 2 and right 54 make 53 columns.
bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(MdiChildren, DefaultPositionsSizesAndIds) {
    RECT c;
    GetClientRect(client, &c);
    ASSERT_TRUE(SameRect(c, RECT{0, 2, 79, 23}));
    // Child n, counted from 0, goes to client cell 2n + 2, 2n + 2. Screen rows are 2 more, so One
    // starts at row 4 and Two at row 6.
    const HWND one = NewChild("One");
    const HWND two = NewChild("Two");
    // Client coordinates (2, 2) and (4, 4), 53 columns by 14 rows.
    EXPECT_TRUE(SameRect(Rect(one), RECT{2, 4, 54, 17}));
    EXPECT_TRUE(SameRect(Rect(two), RECT{4, 6, 56, 19}));
    EXPECT_EQ(GetWindowWord(one, GWW_ID), 0);
    EXPECT_EQ(GetWindowWord(two, GWW_ID), 1);
    // The window id counts from 0 and the menu command from kFirstId + 1, so One has 0 and 101,
    // Two has 1 and 102.
    EXPECT_EQ(GetProp(one, "MdiChildId"), kFirstId + 1);
    EXPECT_EQ(GetProp(two, "MdiChildId"), kFirstId + 2);
    EXPECT_EQ(GetProp(two, "MdiChildWeAreOne"), 1);
    const DWORD style = GetWindowStyle(two);
    for (DWORD bit : {WS_BORDER, WS_CANACTIVATE, WS_SYSMENU, WS_SIZABLE, WS_MOVABLE,
                      WS_CLIPSIBLINGS, WS_MINIMIZEBOX, WS_MAXIMIZEBOX}) {
        EXPECT_TRUE(style & bit) << bit;
    }
    // Only the active child has the active look.
    EXPECT_FALSE(GetWindowStyle(one) & WS_MAXIMIZEBOX);
    // Numbered for ever: after three created and two destroyed, the next
    // one is the fourth.
    const HWND three = NewChild("Three");
    SendMessage(client, WM_MDIDESTROY, two, 0);
    SendMessage(client, WM_MDIDESTROY, three, 0);
    // Position and ids follow the number of children ever made, not those alive. Four is number 3
    // from 0, so its column is 2 × 3 + 2 = 8 and its command 104, which no earlier child has used.
    const HWND four = NewChild("Four");
    EXPECT_EQ(GetProp(four, "MdiChildId"), kFirstId + 4);
    EXPECT_EQ(GetWindowWord(four, GWW_ID), 3);
    EXPECT_EQ(Rect(four).left, 8);
    EXPECT_EQ(Rect(four).top, 2 + 8);
    // An explicit position and size are client coordinates.
    const HWND placed = NewChild("Placed", 10, 3, 20, 6);
    // Right is 10 + 20 - 1 = 29, top is 3 + 2 = 5 and bottom is 5 + 6 - 1 = 10.
    EXPECT_TRUE(SameRect(Rect(placed), RECT{10, 5, 29, 10}));
    // A null record creates nothing.
    EXPECT_EQ(SendMessage(client, WM_MDICREATE, 0, 0), 0);
}

TEST_F(MdiChildren, TheDefaultPositionWrapsAtTheClientsExtent) {
    HWND last = 0;
    // The eleventh child has index 10. Column 22 still fits the 80 columns and stays as it is;
    // only the row wraps.
    for (int i = 0; i < 11; ++i) last = NewChild("c");
    // y = 2 × 10 + 2 = 22 lies beyond row 21 of the client: 22 - 21 = 1.
    EXPECT_EQ(Rect(last).top, 2 + 1);
    EXPECT_EQ(Rect(last).left, 22);
}

TEST_F(MdiChildren, ActivationOrderOfMessages) {
    const HWND one = NewChild("One");
    const HWND two = NewChild("Two");
    EXPECT_EQ(Active(), two);
    EXPECT_EQ(GetFocus(), two);
    // Drops the lines from creating the children, which hold activations of their own.
    Spy::Get().log.clear();
    SendMessage(client, WM_MDIACTIVATE, one, 0);
    EXPECT_EQ(Active(), one);
    EXPECT_EQ(GetFocus(), one);
    // In lParam the low word is the child gaining activation and the high word the one losing it.
    // Two is told everything before One hears anything, and its last WM_MDIACTIVATE has 0 in the
    // low word.
    const std::vector<std::string> expected = {
        "Two WM_MDIACTIVATE 0 " + std::to_string(MAKELONG(one, two)),
        "Two WM_NCACTIVATE 0 0",
        "Two WM_MDIACTIVATE 0 " + std::to_string(MAKELONG(0, two)),
        "One WM_MDIACTIVATE 1 " + std::to_string(MAKELONG(one, two)),
        "One WM_NCACTIVATE 1 0",
        "One WM_MDIACTIVATE 1 " + std::to_string(MAKELONG(one, two)),
        // The focus moves last.
        "Two WM_NCACTIVATE 0 0",
        "One WM_NCACTIVATE 1 0",
    };
    std::vector<std::string> seen;
    // Other messages logged in between, such as painting, are left out, so only the order of these
    // two kinds is fixed.
    for (const std::string& line : Spy::Get().log) {
        if (line.find("WM_MDIACTIVATE") != std::string::npos ||
            line.find("WM_NCACTIVATE") != std::string::npos) {
            seen.push_back(line);
        }
    }
    // The spy writes lParam in hex while the list above holds decimal, so the last field is
    // converted. For handles 3 and 4, 262147 becomes 40003.
    std::vector<std::string> hex;
    for (const std::string& e : expected) {
        const size_t at = e.rfind(' ');
        char buf[32];
        std::snprintf(buf, sizeof buf, "%lx", std::stoul(e.substr(at + 1)));
        hex.push_back(e.substr(0, at + 1) + buf);
    }
    EXPECT_EQ(seen, hex);
    EXPECT_TRUE(GetWindowStyle(one) & WS_MAXIMIZEBOX);
    EXPECT_FALSE(GetWindowStyle(two) & WS_MAXIMIZEBOX);
    EXPECT_EQ(GetWindow(one, GW_HWNDFIRST), one);
}

TEST_F(MdiChildren, MaximiseAndRestoreReturnExactly) {
    const HWND one = NewChild("One");
    const HWND two = NewChild("Two");
    const RECT before = Rect(two);
    // Kept to show at the end that the bar's items come back just as they were.
    const std::vector<std::string> barBefore = Items(bar);
    EXPECT_EQ(SendMessage(client, WM_MDIMAXIMIZE, two, 0), 0);
    EXPECT_EQ(Active(), two);
    EXPECT_TRUE(Zoomed());
    EXPECT_EQ(Title(frame), "Frame - Two");
    // The child's border lies outside the client area.
    EXPECT_TRUE(SameRect(Rect(two), RECT{-1, 1, 80, 24}));
    std::vector<std::string> items = Items(bar);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0], std::string(1, static_cast<char>(0xF0)));
    const HMENU popup = GetSubMenu(bar, 0);
    EXPECT_EQ(Items(popup), (std::vector<std::string>{"~Restore", "~Move", "~Size", "Mi~nimize",
                                                      "Ma~ximize", "-", "~Close      Ctrl+F4"}));
    // Positions follow the list above: 1 is Move, which a maximised child can't use, and 0 is
    // Restore, which it can.
    EXPECT_TRUE(GetMenuState(popup, 1, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(popup, 0, MF_BYPOSITION) & MF_GRAYED);

    // Activating the first child through its Window-menu entry moves the
    // maximised state to it.
    SendMessage(frame, WM_COMMAND, kFirstId + 1, 0);
    EXPECT_EQ(Active(), one);
    EXPECT_TRUE(Zoomed());
    EXPECT_EQ(Title(frame), "Frame - One");
    EXPECT_TRUE(SameRect(Rect(one), RECT{-1, 1, 80, 24}));
    EXPECT_TRUE(SameRect(Rect(two), before));
    EXPECT_FALSE(GetWindowStyle(two) & WS_MAXIMIZE);
    // Still three: the extra item at the front now serves One and was not added a second time.
    EXPECT_EQ(GetMenuItemCount(bar), 3);

    // Two was already restored when One took over, so this returns 0 and changes nothing. Only the
    // call that really restores a child returns 1.
    EXPECT_EQ(SendMessage(client, WM_MDIRESTORE, two, 0), 0);
    EXPECT_EQ(SendMessage(client, WM_MDIRESTORE, one, 0), 1);
    EXPECT_FALSE(Zoomed());
    EXPECT_TRUE(SameRect(Rect(one), RECT{2, 4, 54, 17}));
    EXPECT_EQ(Title(frame), "Frame");
    EXPECT_EQ(Items(bar), barBefore);
    EXPECT_EQ(SendMessage(client, WM_MDIRESTORE, one, 0), 0);
}

TEST_F(MdiChildren, SystemCommandsMaximiseRestoreAndIconise) {
    const HWND one = NewChild("One");
    const HWND two = NewChild("Two");
    const HWND three = NewChild("Three");
    const RECT before = Rect(three);
    SendMessage(three, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(Zoomed());
    EXPECT_EQ(Title(frame), "Frame - Three");
    // The frame-bar pop-up's Restore reaches the child as a command.
    SendMessage(frame, WM_COMMAND, 0x3F01, 0);
    EXPECT_FALSE(Zoomed());
    EXPECT_TRUE(SameRect(Rect(three), before));
    EXPECT_EQ(Title(frame), "Frame");

    // Iconising the active child of three activates the topmost other one.
    SendMessage(three, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(three));
    EXPECT_EQ(GetProp(three, "MdiParentChildIconized"), 1);
    // From the top the order was Three, Two, One, so Two comes next and not the oldest child.
    EXPECT_EQ(Active(), two);
    SendMessage(client, WM_MDIRESTORE, three, 0);
    EXPECT_FALSE(IsIconic(three));
    EXPECT_TRUE(SameRect(Rect(three), before));
    (void)one;
}

TEST_F(MdiChildren, AMaximisedChildIconisedGivesTheStateToTheNextOne) {
    const HWND one = NewChild("One");
    const HWND two = NewChild("Two");
    // The normal rectangle, taken before Two is maximised and then iconised. It must survive both
    // steps, because the restore at the end has to give back this one and not the maximised size.
    const RECT before = Rect(two);
    SendMessage(client, WM_MDIMAXIMIZE, two, 0);
    SendMessage(two, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(two));
    EXPECT_FALSE(GetWindowStyle(two) & WS_MAXIMIZE);
    EXPECT_EQ(Active(), one);
    EXPECT_TRUE(Zoomed());
    EXPECT_EQ(Title(frame), "Frame - One");
    EXPECT_EQ(GetMenuItemCount(bar), 3);
    SendMessage(two, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(SameRect(Rect(two), before));
}

TEST_F(MdiChildren, KeyboardSwitchingAndClosing) {
    const HWND one = NewChild("One");
    const HWND two = NewChild("Two");
    const HWND three = NewChild("Three");
    // From the top the order is Three, Two, One. The first key gives Two, One, Three and the
    // second One, Three, Two; the shifted key then brings the lowest, Two, back up.
    Key(227);  // Ctrl+F6: the next child; the active one goes to the bottom
    EXPECT_EQ(Active(), two);
    EXPECT_EQ(GetWindow(two, GW_HWNDLAST), three);
    Key(227);
    EXPECT_EQ(Active(), one);
    EXPECT_EQ(GetWindow(one, GW_HWNDLAST), two);
    Key(227, 0x03);  // Shift+Ctrl+F6: the lowest child
    EXPECT_EQ(Active(), two);
    Key(225);  // Ctrl+F4 closes the active child
    EXPECT_FALSE(IsWindow(two));
    EXPECT_NE(Active(), 0);
    // Two children are left, so two more closes empty the client and the focus falls back to it.
    Key(225);
    Key(225);
    EXPECT_FALSE(IsWindow(one));
    EXPECT_FALSE(IsWindow(three));
    EXPECT_EQ(Active(), 0);
    EXPECT_EQ(GetFocus(), client);
    Key(225);  // nothing left to close
    EXPECT_TRUE(IsWindow(client));
}

TEST_F(MdiChildren, ClosingTheFrameBarsCloseItemClosesTheMaximisedChild) {
    NewChild("One");
    const HWND two = NewChild("Two");
    SendMessage(client, WM_MDIMAXIMIZE, two, 0);
    // Command 0x3F00 goes to the frame, which passes the close on to the active child. One then
    // takes over the maximised state, so the bar keeps its third item.
    SendMessage(frame, WM_COMMAND, 0x3F00, 0);
    EXPECT_FALSE(IsWindow(two));
    EXPECT_TRUE(Zoomed());
    EXPECT_EQ(Title(frame), "Frame - One");
    EXPECT_EQ(GetMenuItemCount(bar), 3);
}

TEST_F(MdiChildren, TheWindowMenuEntriesAndTheirCheck) {
    // The fixture writes these with "&", but the menu gives the mark back as "~".
    const std::vector<std::string> app = {"~Cascade", "~Tile", "Arrange ~Icons", "Close ~All"};
    const HWND one = NewChild("One");
    const HWND two = NewChild("Two");
    const HWND three = NewChild("Three");
    std::vector<std::string> expected = app;
    for (const char* e : {"-", "~1. One", "~2. Two", "~3. Three*"}) expected.push_back(e);
    EXPECT_EQ(Items(windowMenu), expected);
    // Closing Two renumbers Three; the active child's entry is checked.
    SendMessage(two, WM_CLOSE, 0, 0);
    expected = app;
    for (const char* e : {"-", "~1. One", "~2. Three*"}) expected.push_back(e);
    EXPECT_EQ(Items(windowMenu), expected);
    // An inactive child closed: the entries after it keep their check.
    SendMessage(client, WM_MDIACTIVATE, three, 0);
    // Renaming doesn't touch the menu: after the renumbering below, the entry still reads "Three".
    SetWindowText(three, "Renamed");
    SendMessage(client, WM_MDIDESTROY, one, 0);
    expected = app;
    for (const char* e : {"-", "~1. Three*"}) expected.push_back(e);
    EXPECT_EQ(Items(windowMenu), expected);
    // The last child closed leaves the menu as the application built it.
    SendMessage(three, WM_CLOSE, 0, 0);
    EXPECT_EQ(Items(windowMenu), app);
}

TEST_F(MdiChildren, ATenthEntryStartsWithTen) {
    for (int i = 0; i < 10; ++i) NewChild("c");
    char text[40] = {};
    // Four application items take positions 0 to 3 and the separator 4, so the children start at 5
    // and the tenth is at 14.
    GetMenuString(windowMenu, 4 + 10, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "~10. c");
}

TEST_F(MdiChildren, SetMenuMovesTheEntriesAndDeletesNoApplicationItem) {
    const HMENU other = CreatePopupMenu();
    AppendMenu(other, MF_STRING, 40, "&Other");
    const HMENU otherBar = CreateMenu();
    AppendMenu(otherBar, MF_POPUP, other, "&Window");
    NewChild("One");
    NewChild("Two");
    // Only a new frame menu: the old one back, the Window menu alone.
    EXPECT_EQ(SendMessage(client, WM_MDISETMENU, 0, MAKELONG(otherBar, 0)), bar);
    EXPECT_EQ(GetMenu(frame), otherBar);
    // Four application items, the separator and two children: the entries haven't moved yet.
    EXPECT_EQ(GetMenuItemCount(windowMenu), 7);
    EXPECT_EQ(SendMessage(client, WM_MDISETMENU, 0, MAKELONG(0, other)), otherBar);
    EXPECT_EQ(Items(other), (std::vector<std::string>{"~Other", "-", "~1. One", "~2. Two*"}));
    EXPECT_EQ(GetMenuItemCount(windowMenu), 4);
    // Without children the old menu keeps every item of the application.
    SendMessage(client, WM_MDIDESTROY, Active(), 0);
    SendMessage(client, WM_MDIDESTROY, Active(), 0);
    EXPECT_EQ(Items(other), (std::vector<std::string>{"~Other"}));
    SendMessage(client, WM_MDISETMENU, 0, MAKELONG(0, windowMenu));
    EXPECT_EQ(Items(other), (std::vector<std::string>{"~Other"}));
    EXPECT_EQ(GetMenuItemCount(windowMenu), 4);
}

TEST_F(MdiChildren, AMaximisedChildsItemFollowsANewFrameMenu) {
    const HMENU otherBar = CreateMenu();
    AppendMenu(otherBar, MF_STRING, 41, "&Run");
    const HWND one = NewChild("One");
    SendMessage(client, WM_MDIMAXIMIZE, one, 0);
    SendMessage(client, WM_MDISETMENU, 0, MAKELONG(otherBar, 0));
    // The child's pop-up has left the old bar, which is down to File and Window, and joined Run on
    // the new one.
    EXPECT_EQ(GetMenuItemCount(bar), 2);
    EXPECT_EQ(GetMenuItemCount(otherBar), 2);
    SendMessage(client, WM_MDIRESTORE, one, 0);
    EXPECT_EQ(Items(otherBar), (std::vector<std::string>{"~Run"}));
}

TEST_F(MdiChildren, DestroyBookkeepingLeavesNoActiveChild) {
    const HWND one = NewChild("One");
    SendMessage(client, WM_MDIMAXIMIZE, one, 0);
    Spy::Get().log.clear();
    SendMessage(client, WM_MDIDESTROY, one, 0);
    EXPECT_FALSE(IsWindow(one));
    EXPECT_EQ(Active(), 0);
    EXPECT_FALSE(Zoomed());
    EXPECT_EQ(GetFocus(), client);
    EXPECT_EQ(Title(frame), "Frame");
    EXPECT_EQ(GetMenuItemCount(bar), 2);
    EXPECT_EQ(GetMenuItemCount(windowMenu), 4);
    // Its properties went with it.
    EXPECT_EQ(GetProp(one, "MdiChildId"), 0);
    // A child destroyed directly leaves no trace either.
    const HWND two = NewChild("Two");
    // Goes round WM_MDIDESTROY, so the cleanup has to come from the child's own destruction.
    DestroyWindow(two);
    EXPECT_EQ(Active(), 0);
    EXPECT_EQ(GetMenuItemCount(windowMenu), 4);
    // A window of another class in the same client isn't marked as an MDI child.
    const HWND plain = CreateWindow("NORMAL", "p", 0, 0, 0, 5, 5, client, 0, 0, nullptr);
    EXPECT_EQ(GetProp(plain, "MdiChildWeAreOne"), 0);
}

TEST_F(MdiChildren, ActivationDoesNotGrowMemory) {
    const HWND one = NewChild("One");
    const HWND two = NewChild("Two");
    // One full round before counting, so that memory allocated once and then kept is already in
    // the baseline.
    SendMessage(client, WM_MDIMAXIMIZE, two, 0);
    SendMessage(client, WM_MDIACTIVATE, one, 0);
    SendMessage(client, WM_MDIACTIVATE, two, 0);
    const size_t live = vm.liveAllocations();
    // Each step moves the maximised state too, with the bar item and the title. A single block
    // lost per activation would show as 100 more at the end.
    for (int i = 0; i < 50; ++i) {
        SendMessage(client, WM_MDIACTIVATE, one, 0);
        SendMessage(client, WM_MDIACTIVATE, two, 0);
    }
    EXPECT_EQ(vm.liveAllocations(), live);
}

}  // namespace
