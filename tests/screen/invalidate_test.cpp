// Update rectangles, UpdateWindow and BeginPaint/EndPaint: what is out of
// date, and which messages painting it sends.
#include <gtest/gtest.h>

#include <string>

#include "screen/paint_fixture.h"
#include "tavix.h"
#include "wm/wm_internal.h"

namespace {

using tavix::testing::Spy;

// The edges print in the order left, top, right, bottom, all inclusive; (1,1,0,0) is how an empty
// rectangle appears in these tests.
std::string Str(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

class Invalidate : public tavix::testing::PaintTest {
  protected:
    // A new window starts out of date with an erase pending. The update rectangle, the flag and
    // the message log are all cleared here, so that each test sees just what its own calls cause.
    Invalidate() {
        hwnd = MakeSpied("w", 0, 0, 0, 20, 20);  // client (0,0)-(19,19)
        ValidateRect(hwnd, nullptr);
        tavix::wm::Resolve(hwnd)->state &= ~WF_UPDATEPENDING;
        Spy::Get().log.clear();
    }
    // The last argument is 0, so reading the rectangle sends no erase message and does not disturb
    // the log.
    RECT Update() const {
        RECT r;
        GetUpdateRect(hwnd, &r, 0);
        return r;
    }
    HWND hwnd;
};

TEST_F(Invalidate, ANewWindowIsOutOfDateAndErasesFirst) {
    HWND fresh = Make("fresh", WS_BORDER, 5, 5, 10, 5);
    RECT r;
    EXPECT_EQ(GetUpdateRect(fresh, &r, 0), 1);
    // The border occupies columns 5 and 14 and rows 5 and 9. What remains is the client area,
    // reported in screen cells.
    EXPECT_EQ(Str(r), "(6,6,13,8)");
    EXPECT_TRUE(GetWindowState(fresh) & WF_UPDATEPENDING);
}

// Invalidating just records the area. Polling the queue yields no message, and WM_PAINT arrives
// when UpdateWindow sends it directly.
TEST_F(Invalidate, NoPaintMessageIsQueued) {
    InvalidateRect(hwnd, nullptr, 0);
    MSG msg;
    EXPECT_EQ(PeekMessage(&msg, 0, 0, 0, PM_REMOVE), 0);
    EXPECT_TRUE(LogOf("WM_PAINT").empty());
    UpdateWindow(hwnd);
    EXPECT_EQ(LogOf("WM_PAINT"), std::vector<std::string>{"w WM_PAINT 1"});
}

// A window keeps one update rectangle, so the second call widens it to the box around both. Cells
// between them, such as (7,7), become out of date as well.
TEST_F(Invalidate, TwoRectanglesLeaveTheirBoundingBox) {
    const RECT a = {2, 2, 4, 4};
    const RECT b = {10, 10, 12, 12};
    EXPECT_EQ(InvalidateRect(hwnd, &a, 0), 1);
    EXPECT_EQ(InvalidateRect(hwnd, &b, 0), 1);
    EXPECT_EQ(Str(Update()), "(2,2,12,12)");
    EXPECT_FALSE(GetWindowState(hwnd) & WF_UPDATEPENDING);
}

TEST_F(Invalidate, TheRectangleIsLimitedToTheClientArea) {
    const RECT r = {15, -3, 40, 2};
    InvalidateRect(hwnd, &r, 1);
    // Each edge is limited separately: top -3 becomes 0 and right 40 becomes 19. A rectangle
    // wholly outside then adds nothing and must not shrink or empty what is already recorded.
    EXPECT_EQ(Str(Update()), "(15,0,19,2)");
    EXPECT_TRUE(GetWindowState(hwnd) & WF_UPDATEPENDING);
    const RECT outside = {30, 30, 40, 40};
    InvalidateRect(hwnd, &outside, 0);
    EXPECT_EQ(Str(Update()), "(15,0,19,2)");
}

// 0x100 is not zero, but its low byte is, so no erase is requested; 0x101 has low byte 1 and
// requests one.
TEST_F(Invalidate, EraseIsTestedInItsLowByte) {
    InvalidateRect(hwnd, nullptr, 0x100);
    EXPECT_FALSE(GetWindowState(hwnd) & WF_UPDATEPENDING);
    InvalidateRect(hwnd, nullptr, 0x101);
    EXPECT_TRUE(GetWindowState(hwnd) & WF_UPDATEPENDING);
}

TEST_F(Invalidate, AnInvalidHandleIsIgnored) {
    EXPECT_EQ(InvalidateRect(999, nullptr, 1), 0);
    EXPECT_EQ(ValidateRect(999, nullptr), 0);
    RECT r = {7, 7, 7, 7};
    EXPECT_EQ(GetUpdateRect(999, &r, 1), 0);
    // Even for an invalid handle the caller's rectangle is overwritten, with the empty one, so the
    // sevens must be gone.
    EXPECT_EQ(Str(r), "(1,1,0,0)");
    EXPECT_EQ(SetUpdateRect(999, &r), 0);
    EXPECT_EQ(UpdateWindow(999), 0);
}

// One rectangle cannot describe a hole. Removing the middle would need four, so the whole box
// stays out of date and is painted again, though the call still succeeds.
TEST_F(Invalidate, ValidatingTheMiddleLeavesTheWholeBox) {
    const RECT all = {0, 0, 9, 9};
    InvalidateRect(hwnd, &all, 0);
    const RECT middle = {3, 3, 6, 6};
    EXPECT_NE(ValidateRect(hwnd, &middle), 0);
    EXPECT_EQ(Str(Update()), "(0,0,9,9)");
}

// A part can be cut off when it spans the full height or width of the update. Columns 0 to 4 go
// first, which moves the left edge to 5; then rows 0 to 4 cover the remaining columns 5 to 9,
// which moves the top to 5.
TEST_F(Invalidate, ValidatingAHalfLeavesTheOtherHalf) {
    const RECT all = {0, 0, 9, 9};
    InvalidateRect(hwnd, &all, 0);
    const RECT leftHalf = {0, 0, 4, 9};
    EXPECT_NE(ValidateRect(hwnd, &leftHalf), 0);
    EXPECT_EQ(Str(Update()), "(5,0,9,9)");
    const RECT topRows = {0, 0, 19, 4};
    ValidateRect(hwnd, &topRows);
    EXPECT_EQ(Str(Update()), "(5,5,9,9)");
}

TEST_F(Invalidate, ValidatingMoreThanTheUpdateEmptiesIt) {
    const RECT part = {2, 2, 4, 4};
    InvalidateRect(hwnd, &part, 0);
    const RECT more = {0, 0, 30, 30};
    ValidateRect(hwnd, &more);
    EXPECT_EQ(GetUpdateRect(hwnd, nullptr, 0), 0);
    // The return value tells whether there was an update to validate, so the same call now gives
    // 0.
    EXPECT_EQ(ValidateRect(hwnd, &more), 0);  // nothing left to validate
}

TEST_F(Invalidate, ValidatingOutsideTheClientAreaChangesNothing) {
    const RECT part = {2, 2, 4, 4};
    InvalidateRect(hwnd, &part, 0);
    const RECT outside = {30, 30, 40, 40};
    EXPECT_NE(ValidateRect(hwnd, &outside), 0);
    EXPECT_EQ(Str(Update()), "(2,2,4,4)");
}

TEST_F(Invalidate, GetUpdateRectWithEraseSendsTheRectangle) {
    const RECT part = {2, 2, 4, 4};
    InvalidateRect(hwnd, &part, 0);
    Spy::Get().forced[{hwnd, WM_ERASEBKGND}] = 1;
    RECT r;
    EXPECT_EQ(GetUpdateRect(hwnd, &r, 1), 1);
    // The logged 65535 distinguishes this erase from the one BeginPaint sends, which is logged
    // with 1.
    ASSERT_EQ(LogOf("WM_ERASEBKGND"), std::vector<std::string>{"w WM_ERASEBKGND 65535"});
    EXPECT_EQ(Str(r), "(2,2,4,4)");
    // A caller without a rectangle still gets the erase, with one of its own.
    EXPECT_EQ(GetUpdateRect(hwnd, nullptr, 1), 1);
    EXPECT_EQ(LogOf("WM_ERASEBKGND").size(), 2u);
}

TEST_F(Invalidate, SetUpdateRectStoresOrEmpties) {
    const RECT r = {1, 2, 3, 4};
    EXPECT_EQ(SetUpdateRect(hwnd, &r), 1);
    EXPECT_EQ(Str(Update()), "(1,2,3,4)");
    EXPECT_EQ(SetUpdateRect(hwnd, nullptr), 1);
    EXPECT_EQ(GetUpdateRect(hwnd, nullptr, 0), 0);
}

// Records what WM_PAINT was given.
RECT paintedRect;
WPARAM paintedCount;
// The parameter is read as a rectangle just when the count is 1. The rectangle is copied, since
// the test looks at it after UpdateWindow has returned, and the message then goes on to the spy so
// that it is still logged and handled.
LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        paintedCount = wParam;
        if (wParam == 1) paintedRect = *reinterpret_cast<const RECT*>(lParam);
    }
    return tavix::testing::PaintingSpyProc(hwnd, message, wParam, lParam);
}

TEST_F(Invalidate, UpdateWindowPaintsTheUpdateRectangleOnce) {
    SetWindowProc(hwnd, RecordingProc);
    const RECT part = {2, 3, 4, 5};
    InvalidateRect(hwnd, &part, 0);
    EXPECT_EQ(UpdateWindow(hwnd), 1);
    EXPECT_EQ(paintedCount, 1);
    EXPECT_EQ(Str(paintedRect), "(2,3,4,5)");
    EXPECT_EQ(GetUpdateRect(hwnd, nullptr, 0), 0);
    // Repainting part of the client area must not redraw the frame.
    EXPECT_TRUE(LogOf("WM_NCPAINT").empty());
    Spy::Get().log.clear();
    UpdateWindow(hwnd);  // nothing out of date: nothing sent
    EXPECT_TRUE(Spy::Get().log.empty());
}

// BeginPaint moves the update into the PAINTSTRUCT: the rectangle goes to rcPaint, the pending
// erase is sent and its flag cleared, and the window counts as up to date before EndPaint is
// called.
TEST_F(Invalidate, BeginPaintErasesOnce) {
    InvalidateRect(hwnd, nullptr, 1);
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    ASSERT_NE(hdc, nullptr);
    EXPECT_EQ(ps.hdc, hdc);
    EXPECT_EQ(ps.fErase, 1);
    EXPECT_EQ(Str(ps.rcPaint), "(0,0,19,19)");
    EXPECT_EQ(LogOf("WM_ERASEBKGND"), std::vector<std::string>{"w WM_ERASEBKGND 1"});
    EXPECT_FALSE(GetWindowState(hwnd) & WF_UPDATEPENDING);
    EXPECT_EQ(GetUpdateRect(hwnd, nullptr, 0), 0);
    EXPECT_EQ(EndPaint(hwnd, &ps), 1);

    // With nothing out of date a context is still handed out, but with an empty rectangle and no
    // second erase.
    HDC again = BeginPaint(hwnd, &ps);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(ps.fErase, 0);
    EXPECT_EQ(Str(ps.rcPaint), "(1,1,0,0)");
    EXPECT_EQ(LogOf("WM_ERASEBKGND").size(), 1u);
    EXPECT_EQ(EndPaint(hwnd, &ps), 1);
}

// The erase message carries the device context.
LPARAM erasedWith;
// This replaces the spy procedure, so the parameter is kept in a variable instead of the log; the
// message still gets its default handling.
LRESULT EraseRecorder(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) erasedWith = lParam;
    return tavix::testing::PaintingDefaultProc(hwnd, message, wParam, lParam);
}

TEST_F(Invalidate, TheEraseMessageCarriesTheDeviceContext) {
    SetWindowProc(hwnd, EraseRecorder);
    InvalidateRect(hwnd, nullptr, 1);
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    EXPECT_EQ(erasedWith, reinterpret_cast<LPARAM>(hdc));
    EndPaint(hwnd, &ps);
}

TEST_F(Invalidate, BeginPaintAndEndPaintRefuseBadArguments) {
    PAINTSTRUCT ps;
    EXPECT_EQ(BeginPaint(hwnd, nullptr), nullptr);
    EXPECT_EQ(BeginPaint(999, &ps), nullptr);
    EXPECT_EQ(EndPaint(hwnd, nullptr), 0);
    HWND other = Make("other", 0, 30, 0, 5, 5);
    ASSERT_NE(BeginPaint(hwnd, &ps), nullptr);
    // The refused call must leave the context alive, or the correct EndPaint that follows would
    // fail.
    EXPECT_EQ(EndPaint(other, &ps), 0);  // not that window's context
    EXPECT_EQ(EndPaint(hwnd, &ps), 1);
}

TEST_F(Invalidate, BeginPaintWithoutMemoryLeavesTheUpdateRectangle) {
    const RECT part = {2, 3, 4, 5};
    InvalidateRect(hwnd, &part, 1);
    Spy::Get().forced[{hwnd, WM_COMPACTING}] = 1;  // gives memory back, in vain
    // Both the first attempt and the retry after WM_COMPACTING have to fail.
    vm.failNextAllocations(2);
    PAINTSTRUCT ps;
    EXPECT_EQ(BeginPaint(hwnd, &ps), nullptr);
    // The context must be obtained before any update state is changed. When that fails, the
    // rectangle and the pending erase remain, so a later paint can still do the work.
    EXPECT_EQ(Str(Update()), "(2,3,4,5)");
    EXPECT_TRUE(GetWindowState(hwnd) & WF_UPDATEPENDING);
    EXPECT_TRUE(LogOf("WM_ERASEBKGND").empty());
}

}  // namespace
