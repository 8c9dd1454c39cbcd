// The mouse module's state, shared by its files (the driver wrappers, the
// state reader and the event generator) and by nothing else.
#pragma once

#include <cstdint>

#include "tavix.h"

namespace tavix::input {

inline constexpr uint16_t kMouseAbsent = 385;
inline constexpr int kDefaultDoubleClickTicks = 9;
inline constexpr int kRepeatDelayTicks = 18;
inline constexpr int kRepeatIntervalTicks = 2;
inline constexpr int kPixelsPerCell = 8;

struct MouseGlobals {
    int16_t present = 0;  // -1 after a successful reset
    int16_t doubleClickTime = kDefaultDoubleClickTicks;
    int16_t repeatDelay = kRepeatDelayTicks;
    int16_t repeatInterval = kRepeatIntervalTicks;
    int16_t lastRow = 0;  // the cell ReadMouseState saw last
    int16_t lastCol = 0;
    uint16_t previousFlags = 0;  // of the last poll
    // Tick counts; 0 = not armed.
    uint32_t leftDeadline = 0;
    uint32_t rightDeadline = 0;
    uint32_t repeatDeadline = 0;
    UINT pending = 0;  // a double-click waiting for the next poll
    // The driver's ranges, kept whole because the machine sets both at once.
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
};

MouseGlobals& Mouse();

// The driver's own cursor calls (functions 1 and 2).
void DriverShowCursor();
void DriverHideCursor();

// Tick arithmetic that survives the count's wrap at midnight: a deadline
// computed from now (never 0, which means "not armed"), and whether now has
// reached a deadline (less than half a day past it).
uint32_t TicksFromNow(uint32_t now, int ticks);
bool TickReached(uint32_t now, uint32_t deadline);

}  // namespace tavix::input
