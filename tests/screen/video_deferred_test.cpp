// Deferred drawing: the off-screen copy, the flush of dirty rows and
// columns, the full refresh, and the fallback when no buffer can be had.
#include <gtest/gtest.h>

#include "platform/machine.h"
#include "screen/screen_internal.h"
#include "screen/video_fixture.h"
#include "support/window_system_fixture.h"
#include "tavix.h"

namespace {

using tavix::platform::MakeCell;
using tavix::testing::VideoScreen;

class Deferred : public ::testing::Test {
  protected:
    Deferred() : screen({.rows = 4, .columns = 12}) { screen.dots(); }
    // Puts a mark straight into video memory, past the drawing routines.
    void mark(int row, int col) { screen.vm.videoMemory()[row * 12 + col] = MakeCell('#', 0x4F); }
    VideoScreen screen;
};

TEST_F(Deferred, NothingReachesTheScreenUntilTheEnd) {
    BeginDeferredDrawing();
    EXPECT_TRUE(IsDeferredDrawing());
    EXPECT_FALSE(tavix::screen::DrawingToScreen());
    const std::string before = screen.vm.dump();
    WriteSpan(1, 2, 11, 0x70, "abc");
    FillSpan(2, 0, 11, 0x1F, '=');
    DrawBox(0, 0, 3, 11, 0x30, 1);
    EXPECT_EQ(screen.vm.dump(), before);
    EndDeferredDrawing();
    EXPECT_FALSE(IsDeferredDrawing());
    EXPECT_EQ(screen.vm.dump(),
              "╔══════════╗\n303030303030303030303030\n"
              "║.abc......║\n300770707007070707070730\n"
              "║==========║\n301F1F1F1F1F1F1F1F1F1F30\n"
              "╚══════════╝\n303030303030303030303030\n");
}

TEST_F(Deferred, OnlyDirtyRowsAndTheDirtyColumnRangeAreCopied) {
    BeginDeferredDrawing();
    WriteSpan(1, 3, 5, 0x70, "abc");
    WriteSpan(2, 6, 7, 0x70, "de");
    // Marks outside the dirty rows and columns must survive the flush.
    mark(0, 4);
    mark(1, 1);
    mark(1, 9);
    mark(3, 4);
    EndDeferredDrawing();
    EXPECT_EQ(screen.vm.textRow(0), "....#.......");
    EXPECT_EQ(screen.vm.textRow(1), ".#.abc...#..");
    EXPECT_EQ(screen.vm.textRow(2), "......de....");
    EXPECT_EQ(screen.vm.textRow(3), "....#.......");
}

TEST_F(Deferred, TheBufferStartsAsACopyOfTheScreen) {
    screen.vm.videoMemory()[12 + 4] = MakeCell('X', 0x4F);
    BeginDeferredDrawing();
    // The transparent character shows what the copy holds.
    WriteSpan(1, 3, 5, 0x70,
              "a\xFF"
              "b");
    EndDeferredDrawing();
    EXPECT_EQ(screen.vm.dumpRows(1, 1), "...aXb......\n070707704F70070707070707\n");
}

TEST_F(Deferred, ClearOffscreenBufferRefreshesEveryRow) {
    BeginDeferredDrawing();
    ClearOffscreenBuffer(0x1E);
    WriteSpan(2, 1, 11, 0x70, "x");
    mark(0, 0);
    mark(3, 11);
    EndDeferredDrawing();
    EXPECT_EQ(screen.vm.dump(),
              "            \n1E1E1E1E1E1E1E1E1E1E1E1E\n"
              "            \n1E1E1E1E1E1E1E1E1E1E1E1E\n"
              " x          \n1E701E1E1E1E1E1E1E1E1E1E\n"
              "            \n1E1E1E1E1E1E1E1E1E1E1E1E\n");
}

TEST_F(Deferred, StateIsResetAfterTheFlush) {
    BeginDeferredDrawing();
    ClearOffscreenBuffer(0x1E);
    EndDeferredDrawing();
    BeginDeferredDrawing();
    WriteSpan(0, 0, 0, 0x70, "z");
    mark(2, 5);
    EndDeferredDrawing();
    // Neither the full refresh nor the old range survived: only row 0,
    // column 0 was copied the second time.
    EXPECT_EQ(screen.vm.textRow(0), "z           ");
    EXPECT_EQ(screen.vm.charAt(2, 5), '#');
}

TEST_F(Deferred, MarkRowDirtyAndMarkColumnsDirtyWidenTheFlush) {
    BeginDeferredDrawing();
    FillCells(CellAddress(POINT{0, 3}), static_cast<WORD>(('q' << 8) | 0x70), 12);
    MarkRowDirty(3);
    MarkColumnsDirty(2, 4);
    MarkRowDirty(-1);
    MarkRowDirty(4);
    EndDeferredDrawing();
    EXPECT_EQ(screen.vm.textRow(3), "..qqq.......");
}

TEST_F(Deferred, MarkColumnsDirtyIsIgnoredOutsideDeferredDrawing) {
    MarkColumnsDirty(0, 11);
    MarkRowDirty(3);
    BeginDeferredDrawing();
    WriteSpan(3, 5, 5, 0x70, "v");
    FillCells(CellAddress(POINT{0, 3}), static_cast<WORD>(('q' << 8) | 0x70), 3);
    EndDeferredDrawing();
    EXPECT_EQ(screen.vm.textRow(3), ".....v......");
}

TEST_F(Deferred, BeginWhileOnDoesNotNest) {
    BeginDeferredDrawing();
    WriteSpan(1, 0, 11, 0x70, "kept");
    BeginDeferredDrawing();
    EndDeferredDrawing();
    EXPECT_FALSE(IsDeferredDrawing());
    EXPECT_EQ(screen.vm.textRow(1), "kept........");
    EndDeferredDrawing();
    EXPECT_EQ(screen.vm.textRow(1), "kept........");
}

TEST_F(Deferred, MouseCursorCallsBalance) {
    BeginDeferredDrawing();
    WriteSpan(1, 0, 11, 0x70, "m");
    EndDeferredDrawing();
    EXPECT_EQ(screen.vm.mouseShowCount(), 0);
}

// A window that gives memory back when asked, so that running out of memory
// makes the allocator return null instead of stopping the program.
LRESULT GivesMemoryBack(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return message == WM_COMPACTING ? 1 : DefWindowProc(hwnd, message, wParam, lParam);
}

void StartWindowSystemWithAnAnsweringWindow() {
    InitWindowSystem();
    HWND hwnd = CreateWindow("NORMAL", "", 0, 0, 0, 1, 1, 0, 0, 0, nullptr);
    SetWindowProc(hwnd, GivesMemoryBack);
}

TEST(DeferredFallback, FallsBackToTheScreenWhenTheBufferCannotBeAllocated) {
    auto& vm = tavix::testing::InstallMachine({.rows = 4, .columns = 12});
    StartWindowSystemWithAnAnsweringWindow();
    const size_t live = vm.liveAllocations();
    vm.failNextAllocations(2);  // the attempt and the retry after the broadcast
    BeginDeferredDrawing();
    EXPECT_FALSE(IsDeferredDrawing());
    EXPECT_TRUE(tavix::screen::DrawingToScreen());
    EXPECT_EQ(vm.liveAllocations(), live);
    // The repaint goes straight to the screen and its end is harmless.
    ClearOffscreenBuffer(0x1E);
    WriteSpan(1, 0, 11, 0x70, "direct");
    EXPECT_EQ(vm.textRow(1), "direct      ");
    EndDeferredDrawing();
    EXPECT_EQ(vm.textRow(1), "direct      ");
    EXPECT_EQ(vm.attrAt(0, 0), 0x1E);
    // With memory back, the next repaint gets its buffer.
    BeginDeferredDrawing();
    EXPECT_TRUE(IsDeferredDrawing());
    EndDeferredDrawing();
}

TEST(DeferredFallback, PartialAllocationIsGivenBack) {
    // A heap with room for everything but the screen-sized buffer itself.
    auto& vm = tavix::testing::InstallMachine({.rows = 4, .columns = 12});
    StartWindowSystemWithAnAnsweringWindow();
    const size_t live = vm.liveAllocations();
    vm.failNextAllocations(2, /*after=*/1);  // the dirty-row array succeeds
    BeginDeferredDrawing();
    EXPECT_FALSE(IsDeferredDrawing());
    EXPECT_EQ(vm.liveAllocations(), live);
    WriteSpan(3, 0, 11, 0x70, "shown");
    EXPECT_EQ(vm.textRow(3), "shown       ");
    EndDeferredDrawing();
}

TEST_F(Deferred, BufferIsAllocatedOnceAndKept) {
    BeginDeferredDrawing();
    EndDeferredDrawing();
    const size_t live = screen.vm.liveAllocations();
    BeginDeferredDrawing();
    EndDeferredDrawing();
    EXPECT_EQ(screen.vm.liveAllocations(), live);
}

}  // namespace
