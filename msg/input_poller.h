// The input poller, the queue's idle hook: it reads the input devices and
// posts what they give, so it stands above both the queue and input.
#pragma once

#include "tavix.h"

namespace tavix::msg {

// Installs the input poller as the queue's idle hook.
void InstallInputPoller();
// The input poller itself: converts at most one pending event into a queued
// message; returns 1 when it queued something.
BOOL InputPoller(MSG* scratch);

}  // namespace tavix::msg
