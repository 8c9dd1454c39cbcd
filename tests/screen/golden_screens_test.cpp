// Whole screens of windows painted by a repaint, compared with golden
// dumps: overlapping frames with their titles and boxes, active and
// inactive; shadows in every placement; a maximised window; and the clip
// styles of text and rectangles.
#include <gtest/gtest.h>

#include "screen/paint_fixture.h"
#include "support/golden.h"
#include "tavix.h"
#include "wm/wm_internal.h"

namespace {

class GoldenScreens : public tavix::testing::PaintTest {
  protected:
    GoldenScreens() : PaintTest({.rows = 20, .columns = 64}) {}

    // A window that follows the system colours, as CreateWindow makes them.
    HWND SysColourWindow(const char* title, DWORD style, int x, int y, int w, int h,
                         HWND parent = 0) {
        return Make(title, style | WS_SYSCOLORS, x, y, w, h, parent, 255);
    }
    void Activate(HWND hwnd) { tavix::wm::Resolve(hwnd)->state |= WF_ACTIVECAPTION; }
    void Fill(HWND hwnd, char ch) { tavix::wm::Resolve(hwnd)->fillChar = static_cast<BYTE>(ch); }
};

constexpr DWORD kBoxes = WS_BORDER | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

TEST_F(GoldenScreens, OverlappingFramesWithTitlesAndBoxes) {
    HWND files = SysColourWindow("Files", kBoxes | WS_CLIPSIBLINGS, 1, 1, 26, 9);
    HWND notes = SysColourWindow("~Notes", WS_BORDER | WS_CLIPSIBLINGS, 18, 4, 22, 8);
    HWND editor = SysColourWindow("Editor", kBoxes | WS_CLIPSIBLINGS, 30, 2, 30, 12);
    Activate(editor);
    // Activatable windows have a filled caption bar, active and inactive.
    HWND inactive =
        SysColourWindow("Inactive", WS_BORDER | WS_CANACTIVATE | WS_SYSMENU, 2, 13, 24, 5);
    HWND active = SysColourWindow(
        "Active", WS_BORDER | WS_CANACTIVATE | WS_SYSMENU | WS_MAXIMIZEBOX, 34, 15, 24, 4);
    Activate(active);
    HWND child = SysColourWindow("Child", WS_BORDER | WS_CHILD, 32, 5, 14, 5, editor);
    (void)files, (void)notes, (void)inactive, (void)child;
    RepaintScreen();
    EXPECT_GOLDEN("overlapping_frames", vm.dump());
}

TEST_F(GoldenScreens, ShadowsInEveryPlacement) {
    HWND back = Make("", 0, 0, 0, 64, 20, 0, 0x1F);
    Fill(back, static_cast<char>(0xB1));
    struct Placement {
        DWORD bit;
        const char* title;
        int x, y;
    };
    const Placement placements[] = {
        {0, "below right", 4, 2},
        {0x10, "above left", 36, 3},
        {0x20, "below left", 36, 11},
        {0x40, "above right", 4, 12},
    };
    for (const Placement& p : placements) {
        HWND hwnd = Make(p.title, WS_BORDER | WS_SHADOW | p.bit, p.x, p.y, 18, 5, 0, 0x70);
        SetWindowState(hwnd, WF_DIALOG);
    }
    RepaintScreen();
    EXPECT_GOLDEN("shadows", vm.dump());
}

TEST_F(GoldenScreens, AMaximisedWindowShowsTheRestoreBox) {
    HWND hwnd = SysColourWindow("Maximised", kBoxes | WS_MAXIMIZE, 0, 0, 64, 20);
    Activate(hwnd);
    HWND other = SysColourWindow("Normal", kBoxes, 10, 5, 20, 6, hwnd);
    (void)other;
    RepaintScreen();
    EXPECT_GOLDEN("maximised", vm.dump());
}

TEST_F(GoldenScreens, ClipStylesOfTextAndRectangles) {
    HWND parent = Make("Clip styles", WS_BORDER, 0, 0, 64, 20, 0, 0x70);
    Activate(parent);
    // Two pairs of overlapping children: the lower one of the first pair
    // clips its text against its sibling, the lower one of the second pair
    // does not.
    HWND clipped =
        Make("clipped", WS_CHILD | WS_BORDER | WS_CLIPSIBLINGS, 2, 2, 28, 8, parent, 0x1F);
    Make("over", WS_CHILD | WS_BORDER, 14, 3, 12, 5, parent, 0x4F);
    HWND unclipped = Make("unclipped", WS_CHILD | WS_BORDER, 33, 2, 28, 8, parent, 0x1F);
    Make("over", WS_CHILD | WS_BORDER, 45, 3, 12, 5, parent, 0x4F);
    // A third pair: a rectangle of the lower window paints over its sibling.
    HWND painter =
        Make("rectangle", WS_CHILD | WS_BORDER | WS_CLIPSIBLINGS, 2, 11, 40, 8, parent, 0x1F);
    Make("over", WS_CHILD | WS_BORDER, 20, 12, 16, 5, parent, 0x4F);
    RepaintScreen();

    for (int row = 1; row <= 4; ++row) {
        WindowTextOut(clipped, row, 0, "text runs under the sibling.", 0x1E);
        WindowTextOut(unclipped, row, 0, "text runs over the sibling..", 0x1E);
    }
    HDC hdc = GetDC(painter);
    SetBkColor(hdc, 2);
    Rectangle(hdc, 14, 1, 26, 3);
    TextOut(hdc, 0, 4, "its text stays out of the sibling....", 37);
    ReleaseDC(painter, hdc);
    EXPECT_GOLDEN("clip_styles", vm.dump());
}

}  // namespace
