// The terminal machine's clock: BIOS ticks since local midnight from the
// real-time clock (1193182 / 65536 per second, as the PIT drives them), the
// time of day from the same clock, and the conversion of a tick deadline
// into a poll(2) timeout.
//
// The real-time clock is read for the tick count once, when the machine
// starts; from then on the count advances with the monotonic clock and
// wraps at midnight. A later step of the system clock or a change to or
// from daylight-saving time therefore does not make the count jump (a jump
// back by an hour would hold every timer and deadline for an hour), just as
// the PC's count did not follow such changes.
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace tavix::platform::terminal {

// Ticks for a time of day given as seconds since midnight plus nanoseconds;
// always below kTicksPerDay.
uint32_t TicksAt(uint32_t secondsSinceMidnight, uint32_t nanoseconds);
// Milliseconds from tick `now` until tick `until`, rounded up so that a wait
// never ends early; 0 when `until` has passed. The tick count wraps at
// midnight: a deadline less than half a day ahead (modulo a day) lies in the
// future, anything else has passed.
int MillisecondsUntil(uint32_t now, uint32_t until);

// The count elapsedNanos after a moment anchorNanos past local midnight.
uint32_t TicksAfter(uint64_t anchorNanos, uint64_t elapsedNanos);

class TickClock {
  public:
    TickClock();  // reads the real-time clock
    uint32_t ticks() const;

  private:
    uint64_t anchorNanos_;  // local time past midnight at construction
    int64_t anchorMonotonicNanos_;
};

TimeOfDay LocalTimeOfDay();
// A monotonic clock in milliseconds, for rate limits.
int64_t MonotonicMilliseconds();

}  // namespace tavix::platform::terminal
