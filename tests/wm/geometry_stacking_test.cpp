// SetWindowPos (raise, move relative to the parent, size, show, redraw only
// when something acted) and SendWindowToBottom (the window's block of the
// z-order list in front of its parent, the window last in both child
// lists).
#include <string>
#include <vector>

#include "support/quiet_painting.h"
#include "support/rect.h"
#include "support/spy.h"
#include "support/window_system_fixture.h"
#include "wm/wm_internal.h"

namespace {

using tavix::testing::Spied;
using tavix::testing::Spy;
using tavix::testing::WindowRectOf;
using tavix::testing::WindowSystemTest;

// Checks SetWindowPos and SendWindowToBottom against the lists that hold window order. The z-order
// list is global, while each parent also keeps a child list and a creation list, linked through
// separate fields. The helpers turn each list into a string of spy names, so one comparison shows
// the whole order. A window and its descendants form a block in the z-order, descendants in front:
// a child a1 of a gives "a1 a".
class Stacking : public WindowSystemTest {
  protected:
    std::vector<std::string>& Log() { return Spy::Get().log; }

    // Positions are screen cells, not offsets in the parent. Tests that look only at order leave
    // the rectangle at zero.
    HWND Child(HWND parent, const char* name, int x = 0, int y = 0, int w = 0, int h = 0) {
        return Spied(CreateWindow("NORMAL", name, WS_CHILD, x, y, w, h, parent, 0, 0, nullptr),
                     name);
    }

    // The global z-order list, topmost first, by the spy's names.
    static std::string ZOrder() {
        std::string names;
        for (auto* w = tavix::wm::ZOrderHead(); w; w = w->pNextZ) {
            if (!names.empty()) names += " ";
            names += Spy::Get().NameOf(w->hwnd);
        }
        return names;
    }

    static std::string ChildList(HWND parent) {
        std::string names;
        for (auto* c = tavix::wm::Resolve(parent)->pFirstChild; c; c = c->pNextSibling) {
            if (!names.empty()) names += " ";
            names += Spy::Get().NameOf(c->hwnd);
        }
        return names;
    }

    // This order is separate from the child list, so sending a window to the bottom has to relink
    // it in both.
    static std::string CreationList(HWND parent) {
        std::string names;
        for (auto* c = tavix::wm::Resolve(parent)->pFirstCreated; c; c = c->pNextCreated) {
            if (!names.empty()) names += " ";
            names += Spy::Get().NameOf(c->hwnd);
        }
        return names;
    }
};

TEST_F(Stacking, SetWindowPosWithNothingToDoChangesAndSendsNothing) {
    HWND parent = Spied(MakeWindow("p", WS_BORDER, 10, 5, 30, 12), "p");
    HWND a = Child(parent, "a", 11, 6, 5, 5);
    HWND b = Child(parent, "b", 12, 7, 5, 5);
    Log().clear();
    const std::string before = ZOrder();
    EXPECT_EQ(SetWindowPos(a, 0, 3, 3, 2, 2, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER), 1);
    // Without SWP_NOZORDER the insert-after value decides, and a window other than 0 leaves the
    // order alone. The extra bit 0x10 changes nothing either.
    EXPECT_EQ(SetWindowPos(a, b, 3, 3, 2, 2, SWP_NOMOVE | SWP_NOSIZE | 0x10), 1);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(ZOrder(), before);
    EXPECT_EQ(WindowRectOf(a), (RECT{11, 6, 15, 10}));
    EXPECT_EQ(SetWindowPos(0, 0, 0, 0, 1, 1, 0), 0);
}

TEST_F(Stacking, SetWindowPosMovesRelativeToTheParentsClientAreaThenSizes) {
    HWND parent = MakeWindow("p", WS_BORDER, 10, 5, 30, 12);
    HWND a = Child(parent, "a", 11, 6, 5, 5);
    tavix::testing::IgnorePaintMessages();  // the parent's tree is repainted after
    Log().clear();
    SetWindowPos(a, 0, 2, 1, 6, 3, SWP_NOZORDER);
    // The parent's client area starts at (11, 6), inside its border, so the offset (2, 1) gives
    // column 13 and row 7, logged as 0x7000d. The move is sent before the size, and without a
    // border the client size equals the full 6 by 3.
    EXPECT_EQ(Log(), (std::vector<std::string>{"a WM_MOVE 0 7000d", "a WM_SIZE 0 30006"}));
    EXPECT_EQ(WindowRectOf(a), (RECT{13, 7, 18, 9}));
    // A top-level window's parent is the desktop, whose client area is the
    // screen.
    HWND top = MakeWindow("t", 0, 0, 0, 4, 4);
    // SWP_NOSIZE makes the zero width and height count for nothing: the window stays 4 by 4 and
    // ends at (10, 11).
    SetWindowPos(top, 0, 7, 8, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(WindowRectOf(top), (RECT{7, 8, 10, 11}));
}

TEST_F(Stacking, InsertAfterZeroRaisesAndAnyOtherValueKeepsTheOrder) {
    HWND parent = MakeWindow("p", WS_BORDER, 10, 5, 30, 12);
    HWND a = Child(parent, "a");
    HWND b = Child(parent, "b");
    ASSERT_EQ(GetWindow(parent, GW_CHILD), b);
    SetWindowPos(a, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(parent, GW_CHILD), b);
    SetWindowPos(a, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(parent, GW_CHILD), a);
    // Only the front is compared, because the parent was not given a spy name.
    EXPECT_EQ(ZOrder().substr(0, 3), "a b");
}

TEST_F(Stacking, ShowAndHideFlagsAndTheFrameResult) {
    HWND w = Spied(MakeWindow("w", WS_BORDER, 0, 0, 10, 5), "w");
    HWND c = Child(w, "c");
    // The forced answer to WM_NCPAINT shows that SWP_DRAWFRAME makes SetWindowPos return the
    // frame's result.
    Spy::Get().forced[{w, WM_NCPAINT}] = 7;
    Log().clear();
    EXPECT_EQ(SetWindowPos(w, 1, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW | SWP_DRAWFRAME | SWP_NOREDRAW),
              7);
    // Unlike ShowWindow, the hide flag sends no WM_SHOW first. The frame is painted last, and
    // SWP_NOREDRAW does not hold it back.
    EXPECT_EQ(Log(), (std::vector<std::string>{"w WM_SHOWWINDOW 0 0", "c WM_SHOWWINDOW 0 0",
                                               "w WM_NCPAINT 0 0"}));
    EXPECT_FALSE(IsWindowVisible(c));
    SetWindowPos(w, 1, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    EXPECT_TRUE(IsWindowVisible(c));
}

TEST_F(Stacking, SendWindowToBottomPutsItsBlockInFrontOfItsParent) {
    HWND parent = Spied(MakeWindow("p", 0, 0, 0, 40, 20), "p");
    HWND a = Child(parent, "a");
    Child(a, "a1");
    Child(parent, "b");
    // New windows go to the front, so b already lies above a's block. Raising a first gives the
    // call below something to move.
    RaiseWindow(a);
    ASSERT_EQ(ZOrder(), "a1 a b p");
    ASSERT_EQ(CreationList(parent), "a b");
    Log().clear();
    EXPECT_EQ(SendWindowToBottom(a), 1);
    EXPECT_EQ(ZOrder(), "b a1 a p");
    // The z-order and both lists under the parent must agree that a is now last, while its parent
    // stays the same.
    EXPECT_EQ(ChildList(parent), "b a");
    EXPECT_EQ(CreationList(parent), "b a");
    EXPECT_EQ(GetParent(a), parent);
    EXPECT_TRUE(Log().empty());  // no messages, no drawing
    // Already followed by its parent: the order stays.
    EXPECT_EQ(SendWindowToBottom(a), 1);
    EXPECT_EQ(ZOrder(), "b a1 a p");
}

TEST_F(Stacking, SendWindowToBottomOfATopLevelWindowMovesItToTheEndOfTheList) {
    HWND x = Spied(MakeWindow("x"), "x");
    HWND y = Spied(MakeWindow("y"), "y");
    Child(y, "y1");
    ASSERT_EQ(ZOrder(), "y1 y x");
    // y1 travels with y and stays in front of it, so the block keeps its inner order.
    SendWindowToBottom(y);
    // The desktop is not on the list: the block goes to its end.
    EXPECT_EQ(ZOrder(), "x y1 y");
    EXPECT_EQ(ChildList(GetDesktopWindow()), "x y");
    EXPECT_EQ(GetWindow(x, GW_HWNDLAST), y);
}

TEST_F(Stacking, SendWindowToBottomLeavesAnOnlyChildAndOddWindowsAlone) {
    HWND parent = Spied(MakeWindow("p"), "p");
    HWND only = Child(parent, "only");
    EXPECT_EQ(SendWindowToBottom(only), 1);
    EXPECT_EQ(ZOrder(), "only p");
    // A null handle gives 1 here, while SetWindowPos gives 0 for it.
    EXPECT_EQ(SendWindowToBottom(0), 1);
    EXPECT_EQ(SendWindowToBottom(GetDesktopWindow()), 1);
    // A menu window names its owner as parent without being its child.
    Child(parent, "other");
    HWND menu = tavix::wm::CreateGenericWindow(0, 0, 0, 0, 5, nullptr, 0x70, 0, 0, 0);
    Spied(menu, "menu");
    tavix::wm::Resolve(menu)->state |= WF_MENU;
    // The parent link is set by hand without adding the menu to the child list. Unlinking it from
    // that list would look for an entry that is not there, so the call has to leave all the links
    // as they are.
    tavix::wm::Resolve(menu)->pParent = tavix::wm::Resolve(parent);
    const std::string before = ZOrder();
    EXPECT_EQ(SendWindowToBottom(menu), 1);
    EXPECT_EQ(ZOrder(), before);
    EXPECT_EQ(ChildList(parent), "other only");
}

}  // namespace
