// Iconising and restoring: the icon slots from the bottom-right corner of
// the parent's client area, the icon width from the title, the rectangle
// the window may change, what is put away (menu bar, frame scroll bars) and
// brought back, WM_QUERYOPEN, and the focus around it.
#include <cstring>

#include "support/rect.h"
#include "support/spy.h"
#include "support/window_system_fixture.h"
#include "wm/wm_internal.h"

namespace {

using tavix::testing::ClientRectOf;
using tavix::testing::Spied;
using tavix::testing::Spy;
using tavix::testing::WindowRectOf;
using tavix::testing::WindowSystemTest;

// Runs windows through ToggleMinimize, which iconises on one call and restores on the next,
// returning 1 when it did so and 0 when it refused. Going down, the icon's place comes from the
// parent's client area, its other icons and the title, and is offered in WM_GETMINMAXINFO for the
// window to change. The menu bar, frame scroll bars and focus are put away as well. Coming back,
// WM_QUERYOPEN may refuse, otherwise the old rectangle and what was put away return. Rectangles
// are left, top, right, bottom, all inclusive.
constexpr DWORD kBoxes = WS_BORDER | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

class Icon : public WindowSystemTest {
  protected:
    std::vector<std::string>& Log() { return Spy::Get().log; }

    // A parent whose client area is rows top..bottom, columns 0..79.
    HWND Parent(int top, int bottom) { return MakeWindow("p", 0, 0, top, 80, bottom - top + 1); }

    // The position and size given here are what a restore returns to; the expected icon rectangles
    // do not depend on them.
    HWND Child(HWND parent, const char* title, DWORD style = kBoxes) {
        return CreateWindow("NORMAL", title, WS_CHILD | style, 20, 5, 30, 10, parent, 0, 0,
                            nullptr);
    }
};

TEST_F(Icon, IconsFillFourRowSlotsUpwardsThenTheNextColumnLeft) {
    HWND parent = Parent(1, 20);  // perColumn = 20 / 4 = 5
    struct Row {
        int n;
        RECT icon;  // title "abc": 8 columns, 3 rows
    } rows[] = {
        {0, {68, 18, 75, 20}}, {1, {68, 14, 75, 16}}, {2, {68, 10, 75, 12}}, {3, {68, 6, 75, 8}},
        {4, {68, 2, 75, 4}},   {5, {57, 18, 64, 20}}, {6, {57, 14, 64, 16}},
    };
    // The children stay iconised, so row.n icons are there already when the next is placed. Icon 5
    // with five to a column is column 5 / 5 = 1, slot 5 % 5 = 0: left edge 68 - 11 = 57, and the
    // bottom rows 18 to 20 again.
    for (const Row& row : rows) {
        HWND child = Child(parent, "abc");
        EXPECT_EQ(ToggleMinimize(child), 1) << "icon " << row.n;
        EXPECT_TRUE(IsIconic(child));
        EXPECT_EQ(WindowRectOf(child), row.icon) << "icon " << row.n;
    }
}

TEST_F(Icon, TheIconWidthFollowsTheTitle) {
    HWND parent = Parent(1, 20);
    struct Row {
        const char* title;
        int width;
    } rows[] = {{"Hello", 10}, {"", 5}, {"A longer title", 19}};
    for (const Row& row : rows) {
        HWND child = Child(parent, row.title);
        ToggleMinimize(child);
        RECT r = WindowRectOf(child);
        // The width is the length of the title plus 5: 5 + 5 for "Hello", 0 + 5 for the empty
        // title and 14 + 5 for the long one.
        EXPECT_EQ(r.right - r.left + 1, row.width) << '"' << row.title << '"';
        // Restoring leaves no icon behind, so the untitled window below still finds the first slot
        // free.
        ToggleMinimize(child);
    }
    // A window without any title (not even an empty one) gets 6 columns.
    HWND untitled = tavix::wm::CreateGenericWindow(parent, 5, 20, 14, 49, nullptr, 0x70,
                                                   WS_CHILD | kBoxes, 0, 0);
    ToggleMinimize(untitled);
    // The left edge is 68 as for the wider icons, so a slot fixes the left side and the width
    // grows to the right.
    EXPECT_EQ(WindowRectOf(untitled), (RECT{68, 18, 73, 20}));
}

TEST_F(Icon, AClientAreaUnderFourRowsHighLinesIconsUpAlongTheBottom) {
    HWND parent = Parent(10, 12);  // perColumn would be 3 / 4 = 0
    // Zero icons to a column cannot serve as a divisor. Each icon takes a new column instead, 11
    // further left, on the same rows 10 to 12.
    for (RECT expected : {RECT{68, 10, 75, 12}, RECT{57, 10, 64, 12}, RECT{46, 10, 53, 12}}) {
        HWND child = Child(parent, "abc");
        ToggleMinimize(child);
        EXPECT_EQ(WindowRectOf(child), expected);
    }
}

TEST_F(Icon, OnlyOtherIconsOfTheSameParentCount) {
    HWND parent = Parent(1, 20);
    HWND other = Parent(1, 20);
    // Both parents cover the same area, so if this icon were counted, the one checked below would
    // land on rows 14 to 16.
    ToggleMinimize(Child(other, "abc"));
    HWND restored = Child(parent, "abc");
    ToggleMinimize(restored);
    // The second toggle restores the window, after which it no longer takes up a slot.
    ToggleMinimize(restored);
    HWND child = Child(parent, "abc");
    ToggleMinimize(child);
    EXPECT_EQ(WindowRectOf(child), (RECT{68, 18, 75, 20}));
    // Re-iconising a window does not count the window itself.
    ToggleMinimize(child);
    ToggleMinimize(child);
    EXPECT_EQ(WindowRectOf(child), (RECT{68, 18, 75, 20}));
}

// Copied from the structure before the window changes it, so the test can check what was proposed
// apart from what came of it.
MINMAXINFO offered = {};
LRESULT MovesItsIcon(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETMINMAXINFO) {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        offered = *limits;
        // The limits arrive by pointer, and editing them in place is how the window answers.
        limits->rcMinimized = RECT{0, 0, 9, 2};
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(Icon, TheWindowMayMoveItsIcon) {
    HWND parent = Parent(1, 20);
    HWND child = Child(parent, "abc");
    SetWindowProc(child, MovesItsIcon);
    ToggleMinimize(child);
    EXPECT_EQ(offered.rcMinimized, (RECT{68, 18, 75, 20}));
    // When a window is iconised the maximised rectangle is offered as zeros.
    EXPECT_EQ(offered.rcMaximized, (RECT{0, 0, 0, 0}));
    EXPECT_EQ(WindowRectOf(child), (RECT{0, 0, 9, 2}));
}

TEST_F(Icon, WmQueryOpenZeroKeepsTheIcon) {
    HWND top = Spied(MakeWindow("top", kBoxes, 10, 5, 20, 8), "top");
    ToggleMinimize(top);
    // The forced answer replaces the window's own reply to this one message; it has to be erased
    // before the window can open again.
    Spy::Get().forced[{top, WM_QUERYOPEN}] = 0;
    EXPECT_EQ(ToggleMinimize(top), 0);
    EXPECT_TRUE(IsIconic(top));
    Spy::Get().forced.erase({top, WM_QUERYOPEN});
    EXPECT_EQ(ToggleMinimize(top), 1);
    EXPECT_FALSE(IsIconic(top));
    // The refused attempt did not lose the old rectangle: columns 10 to 10 + 20 - 1 = 29, rows 5
    // to 5 + 8 - 1 = 12.
    EXPECT_EQ(WindowRectOf(top), (RECT{10, 5, 29, 12}));
    EXPECT_EQ(ToggleMinimize(0), 0);
}

TEST_F(Icon, TheMenuBarAndVisibleFrameScrollBarsArePutAwayAndBroughtBack) {
    HWND w = MakeWindow("w", kBoxes | WS_VSCROLL | WS_HSCROLL, 10, 5, 30, 10);
    HWND bar = CreateMenu();
    SetMenu(w, bar);
    // The frame bars are built with the window; the horizontal one is hidden.
    HWND vertical = 0, horizontal = 0;
    GetScrollBars(w, &horizontal, &vertical);
    ShowScrollBar(horizontal, SB_CTL, 0);
    // Taken with the menu attached and the horizontal bar already hidden, so the comparison after
    // the restore covers both.
    const RECT client = ClientRectOf(w);
    ToggleMinimize(w);
    // The record gives up its menu while the window is an icon, yet the same handle must come back
    // on restoring.
    EXPECT_EQ(tavix::wm::Resolve(w)->hMenu, 0);
    EXPECT_TRUE(GetWindowStyle(bar) & WS_HIDDEN);
    EXPECT_TRUE(GetWindowStyle(vertical) & WS_HIDDEN);
    ToggleMinimize(w);
    EXPECT_EQ(tavix::wm::Resolve(w)->hMenu, bar);
    EXPECT_FALSE(GetWindowStyle(bar) & WS_HIDDEN);
    EXPECT_EQ(WindowRectOf(w), (RECT{10, 5, 39, 14}));
    EXPECT_EQ(ClientRectOf(w), client);
    EXPECT_FALSE(GetWindowStyle(vertical) & WS_HIDDEN);
    // A bar that was hidden before stays hidden.
    EXPECT_TRUE(GetWindowStyle(horizontal) & WS_HIDDEN);
}

TEST_F(Icon, TheFocusInsideIsSuspendedAndGivenBackAndAnOutsideFocusMovesToTheIcon) {
    HWND w = Spied(MakeWindow("w", kBoxes | WS_CANACTIVATE, 10, 5, 30, 10), "w");
    HWND c = Spied(CreateWindow("NORMAL", "c", WS_CHILD, 0, 0, 0, 0, w, 0, 0, nullptr), "c");
    SetFocus(c);
    Log().clear();
    ToggleMinimize(w);
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log().front(), "c WM_KILLFOCUS 0 0");
    // The child has been told that it lost the focus, but the focus handle still names it. That is
    // what lets the restore give the focus back.
    EXPECT_EQ(GetFocus(), c);
    Log().clear();
    ToggleMinimize(w);
    EXPECT_EQ(Log().front(), "w WM_QUERYOPEN 0 0");
    EXPECT_EQ(Log().back(), "c WM_SETFOCUS 0 0");

    HWND other = MakeWindow("other", kBoxes, 50, 5, 20, 8);
    ToggleMinimize(other);
    // The focus was on c, outside this window, so it moves to the new icon instead of being
    // suspended.
    EXPECT_EQ(GetFocus(), other);
}

TEST_F(Icon, OnlyPlainWindowsAreIconised) {
    // The button has the same box styles as the plain windows, so it is its class that makes the
    // toggle refuse.
    HWND button = CreateWindow("BUTTON", "ok", kBoxes, 0, 0, 6, 3, 0, 0, 0, nullptr);
    const RECT before = WindowRectOf(button);
    EXPECT_EQ(ToggleMinimize(button), 0);
    EXPECT_FALSE(IsIconic(button));
    EXPECT_EQ(WindowRectOf(button), before);
    HWND dialog = MakeWindow("d", kBoxes, 10, 5, 20, 8);
    // The flag is set by hand on an otherwise plain window, to show that it is enough for a
    // refusal.
    tavix::wm::Resolve(dialog)->state |= WF_DIALOG;
    EXPECT_EQ(ToggleMinimize(dialog), 0);
}

TEST_F(Icon, AMaximisedWindowComesBackFromItsIconMaximised) {
    HWND w = MakeWindow("w", kBoxes, 10, 5, 20, 8);
    ToggleMaximize(w);
    ToggleMinimize(w);
    EXPECT_TRUE(IsIconic(w));
    EXPECT_TRUE(IsZoomed(w));
    // A maximised window still counts as one while it is an icon.
    EXPECT_TRUE(tavix::wm::AnyWindowMaximized());
    // Restoring undoes one state at a time: this first command turns the icon back into the
    // full-screen window, and the second returns it to its original place.
    SendMessage(w, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(w));
    EXPECT_TRUE(IsZoomed(w));
    EXPECT_EQ(WindowRectOf(w), (RECT{0, 0, 79, 24}));
    SendMessage(w, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsZoomed(w));
    EXPECT_EQ(WindowRectOf(w), (RECT{10, 5, 29, 12}));
}

}  // namespace
