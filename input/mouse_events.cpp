// Mouse events for the input poller: each poll compares the buttons and the
// cell with the previous poll and gives at most one message. A double-click
// is reported as down, up, down, up and then, at the next poll, the
// double-click; a move between the clicks cancels it. While the left
// button stays down, polls that find nothing else give WM_MOUSEREPEAT,
// first after the repeat delay, then every repeat interval.
#include "input/input_internal.h"
#include "input/mouse_state.h"
#include "platform/machine.h"
#include "tavix.h"

namespace tavix::input {
namespace {

constexpr WORD kMovedFlags = MS_MOVED | MS_LEFTMOVED | MS_RIGHTMOVED;

// A button release: the double-click comes when the button's deadline is
// armed and not yet passed; otherwise the deadline is armed for the next.
void Release(uint32_t& deadline, UINT message, UINT doubleClick, uint32_t now) {
    MouseGlobals& mouse = Mouse();
    if (deadline != 0 && !TickReached(now, deadline + 1)) {
        mouse.pending =
            message == WM_BOTHBUTTONSUP ? static_cast<UINT>(WM_BOTHBUTTONSDBLCLK) : doubleClick;
        deadline = 0;
    } else {
        deadline = TicksFromNow(now, mouse.doubleClickTime);
    }
    mouse.repeatDeadline = 0;
}

UINT NextMessage(const MOUSESTATE& s, uint32_t now) {
    MouseGlobals& mouse = Mouse();
    const WORD before = mouse.previousFlags;
    const WORD changed = static_cast<WORD>(s.flags ^ before);
    UINT message = 0;
    if (changed & MS_LEFTDOWN) {
        if (before & MS_LEFTDOWN) {
            message = (before & MS_RIGHTDOWN) ? WM_BOTHBUTTONSUP : WM_LBUTTONUP;
            Release(mouse.leftDeadline, message, WM_LBUTTONDBLCLK, now);
        } else {
            message = (s.flags & MS_RIGHTDOWN) ? WM_BOTHBUTTONSDOWN : WM_LBUTTONDOWN;
            mouse.repeatDeadline = TicksFromNow(now, mouse.repeatDelay);
        }
    } else if (changed & MS_RIGHTDOWN) {
        if (before & MS_RIGHTDOWN) {
            message = (before & MS_LEFTDOWN) ? WM_BOTHBUTTONSUP : WM_RBUTTONUP;
            Release(mouse.rightDeadline, message, WM_RBUTTONDBLCLK, now);
        } else {
            message = (s.flags & MS_LEFTDOWN) ? WM_BOTHBUTTONSDOWN : WM_RBUTTONDOWN;
        }
    } else if (s.flags & kMovedFlags) {
        message = WM_MOUSEMOVE;
        mouse.leftDeadline = 0;
        mouse.rightDeadline = 0;
        if (s.flags & MS_MOVED) mouse.repeatDeadline = 0;
    }
    mouse.previousFlags = s.flags;
    return message;
}

}  // namespace

bool GetMouseEvent(UINT& message, WPARAM& wParam, LPARAM& lParam) {
    MSG msg = {};
    if (!::GetMouseEvent(&msg)) return false;
    message = msg.message;
    wParam = msg.wParam;
    lParam = msg.lParam;
    return true;
}

std::optional<uint32_t> NextInputDeadline() {
    MouseGlobals& mouse = Mouse();
    if (!mouse.present) return std::nullopt;
    const uint32_t now = platform::CurrentMachine().ticks();
    if (mouse.pending) return now;
    std::optional<uint32_t> earliest;
    auto consider = [&](uint32_t& deadline, bool disarmWhenPassed) {
        if (deadline == 0) return;
        if (disarmWhenPassed && TickReached(now, deadline + 1)) {
            // Its time is over: it can no longer make a double-click.
            deadline = 0;
            return;
        }
        const uint32_t ahead = (deadline + platform::kTicksPerDay - now) % platform::kTicksPerDay;
        const uint32_t bestAhead =
            earliest ? (*earliest + platform::kTicksPerDay - now) % platform::kTicksPerDay : 0;
        if (!earliest || ahead < bestAhead) earliest = deadline;
    };
    if (mouse.previousFlags & MS_LEFTDOWN) consider(mouse.repeatDeadline, false);
    consider(mouse.leftDeadline, true);
    consider(mouse.rightDeadline, true);
    return earliest;
}

}  // namespace tavix::input

using tavix::input::Mouse;

extern "C" BOOL GetMouseEvent(MSG* msg) {
    tavix::input::MouseGlobals& mouse = Mouse();
    if (msg) msg->message = 0;
    if (!mouse.present || !msg) return 0;
    const uint32_t now = tavix::platform::CurrentMachine().ticks();
    MOUSESTATE s;
    UINT message = 0;
    if (mouse.pending) {
        message = mouse.pending;
        mouse.pending = 0;
        mouse.repeatDeadline = 0;
        ReadMouseState(&s);  // for the position; the flags stay as they were
    } else {
        ReadMouseState(&s);
        message = tavix::input::NextMessage(s, now);
    }
    if (message == 0) {
        if (mouse.repeatDeadline == 0 || !tavix::input::TickReached(now, mouse.repeatDeadline)) {
            return 0;
        }
        mouse.repeatDeadline = tavix::input::TicksFromNow(now, mouse.repeatInterval);
        message = WM_MOUSEREPEAT;
    }
    msg->message = message;
    msg->lParam = MAKELONG(s.col, s.row);
    msg->wParam = GetShiftState();
    return 1;
}
