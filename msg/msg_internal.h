// What the message subsystem's files and the rest of the window system share
// about the queue, the timers and the waiting readers.
#pragma once

#include <cstdint>
#include <optional>

#include "tavix.h"

namespace tavix::msg {

inline constexpr int kQueueSlots = 256;

// The message queue: 256 slots, empty.
void CreateMessageQueue();
// The number of pending messages (for tests and diagnostics).
int PendingMessageCount();

// The number of the message most recently removed from the queue.
UINT LastRemovedMessage();

// Timers: the earliest due tick (the public FireDueTimers runs them).
std::optional<uint32_t> NextTimerDeadline();

// Sleeps in the machine until input or the earliest deadline of the timers
// and the input devices; used by every waiting path, never by PeekMessage.
void WaitForEvents();

// Accelerator tables: the writable pairs of a table (null when the handle
// names none), the current table (null when none is selected) and the
// window that receives its commands.
ACCELERATOR* AcceleratorPairs(HACCEL hAccel);
const ACCELERATOR* CurrentAcceleratorTable();
HWND AcceleratorTarget();

// The input devices are a higher floor: start-up installs the reader of
// their earliest deadline (nullopt when none), as it installs the poller.
using InputDeadlineHook = std::optional<uint32_t> (*)();
void SetInputDeadlineHook(InputDeadlineHook hook);

// Resets (see wm_internal.h): the queue empties and loses its buffer and
// idle hook; every timer and accelerator table is freed.
void ResetQueue();
void ResetTimers();
void ResetAcceleratorTables();

// The key code of Alt and a character of the built-in Alt-key table
// (upper-case letters, digits, '+' and '-'); 0 for any other character.
WORD AltKeyForCharacter(WORD ch);

}  // namespace tavix::msg
