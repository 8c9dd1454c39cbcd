// The mouse driver calls, one thin wrapper each: reset, show and hide the
// cursor, position and buttons, press and release counts, the ranges and
// the text cursor. The machine's driver has no graphics cursor, light pen,
// event handler, motion counters or speed settings, so those calls are not
// offered.
#include <algorithm>

#include "input/input_internal.h"
#include "input/mouse_state.h"
#include "platform/machine.h"
#include "tavix.h"

namespace tavix::input {
namespace {

constexpr int kFirstDosWithMouse = 2;

void ApplyRanges() {
    MouseGlobals& mouse = Mouse();
    platform::CurrentMachine().setMouseLimits(mouse.minX, mouse.maxX, mouse.minY, mouse.maxY);
}

// The ranges a reset gives: the whole screen.
void DefaultRanges() {
    auto& machine = platform::CurrentMachine();
    MouseGlobals& mouse = Mouse();
    mouse.minX = 0;
    mouse.minY = 0;
    mouse.maxX = (std::max(machine.videoMode().fullColumns, 1) - 1) * kPixelsPerCell;
    mouse.maxY = (std::max(machine.textRows(), 1) - 1) * kPixelsPerCell;
}

}  // namespace

// The driver's own show and hide (functions 1 and 2).
void DriverShowCursor() {
    platform::CurrentMachine().showMouseCursor();
}

void DriverHideCursor() {
    platform::CurrentMachine().hideMouseCursor();
}

}  // namespace tavix::input

extern "C" {

WORD MouseReset(WORD* buttons) {
    auto& machine = tavix::platform::CurrentMachine();
    if (buttons) *buttons = 0;
    if (machine.dosVersion() < tavix::input::kFirstDosWithMouse) return 0;
    int count = 0;
    if (!machine.mouseReset(count)) return 0;
    if (buttons) *buttons = static_cast<WORD>(count);
    tavix::input::DefaultRanges();
    return 0xFFFF;
}

void GetMousePosition(WORD* buttons, WORD* x, WORD* y) {
    const tavix::platform::MouseState state = tavix::platform::CurrentMachine().mouseState();
    if (buttons) *buttons = static_cast<WORD>(state.buttons);
    if (x) *x = static_cast<WORD>(std::max(state.x, 0));
    if (y) *y = static_cast<WORD>(std::max(state.y, 0));
}

void GetButtonPress(WORD button, WORD* buttons, WORD* count, WORD* x, WORD* y) {
    auto& machine = tavix::platform::CurrentMachine();
    const tavix::platform::ButtonCount presses = machine.mousePresses(button);
    if (buttons) *buttons = static_cast<WORD>(machine.mouseState().buttons);
    if (count) *count = static_cast<WORD>(presses.count);
    if (x) *x = static_cast<WORD>(presses.x);
    if (y) *y = static_cast<WORD>(presses.y);
}

void GetButtonRelease(WORD button, WORD* buttons, WORD* count, WORD* x, WORD* y) {
    auto& machine = tavix::platform::CurrentMachine();
    const tavix::platform::ButtonCount releases = machine.mouseReleases(button);
    if (buttons) *buttons = static_cast<WORD>(machine.mouseState().buttons);
    if (count) *count = static_cast<WORD>(releases.count);
    if (x) *x = static_cast<WORD>(releases.x);
    if (y) *y = static_cast<WORD>(releases.y);
}

void SetHorizontalRange(int minX, int maxX) {
    tavix::input::MouseGlobals& mouse = tavix::input::Mouse();
    mouse.minX = std::min(minX, maxX);
    mouse.maxX = std::max(minX, maxX);
    tavix::input::ApplyRanges();
}

void SetVerticalRange(int minY, int maxY) {
    tavix::input::MouseGlobals& mouse = tavix::input::Mouse();
    mouse.minY = std::min(minY, maxY);
    mouse.maxY = std::max(minY, maxY);
    tavix::input::ApplyRanges();
}

void SetTextCursor(WORD type, WORD screenMask, WORD cursorMask) {
    // Type 1 asks for the hardware cursor, which the machine's driver lacks.
    if (type == 0) tavix::platform::CurrentMachine().setMouseTextCursor(screenMask, cursorMask);
}

}  // extern "C"
