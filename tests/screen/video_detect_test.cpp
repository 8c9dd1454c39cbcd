// Finding the adapter and the text geometry, and switching the line count.
#include <gtest/gtest.h>

#include "platform/machine.h"
#include "platform/virtual_machine.h"
#include "screen/screen_internal.h"
#include "screen/video_fixture.h"
#include "tavix.h"

namespace {

using tavix::testing::VideoScreen;
using tavix::vm::VirtualMachine;

// Each test builds a VideoScreen, which makes a virtual machine current and runs InitVideo on it,
// and then compares what the driver reports with what the machine holds. The machine's adapter and
// size are fixed before that first InitVideo, so the driver finds them by detection. Tests that
// resize the machine afterwards call ScreenSizeChanged or InitVideo before drawing, because the
// driver keeps its own row count, column count and target pointer. The later tests follow the
// offscreen buffer through such a change, since its size has to match the screen it is copied to.
TEST(InitVideo, FindsModeGeometryAndColourSegment) {
    VideoScreen screen({.mode = 3, .rows = 43, .columns = 132});
    EXPECT_EQ(InitVideo(), 3);
    EXPECT_EQ(GetStartMode(), 3);
    EXPECT_EQ(GetScreenRows(), 43);
    EXPECT_EQ(GetScreenCols(), 132);
    EXPECT_EQ(tavix::screen::HardwareSegment(), 0xB800);
    EXPECT_EQ(tavix::screen::VideoTarget(), screen.vm.videoMemory());
    EXPECT_EQ(tavix::screen::PageTarget(), screen.vm.videoMemory());
    EXPECT_TRUE(tavix::screen::DrawingToScreen());
}

TEST(InitVideo, MonochromeAdapterUsesTheMonoSegment) {
    VideoScreen screen({.mode = 7});
    EXPECT_EQ(GetStartMode(), 7);
    EXPECT_EQ(tavix::screen::HardwareSegment(), 0xB000);
}

TEST(InitVideo, WithoutEgaTheRowCountIs25) {
    for (int rows : {25, 50}) {
        // The screen lives inside the loop, so its destructor clears the current machine before
        // the next one is installed. The 50-row pass is the telling one: without EGA the driver
        // reports 25 although the machine has more rows.
        VideoScreen screen({.ega = false, .vga = false, .rows = rows});
        EXPECT_EQ(GetScreenRows(), 25) << "machine rows " << rows;
    }
}

TEST(InitVideo, RowsNeverExceedTheMachinesVideoMemory) {
    // Without the font service the preset says 25, but this screen has 10
    // rows: writes below them must not land outside video memory.
    VideoScreen screen({.ega = false, .vga = false, .rows = 10, .columns = 8});
    EXPECT_EQ(GetScreenRows(), 10);
    // Row 20 would be valid for the preset of 25 rows but not for this 10-row machine, so the span
    // has to be dropped. The fill asks for rows 0 to 30 and must stop at row 9, whose last cell is
    // column 7.
    WriteSpan(20, 0, 7, 0x70, "beyond");
    FillBlock(0, 0, 30, 7, 0x70);
    EXPECT_EQ(screen.vm.attrAt(9, 7), 0x70);
}

TEST(InitVideo, MultitaskerIsDetected) {
    {
        // The inner scope ends this screen before the plain one is built. VideoScreen's destructor
        // sets the current machine to null, so overlapping lifetimes would leave the second screen
        // without its machine.
        VideoScreen screen({.multitasker = true});
        EXPECT_TRUE(tavix::screen::MultitaskerPresent());
        EXPECT_EQ(DetectMultitasker(), 1);
        // Its shadow buffer is the machine's video memory.
        EXPECT_EQ(tavix::screen::VideoTarget(), screen.vm.videoMemory());
    }
    VideoScreen plain;
    EXPECT_EQ(DetectMultitasker(), 0);
    // Detection on the plain machine must replace the earlier positive result, which would
    // otherwise carry over within the process.
    EXPECT_FALSE(tavix::screen::MultitaskerPresent());
}

TEST(AdapterChecks, EgaAndVgaFollowTheMachine) {
    struct AdapterCase {
        bool ega;
        bool vga;
        BOOL egaPresent;
        BOOL vgaPresent;
    };
    const AdapterCase cases[] = {
        {true, true, 1, 1},
        {true, false, 1, 0},
        {false, false, 0, 0},
    };
    for (const AdapterCase& c : cases) {
        VideoScreen screen({.ega = c.ega, .vga = c.vga});
        EXPECT_EQ(IsEGAPresent(), c.egaPresent) << "ega " << c.ega << " vga " << c.vga;
        EXPECT_EQ(IsVGAPresent(), c.vgaPresent) << "ega " << c.ega << " vga " << c.vga;
    }
}

TEST(ToggleScreenLines, VgaSwitchesTo50RowsAndBack) {
    // The default configuration has 25 rows and a VGA, so the first toggle goes up to 50 and the
    // second comes back.
    VideoScreen screen;
    ASSERT_EQ(GetScreenRows(), 25);
    EXPECT_EQ(ToggleScreenLines(), 1);
    EXPECT_EQ(GetScreenRows(), 50);
    EXPECT_EQ(screen.vm.rows(), 50);
    EXPECT_FALSE(screen.vm.cursorEmulation());
    EXPECT_EQ(screen.vm.cursorStart(), 6);
    EXPECT_EQ(screen.vm.cursorEnd(), 0);
    // Video memory moved with the size change; the writers follow it.
    EXPECT_EQ(tavix::screen::VideoTarget(), screen.vm.videoMemory());
    // Row 49 is the last of 50 rows. The write lands there only if the driver has taken over both
    // the new row count and the new memory address.
    WriteSpan(49, 0, 79, 0x70, "last row");
    EXPECT_EQ(screen.vm.textRow(49).substr(0, 8), "last row");

    EXPECT_EQ(ToggleScreenLines(), 1);
    EXPECT_EQ(GetScreenRows(), 25);
    EXPECT_EQ(screen.vm.rows(), 25);
    EXPECT_EQ(screen.vm.videoModeSet(), 3);
    EXPECT_TRUE(screen.vm.cursorEmulation());
    EXPECT_EQ(screen.vm.cursorStart(), 6);
    EXPECT_EQ(screen.vm.cursorEnd(), 7);
    WriteSpan(24, 0, 79, 0x70, "bottom");
    EXPECT_EQ(screen.vm.textRow(24).substr(0, 6), "bottom");
}

TEST(ToggleScreenLines, EgaOnlySwitchesTo43Rows) {
    VideoScreen screen({.vga = false});
    EXPECT_EQ(ToggleScreenLines(), 1);
    EXPECT_EQ(GetScreenRows(), 43);
    EXPECT_EQ(screen.vm.rows(), 43);
}

TEST(ToggleScreenLines, MonochromeStartModeIsRestored) {
    VideoScreen screen({.mode = 7});
    ASSERT_EQ(ToggleScreenLines(), 1);
    EXPECT_EQ(ToggleScreenLines(), 1);
    EXPECT_EQ(screen.vm.videoModeSet(), 7);
    EXPECT_EQ(screen.vm.cursorStart(), 12);
    EXPECT_EQ(screen.vm.cursorEnd(), 13);
}

TEST(ToggleScreenLines, WithoutEgaOrVgaReturns0AndChangesNothing) {
    VideoScreen screen({.ega = false, .vga = false});
    // The dots make a clear or a mode set visible: if the refused toggle touched the screen, row 0
    // would no longer begin with them.
    screen.dots();
    EXPECT_EQ(ToggleScreenLines(), 0);
    EXPECT_EQ(GetScreenRows(), 25);
    EXPECT_EQ(screen.vm.rows(), 25);
    EXPECT_EQ(screen.vm.textRow(0).substr(0, 3), "...");
    EXPECT_EQ(screen.vm.mouseShowCount(), 0);
}

TEST(ToggleScreenLines, OffscreenBufferTakesTheNewSize) {
    VideoScreen screen;
    // A complete begin and end pair at 25 rows comes first, so a buffer kept from it would have
    // the old size when the line count changes.
    BeginDeferredDrawing();
    EndDeferredDrawing();
    ASSERT_EQ(ToggleScreenLines(), 1);
    BeginDeferredDrawing();
    ASSERT_TRUE(IsDeferredDrawing());
    WriteSpan(49, 70, 79, 0x1F, "deferred");
    EXPECT_EQ(screen.vm.charAt(49, 70), ' ');
    EndDeferredDrawing();
    // Columns 70 to 79 are ten cells and the text fills eight. WriteSpan does not pad, so the last
    // two blanks come from the buffer's earlier contents.
    EXPECT_EQ(screen.vm.textRow(49).substr(70), "deferred  ");
}

TEST(ScreenSizeChanged, DetectsTheNewGeometry) {
    VideoScreen screen;
    BeginDeferredDrawing();
    EndDeferredDrawing();
    // This changes the machine alone; the driver learns of it through the ScreenSizeChanged call
    // that follows.
    screen.vm.resize(40, 120);
    tavix::screen::ScreenSizeChanged();
    EXPECT_EQ(GetScreenRows(), 40);
    EXPECT_EQ(GetScreenCols(), 120);
    EXPECT_EQ(tavix::screen::VideoTarget(), screen.vm.videoMemory());
    BeginDeferredDrawing();
    ASSERT_TRUE(IsDeferredDrawing());
    // With 120 columns the last one is 119, so five cells remain from column 115 and the text is
    // cut to "corne".
    WriteSpan(39, 115, 200, 0x70, "corner");
    EndDeferredDrawing();
    EXPECT_EQ(screen.vm.textRow(39).substr(115), "corne");
}

TEST(ScreenSizeChanged, ShrinkingWhileDeferredDrawingEndsIt) {
    VideoScreen screen;
    BeginDeferredDrawing();
    WriteSpan(20, 0, 79, 0x70, "lost");
    screen.vm.resize(10, 30);
    tavix::screen::ScreenSizeChanged();
    // The buffer drawn into is gone; drawing goes to the new screen.
    EXPECT_FALSE(IsDeferredDrawing());
    WriteSpan(9, 0, 29, 0x70, "direct");
    EXPECT_EQ(screen.vm.textRow(9).substr(0, 6), "direct");
    // Deferred drawing has already ended, so this unmatched call must copy nothing over the direct
    // write.
    EndDeferredDrawing();
    EXPECT_EQ(screen.vm.textRow(9).substr(0, 6), "direct");
}

TEST(InitVideo, AgainWithTheSameSizeKeepsDeferredDrawing) {
    VideoScreen screen({.rows = 5, .columns = 10});
    BeginDeferredDrawing();
    // The size is still 5 by 10, so the buffer fits and the repaint in progress must survive the
    // second initialisation.
    InitVideo();
    EXPECT_TRUE(IsDeferredDrawing());
    WriteSpan(1, 0, 9, 0x70, "hidden");
    EXPECT_EQ(screen.vm.charAt(1, 0), ' ');
    EndDeferredDrawing();
    EXPECT_EQ(screen.vm.textRow(1), "hidden    ");
}

TEST(InitVideo, AfterASizeChangeTheNextRepaintGetsAFittingBuffer) {
    VideoScreen screen({.rows = 5, .columns = 10});
    BeginDeferredDrawing();
    EndDeferredDrawing();
    screen.vm.resize(8, 20);
    InitVideo();
    BeginDeferredDrawing();
    ASSERT_TRUE(IsDeferredDrawing());
    ClearOffscreenBuffer(0x1E);
    WriteSpan(7, 15, 19, 0x70, "end");
    EndDeferredDrawing();
    EXPECT_EQ(screen.vm.textRow(7), "               end  ");
    // The text covers columns 15 to 17. Column 19 still has the attribute from
    // ClearOffscreenBuffer, which shows that the cleared buffer reaches the last cell of the 8 by
    // 20 screen.
    EXPECT_EQ(screen.vm.attrAt(7, 19), 0x1E);
}

}  // namespace
