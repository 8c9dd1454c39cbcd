// Frames drawn during a full-screen repaint keep their text rows out of the
// windows above them: where such a window paints nothing itself, the
// desktop stays under it on those rows, while the client fill, which only
// the screen and the ancestors clip, shows through. One case per rule of
// the covered-columns mask, each on a screen with many windows, so that the
// coverage worked out once for the repaint has to answer for every one.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "screen/paint_fixture.h"
#include "tavix.h"
#include "wm/wm_internal.h"

namespace {

// Takes part in the repaint without painting anything.
LRESULT PaintsNothing(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCPAINT || message == WM_PAINT) return 1;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class RepaintMask : public tavix::testing::PaintTest {
  public:
    RepaintMask() : PaintTest({.rows = 12, .columns = 40}) {}

    using PaintTest::Make;
    HWND Blank(DWORD style, int x, int y, int width, int height, HWND parent = 0) {
        HWND hwnd = Make("", style, x, y, width, height, parent);
        SetWindowProc(hwnd, PaintsNothing);
        return hwnd;
    }
    // Bordered windows at the right edge, made before and after the case's
    // windows, so that the record of the repaint holds many entries.
    void Crowd(int count) {
        for (int i = 0; i < count; ++i) Make("", WS_BORDER | WS_CLIPSIBLINGS, 34, i % 8, 6, 4);
    }
    // The frame's rows 1 and 4, columns 0 to 19, characters only.
    std::string Top() const { return Text(1, 0, 20); }
    std::string Bottom() const { return Text(4, 0, 20); }
};

constexpr DWORD kFrame = WS_BORDER | WS_CLIPSIBLINGS;

struct Case {
    const char* name;
    // Builds the windows; a bordered window on rows 1 to 4, columns 0 to 19,
    // and what lies around it.
    void (*build)(RepaintMask& t);
    const char* top;
    const char* bottom;
};

const Case kCases[] = {
    {"TopLevelWindowAbove",
     [](RepaintMask& t) {
         t.Crowd(5);
         t.Make("", kFrame, 0, 1, 20, 4);
         t.Blank(0, 4, 0, 4, 2);  // over columns 4-7 of row 1
         t.Crowd(5);
     },
     "┌───    ───────────┐", "└──────────────────┘"},
    {"SiblingAboveInsideAParent",
     [](RepaintMask& t) {
         HWND parent = t.Make("", 0, 0, 0, 30, 10);
         t.Crowd(3);
         t.Make("", WS_CHILD | kFrame, 0, 1, 20, 4, parent);
         t.Blank(WS_CHILD, 10, 4, 3, 2, parent);  // over columns 10-12 of row 4
     },
     "┌──────────────────┐", "└─────────   ──────┘"},
    {"SiblingAboveTheParent",
     [](RepaintMask& t) {
         HWND outer = t.Make("", 0, 0, 0, 30, 10);
         HWND parent = t.Make("", WS_CHILD, 0, 0, 30, 10, outer);
         t.Make("", WS_CHILD | kFrame, 0, 1, 20, 4, parent);
         t.Blank(WS_CHILD, 15, 1, 3, 1, outer);  // over columns 15-17 of row 1
     },
     "┌──────────────   ─┐", "└──────────────────┘"},
    {"MenuWindowInFront",
     [](RepaintMask& t) {
         HWND parent = t.Make("", 0, 0, 0, 30, 10);
         t.Make("", WS_CHILD | kFrame, 0, 1, 20, 4, parent);
         HWND menu = t.Blank(0, 2, 4, 3, 1);
         tavix::wm::Resolve(menu)->state |= WF_MENU;
     },
     "┌──────────────────┐", "└─   ──────────────┘"},
    {"ChildInTheFrameWithClipChildren",
     [](RepaintMask& t) {
         HWND parent = t.Make("", WS_BORDER | WS_CLIPCHILDREN, 0, 1, 20, 4);
         // A scroll bar lies in its parent's frame, over columns 5-8 of row 4.
         HWND bar = CreateWindowCore("SCROLLBAR", "", WS_CHILD, 5, 4, 4, 1, 0x1F, 0, parent, 0, 0,
                                     nullptr);
         SetWindowProc(bar, PaintsNothing);
     },
     "┌──────────────────┐", "└────    ──────────┘"},
    {"LowerAndHiddenWindowsMaskNothing",
     [](RepaintMask& t) {
         t.Blank(0, 4, 1, 4, 1);
         t.Make("", kFrame, 0, 1, 20, 4);
         t.Blank(WS_HIDDEN, 10, 1, 4, 1);
     },
     "┌──────────────────┐", "└──────────────────┘"},
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class RepaintMaskCases : public RepaintMask, public ::testing::WithParamInterface<Case> {};

TEST_P(RepaintMaskCases, FrameRowsKeepOutOfWindowsAbove) {
    GetParam().build(*this);
    RepaintScreen();
    EXPECT_EQ(Top(), GetParam().top);
    EXPECT_EQ(Bottom(), GetParam().bottom);
    // The sides are single cells, which only the visible area clips.
    for (int row = 2; row <= 3; ++row) EXPECT_EQ(Text(row, 0, 20), "│                  │");
}

INSTANTIATE_TEST_SUITE_P(Rules, RepaintMaskCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
