// List boxes: every LB_ message with its results and error returns, sorted
// and unsorted insertion, the keys and the mouse with their notifications
// (spy procedure), the scroll bar's messages, the multi-column guards, and
// the pictures of single, multiple-selection, multi-column and sorted lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/golden.h"
#include "support/spy.h"
#include "support/window_system_fixture.h"

namespace {

using tavix::testing::Spied;
using tavix::testing::Spy;

// Tests send messages straight to a list box and then read two things: its state, through further
// messages, and the notifications waiting in the queue for the parent.
class ListBoxes : public tavix::testing::WindowSystemTest {
  protected:
    ListBoxes() {
        parent = Spied(MakeWindow("parent", 0, 0, 0, 80, 25), "parent");
        ShowWindow(parent, 1);
    }
    // A list box with 5 client rows and 14 client columns at (2, 2).
    HWND Make(DWORD style, int rows = 5, int cols = 14) {
        // The two extra rows and columns are the border. With the defaults the window covers rows
        // 2..8 and columns 2..17, which leaves client rows 3..7 and columns 3..16; the mouse tests
        // count on these numbers.
        return CreateWindowCore("LISTBOX", "", style, 2, 2, cols + 2, rows + 2, 0x1E, 9, parent, 0,
                                0, nullptr);
    }
    // The message's result is passed on so that a test can check a failed insertion.
    static LRESULT Add(HWND lb, const char* text) {
        return SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    // LB_GETTEXT gets no buffer size, so items in these tests must stay below 64 characters.
    static std::vector<std::string> Texts(HWND lb) {
        std::vector<std::string> out;
        char buffer[64];
        for (int i = 0; i < SendMessage(lb, LB_GETCOUNT, 0, 0); ++i) {
            SendMessage(lb, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buffer));
            out.emplace_back(buffer);
        }
        return out;
    }
    // Numbering from 100 gives equally long texts whose sorted order is also their insertion
    // order: item 6 is "item106".
    void Fill(HWND lb, int n) {
        for (int i = 0; i < n; ++i) Add(lb, ("item" + std::to_string(100 + i)).c_str());
    }
    // The notifications posted to the parent, as codes.
    std::vector<int> Posted() {
        // The loop empties the whole queue and drops whatever isn't a WM_COMMAND for the parent.
        // Tests therefore also call Posted() without using its result, to discard the
        // notifications of their setup.
        std::vector<int> codes;
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            if (m.message == WM_COMMAND && m.hwnd == parent) codes.push_back(HIWORD(m.lParam));
        }
        return codes;
    }
    static LRESULT Cur(HWND lb) { return SendMessage(lb, LB_GETCURSEL, 0, 0); }
    static LRESULT Top(HWND lb) { return SendMessage(lb, LB_GETTOPINDEX, 0, 0); }
    HWND parent;
};

// Both lists receive the same strings in the same order, so LBS_SORT alone accounts for the
// different results.
TEST_F(ListBoxes, SortedAndUnsortedInsertion) {
    HWND sorted = Make(LBS_SORT);
    HWND plain = Make(0);
    for (const char* t : {"b", "a", "c", "Apple", "apple", "a"}) {
        Add(sorted, t);
        Add(plain, t);
        // Insertion in front of the current item doesn't carry the selection along: index 0 stays
        // current whichever text lands there.
        EXPECT_EQ(Cur(sorted), 0);
    }
    // Sorting respects case, so "Apple" comes before "a" ('A' is 0x41, 'a' is 0x61). Equal texts
    // are kept as separate items.
    EXPECT_EQ(Texts(sorted), (std::vector<std::string>{"Apple", "a", "a", "apple", "b", "c"}));
    EXPECT_EQ(Texts(plain), (std::vector<std::string>{"b", "a", "c", "Apple", "apple", "a"}));
    // LB_INSERTSTRING places by index, -1 appends also in a sorted list.
    SendMessage(sorted, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("zz"));
    SendMessage(sorted, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("0"));
    // "zz" at index 1 and "0" at the end both break the sort order, which shows that neither was
    // placed by comparison.
    EXPECT_EQ(Texts(sorted),
              (std::vector<std::string>{"Apple", "zz", "a", "a", "apple", "b", "c", "0"}));
    // Case-insensitive prefix: the capitalised item is found first.
    EXPECT_EQ(SendMessage(sorted, LB_FINDSTRING, static_cast<WPARAM>(-1),
                          reinterpret_cast<LPARAM>("app")),
              0);
}

// The rows of the table form one script. Initialisers in braces run from first to last, so each
// message acts on the state left by the rows above it, and moving a row changes the results below
// it.
TEST_F(ListBoxes, MessagesAndTheirResults) {
    HWND lb = Make(LBS_NOTIFY);
    HWND multi = Make(LBS_MULTIPLESEL);
    for (const char* t : {"alpha", "beta", "Bravo", "gamma"}) {
        Add(lb, t);
        Add(multi, t);
    }
    // The text lets the test see that LB_GETTEXT with a bad index writes nothing into the caller's
    // buffer.
    char buffer[16] = "untouched";
    WORD picked[4] = {};
    auto text = [](const char* s) { return reinterpret_cast<LPARAM>(s); };
    struct Case {
        const char* what;
        LRESULT result;
        LRESULT expected;
    };
    // Searches begin after the given index and ignore case: "b" from 0xFFFF, which is -1 in 16
    // bits, finds "beta" at 1, and from 1 finds "Bravo" at 2. LB_FINDSTRING doesn't wrap, so "a"
    // after item 3 misses "alpha". Later, deleting the current item 3 moves the selection to 2,
    // and index 0xFFFF deletes "alpha", which leaves two of the four items.
    const Case cases[] = {
        {"count", SendMessage(lb, LB_GETCOUNT, 0, 0), 4},
        {"text past the end", SendMessage(lb, LB_GETTEXT, 4, reinterpret_cast<LPARAM>(buffer)),
         LB_ERR},
        {"text length", SendMessage(lb, LB_GETTEXTLEN, 2, 0), 5},
        {"text length past the end", SendMessage(lb, LB_GETTEXTLEN, 9, 0), LB_ERR},
        {"select string from -1", SendMessage(lb, LB_SELECTSTRING, 0xFFFF, text("b")), 1},
        {"current after select", Cur(lb), 1},
        {"select string after 1", SendMessage(lb, LB_SELECTSTRING, 1, text("b")), 2},
        {"select string none", SendMessage(lb, LB_SELECTSTRING, 0xFFFF, text("x")), LB_ERR},
        {"find string after the last", SendMessage(lb, LB_FINDSTRING, 3, text("a")), LB_ERR},
        {"set cursel", SendMessage(lb, LB_SETCURSEL, 3, 0), 1},
        {"set cursel out of range", SendMessage(lb, LB_SETCURSEL, 4, 0), LB_ERR},
        {"get sel of the current", SendMessage(lb, LB_GETSEL, 3, 0), 1},
        {"get sel of another", SendMessage(lb, LB_GETSEL, 0, 0), 0},
        {"set sel single", SendMessage(lb, LB_SETSEL, 1, 0), LB_ERR},
        {"sel count single", SendMessage(lb, LB_GETSELCOUNT, 0, 0), LB_ERR},
        {"sel items single", SendMessage(lb, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(picked)),
         LB_ERR},
        {"column width without columns", SendMessage(lb, LB_SETCOLUMNWIDTH, 5, 0), LB_ERR},
        {"top index", SendMessage(lb, LB_SETTOPINDEX, 2, 0), 2},
        {"top index past the end", SendMessage(lb, LB_SETTOPINDEX, 4, 0), LB_ERR},
        {"get top index", Top(lb), 2},
        {"0x412", SendMessage(lb, 0x412, 0, 0), 0},
        {"0x417 without 0x800", SendMessage(lb, 0x417, 0, 0), LB_ERR},
        {"dialog code", SendMessage(lb, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS},
        {"delete past the end", SendMessage(lb, LB_DELETESTRING, 4, 0), 0},
        {"delete the current 3", SendMessage(lb, LB_DELETESTRING, 3, 0), 1},
        {"current moved to 2", Cur(lb), 2},
        {"negative deletes the first", SendMessage(lb, LB_DELETESTRING, 0xFFFF, 0), 1},
        {"count after", SendMessage(lb, LB_GETCOUNT, 0, 0), 2},
        {"multi: cursel", Cur(multi), LB_ERR},
        {"multi: select string", SendMessage(multi, LB_SELECTSTRING, 0, text("b")), LB_ERR},
        {"multi: set sel 1", SendMessage(multi, LB_SETSEL, 1, 1), 1},
        {"multi: set sel 3", SendMessage(multi, LB_SETSEL, 1, 3), 1},
        {"multi: set sel past the end", SendMessage(multi, LB_SETSEL, 1, 7), LB_ERR},
        {"multi: get sel", SendMessage(multi, LB_GETSEL, 3, 0), 1},
        {"multi: get sel of a missing item", SendMessage(multi, LB_GETSEL, 9, 0), 0},
        {"multi: count", SendMessage(multi, LB_GETSELCOUNT, 0, 0), 2},
        {"multi: items, at most 1",
         SendMessage(multi, LB_GETSELITEMS, 1, reinterpret_cast<LPARAM>(picked)), 1},
        {"multi: items", SendMessage(multi, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(picked)),
         2},
        {"invalid list box", ListBoxWndProc(999, LB_GETCOUNT, 0, 0), -1},
        {"paint an invalid list box", PaintListBox(999, 1), -1},
    };
    // The messages have all been sent by now, so a mismatch in one row doesn't keep the others
    // from being reported.
    for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
    EXPECT_STREQ(buffer, "untouched");
    // The last LB_GETSELITEMS call stored the indexes of the two selected items in ascending
    // order.
    EXPECT_EQ(picked[0], 1);
    EXPECT_EQ(picked[1], 3);
    EXPECT_EQ(Texts(lb), (std::vector<std::string>{"beta", "Bravo"}));
    // Adding clears every selection of a multiple-selection list.
    Add(multi, "delta");
    // Items 1 and 3 were still selected before "delta" was added.
    EXPECT_EQ(SendMessage(multi, LB_GETSELCOUNT, 0, 0), 0);
    // After a reset no item is current, unlike a newly filled list, where item 0 is.
    EXPECT_EQ(SendMessage(lb, LB_RESETCONTENT, 0, 0), 1);
    EXPECT_EQ(SendMessage(lb, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(Cur(lb), LB_ERR);
    // Only LB_SETCURSEL of these notified.
    EXPECT_EQ(Posted(), std::vector<int>{LBN_SELCHANGE});
}

// WM_CHAR carries the arrow and paging keys as codes from 199 to 209. With five client rows and
// item 4 current, the selection starts on the last visible row.
TEST_F(ListBoxes, KeysMoveTheCurrentItemAndScroll) {
    HWND lb = Make(LBS_NOTIFY);
    Fill(lb, 20);
    SendMessage(lb, LB_SETCURSEL, 4, 0);
    // Discards the notification that LB_SETCURSEL has just posted.
    Posted();
    struct Case {
        WPARAM key;
        int cur, top;
        bool notifies;
    };
    // Paging moves the current item and the top item by the same five rows. PgUp goes from 9 to 4
    // and the top from 6 to 1, so the selection stays on its row. The rows depend on each other,
    // as each key starts where the one before it ended.
    const Case cases[] = {
        {208, 5, 1, true},     // Down from the last row scrolls by one
        {209, 10, 6, true},    // PgDn keeps item 10 on the row item 5 had
        {200, 9, 6, true},     // Up
        {201, 4, 1, true},     // PgUp
        {199, 0, 0, true},     // Home
        {207, 19, 19, true},   // End: item 19 keeps the row item 0 had
        {205, 19, 19, false},  // Right does nothing in one column
        {13, 19, 19, false},   // Enter: a double-click notification only
    };
    for (const Case& c : cases) {
        SendMessage(lb, WM_CHAR, c.key, 0);
        EXPECT_EQ(Cur(lb), c.cur) << c.key;
        EXPECT_EQ(Top(lb), c.top) << c.key;
        std::vector<int> posted = Posted();
        // The code is compared here, not just the count, because Enter also posts exactly one
        // notification.
        if (c.key == 13) {
            EXPECT_EQ(posted, std::vector<int>{LBN_DBLCLK});
        } else {
            EXPECT_EQ(posted.size(), c.notifies ? 1u : 0u) << c.key;
        }
    }
}

// A letter typed into the list moves to an item that begins with it, by different rules for
// unsorted and sorted lists.
TEST_F(ListBoxes, LetterSearch) {
    HWND plain = Make(0);
    for (const char* t : {"bee", "ant", "Bat", "cat", "bug"}) Add(plain, t);
    std::vector<LRESULT> steps;
    // Item 0, "bee", also begins with the letter but is passed over because the search starts
    // behind the current item. The fourth key finds nothing further and leaves item 4 current.
    for (int i = 0; i < 4; ++i) {
        SendMessage(plain, WM_CHAR, 'B', 0);
        steps.push_back(Cur(plain));
    }
    // From item 0: the next items beginning with B or b, stopping at the last.
    EXPECT_EQ(steps, (std::vector<LRESULT>{2, 4, 4, 4}));
    // The stored order is "ant", "bee", "cat", "cow", so the two items with 'c' are 2 and 3.
    HWND sorted = Make(LBS_SORT);
    for (const char* t : {"bee", "ant", "cat", "cow"}) Add(sorted, t);
    SendMessage(sorted, WM_CHAR, 'c', 0);
    EXPECT_EQ(Cur(sorted), 2);
    SendMessage(sorted, WM_CHAR, 'c', 0);
    EXPECT_EQ(Cur(sorted), 3);
    // Below the current item's letter: the search starts again at the top.
    SendMessage(sorted, WM_CHAR, 'a', 0);
    EXPECT_EQ(Cur(sorted), 0);
}

// Arrow keys move the current item without touching the selection marks, and Space flips the mark
// of the current item alone.
TEST_F(ListBoxes, SpaceTogglesInAMultipleSelectionList) {
    HWND multi = Make(LBS_MULTIPLESEL | LBS_NOTIFY);
    Fill(multi, 3);
    Posted();
    SendMessage(multi, WM_CHAR, ' ', 0);
    EXPECT_EQ(SendMessage(multi, LB_GETSEL, 0, 0), 1);
    // Down and Space mark item 1; Up and Space then clear item 0, which the first Space had
    // marked. Item 1 keeps its mark.
    SendMessage(multi, WM_CHAR, 208, 0);
    SendMessage(multi, WM_CHAR, ' ', 0);
    SendMessage(multi, WM_CHAR, 200, 0);
    SendMessage(multi, WM_CHAR, ' ', 0);
    EXPECT_EQ(SendMessage(multi, LB_GETSEL, 0, 0), 0);
    EXPECT_EQ(SendMessage(multi, LB_GETSEL, 1, 0), 1);
    // Space is no change of the current item: two notifications, for the
    // two arrows.
    EXPECT_EQ(Posted().size(), 2u);
}

// MAKELONG takes the column first and then the row, in screen cells. An item's index is its row
// minus 3 plus the top index.
TEST_F(ListBoxes, MouseClicksDragsAndDoubleClicks) {
    HWND lb = Make(LBS_NOTIFY);
    Fill(lb, 12);
    Posted();
    // Client rows are screen rows 3..7, columns 3..16.
    SendMessage(lb, WM_LBUTTONDOWN, 0, MAKELONG(5, 5));
    // Row 5 is the third client row, so item 2 becomes current. The press also takes the capture,
    // which the following moves and repeats rely on.
    EXPECT_EQ(Cur(lb), 2);
    EXPECT_EQ(GetCapture(), lb);
    EXPECT_EQ(Posted(), std::vector<int>{LBN_SELCHANGE});
    // The machine's own mouse state is set to the same cell, with the button down, before the move
    // message is sent.
    vm.setMouseCell(5, 6, 1);
    SendMessage(lb, WM_MOUSEMOVE, 0, MAKELONG(5, 6));
    EXPECT_EQ(Cur(lb), 3);
    // Row 9 is outside client rows 3..7, so each repeat moves the current item on by one, from 3
    // to 4 and then 5.
    SendMessage(lb, WM_MOUSEREPEAT, 0, MAKELONG(5, 9));  // held below: scrolls
    SendMessage(lb, WM_MOUSEREPEAT, 0, MAKELONG(5, 9));
    EXPECT_EQ(Cur(lb), 5);
    // One notification belongs to the move and two to the repeats.
    EXPECT_EQ(Posted().size(), 3u);
    SendMessage(lb, WM_LBUTTONUP, 0, MAKELONG(5, 9));
    EXPECT_EQ(GetCapture(), 0);
    // Row 4 holds another item, so an unchanged selection proves that moves are ignored once the
    // capture is gone.
    SendMessage(lb, WM_MOUSEMOVE, 0, MAKELONG(5, 4));
    EXPECT_EQ(Cur(lb), 5);
    // A double click posts LBN_DBLCLK alone, with no LBN_SELCHANGE beside it.
    SendMessage(lb, WM_LBUTTONDBLCLK, 0, MAKELONG(5, 5));
    EXPECT_EQ(Posted(), std::vector<int>{LBN_DBLCLK});
    // Below the last item, and outside the client area: nothing at all.
    HWND shortList = Make(LBS_NOTIFY);
    Fill(shortList, 2);
    Posted();
    // The two items fill rows 3 and 4, so row 6 is empty client space, and column 2 is the left
    // border. Neither press may take the capture. The other list box at the same place doesn't
    // matter, as the messages go to this handle directly.
    SendMessage(shortList, WM_LBUTTONDOWN, 0, MAKELONG(5, 6));
    SendMessage(shortList, WM_LBUTTONDOWN, 0, MAKELONG(2, 3));
    EXPECT_EQ(Cur(shortList), 0);
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_TRUE(Posted().empty());
    // Without LBS_NOTIFY a double click turns into Enter, which tells no one.
    HWND quiet = Make(0);
    Fill(quiet, 2);
    SendMessage(quiet, WM_LBUTTONDBLCLK, 0, MAKELONG(5, 3));
    MSG m;
    // The queue is read directly because Posted() would throw away a message addressed to the list
    // box. The WM_CHAR has to be the first message found, so creating and filling this list must
    // not post anything before it.
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, quiet);
    EXPECT_EQ(m.message, static_cast<UINT>(WM_CHAR));
    EXPECT_EQ(m.wParam, 13u);
}

// The bar counts from 1 and the items from 0: the range for 20 items is 1..20, and item n shows as
// position n + 1.
TEST_F(ListBoxes, TheScrollBarMovesTheCurrentItem) {
    HWND lb = Make(LBS_NOTIFY);
    Fill(lb, 20);
    HWND bar = 0;
    GetScrollBars(lb, nullptr, &bar);
    ASSERT_NE(bar, 0);
    int lo = 0, hi = 0;
    GetScrollRange(bar, SB_CTL, &lo, &hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 20);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 1);
    Posted();
    struct Case {
        WPARAM code;
        WORD pos;
        int cur;
    };
    // A page is the five client rows, so SB_PAGEDOWN goes from 1 to 6. Thumb position 15 selects
    // item 14, and 90 is cut to the last item, 19. SB_ENDSCROLL changes nothing although it
    // carries position 7.
    const Case cases[] = {{SB_LINEDOWN, 0, 1},  {SB_PAGEDOWN, 0, 6},     {SB_LINEUP, 0, 5},
                          {SB_PAGEUP, 0, 0},    {SB_THUMBTRACK, 15, 14}, {SB_THUMBTRACK, 90, 19},
                          {SB_ENDSCROLL, 7, 19}};
    for (const Case& c : cases) {
        // The low word carries the thumb position and the high word the bar's handle.
        SendMessage(lb, WM_VSCROLL, c.code, MAKELONG(c.pos, bar));
        EXPECT_EQ(Cur(lb), c.cur) << c.code << " " << c.pos;
        EXPECT_EQ(Posted().size(), c.code == SB_ENDSCROLL ? 0u : 1u) << c.code;
    }
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 20);
}

// Items run down a column before the next one begins. With three rows, item n is in column n / 3
// and row n % 3.
TEST_F(ListBoxes, MultiColumnGuardsAndTheHorizontalBar) {
    HWND lb = Make(LBS_MULTICOLUMN | LBS_NOTIFY, 3, 14);
    Fill(lb, 10);
    // LBS_MULTICOLUMN alone brings the horizontal bar; the test passes no scroll style.
    EXPECT_TRUE(GetWindowStyle(lb) & WS_HSCROLL);
    EXPECT_FALSE(GetWindowStyle(lb) & WS_VSCROLL);
    Posted();
    // Width 0: clicks are ignored and one column is drawn.
    SendMessage(lb, WM_LBUTTONDOWN, 0, MAKELONG(10, 4));
    EXPECT_TRUE(Posted().empty());
    // Width 0 is refused, so a list can't be put back into its initial state without a column
    // width.
    EXPECT_EQ(SendMessage(lb, LB_SETCOLUMNWIDTH, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessage(lb, LB_SETCOLUMNWIDTH, 5, 0), 1);
    // Column 1 (screen columns 8..12), row 1: item 4.
    SendMessage(lb, WM_LBUTTONDOWN, 0, MAKELONG(9, 4));
    // The press was at client column 9 - 3 = 6, and 6 / 5 gives column 1. Row 4 is client row 1,
    // so the item is 1 * 3 + 1 = 4.
    SendMessage(lb, WM_LBUTTONUP, 0, MAKELONG(9, 4));
    EXPECT_EQ(Cur(lb), 4);
    // Right and Left move by one whole column, which is three items: 4 to 7 and back.
    SendMessage(lb, WM_CHAR, 205, 0);
    EXPECT_EQ(Cur(lb), 7);
    SendMessage(lb, WM_CHAR, 203, 0);
    EXPECT_EQ(Cur(lb), 4);
    HWND bar = 0;
    GetScrollBars(lb, &bar, nullptr);
    ASSERT_NE(bar, 0);
    int lo = 0, hi = 0;
    GetScrollRange(bar, SB_CTL, &lo, &hi);
    // Ten items make three full columns and a fourth with one item, so the highest position is 4.
    EXPECT_EQ(hi, 10 / 3 + 1);
    // The bar counts columns: its thumb track shows a column.
    SendMessage(lb, WM_HSCROLL, SB_THUMBTRACK, MAKELONG(2, bar));
    // Unlike the vertical bar, tracking here scrolls the view and leaves the current item alone.
    EXPECT_EQ(Cur(lb), 4);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 2);
    // A size change keeps the bar on the bottom border row.
    SizeWindow(lb, 7, 20);
    RECT box, r;
    GetWindowRect(lb, &box);
    GetWindowRect(bar, &r);
    // RECT edges are inclusive, so a bar one row high has equal top and bottom. It stops one
    // column short on each side and leaves the corners to the border.
    EXPECT_EQ(r.top, box.bottom);
    EXPECT_EQ(r.bottom, box.bottom);
    EXPECT_EQ(r.left, box.left + 1);
    EXPECT_EQ(r.right, box.right - 1);
}

// The compared rectangle is the whole list box with its border, rows 2..8 and columns 2..17.
TEST_F(ListBoxes, NoRedrawDrawsNothingUntilRepainted) {
    HWND lb = Make(0);
    // The parent and the empty list are painted first, so that the saved picture is a finished one
    // and later differences come from the items.
    UpdateWindow(parent);
    SendMessage(lb, WM_PAINT, 0, 0);
    const std::string before = vm.dumpRect(2, 2, 8, 17);
    SendMessage(lb, WM_SETREDRAW, 0, 0);
    Fill(lb, 4);
    EXPECT_EQ(vm.dumpRect(2, 2, 8, 17), before);
    // Turning redraw on again only permits drawing. The items added meanwhile appear with the next
    // WM_PAINT.
    SendMessage(lb, WM_SETREDRAW, 1, 0);
    EXPECT_EQ(vm.dumpRect(2, 2, 8, 17), before);
    SendMessage(lb, WM_PAINT, 0, 0);
    EXPECT_NE(vm.dumpRect(2, 2, 8, 17), before);
}

// An item that finds no memory isn't added, and the parent learns of it through LBN_ERRSPACE.
TEST_F(ListBoxes, ItemsThatCannotBeStoredNotify) {
    // Windows that give memory back: the allocator then reports failure.
    tavix::testing::AnswerLowMemory();
    // The parent answers WM_COMPACTING with 1, as a window that has released something would.
    Spy::Get().forced[{parent, WM_COMPACTING}] = 1;
    // The list box is created before the failures are armed, so that they strike the item's
    // storage and not the window's.
    HWND lb = Make(LBS_NOTIFY);
    Posted();
    vm.failNextAllocations(2);  // the attempt and the retry after the broadcast
    // The failed insertion returns 0, the same value as the index of a first item, so the count
    // and the notification are what tell the two apart.
    EXPECT_EQ(Add(lb, "lost"), 0);
    EXPECT_EQ(SendMessage(lb, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(Posted(), std::vector<int>{LBN_ERRSPACE});
}

// The four lists stand side by side without overlapping, at columns 2..15, 17..30, 32..57 and
// 59..72, so a single picture shows them all.
TEST_F(ListBoxes, Pictures) {
    HWND single = Make(0, 5, 12);
    Fill(single, 8);
    // Item 6 lies below the five visible rows, so the picture also covers a scrolled list.
    SendMessage(single, LB_SETCURSEL, 6, 0);
    HWND multi = CreateWindowCore("LISTBOX", "", LBS_MULTIPLESEL, 17, 2, 14, 7, 0x1E, 1, parent, 0,
                                  0, nullptr);
    Fill(multi, 4);
    SendMessage(multi, LB_SETSEL, 1, 1);
    SendMessage(multi, LB_SETSEL, 1, 3);
    HWND columns = CreateWindowCore("LISTBOX", "", LBS_MULTICOLUMN, 32, 2, 26, 5, 0x1E, 2, parent,
                                    0, 0, nullptr);
    // The 24 client columns hold three columns of width 8. Eleven items in three rows need four,
    // so not all of them fit.
    SendMessage(columns, LB_SETCOLUMNWIDTH, 8, 0);
    Fill(columns, 11);
    SendMessage(columns, LB_SETCURSEL, 4, 0);
    HWND sorted =
        CreateWindowCore("LISTBOX", "", LBS_SORT, 59, 2, 14, 7, 0x1E, 3, parent, 0, 0, nullptr);
    // "Fig" is expected at the top because capitals sort before small letters.
    for (const char* t : {"pear", "Fig", "apple", "kiwi", "date"}) Add(sorted, t);
    RepaintScreen();
    EXPECT_GOLDEN("list_boxes", vm.dumpRows(2, 9));
}

}  // namespace
