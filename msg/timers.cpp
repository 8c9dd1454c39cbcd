// Timer entry points used by the input poller and the waiting readers.
#include "msg/msg_internal.h"

namespace tavix::msg {

bool RunDueTimers() {
    return false;
}
std::optional<uint32_t> NextTimerDeadline() {
    return std::nullopt;
}
void KillWindowTimers(HWND) {}

}  // namespace tavix::msg
