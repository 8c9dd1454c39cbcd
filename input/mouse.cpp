// The mouse: detection and the software text cursor, hiding and showing it
// around screen writes (with the mouse-hidden flag, which tells the row
// writers not to hide it twice), and the polled state (cell and buttons)
// that the events are made from. Positions are cells: the driver's text screen has
// 8 x 8 pixel cells.
#include "input/input_internal.h"
#include "input/mouse_state.h"
#include "platform/machine.h"
#include "tavix.h"

namespace tavix::input {
namespace {

// The text cursor: the cell keeps its character; its attribute is ANDed
// with 77h and XORed with 77h, which swaps foreground and background and
// clears blink and intensity.
constexpr WORD kScreenMask = 0x77FF;
constexpr WORD kCursorMask = 0x7700;
constexpr WORD kSoftwareCursor = 0;
constexpr WORD kMovedFlags = MS_MOVED | MS_LEFTMOVED | MS_RIGHTMOVED;

MouseGlobals mouse;
// Set by the last HideMouseCursor, cleared by the last ShowMouseCursor.
bool cursorHidden = false;

}  // namespace

MouseGlobals& Mouse() {
    return mouse;
}

void ResetMouse() {
    mouse = MouseGlobals{};
    cursorHidden = false;
}

uint32_t TicksFromNow(uint32_t now, int ticks) {
    const uint32_t deadline =
        (now + static_cast<uint32_t>(ticks > 0 ? ticks : 0)) % platform::kTicksPerDay;
    return deadline == 0 ? 1 : deadline;
}

bool TickReached(uint32_t now, uint32_t deadline) {
    const uint32_t past = (now + platform::kTicksPerDay - deadline) % platform::kTicksPerDay;
    return past < platform::kTicksPerDay / 2;
}

void InitMouse() {
    ::InitMouse();
}

void ShutdownMouse() {
    if (mouse.present) ::HideMouseCursor();
}

bool MousePresent() {
    return mouse.present != 0;
}

bool MouseHiddenForPainting() {
    return cursorHidden;
}

int MouseTextRow() {
    return platform::CurrentMachine().mouseState().y / kPixelsPerCell;
}

void HideMouseCursor() {
    ::HideMouseCursor();
}

void ShowMouseCursor() {
    ::ShowMouseCursor();
}

}  // namespace tavix::input

using tavix::input::mouse;

extern "C" {

WORD InitMouse(void) {
    if (MouseReset(nullptr) == 0) {
        mouse.present = 0;
        return tavix::input::kMouseAbsent;
    }
    mouse.present = -1;
    // The driver's 8 mickeys per 8 pixels are the machine's fixed ratio.
    SetTextCursor(tavix::input::kSoftwareCursor, tavix::input::kScreenMask,
                  tavix::input::kCursorMask);
    // The reset left the cursor hidden; showing it clears the hidden flag.
    ShowMouseCursor();
    return 0;
}

BOOL IsMousePresent(void) {
    return mouse.present ? 1 : 0;
}

void HideMouseCursor(void) {
    if (!mouse.present) return;
    tavix::input::DriverHideCursor();
    tavix::input::cursorHidden = true;
}

void ShowMouseCursor(void) {
    if (!mouse.present) return;
    tavix::input::DriverShowCursor();
    tavix::input::cursorHidden = false;
}

void ReadMouseState(MOUSESTATE* state) {
    MOUSESTATE s = {};
    WORD buttons = 0, x = 0, y = 0;
    GetMousePosition(&buttons, &x, &y);
    const int16_t row = static_cast<int16_t>(y / tavix::input::kPixelsPerCell);
    const int16_t col = static_cast<int16_t>(x / tavix::input::kPixelsPerCell);
    const bool left = buttons & 1;
    const bool right = buttons & 2;
    if (row != mouse.lastRow || col != mouse.lastCol) {
        if (left) s.flags |= MS_LEFTMOVED;
        if (right) s.flags |= MS_RIGHTMOVED;
        if (!left && !right) s.flags |= MS_MOVED;
    }
    if (left) s.flags |= MS_LEFTDOWN;
    if (right) s.flags |= MS_RIGHTDOWN;
    s.row = static_cast<WORD>(row);
    s.col = static_cast<WORD>(col);
    mouse.lastRow = row;
    mouse.lastCol = col;
    if (state) *state = s;
}

BOOL IsLeftButtonDown(void) {
    MOUSESTATE s;
    ReadMouseState(&s);
    return (s.flags & MS_LEFTDOWN) ? 1 : 0;
}

BOOL WaitMouseRelease(MOUSESTATE* state, WORD mask, DWORD ticks) {
    MOUSESTATE local;
    MOUSESTATE* s = state ? state : &local;
    auto& machine = tavix::platform::CurrentMachine();
    const uint32_t start = machine.ticks();
    for (;;) {
        ReadMouseState(s);
        if (!(s->flags & mask)) return 1;
        if (s->flags & tavix::input::kMovedFlags) return 0;
        const uint32_t now = machine.ticks();
        const uint32_t waited =
            (now + tavix::platform::kTicksPerDay - start) % tavix::platform::kTicksPerDay;
        if (waited >= ticks) return 0;
        machine.waitForInput(
            static_cast<uint32_t>((start + ticks) % tavix::platform::kTicksPerDay));
    }
}

void SetDoubleClickTime(int ticks) {
    if (ticks <= 0) ticks = tavix::input::kDefaultDoubleClickTicks;
    if (ticks > INT16_MAX) ticks = INT16_MAX;
    mouse.doubleClickTime = static_cast<int16_t>(ticks);
}

int GetDoubleClickTime(void) {
    return mouse.doubleClickTime;
}

}  // extern "C"
