// The screen globals of the video driver and the small calls that read and
// set them, for applications (the public API) and for the other modules
// (screen_internal.h).
#include <algorithm>
#include <climits>

#include "screen/screen_internal.h"
#include "screen/video_state.h"

namespace tavix::screen {

// Holds the one state record that detection, resizing and the cell writers share. The driver's own
// files use its fields directly, while other code goes through the small calls below.
VideoState video;

// Also nulls the drawing targets, so cell writes are dropped until InitVideo runs again.
void ResetVideoState() {
    video = VideoState{};
}

// RepeatCell at column 10 with count 2147483647 gives 2147483656, which becomes INT_MAX instead of
// wrapping negative.
int ClampToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

int ScreenRows() {
    return video.screenRows;
}
int ScreenCols() {
    return video.screenCols;
}
uint8_t StartMode() {
    return video.startMode;
}
uint16_t HardwareSegment() {
    return video.hardwareSeg;
}
platform::Cell* VideoTarget() {
    return video.videoSeg;
}
platform::Cell* PageTarget() {
    return video.pageSeg;
}
// Both pointers start null and would compare equal, hence the null test.
bool DrawingToScreen() {
    return video.videoSeg != nullptr && video.videoSeg == video.screenSeg;
}
uint8_t PadChar() {
    return video.padChar;
}
void SetPadChar(uint8_t ch) {
    video.padChar = ch;
}
uint8_t HotkeyPrefix() {
    return video.hotkeyPrefix;
}
uint8_t HotkeyAttr() {
    return video.hotkeyAttr;
}
bool MultitaskerPresent() {
    return video.multitaskerPresent;
}

}  // namespace tavix::screen

using tavix::screen::video;

extern "C" {

int GetScreenRows(void) {
    return video.screenRows;
}
int GetScreenCols(void) {
    return video.screenCols;
}
int GetStartMode(void) {
    return video.startMode;
}
BOOL IsDeferredDrawing(void) {
    return video.deferredDrawing ? 1 : 0;
}

// Prefix 0 turns highlighting off, since NUL ends the string first.
void SetHotkeyPrefix(char prefix) {
    video.hotkeyPrefix = static_cast<uint8_t>(prefix);
}
// With 0, the writer flips the intensity bit instead: 07h becomes 0Fh.
void SetHotkeyAttr(BYTE attr) {
    video.hotkeyAttr = attr;
}

void SetScreenHook(SCREENHOOK hook) {
    video.screenHook = hook;
}
SCREENHOOK GetScreenHook(void) {
    return video.screenHook;
}

}  // extern "C"
