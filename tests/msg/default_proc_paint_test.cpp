// Painting in the default window procedure: WM_PAINT and WM_ERASEBKGND fill
// in the window's colour (or the device context's), within the visible
// rectangle during a full repaint; WM_NCPAINT draws the frame of the root
// classes that have one; WM_NCACTIVATE switches between the active and the
// inactive frame.
#include <string>

#include "support/window_system_fixture.h"
#include "wm/wm_internal.h"

namespace {

using tavix::testing::WindowSystemTest;

class DefaultPaint : public WindowSystemTest {
  protected:
    DefaultPaint() : WindowSystemTest({.rows = 12, .columns = 30}) {
        vm.fillScreen(tavix::platform::MakeCell('.', 0x07));
    }

    // A window of the given colour and fill character.
    HWND Make(const char* className, DWORD style, int x, int y, int w, int h, WORD attr,
              char fill = ' ', HWND parent = 0) {
        HWND hwnd =
            CreateWindowCore(className, "", style, x, y, w, h, attr, 0, parent, 0, 0, nullptr);
        tavix::wm::Resolve(hwnd)->fillChar = static_cast<BYTE>(fill);
        return hwnd;
    }

    std::string Rows(int top, int left, int bottom, int right) const {
        return vm.dumpRect(top, left, bottom, right);
    }

    // Row text starts with the given characters (UTF-8 for code page 437).
    bool RowStartsWith(int row, const std::string& text) const {
        return vm.textRow(row).rfind(text, 0) == 0;
    }
};

TEST_F(DefaultPaint, WmPaintFillsEachRectangleInTheWindowsColour) {
    HWND hwnd = Make("NORMAL", 0, 2, 1, 8, 4, 0x1E, '+');
    RECT rects[] = {{3, 2, 4, 2}, {6, 3, 8, 4}};
    EXPECT_EQ(SendMessage(hwnd, WM_PAINT, 2, reinterpret_cast<LPARAM>(rects)), 1);
    EXPECT_EQ(Rows(1, 2, 4, 9),
              "........\n"
              "0707070707070707\n"
              ".++.....\n"
              "071E1E0707070707\n"
              "....+++.\n"
              "070707071E1E1E07\n"
              "....+++.\n"
              "070707071E1E1E07\n");
    // A hidden window paints nothing; no rectangles to read is no fault.
    ShowWindow(hwnd, SW_HIDE);
    vm.fillScreen(tavix::platform::MakeCell('.', 0x07));
    SendMessage(hwnd, WM_PAINT, 2, reinterpret_cast<LPARAM>(rects));
    EXPECT_EQ(vm.charAt(2, 3), '.');
    ShowWindow(hwnd, SW_SHOW);
    vm.fillScreen(tavix::platform::MakeCell('.', 0x07));
    SendMessage(hwnd, WM_PAINT, 3, 0);
    EXPECT_EQ(vm.charAt(2, 3), '.');
}

TEST_F(DefaultPaint, WmPaintWithoutRectanglesErasesTheClientArea) {
    HWND hwnd = Make("NORMAL", WS_BORDER, 1, 1, 6, 4, 0x1E, '%');
    SendMessage(hwnd, WM_PAINT, 0, 0);
    EXPECT_EQ(Rows(1, 1, 4, 6),
              "......\n"
              "070707070707\n"
              ".%%%%.\n"
              "071E1E1E1E07\n"
              ".%%%%.\n"
              "071E1E1E1E07\n"
              "......\n"
              "070707070707\n");
}

TEST_F(DefaultPaint, EraseWithADeviceContextTakesItsColourOverTheUpdateRectangle) {
    HWND hwnd = Make("NORMAL", 0, 0, 0, 10, 3, 0x1E, '#');
    ValidateRect(hwnd, nullptr);
    DeviceContext dc = {hwnd, 0x4F, 0, {0, 0, 9, 2}};
    // Nothing to update: nothing erased.
    SendMessage(hwnd, WM_ERASEBKGND, 1, reinterpret_cast<LPARAM>(&dc));
    EXPECT_EQ(vm.charAt(0, 0), '.');
    RECT update = {2, 1, 4, 5};
    InvalidateRect(hwnd, &update, 0);
    SendMessage(hwnd, WM_ERASEBKGND, 1, reinterpret_cast<LPARAM>(&dc));
    EXPECT_EQ(Rows(0, 0, 2, 5),
              "......\n"
              "070707070707\n"
              "..###.\n"
              "07074F4F4F07\n"
              "..###.\n"
              "07074F4F4F07\n");
    // wParam FFFFh: the given rectangle in the window's own colour.
    RECT given = {8, 0, 9, 0};
    SendMessage(hwnd, WM_ERASEBKGND, 0xFFFF, reinterpret_cast<LPARAM>(&given));
    EXPECT_EQ(Rows(0, 7, 0, 9), ".##\n071E1E\n");
}

TEST_F(DefaultPaint, AFullRepaintFillsOnlyWhatIsVisible) {
    HWND parent = Make("NORMAL", WS_BORDER, 0, 0, 10, 6, 0x70, ' ');
    // Half of the child lies beyond its parent's client area.
    Make("NORMAL", WS_CHILD, 5, 2, 10, 2, 0x1E, '*', parent);
    RepaintScreen();
    EXPECT_TRUE(RowStartsWith(2, "│    ****│      ")) << vm.textRow(2);
}

TEST_F(DefaultPaint, NcPaintDrawsTheFrameOfWindowsThatHaveOne) {
    HWND normal = Make("NORMAL", WS_BORDER, 0, 0, 5, 3, 0x1E);
    HWND list = Make("LISTBOX", WS_BORDER, 10, 0, 5, 3, 0x1E);
    SendMessage(normal, WM_NCPAINT, 0, 0);
    SendMessage(list, WM_NCPAINT, 0, 0);
    EXPECT_TRUE(RowStartsWith(0, "┌───┐.........."));  // a list box draws its own
    EXPECT_TRUE(RowStartsWith(2, "└───┘.........."));
}

TEST_F(DefaultPaint, NcActivateSwitchesTheFrame) {
    HWND hwnd = Make("NORMAL", WS_BORDER, 0, 0, 5, 3, 0x1E);
    SendMessage(hwnd, WM_NCACTIVATE, 1, 0);
    EXPECT_TRUE(RowStartsWith(0, "╔═══╗"));
    EXPECT_TRUE(IsCaptionActive(hwnd));
    SendMessage(hwnd, WM_NCACTIVATE, 0, 0);
    EXPECT_TRUE(RowStartsWith(2, "└───┘"));
    EXPECT_FALSE(IsCaptionActive(hwnd));
}

}  // namespace
