// Alt+Space: the system menu of the window that has the keys. Menus arrive
// with their own module; until then no window has a system menu to open.
#include "msg/msg_internal.h"

namespace tavix::msg {

bool OpenSystemMenuFromKey(HWND) {
    return false;
}

}  // namespace tavix::msg
