// The input poller: the queue's idle hook. Each call turns at most one
// pending event into a queued message, keys and pastes before mouse events
// before timers, so posted messages always come before new input. A change
// of the machine's screen size (a terminal resize) is applied first, so that
// what follows already meets the new screen. It stands above the queue and
// the input devices both, and start-up installs it into the queue.
#include "msg/input_poller.h"
#include "input/input_internal.h"
#include "msg/msg_internal.h"
#include "platform/machine.h"
#include "screen/screen_internal.h"

namespace tavix::msg {

BOOL InputPoller(MSG*) {
    if (platform::CurrentMachine().takeResize()) screen::ScreenSizeChanged();
    uint32_t now = platform::CurrentMachine().ticks();
    uint16_t key = input::KeyStackEmpty() ? input::ReadKey() : input::GetKey();
    if (key != 0) {
        PostQueueMessage(0, WM_CHAR, key, MAKELONG(input::GetShiftState(), 0), now);
        return 1;
    }
    if (const char* text = input::TakePastedText()) {
        PostQueueMessage(0, WM_PASTETEXT, 0, reinterpret_cast<LPARAM>(text), now);
        return 1;
    }
    if (input::TakePendingMenuKey()) PostQueueMessage(0, WM_MENUKEY, 0, 0, now);
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    if (input::GetMouseEvent(message, wParam, lParam)) {
        PostQueueMessage(0, message, wParam, lParam, now);
        return 1;
    }
    return FireDueTimers();
}

void InstallInputPoller() {
    SetIdleHook(InputPoller);
}

}  // namespace tavix::msg
