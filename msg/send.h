// What sending shares with posting: who a broadcast reaches.
#pragma once

#include <vector>

#include "tavix.h"

namespace tavix::msg {

// The broadcast receivers: windows of the z-order list without parent or
// with the desktop as parent, topmost first, that have a procedure.
std::vector<HWND> BroadcastReceivers();

}  // namespace tavix::msg
