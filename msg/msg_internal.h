// What start-up asks of the message subsystem.
#pragma once

namespace tavix::msg {

// The message queue: 256 slots, empty.
void CreateMessageQueue();
// Installs the input poller as the queue's idle hook.
void InstallInputPoller();

}  // namespace tavix::msg
