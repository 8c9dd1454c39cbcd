// The message queue's start-up entry points; posting, peeking and dispatch
// are built on them.
#include "msg/msg_internal.h"

namespace tavix::msg {

void CreateMessageQueue() {}
void InstallInputPoller() {}

}  // namespace tavix::msg
