// Scroll bars: the frame bars built at creation and their place after a
// size change, the position and range calls with their error returns, the
// thumb's cell and the drag position (also for ranges whose products pass
// 16 bits), the notifications of keys, clicks, repeats, drags and releases
// (spy procedure), and the bars' pictures in each state.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/golden.h"
#include "support/spy.h"
#include "support/window_system_fixture.h"

namespace {

using tavix::testing::Spied;
using tavix::testing::Spy;

// Bars under test report to a spied parent. A test sends input to a bar, collects the logged
// scroll messages with Take() and compares them with lines built by Line().
class ScrollBars : public tavix::testing::WindowSystemTest {
  protected:
    ScrollBars() {
        parent = Spied(MakeWindow("parent", 0, 0, 0, 80, 25), "parent");
        // A 10-row vertical bar at column 40, rows 2..11, and a 12-column
        // horizontal bar on row 20, columns 10..21.
        vbar = CreateScrollBar(parent, 2, 40, 11, 40, 0x17, 0, WS_VSCROLL, 7);
        hbar = CreateScrollBar(parent, 20, 10, 20, 21, 0x17, 0, WS_HSCROLL, 7);
        // Creating the windows may have logged messages; each test starts with an empty log.
        Spy::Get().log.clear();
    }
    // The result has the form of the spy's log entries: message name, code in decimal, and lParam
    // in hex with the position in the low word and the bar's handle in the high word. Apart from
    // thumb and end codes, the tests expect a low word of 0.
    static std::string Line(const char* message, int code, HWND bar, int low = 0) {
        char line[80];
        std::snprintf(line, sizeof line, "parent %s %d %lx", message, code,
                      static_cast<unsigned long>(MAKELONG(low, bar)));
        return line;
    }
    // Both WM_VSCROLL and WM_HSCROLL contain "SCROLL"; other logged messages are dropped. The log
    // is emptied as well, so each call returns only what has arrived since the last one.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        for (const std::string& line : Spy::Get().log) {
            if (line.find("SCROLL") != std::string::npos) out.push_back(line);
        }
        Spy::Get().log.clear();
        return out;
    }
    // Column first, then row, the reverse of the order CreateScrollBar and ThumbPosFromPoint use.
    static LPARAM At(int col, int row) { return MAKELONG(col, row); }
    HWND parent, vbar, hbar;
};

TEST_F(ScrollBars, CreationGivesTheDirectionTheDefaultsAndItsOwnId) {
    // A bar can't exist without a valid parent: both 0 and an unknown handle make creation return
    // 0.
    EXPECT_EQ(CreateScrollBar(0, 0, 0, 5, 0, 0x17, 0, WS_VSCROLL, 1), 0);
    EXPECT_EQ(CreateScrollBar(999, 0, 0, 5, 0, 0x17, 0, WS_VSCROLL, 1), 0);
    // Neither direction bit: a vertical bar in its style and its behaviour.
    HWND plain = CreateScrollBar(parent, 2, 50, 11, 50, 0x17, 0, 0, 1);
    ASSERT_NE(plain, 0);
    EXPECT_EQ(GetWindowStyle(plain) & (WS_VSCROLL | WS_HSCROLL), WS_VSCROLL);
    EXPECT_EQ(GetWindowStyle(hbar) & (WS_VSCROLL | WS_HSCROLL), WS_HSCROLL);
    EXPECT_EQ(GetWindowStyle(vbar) & WS_CLIPSIBLINGS, WS_CLIPSIBLINGS);
    // The Down key proves the direction in use, not just the style bit, because the message name
    // follows the bar's direction.
    SendMessage(plain, WM_CHAR, 208, 0);
    EXPECT_EQ(Take(), std::vector<std::string>{Line("WM_VSCROLL", SB_LINEDOWN, plain)});
    EXPECT_EQ(GetWindowWord(vbar, GWW_ID), vbar);
    // Starting from -1 makes sure that the defaults 0 and 100 were really written.
    int lo = -1, hi = -1;
    EXPECT_EQ(GetScrollRange(vbar, SB_CTL, &lo, &hi), 1);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 100);
    // SB_VERT on a bar's own handle still means that bar.
    EXPECT_EQ(GetScrollPos(vbar, SB_VERT), 0);
    // The general CreateWindow call must keep the direction bit in the same way as
    // CreateScrollBar.
    HWND byClass =
        CreateWindow("SCROLLBAR", "", WS_CHILD | WS_HSCROLL, 0, 0, 10, 1, parent, 0, 0, nullptr);
    EXPECT_EQ(GetWindowStyle(byClass) & (WS_VSCROLL | WS_HSCROLL), WS_HSCROLL);
}

TEST_F(ScrollBars, FrameBarsFollowTheWindowBorders) {
    // The window covers columns 5..24 and rows 3..12, so its vertical bar belongs in column 24 and
    // its horizontal bar on row 12.
    HWND w = MakeWindow("framed", WS_BORDER | WS_VSCROLL | WS_HSCROLL, 5, 3, 20, 10);
    HWND h = 0, v = 0;
    ASSERT_EQ(GetScrollBars(w, &h, &v), 1);
    ASSERT_NE(h, 0);
    ASSERT_NE(v, 0);
    RECT win, client, rh, rv;
    GetWindowRect(w, &win);
    GetClientRect(w, &client);
    GetWindowRect(h, &rh);
    GetWindowRect(v, &rv);
    // Each bar is one cell thick and lies on the border itself. Lengthwise it matches the client
    // area, which leaves the corner cell free.
    EXPECT_EQ(rv.left, win.right);
    EXPECT_EQ(rv.right, win.right);
    EXPECT_EQ(rh.top, win.bottom);
    EXPECT_EQ(rh.bottom, win.bottom);
    EXPECT_EQ(rv.top, client.top);
    EXPECT_EQ(rv.bottom, client.bottom);
    EXPECT_EQ(rh.left, client.left);
    EXPECT_EQ(rh.right, client.right);
    // The rectangles are read again because the bars must have moved along with the new right and
    // bottom borders.
    SizeWindow(w, 12, 30);
    GetWindowRect(w, &win);
    GetWindowRect(h, &rh);
    GetWindowRect(v, &rv);
    EXPECT_EQ(rv.left, win.right);
    EXPECT_EQ(rv.bottom, win.bottom - 1);
    EXPECT_EQ(rh.top, win.bottom);
    EXPECT_EQ(rh.right, win.right - 1);
    // Selectors: SB_CTL names the window itself, a bar is always itself.
    EXPECT_EQ(SetScrollPos(w, SB_VERT, 30, 0), 0);
    // Asking the vertical bar with SB_HORZ still gives 30, as a bar ignores the selector. Through
    // the frame window the selector counts, so the horizontal bar still reads 0.
    EXPECT_EQ(GetScrollPos(v, SB_HORZ), 30);
    EXPECT_EQ(GetScrollPos(w, SB_HORZ), 0);
    EXPECT_EQ(GetScrollPos(w, SB_CTL), -1);
    EXPECT_EQ(GetScrollPos(w, 3), -1);
    // The value 1 shows that a failed GetScrollBars still writes 0 to the output.
    HWND none = 1;
    EXPECT_EQ(GetScrollBars(999, &none, nullptr), 0);
    EXPECT_EQ(none, 0);
    // Destroying a bar takes its direction bit from the parent.
    EXPECT_EQ(DestroyWindow(v), 1);
    // The horizontal bit has to survive, since that bar still exists.
    EXPECT_EQ(GetWindowStyle(w) & (WS_VSCROLL | WS_HSCROLL), WS_HSCROLL);
}

// As the initialisers run in order, the table is a sequence on one bar. SetScrollPos returns the
// old position and stores the new one cut to the range: -5 is stored as 0 and 500 as 100.
TEST_F(ScrollBars, PositionAndRangeCalls) {
    HWND bare = MakeWindow("bare");
    struct Case {
        const char* what;
        int result;
        int expected;
    };
    // A range whose maximum is below its minimum is refused. An accepted range doesn't move the
    // position: after 20..30 it still reads 100, and only the next SetScrollPos, with 0, brings it
    // to 20. The comma expression makes that set and the following read one row.
    const Case cases[] = {
        {"set 40 returns the old 0", SetScrollPos(vbar, SB_CTL, 40, 0), 0},
        {"set below the minimum returns 40", SetScrollPos(vbar, SB_CTL, -5, 0), 40},
        {"stored the minimum", GetScrollPos(vbar, SB_CTL), 0},
        {"set above the maximum", SetScrollPos(vbar, SB_CTL, 500, 0), 0},
        {"stored the maximum", GetScrollPos(vbar, SB_CTL), 100},
        {"range max below min", SetScrollRange(vbar, SB_CTL, 10, 5, 0), -1},
        {"range unchanged", GetScrollRange(vbar, SB_CTL, nullptr, nullptr), 1},
        {"range 20..30", SetScrollRange(vbar, SB_CTL, 20, 30, 0), 1},
        {"position not adjusted", GetScrollPos(vbar, SB_CTL), 100},
        {"clamped to the new range", (SetScrollPos(vbar, SB_CTL, 0, 0), GetScrollPos(vbar, 0)), 20},
        {"no bar: get", GetScrollPos(bare, SB_VERT), -1},
        {"no bar: set", SetScrollPos(bare, SB_HORZ, 3, 1), -1},
        {"no bar: range", SetScrollRange(bare, SB_VERT, 0, 3, 1), -1},
        {"no bar: get range", GetScrollRange(999, SB_CTL, nullptr, nullptr), -1},
        {"show an invalid handle", ShowScrollBar(999, SB_CTL, 1), -1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
    int lo = 0, hi = 0;
    // The bounds are those of the accepted range; the refused 10..5 left no trace.
    GetScrollRange(vbar, SB_CTL, &lo, &hi);
    EXPECT_EQ(lo, 20);
    EXPECT_EQ(hi, 30);
}

// A range with equal ends leaves nothing to scroll, so the bar disappears until a wider range is
// set.
TEST_F(ScrollBars, AnEmptyRangeHidesTheBarAndAFullOneShowsIt) {
    HWND w = MakeWindow("framed", WS_BORDER | WS_VSCROLL, 5, 3, 20, 10);
    // The window has to be visible and painted first because the test reads characters from the
    // screen.
    ShowWindow(w, 1);
    UpdateWindow(w);
    HWND v = 0;
    GetScrollBars(w, nullptr, &v);
    // The final 1 asks for a redraw, without which the screen wouldn't show the change.
    EXPECT_EQ(SetScrollRange(w, SB_VERT, 5, 5, 1), 1);
    EXPECT_TRUE(GetWindowStyle(v) & WS_HIDDEN);
    // The frame is drawn again without the bar: the border character.
    EXPECT_EQ(vm.charAt(6, 24), vm.charAt(6, 5));
    EXPECT_EQ(SetScrollRange(w, SB_VERT, 0, 10, 1), 1);
    EXPECT_FALSE(GetWindowStyle(v) & WS_HIDDEN);
    // Row 4 is the first row below the top border, where the bar's upper arrow is drawn again.
    EXPECT_EQ(vm.charAt(4, 24), GetInterfaceChar(IC_SCROLLUP));
}

TEST_F(ScrollBars, TheThumbCellAndTheDragPosition) {
    struct Case {
        int min, max, pos;
        int thumb;
    };
    // The ten-row bar has seven steps between its first and last thumb cell. The results fit 1 +
    // (pos - min) * 7 / (max - min), rounded down: 99 of 100 gives 1 + 693 / 100 = 7, and only the
    // maximum reaches 8. For 15000 of 30000 the product is 105000, beyond 16 bits. The range 0..0
    // yields cell 1 without a division by zero.
    const Case cases[] = {
        {0, 100, 0, 1},        {0, 100, 100, 8},          {0, 100, 50, 4},      {0, 100, 99, 7},
        {-50, 50, 0, 4},       {0, 30000, 30000, 8},      {0, 30000, 15000, 4}, {0, 0, 0, 1},
        {-32768, 32767, 0, 4}, {-32768, 32767, 32767, 8},
    };
    for (const Case& c : cases) {
        SetScrollRange(vbar, SB_CTL, c.min, c.max, 0);
        SetScrollPos(vbar, SB_CTL, c.pos, 0);
        EXPECT_EQ(DrawThumb(vbar), c.thumb) << c.min << ".." << c.max << " at " << c.pos;
    }
    EXPECT_EQ(DrawThumb(999), -1);
    struct Drag {
        int min, max, row;
        int pos;
    };
    // Rows 2 and 11 are the arrows; span = 7.
    const Drag drags[] = {
        {0, 100, 2, -1}, {0, 100, 11, -1},  {0, 100, 1, -1},       {0, 100, 3, 0},
        {0, 100, 5, 42}, {0, 100, 10, 114}, {0, 30000, 10, 34285}, {10, 20, 3, 10},
    };
    // An arrow or a row outside the bar gives -1, and the first cell gives the minimum. Further
    // on, the offset from the top is multiplied by the range and divided by 7: row 5 gives 3 * 100
    // / 7 = 42 and row 10 gives 8 * 100 / 7 = 114. The result isn't cut to the maximum.
    for (const Drag& d : drags) {
        SetScrollRange(vbar, SB_CTL, d.min, d.max, 0);
        EXPECT_EQ(ThumbPosFromPoint(vbar, d.row, 40), d.pos)
            << d.min << ".." << d.max << " row " << d.row;
    }
    SetScrollRange(hbar, SB_CTL, 0, 100, 0);
    // On the horizontal bar the column counts and the row only has to match. Its 12 cells make the
    // divisor 9.
    EXPECT_EQ(ThumbPosFromPoint(hbar, 20, 11), 0);
    EXPECT_EQ(ThumbPosFromPoint(hbar, 20, 15), 55);  // (5 * 100) / 9
    EXPECT_EQ(ThumbPosFromPoint(hbar, 20, 21), -1);
}

// Up and Left both mean one line back, Down and Right one line forward, whatever the bar's
// direction. The direction decides only between WM_VSCROLL and WM_HSCROLL.
TEST_F(ScrollBars, KeysNotifyTheParent) {
    struct Case {
        HWND bar;
        WPARAM key;
        const char* message;
        int code;
    };
    const Case cases[] = {
        {vbar, 200, "WM_VSCROLL", SB_LINEUP},   {vbar, 203, "WM_VSCROLL", SB_LINEUP},
        {vbar, 205, "WM_VSCROLL", SB_LINEDOWN}, {vbar, 208, "WM_VSCROLL", SB_LINEDOWN},
        {vbar, 201, "WM_VSCROLL", SB_PAGEUP},   {hbar, 209, "WM_HSCROLL", SB_PAGEDOWN},
        {hbar, 200, "WM_HSCROLL", SB_LINEUP},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SendMessage(c.bar, WM_CHAR, c.key, 0), 1);
        EXPECT_EQ(Take(), std::vector<std::string>{Line(c.message, c.code, c.bar)}) << c.key;
    }
    // Keys other than the arrows and paging keys must not reach the parent as scroll messages.
    SendMessage(vbar, WM_CHAR, 'a', 0);
    EXPECT_TRUE(Take().empty());
}

TEST_F(ScrollBars, ClicksRepeatsAndTheRelease) {
    // The last argument is 0, so nothing is redrawn. DrawThumb must follow, because clicks are
    // judged against the cell where the thumb was last placed.
    SetScrollPos(vbar, SB_CTL, 50, 0);
    DrawThumb(vbar);  // thumb on row 2 + 4
    struct Case {
        int row;
        int code;  // 0: nothing
    };
    // With the thumb on row 6, row 8 is below it and pages down, row 3 is above it and pages up. A
    // press on the thumb itself sends nothing yet.
    const Case cases[] = {
        {2, SB_LINEUP}, {11, SB_LINEDOWN}, {8, SB_PAGEDOWN}, {3, SB_PAGEUP}, {6, 0}};
    for (const Case& c : cases) {
        SendMessage(vbar, WM_LBUTTONDOWN, 0, At(40, c.row));
        // The capture is taken wherever the press lands, even on the thumb, so that the release
        // reaches the bar.
        EXPECT_EQ(GetCapture(), vbar);
        std::vector<std::string> expected;
        if (c.code) expected.push_back(Line("WM_VSCROLL", c.code, vbar));
        EXPECT_EQ(Take(), expected) << "row " << c.row;
        SendMessage(vbar, WM_LBUTTONUP, 0, At(40, c.row));
        EXPECT_EQ(GetCapture(), 0);
        // Each release reports the stored position, still 50 here: a bar only notifies, and moving
        // the position is left to the parent.
        EXPECT_EQ(Take(), std::vector<std::string>{Line("WM_VSCROLL", SB_ENDSCROLL, vbar, 50)});
    }
    // Held on the down arrow: once at the press, again for every repeat;
    // repeats off the arrows do nothing.
    SendMessage(vbar, WM_LBUTTONDOWN, 0, At(40, 11));
    // Row 8 lies in the paging area, so the middle repeat is silent. The press and the two other
    // repeats make the three expected lines.
    SendMessage(vbar, WM_MOUSEREPEAT, 0, At(40, 11));
    SendMessage(vbar, WM_MOUSEREPEAT, 0, At(40, 8));
    SendMessage(vbar, WM_MOUSEREPEAT, 0, At(40, 11));
    SendMessage(vbar, WM_LBUTTONUP, 0, At(40, 11));
    const std::string down = Line("WM_VSCROLL", SB_LINEDOWN, vbar);
    EXPECT_EQ(Take(), (std::vector<std::string>{down, down, down,
                                                Line("WM_VSCROLL", SB_ENDSCROLL, vbar, 50)}));
    // The horizontal bar: arrows at both ends of its row, pages beside the
    // thumb (on column 11 at position 0).
    DrawThumb(hbar);
    SendMessage(hbar, WM_LBUTTONDOWN, 0, At(21, 20));
    // A repeat goes by the cell it is sent with, not by the one that was pressed: column 10 is the
    // left arrow, so SB_LINEUP follows the press on the right one.
    SendMessage(hbar, WM_MOUSEREPEAT, 0, At(10, 20));
    SendMessage(hbar, WM_LBUTTONDOWN, 0, At(15, 20));
    SendMessage(hbar, WM_LBUTTONUP, 0, At(15, 20));
    EXPECT_EQ(Take(), (std::vector<std::string>{Line("WM_HSCROLL", SB_LINEDOWN, hbar),
                                                Line("WM_HSCROLL", SB_LINEUP, hbar),
                                                Line("WM_HSCROLL", SB_PAGEDOWN, hbar),
                                                Line("WM_HSCROLL", SB_ENDSCROLL, hbar, 0)}));
}

// While the thumb is held, moves report where it would go, and the release sends SB_THUMBPOSITION
// in place of SB_ENDSCROLL.
TEST_F(ScrollBars, DraggingTracksAndThePositionComesAtTheRelease) {
    DrawThumb(vbar);
    SendMessage(vbar, WM_LBUTTONDOWN, 0, At(40, 3));  // on the thumb
    // Row 5 is three cells below the top, and 3 * 100 / 7 gives 42.
    SendMessage(vbar, WM_MOUSEMOVE, 0, At(40, 5));
    SendMessage(vbar, WM_MOUSEMOVE, 0, At(41, 6));  // off the bar's column
    // On an arrow the position is -1, which arrives as 0xFFFF in the 16-bit low word. The move to
    // column 41 before it reports nothing.
    SendMessage(vbar, WM_MOUSEMOVE, 0, At(40, 2));  // on an arrow
    SendMessage(vbar, WM_LBUTTONUP, 0, At(40, 10));
    EXPECT_EQ(Take(), (std::vector<std::string>{Line("WM_VSCROLL", SB_THUMBTRACK, vbar, 42),
                                                Line("WM_VSCROLL", SB_THUMBTRACK, vbar, 0xFFFF),
                                                Line("WM_VSCROLL", SB_THUMBPOSITION, vbar, 114)}));
    // Without the capture a move reports nothing.
    SendMessage(vbar, WM_MOUSEMOVE, 0, At(40, 5));
    EXPECT_TRUE(Take().empty());
}

TEST_F(ScrollBars, MessagesWithFixedResults) {
    EXPECT_EQ(SendMessage(vbar, WM_SETCURSOR, 0, 0), 2);
    // The window procedure is called directly, so that its own answer to an invalid handle is
    // tested.
    EXPECT_EQ(ScrollBarWndProc(999, WM_PAINT, 0, 0), 0);
    EXPECT_EQ(SendMessage(vbar, WM_SYSCOLORCHANGE, 11, 0), 1);
}

TEST_F(ScrollBars, PicturesInEachState) {
    // The fixture's own bars, at column 40 and on row 20, are outside this 40 by 14 window and so
    // don't appear in the picture.
    HWND w = MakeWindow("bars", WS_BORDER, 0, 0, 40, 14);
    ShowWindow(w, 1);
    struct Bar {
        int col, min, max, pos;
    };
    // The first three show the thumb at the start, middle and end; the fourth has a range whose
    // products need more than 16 bits, and the fifth an empty range.
    const Bar bars[] = {
        {2, 0, 100, 0}, {5, 0, 100, 50}, {8, 0, 100, 100}, {11, 0, 30000, 20000}, {14, 3, 3, 0}};
    for (const Bar& b : bars) {
        HWND bar = CreateScrollBar(w, 1, b.col, 10, b.col, 0x17, 0, WS_VSCROLL, 0);
        // The range must come before the position: against the default 0..100, a position of 20000
        // would be cut to 100.
        SetScrollRange(bar, SB_CTL, b.min, b.max, 0);
        SetScrollPos(bar, SB_CTL, b.pos, 0);
    }
    const int positions[] = {0, 40, 100};
    for (int i = 0; i < 3; ++i) {
        // The formula puts bar 0 on row 11 and bar 1 on row 12, both at columns 17..26, and bar 2
        // on row 11 at columns 28..37. Each is ten cells long and keeps the default range.
        HWND bar = CreateScrollBar(w, 11 + i % 2, 17 + (i / 2) * 11, 11 + i % 2, 26 + (i / 2) * 11,
                                   0x17, 0, WS_HSCROLL, 0);
        SetScrollPos(bar, SB_CTL, positions[i], 0);
    }
    // The bars were set without redrawing, so the whole screen is painted before the picture is
    // taken.
    RepaintScreen();
    EXPECT_GOLDEN("scroll_bars", vm.dumpRect(0, 0, 13, 39));
}

}  // namespace
