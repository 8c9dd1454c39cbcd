// Finding the display: the adapter, the text geometry, the screen memory and
// the start mode; the EGA/VGA and multitasker checks; the switch between 25
// and 43/50 lines and the notice every window gets when the screen size
// changes.
#include <algorithm>
#include <cstddef>

#include "platform/machine.h"
#include "screen/screen_internal.h"
#include "screen/video_state.h"
#include "tavix.h"

namespace tavix::screen {
namespace {

constexpr uint16_t kColourCrtPort = 0x03D4;
// The font-information call leaves DL alone on adapters without it, so the
// preset gives 25 rows there.
constexpr uint8_t kPresetRowsMinusOne = 24;
constexpr int kStandardRows = 25;
constexpr int kVgaRows = 50;
constexpr int kEgaRows = 43;
// BIOS mode 2, set before the start mode to leave the 8x8 font.
constexpr uint8_t kModeText80Grey = 2;

// Steps 1 and 2 of the detection: the columns of the mode and the rows of
// the font information.
void DetectScreenSize() {
    auto& machine = platform::CurrentMachine();
    video.screenCols = machine.videoMode().fullColumns;
    uint8_t rowsMinusOne = kPresetRowsMinusOne;
    if (auto reported = machine.fontRowsMinusOne()) rowsMinusOne = *reported;
    video.screenRows = rowsMinusOne + 1;
}

// The geometry never exceeds the video memory the machine has, nor the
// widest and tallest screens the per-row buffers are sized for, so no write
// can land outside either.
void FitScreenToMachine() {
    auto& machine = platform::CurrentMachine();
    int maxCols = std::clamp(machine.videoMode().fullColumns, 0, platform::kMaxColumns);
    int maxRows = std::clamp(machine.textRows(), 0, platform::kMaxRows);
    video.screenCols = std::clamp(video.screenCols, 0, maxCols);
    video.screenRows = std::clamp(video.screenRows, 0, maxRows);
}

}  // namespace

void RetargetScreen() {
    auto& machine = platform::CurrentMachine();
    video.screenSeg = machine.videoMemory();
    video.written = &machine.writtenRows();
    // The active page must lie wholly inside video memory; a page offset
    // that would put it (partly) outside is taken as page 0.
    size_t machineCells = static_cast<size_t>(std::max(machine.textRows(), 0)) *
                          static_cast<size_t>(std::max(machine.videoMode().fullColumns, 0));
    size_t screenCells = static_cast<size_t>(video.screenRows) * video.screenCols;
    size_t pageCells = machine.activePageOffset() / sizeof(Cell);
    if (pageCells + screenCells > machineCells) pageCells = 0;
    video.pageSeg = video.screenSeg ? video.screenSeg + pageCells : nullptr;
    if (video.deferredDrawing && OffscreenFitsScreen()) {
        video.videoSeg = OffscreenCells();
    } else {
        video.deferredDrawing = false;
        video.videoSeg = video.screenSeg;
    }
}

void AdoptScreenSize() {
    FitScreenToMachine();
    RetargetScreen();
    AllocOffscreenBuffer();
    Neighbours().resetMouse();
    Neighbours().screenChanged();
}

void ScreenSizeChanged() {
    Neighbours().hideMouseCursor();
    DetectScreenSize();
    AdoptScreenSize();
    // The resized screen starts blank. The windows have heard of the new
    // size (and may have moved or sized themselves), so one repaint shows
    // the desktop and every window again.
    Neighbours().repaintScreen();
}

}  // namespace tavix::screen

using tavix::screen::video;

extern "C" {

WORD InitVideo(void) {
    auto& machine = tavix::platform::CurrentMachine();
    tavix::screen::DetectScreenSize();
    tavix::screen::FitScreenToMachine();
    video.hardwareSeg = machine.crtControllerPort() == tavix::screen::kColourCrtPort
                            ? tavix::screen::kColourSegment
                            : tavix::screen::kMonoSegment;
    // A shadow-buffer multitasker's buffer is the machine's video memory
    // here, so detecting one changes no target.
    DetectMultitasker();
    video.startMode = machine.videoMode().mode;
    tavix::screen::RetargetScreen();
    return video.startMode;
}

BOOL IsEGAPresent(void) {
    auto info = tavix::platform::CurrentMachine().egaInformation();
    return info && info->memorySize <= 3 && info->mono <= 1;
}

BOOL IsVGAPresent(void) {
    return tavix::platform::CurrentMachine().vgaDisplayCombination();
}

BOOL DetectMultitasker(void) {
    video.multitaskerPresent = tavix::platform::CurrentMachine().multitaskerPresent();
    return video.multitaskerPresent;
}

BOOL ToggleScreenLines(void) {
    using namespace tavix::screen;
    bool vga = IsVGAPresent();
    if (!vga && !IsEGAPresent()) return 0;
    auto& machine = tavix::platform::CurrentMachine();
    Neighbours().hideMouseCursor();
    int rows;
    if (video.screenRows > kStandardRows) {
        rows = kStandardRows;
        machine.setVideoMode(kModeText80Grey);
        machine.setCursorEmulation(true);
        machine.setVideoMode(video.startMode);
        ShowTextCursor(0);
    } else {
        rows = vga ? kVgaRows : kEgaRows;
        machine.loadFont8x8();
        machine.setCursorEmulation(false);
        SetCursorShape(6, 0);
    }
    video.screenRows = rows;
    AdoptScreenSize();
    return 1;
}

}  // extern "C"
