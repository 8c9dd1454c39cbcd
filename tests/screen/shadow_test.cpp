// Window shadows: the four placements, the cells they recolour (characters
// kept), their clipping, and windows that draw their own.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "screen/paint_fixture.h"
#include "tavix.h"
#include "wm/wm_internal.h"

namespace {

using tavix::testing::Spy;
using Cells = std::set<std::pair<int, int>>;  // (row, column)

// Starts from a screen with one attribute throughout, so a cell with another attribute must have
// been recoloured. The letters advance by one along both rows and columns, which makes a character
// copied from a neighbouring cell show up.
class Shadows : public tavix::testing::PaintTest {
  protected:
    Shadows() { Letters(); }
    void Letters() {
        for (int r = 0; r < vm.rows(); ++r) {
            for (int c = 0; c < vm.columns(); ++c) {
                WriteCell(r, c, static_cast<BYTE>('a' + (r + c) % 26), 0x1F);
            }
        }
    }
    // The cells whose attribute is no longer 1Fh; every character is kept.
    Cells Recoloured() const {
        // Scans the whole screen, so a shadow cell in a wrong place is found as well as a missing
        // one. It also expects every changed attribute to be 07h, the initial shadow colour, and
        // therefore does not suit a test that sets another colour.
        Cells cells;
        for (int r = 0; r < vm.rows(); ++r) {
            for (int c = 0; c < vm.columns(); ++c) {
                EXPECT_EQ(vm.charAt(r, c), 'a' + (r + c) % 26) << r << "," << c;
                if (vm.attrAt(r, c) != 0x1F) {
                    EXPECT_EQ(vm.attrAt(r, c), 0x07) << r << "," << c;
                    cells.insert({r, c});
                }
            }
        }
        return cells;
    }
    // All four bounds are included, and the order is top, left, bottom, right, unlike the left,
    // top order of a RECT.
    static Cells Area(int top, int left, int bottom, int right) {
        Cells cells;
        for (int r = top; r <= bottom; ++r) {
            for (int c = left; c <= right; ++c) cells.insert({r, c});
        }
        return cells;
    }
    // The first set is taken by value, so the union is built in a copy.
    static Cells Join(Cells a, const Cells& b) {
        a.insert(b.begin(), b.end());
        return a;
    }
};

TEST_F(Shadows, EachPlacement) {
    // The window covers columns 10-15 and rows 5-8.
    struct Row {
        const char* name;
        DWORD placement;
        // A shadow is the window's own rectangle moved two columns sideways and one row up or
        // down, less the cells under the window. Below right gives columns 12-17 and rows 6-9: a
        // strip along row 9 and two columns, 16-17, beside rows 6-8.
        Cells expected;
    };
    const Row rows[] = {
        {"below right", 0, Join(Area(9, 12, 9, 17), Area(6, 16, 8, 17))},
        {"above left", 0x10, Join(Area(4, 8, 4, 13), Area(5, 8, 7, 9))},
        {"below left", 0x20, Join(Area(9, 8, 9, 13), Area(6, 8, 8, 9))},
        {"above right", 0x40, Join(Area(4, 12, 4, 17), Area(5, 16, 7, 17))},
        // The first matching bit wins.
        {"above left over below left", 0x30, Join(Area(4, 8, 4, 13), Area(5, 8, 7, 9))},
    };
    for (const Row& row : rows) {
        // Clears the shadow of the previous pass, whose cells would otherwise be counted in this
        // one.
        Letters();
        HWND hwnd = Make("", WS_SHADOW | row.placement, 10, 5, 6, 4);
        EXPECT_EQ(DrawShadow(hwnd), 1) << row.name;
        EXPECT_EQ(Recoloured(), row.expected) << row.name;
        DestroyWindow(hwnd);
    }
}

TEST_F(Shadows, ADialogShadowBelowRight) {
    HWND dialog = Make("", WS_SHADOW | WS_BORDER, 10, 5, 6, 4);
    SetWindowState(dialog, WF_DIALOG);
    EXPECT_EQ(DrawShadow(dialog), 1);
    EXPECT_EQ(Recoloured(), Join(Area(9, 12, 9, 17), Area(6, 16, 8, 17)));
}

TEST_F(Shadows, TheShadowColourIsReadAtEveryDrawing) {
    HWND hwnd = Make("", WS_SHADOW, 10, 5, 6, 4);
    // Index 1 is the shadow colour. It is changed after the window is made, so a colour remembered
    // at creation would show as 07h.
    SetSysColor(0, 1, 0x08);
    DrawShadow(hwnd);
    EXPECT_EQ(vm.attrAt(9, 12), 0x08);
}

TEST_F(Shadows, AChildsShadowStaysInsideItsParent) {
    HWND parent = Make("", 0, 0, 0, 17, 10);  // columns 0-16, rows 0-9
    HWND child = Make("", WS_CHILD | WS_SHADOW, 10, 5, 6, 4, parent);
    EXPECT_EQ(DrawShadow(child), 1);
    // The parent ends at column 16, so the right strip is one column wide instead of two and the
    // bottom strip loses column 17. Row 9 is still inside the parent.
    EXPECT_EQ(Recoloured(), Join(Area(9, 12, 9, 16), Area(6, 16, 8, 16)));
}

TEST_F(Shadows, AMenuShadowIsClippedOnlyByTheScreen) {
    HWND owner = Make("", 0, 0, 0, 12, 6);
    HWND menu = Make("", WS_SHADOW, 70, 20, 8, 4);
    tavix::wm::WindowRecord* m = tavix::wm::Resolve(menu);
    // Links the menu to an owner that covers only columns 0-11 and rows 0-5. Clipping to that
    // owner would remove the whole shadow, which lies at columns 72-79 and rows 21-24.
    m->pParent = tavix::wm::Resolve(owner);
    m->state |= WF_MENU;
    EXPECT_EQ(DrawShadow(menu), 1);
    EXPECT_EQ(Recoloured(), Join(Area(24, 72, 24, 79), Area(21, 78, 23, 79)));
}

TEST_F(Shadows, NoShadowForHiddenIconicOrPlainWindows) {
    EXPECT_EQ(DrawShadow(Make("", WS_SHADOW | WS_HIDDEN, 10, 5, 6, 4)), 0);
    EXPECT_EQ(DrawShadow(Make("", WS_SHADOW | WS_MINIMIZE, 10, 5, 6, 4)), 0);
    EXPECT_EQ(DrawShadow(Make("", 0, 10, 5, 6, 4)), 0);
    EXPECT_EQ(DrawShadow(999), 0);
    EXPECT_TRUE(Recoloured().empty());
}

TEST_F(Shadows, AWindowMayDrawItsOwnShadow) {
    HWND hwnd = MakeSpied("own", WS_SHADOW, 10, 5, 6, 4);
    // Makes the window answer 1 to WM_DRAWSHADOW. DrawShadow takes that as done and returns 1
    // without recolouring a cell itself.
    Spy::Get().forced[{hwnd, WM_DRAWSHADOW}] = 1;
    EXPECT_EQ(DrawShadow(hwnd), 1);
    EXPECT_TRUE(Recoloured().empty());
    // It is asked even when it has no shadow style.
    HWND plain = MakeSpied("plain", 0, 30, 5, 6, 4);
    Spy::Get().forced[{plain, WM_DRAWSHADOW}] = 1;
    EXPECT_EQ(DrawShadow(plain), 1);
}

}  // namespace
