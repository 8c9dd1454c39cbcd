// What the run-time services ask of the floors above them. The allocator is
// the lowest floor that every other one uses, so when memory runs out it
// cannot call the window system by name: start-up installs these. Until
// then no window is asked for memory and the stop has nothing to shut
// down.
#pragma once

#include "tavix.h"

namespace tavix::rt {

struct OutOfMemoryHooks {
    // Asks every window to give memory back (WM_COMPACTING with the ratio);
    // non-zero when one did.
    LRESULT (*askWindowsForMemory)(WPARAM ratio);
    // Takes the window system down before the message is written.
    void (*shutDown)();
};
void InstallOutOfMemoryHooks(const OutOfMemoryHooks& hooks);

// The clipboard emptied, closed and without owner or viewer (a reset, see
// wm/wm_internal.h).
void ResetClipboard();

}  // namespace tavix::rt
