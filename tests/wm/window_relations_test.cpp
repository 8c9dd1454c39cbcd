// Relations between windows: GetWindow codes, FindWindow, IsChild,
// GetNextWindow's navigation order, SetParent and the z-order raise.
#include <algorithm>
#include <vector>

#include "support/window_system_fixture.h"

namespace {

using tavix::testing::WindowSystemTest;

class Relations : public WindowSystemTest {
  protected:
    // The order of creation matters. Each new window goes in front of the earlier ones, so the
    // global list reads c, b, a, parent and the child list c, b, a. The expected values in the
    // tests below rest on this.
    Relations() {
        parent = MakeWindow("Parent", WS_BORDER, 0, 0, 40, 20);
        a = MakeWindow("a", WS_CHILD, 1, 1, 5, 3, parent);
        b = MakeWindow("b", WS_CHILD, 7, 1, 5, 3, parent);
        c = MakeWindow("c", WS_CHILD, 14, 1, 5, 3, parent);
    }
    // The global z-order list from its head.
    std::vector<HWND> ZOrder() {
        std::vector<HWND> order;
        // The head is found by climbing from a window known to be on the list until GW_HWNDPREV
        // gives 0. It works wherever the parent stands, but the parent must still exist.
        HWND top = parent;
        while (HWND prev = GetWindow(top, GW_HWNDPREV)) top = prev;
        for (HWND h = top; h; h = GetWindow(h, GW_HWNDNEXT)) order.push_back(h);
        return order;
    }
    HWND parent, a, b, c;
};

// GW_HWNDNEXT and GW_HWNDPREV follow the global list across family borders, so the window after a
// is its own parent. GW_HWNDFIRST and GW_HWNDLAST stay among siblings: c and a. An unknown code or
// a zero handle gives 0.
TEST_F(Relations, GetWindowCodes) {
    struct Row {
        HWND hwnd;
        UINT code;
        HWND expected;
    } rows[] = {
        {c, GW_HWNDNEXT, b},
        {a, GW_HWNDNEXT, parent},
        {c, GW_HWNDPREV, 0},
        {b, GW_HWNDPREV, c},
        {a, GW_OWNER, 0},
        {parent, GW_CHILD, c},
        {a, GW_CHILD, 0},
        {a, GW_HWNDFIRST, c},
        {c, GW_HWNDLAST, a},
        {parent, GW_HWNDFIRST, parent},  // top-level windows are the desktop's children
        {GetDesktopWindow(), GW_HWNDFIRST, 0},
        {GetDesktopWindow(), GW_HWNDLAST, 0},
        {a, 7, 0},
        {0, GW_CHILD, 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(GetWindow(row.hwnd, row.code), row.expected)
            << "GetWindow(" << row.hwnd << ", " << row.code << ")";
    }
}

TEST_F(Relations, FindWindowComparesClassAndTitleWithoutCase) {
    EXPECT_EQ(FindWindow("normal", "PARENT"), parent);
    // Child windows are found as well as top-level ones.
    EXPECT_EQ(FindWindow("NORMAL", "b"), b);
    EXPECT_EQ(FindWindow("BUTTON", "b"), 0);
    EXPECT_EQ(FindWindow("NORMAL", "parent "), 0);
    // A null class or title matches nothing; it does not act as a wildcard.
    EXPECT_EQ(FindWindow(nullptr, "a"), 0);
    EXPECT_EQ(FindWindow("NORMAL", nullptr), 0);
    // The desktop is not on the list it searches; an empty title still counts.
    HWND untitled = MakeWindow("");
    EXPECT_EQ(FindWindow("NORMAL", ""), untitled);
}

TEST_F(Relations, IsChildWalksTheWholeSubtree) {
    HWND grandchild = MakeWindow("g", WS_CHILD, 2, 2, 1, 1, a);
    EXPECT_TRUE(IsChild(parent, a));
    EXPECT_TRUE(IsChild(parent, grandchild));
    EXPECT_TRUE(IsChild(GetDesktopWindow(), grandchild));
    // A window does not count as its own child.
    EXPECT_FALSE(IsChild(a, a));
    EXPECT_FALSE(IsChild(a, b));
    EXPECT_FALSE(IsChild(grandchild, parent));
    EXPECT_FALSE(IsChild(0, a));
}

TEST_F(Relations, TopLevelWindowsHaveTheDesktopAsParent) {
    EXPECT_EQ(GetParent(parent), GetDesktopWindow());
    EXPECT_EQ(GetParent(a), parent);
    EXPECT_EQ(GetParent(GetDesktopWindow()), 0);
    // The last child is the oldest one, since new children go to the front.
    EXPECT_EQ(GetLastChild(parent), a);
    EXPECT_EQ(GetLastChild(a), 0);
}

TEST_F(Relations, GetNextWindowSkipsFrameScrollBars) {
    // A scroll bar on the parent's own border lies outside its client area.
    HWND frameBar = CreateWindow("SCROLLBAR", "", WS_CHILD, 39, 0, 1, 20, parent, 0, 0, nullptr);
    // Created after the scroll bar, d leaves the bar between itself and c in the child list.
    // Stepping from d to c and back from c to d therefore tests the skip both ways.
    HWND d = MakeWindow("d", WS_CHILD, 20, 1, 5, 3, parent);
    // Child list, most recent first: d, frameBar, c, b, a.
    struct Row {
        HWND hwnd;
        UINT direction;
        HWND expected;
    } rows[] = {
        {d, 2, c}, {c, 1, d}, {c, 2, b}, {a, 2, 0}, {d, 1, 0}, {b, 3, 0}, {parent, 2, 0},
    };
    // Direction 2 moves towards older siblings and 1 towards newer ones. Both ends give 0 instead
    // of wrapping round, and so does the unknown direction 3.
    for (const Row& row : rows) {
        EXPECT_EQ(GetNextWindow(row.hwnd, row.direction), row.expected)
            << "GetNextWindow(" << row.hwnd << ", " << row.direction << ")";
    }
    (void)frameBar;
}

TEST_F(Relations, SetParentKeepsCoordinatesAndRaises) {
    HWND other = MakeWindow("Other", 0, 50, 10, 20, 10);
    // The result is the previous parent, so 0 can mean a refusal, as in the cycle test below.
    EXPECT_EQ(SetParent(a, other), parent);
    EXPECT_EQ(GetParent(a), other);
    EXPECT_FALSE(IsChild(parent, a));
    EXPECT_EQ(GetLastChild(other), a);
    EXPECT_EQ(GetWindow(other, GW_CHILD), 0);  // the child list only, not the creation list
    EXPECT_EQ(ZOrder().front(), a);

    EXPECT_EQ(SetParent(b, 0), parent);
    // A window created without a parent reports the desktop, but one detached with SetParent to 0
    // reports 0. It must stay on the global list all the same.
    EXPECT_EQ(GetParent(b), 0);
    std::vector<HWND> order = ZOrder();
    EXPECT_NE(std::find(order.begin(), order.end(), b), order.end());
}

TEST_F(Relations, SetParentRefusesACycle) {
    HWND grandchild = MakeWindow("g", WS_CHILD, 2, 2, 1, 1, a);
    // The grandchild already hangs below a, so accepting this would close a loop of parents. The
    // refusal must leave both links as they were, which the last two checks confirm.
    EXPECT_EQ(SetParent(a, grandchild), 0);
    EXPECT_EQ(SetParent(a, a), 0);
    EXPECT_EQ(GetParent(a), parent);
    EXPECT_EQ(GetParent(grandchild), a);
}

TEST_F(Relations, RaiseMovesTheWindowWithItsDescendantsToTheTop) {
    HWND other = MakeWindow("Other");
    EXPECT_EQ(ZOrder(), (std::vector<HWND>{other, c, b, a, parent}));
    EXPECT_TRUE(RaiseWindow(parent));
    // The whole group c, b, a, parent moves in front of the other window and keeps its inner
    // order.
    EXPECT_EQ(ZOrder(), (std::vector<HWND>{c, b, a, parent, other}));
    // Being on top is judged for the group: c stands at the head of the list, yet the parent has
    // nothing to gain from a raise.
    EXPECT_FALSE(RaiseWindow(parent));  // already on top
    EXPECT_TRUE(RaiseWindow(a));
    EXPECT_EQ(ZOrder(), (std::vector<HWND>{a, c, b, parent, other}));
    // Raising a child reorders the siblings too, so a is now the first child.
    EXPECT_EQ(GetWindow(parent, GW_CHILD), a);
}

}  // namespace
