// What start-up offers beyond InitWindowSystem: the wiring of the floors on
// its own (so a test of one floor can have its neighbours connected without
// bringing the whole window system up) and the count of completed starts.
#pragma once

#include "tavix.h"

namespace tavix::wm {

// Installs every hook through which a lower floor reaches a higher one:
// the allocator's out-of-memory handling, the video driver's mouse cursor
// and window notices, the window manager's painting, default procedure,
// timers and scroll ranges, and the queue's input deadlines. (The input
// poller, the queue's idle hook, is installed by the first InitWindowSystem,
// since the program may replace it.) InitWindowSystem calls it first;
// calling it again changes nothing.
void ConnectFloors();

// The number of completed InitWindowSystem calls.
WORD InitialisationCount();

}  // namespace tavix::wm
