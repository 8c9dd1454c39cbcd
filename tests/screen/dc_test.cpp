// Device contexts: making and releasing them, their colour, and the output
// calls with client coordinates.
#include <gtest/gtest.h>

#include <string>

#include "screen/paint_fixture.h"
#include "tavix.h"
#include "wm/wm_internal.h"

namespace {

using tavix::testing::Spy;

// Rectangles are compared as text so that a failed check prints its four edges. The edges are
// inclusive: a window ten columns wide at column 0 has right = 9.
std::string Str(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

class DeviceContexts : public tavix::testing::PaintTest {
  protected:
    // The expected rows below show a dot wherever a call wrote nothing, so every test here starts
    // from a screen of dots.
    DeviceContexts() { Dots(); }
};

// The window is 20 by 10 at (70,20), so its border alone would reach column 89 and row 29. The
// client area begins one cell inside, at (71,21), and the clip rectangle is cut at the last screen
// cell, (79,24).
TEST_F(DeviceContexts, GetDCTakesTheWindowsColourAndVisibleArea) {
    HWND hwnd = Make("", WS_BORDER, 70, 20, 20, 10, 0, 0x1F);
    HDC hdc = GetDC(hwnd);
    ASSERT_NE(hdc, nullptr);
    EXPECT_EQ(hdc->hwnd, hwnd);
    EXPECT_EQ(hdc->attr, 0x1F);
    EXPECT_EQ(hdc->frameStyle, 0);
    EXPECT_EQ(Str(hdc->rcClip), "(71,21,79,24)");
    EXPECT_EQ(ReleaseDC(hwnd, hdc), 1);
}

// A colour of 255 stands for "none of its own". The context must hold the looked-up system colour,
// index 9 for this window, and not the 255 itself.
TEST_F(DeviceContexts, TheDefaultColourReplaces255) {
    HWND hwnd = Make("", 0, 0, 0, 10, 5, 0, 255);
    HDC hdc = GetDC(hwnd);
    EXPECT_EQ(hdc->attr, GetSysColor(0, 9));
    ReleaseDC(hwnd, hdc);
}

// The two cases differ on purpose. A hidden window's context is clipped to the whole screen, while
// a window lying past the right edge gets the empty rectangle (1,1,0,0), whose right and bottom
// are smaller than its left and top.
TEST_F(DeviceContexts, ClipRectanglesOfHiddenAndClippedWindows) {
    HWND hidden = Make("", WS_HIDDEN, 0, 0, 10, 5);
    HWND away = Make("", 0, 100, 0, 10, 5);
    HDC a = GetDC(hidden);
    HDC b = GetDC(away);
    EXPECT_EQ(Str(a->rcClip), "(0,0,79,24)");
    EXPECT_EQ(Str(b->rcClip), "(1,1,0,0)");
    ReleaseDC(hidden, a);
    ReleaseDC(away, b);
}

// A release that names the wrong window returns 0 and must not free the context, which is why the
// text call in between still succeeds before the owner releases it.
TEST_F(DeviceContexts, ReleaseOnlyWithTheOwningWindow) {
    HWND one = Make("", 0, 0, 0, 10, 5);
    HWND two = Make("", 0, 20, 0, 10, 5);
    HDC hdc = GetDC(one);
    EXPECT_EQ(ReleaseDC(two, hdc), 0);
    EXPECT_EQ(ReleaseDC(one, nullptr), 0);
    EXPECT_EQ(TextOut(hdc, 0, 0, "still", 5), 1);  // the context is still there
    EXPECT_EQ(ReleaseDC(one, hdc), 1);
    EXPECT_EQ(GetDC(999), nullptr);
}

TEST_F(DeviceContexts, NoContextWithoutMemory) {
    HWND hwnd = tavix::testing::Spied(Make("", 0, 0, 0, 10, 5), "w");
    // The forced reply claims that memory was given back. Two failures are then needed, one for
    // the first attempt and one for the retry after WM_COMPACTING; with one failure the retry
    // would succeed.
    Spy::Get().forced[{hwnd, WM_COMPACTING}] = 1;
    vm.failNextAllocations(2);
    EXPECT_EQ(GetDC(hwnd), nullptr);
    // Every call refuses a null context.
    EXPECT_EQ(TextOut(nullptr, 0, 0, "x", 1), 0);
    EXPECT_EQ(SetTextColor(nullptr, 1), 0);
    EXPECT_EQ(Rectangle(nullptr, 0, 0, 1, 1), 0);
    RECT r = {0, 0, 1, 1};
    EXPECT_EQ(FillRect(nullptr, &r, 0x70), 0);
    EXPECT_EQ(FrameRect(nullptr, &r, 0x70), 0);
    EXPECT_EQ(InvertRect(nullptr, &r), 0);
}

TEST_F(DeviceContexts, TextAndBackgroundColours) {
    HWND hwnd = Make("", 0, 0, 0, 10, 5, 0, 0x1F);
    HDC hdc = GetDC(hwnd);
    // Each setter returns the colour it replaces. 0x1F is text 15 on background 1, so the first
    // call returns 15 and leaves 0x14, and the second returns 1 and leaves 0x24.
    EXPECT_EQ(SetTextColor(hdc, 4), 15);
    EXPECT_EQ(hdc->attr, 0x14);
    EXPECT_EQ(SetBkColor(hdc, 2), 1);
    EXPECT_EQ(hdc->attr, 0x24);
    EXPECT_EQ(GetTextColor(hdc), 4);
    EXPECT_EQ(GetBkColor(hdc), 2);
    // The text colour is not masked: above 15 it reaches the background.
    SetTextColor(hdc, 0x31);
    // The attribute was 0x24. Its background bits 0x20 are kept and the whole 0x31 is combined
    // with them, which gives 0x31, so background 2 has become 3.
    EXPECT_EQ(hdc->attr, 0x31 | 0x20);
    ReleaseDC(hwnd, hdc);
}

TEST_F(DeviceContexts, TextOutWritesFromTheClientOrigin) {
    HWND hwnd = Make("", WS_BORDER, 0, 0, 20, 5, 0, 0x1F);  // client starts at (1,1)
    HDC hdc = GetDC(hwnd);
    EXPECT_EQ(TextOut(hdc, 0, 0, "Hello, World!", 13), 1);
    // Client column 0 is screen column 1, so the thirteen characters fill columns 1 to 13. Column
    // 0 belongs to the border and keeps its dot, because a text call draws no frame.
    EXPECT_EQ(vm.textRow(1).substr(0, 16), ".Hello, World!..");
    EXPECT_EQ(vm.attrAt(1, 1), 0x1F);
    EXPECT_EQ(vm.attrAt(1, 13), 0x1F);
    ReleaseDC(hwnd, hdc);
}

TEST_F(DeviceContexts, TextOutWritesAtMostLengthCharacters) {
    HWND hwnd = Make("", 0, 0, 0, 20, 5, 0, 0x1F);
    HDC hdc = GetDC(hwnd);
    const char text[] = "abcdef";
    // TextOut takes the column before the row: this is column 2 of row 1.
    EXPECT_EQ(TextOut(hdc, 2, 1, text, 3), 1);
    EXPECT_EQ(vm.textRow(1).substr(0, 7), "..abc..");
    EXPECT_STREQ(text, "abcdef");                // the caller's string is untouched
    EXPECT_EQ(TextOut(hdc, 0, 2, "xy", 50), 1);  // stops at the end of the string
    EXPECT_EQ(vm.textRow(2).substr(0, 3), "xy.");
    // A zero or negative length and a null string count as success with nothing to write; row 3
    // must keep its dots after all three calls.
    EXPECT_EQ(TextOut(hdc, 0, 3, "xy", 0), 1);
    EXPECT_EQ(TextOut(hdc, 0, 3, "xy", -4), 1);
    EXPECT_EQ(TextOut(hdc, 0, 3, nullptr, 4), 1);
    EXPECT_EQ(vm.textRow(3).substr(0, 3), "...");
    ReleaseDC(hwnd, hdc);
}

TEST_F(DeviceContexts, FillRectTakesScreenCellsAndConvertsThem) {
    HWND hwnd = Make("", WS_BORDER, 0, 0, 10, 5, 0, 0x1F);
    tavix::wm::Resolve(hwnd)->fillChar = '#';
    HDC hdc = GetDC(hwnd);
    // Unlike FrameRect and InvertRect, FillRect reads screen cells. It subtracts the client origin
    // (1,1) and stores the result in the caller's rectangle, so (2,2,4,3) comes back as (1,1,3,2).
    // A caller that reuses the rectangle would fill a different place.
    RECT r = {2, 2, 4, 3};
    EXPECT_EQ(FillRect(hdc, &r, 0x4E), 1);
    EXPECT_EQ(Str(r), "(1,1,3,2)");
    EXPECT_EQ(vm.textRow(2).substr(0, 6), "..###.");
    EXPECT_EQ(vm.attrAt(3, 2), 0x4E);
    // With right below left there is no cell to fill, and the call reports 0.
    RECT empty = {1, 1, 0, 0};
    EXPECT_EQ(FillRect(hdc, &empty, 0x4E), 0);
    ReleaseDC(hwnd, hdc);
}

TEST_F(DeviceContexts, FrameRectDrawsABoxInTheFrameStyle) {
    HWND hwnd = Make("", WS_BORDER, 0, 0, 10, 6, 0, 0x1F);
    HDC hdc = GetDC(hwnd);
    RECT r = {0, 0, 2, 2};
    EXPECT_EQ(FrameRect(hdc, &r, 0x70), 1);
    // The line set is read from the context at each call, so the change affects the second box and
    // not the first.
    hdc->frameStyle = 1;
    RECT second = {4, 0, 6, 2};
    EXPECT_EQ(FrameRect(hdc, &second, 0x70), 1);
    // The dump covers rows 1 to 3 and columns 1 to 7, each row as text followed by two hex digits
    // per cell. The second box starts at client column 4, screen column 5, which leaves column 4
    // as an untouched gap. The middle cells stay 07: just the outline is painted.
    EXPECT_EQ(vm.dumpRect(1, 1, 3, 7),
              "┌─┐.╔═╗\n70707007707070\n│.│.║.║\n70077007700770\n└─┘.╚═╝\n70707007707070\n");
    ReleaseDC(hwnd, hdc);
}

TEST_F(DeviceContexts, InvertRectTakesClientCells) {
    HWND hwnd = Make("", WS_BORDER, 0, 0, 10, 6, 0, 0x1F);
    HDC hdc = GetDC(hwnd);
    RECT r = {0, 0, 1, 0};
    EXPECT_EQ(InvertRect(hdc, &r), 1);
    // Inverting flips the low seven bits: 0x07 becomes 0x78. The rectangle holds client columns 0
    // and 1, which are screen columns 1 and 2, so column 3 is the first one left alone.
    EXPECT_EQ(vm.attrAt(1, 1), 0x07 ^ 0x7F);
    EXPECT_EQ(vm.attrAt(1, 3), 0x07);
    ReleaseDC(hwnd, hdc);
}

// Rectangle ignores WS_CLIPSIBLINGS and text output obeys it, although both go through the same
// context. The sibling covers columns 5 to 14 of rows 2 to 4, so cell (3,8) lies under it.
TEST_F(DeviceContexts, RectanglePaintsOverAnOverlappingSibling) {
    HWND parent = Make("", 0, 0, 0, 40, 20, 0, 0x07);
    HWND lower = Make("", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 20, 10, parent, 0x1F);
    Make("", WS_CHILD, 5, 2, 10, 3, parent, 0x4F);
    RepaintScreen();
    EXPECT_EQ(vm.attrAt(3, 8), 0x4F);
    HDC hdc = GetDC(lower);
    SetBkColor(hdc, 6);
    EXPECT_EQ(Rectangle(hdc, 2, 1, 12, 4), 1);
    EXPECT_EQ(vm.attrAt(3, 8), 0x6F);  // over the sibling
    EXPECT_EQ(vm.charAt(3, 8), ' ');
    // The text of the same window stays out of the sibling's cells.
    TextOut(hdc, 0, 3, "xxxxxxxxxx", 10);
    EXPECT_EQ(vm.charAt(3, 4), 'x');
    // The blank was left by the rectangle above; the text ends at column 4, just before the
    // sibling.
    EXPECT_EQ(vm.charAt(3, 5), ' ');
    // Clipped to the window's visible area, not beyond it.
    EXPECT_EQ(Rectangle(hdc, 15, 8, 30, 12), 1);
    // The window ends at row 9, column 19. The rectangle asks for more, and the parent's 0x07 must
    // survive both one column to the right and one row below.
    EXPECT_EQ(vm.attrAt(9, 19), 0x6F);
    EXPECT_EQ(vm.attrAt(9, 20), 0x07);
    EXPECT_EQ(vm.attrAt(10, 15), 0x07);
    ReleaseDC(lower, hdc);
}

class DefaultColours : public tavix::testing::WindowSystemTest {};

// These windows are created through CreateWindow with no colour given, so the class alone decides
// which system colour is found.
TEST_F(DefaultColours, EachBuiltInClassHasItsSystemColour) {
    struct Row {
        const char* className;
        int colourIndex;
    };
    const Row rows[] = {{"NORMAL", 9},    {"BUTTON", 21},      {"EDIT", 25},
                        {"LISTBOX", 24},  {"STATIC", 7},       {"FRAME", 7},
                        {"CHECKBOX", 23}, {"RADIOBUTTON", 23}, {"COMBOBOX", 9}};
    for (const Row& row : rows) {
        HWND hwnd = CreateWindow(row.className, "", 0, 0, 0, 5, 3, 0, 0, 0, nullptr);
        ASSERT_NE(hwnd, 0) << row.className;
        EXPECT_EQ(GetWindowDefaultAttr(hwnd), GetSysColor(0, row.colourIndex)) << row.className;
    }
}

// The state flag outranks the class: a NORMAL window would give index 9, and with WF_MENU it gives
// index 3.
TEST_F(DefaultColours, AMenuWindowOfTheNormalClass) {
    HWND hwnd = MakeWindow("m", 0, 0, 0, 5, 3);
    SetWindowState(hwnd, WF_MENU);
    EXPECT_EQ(GetWindowDefaultAttr(hwnd), GetSysColor(0, 3));
}

TEST_F(DefaultColours, ARegisteredClassNamesItsOwnOrFollowsItsBase) {
    WNDCLASS own = {};
    own.lpszClassName = "OWNCOLOUR";
    own.hbrBackground = 0x5E;
    ASSERT_EQ(RegisterClass(&own), 1);
    // The background stays 0 here, which means that the base class is asked, so 0x5E is inherited
    // from OWNCOLOUR.
    WNDCLASS derived = {};
    derived.lpszClassName = "DERIVED";
    derived.lpszBaseClassName = "OWNCOLOUR";
    ASSERT_EQ(RegisterClass(&derived), 1);
    WNDCLASS plain = {};
    plain.lpszClassName = "PLAINLIST";
    plain.lpszBaseClassName = "LISTBOX";
    // 255 also passes the question to the base. LISTBOX is built in, so the answer is its system
    // colour, index 24.
    plain.hbrBackground = 255;
    ASSERT_EQ(RegisterClass(&plain), 1);
    EXPECT_EQ(GetWindowDefaultAttr(CreateWindow("OWNCOLOUR", "", 0, 0, 0, 5, 3, 0, 0, 0, 0)), 0x5E);
    EXPECT_EQ(GetWindowDefaultAttr(CreateWindow("DERIVED", "", 0, 0, 0, 5, 3, 0, 0, 0, 0)), 0x5E);
    EXPECT_EQ(GetWindowDefaultAttr(CreateWindow("PLAINLIST", "", 0, 0, 0, 5, 3, 0, 0, 0, 0)),
              GetSysColor(0, 24));
}

}  // namespace
