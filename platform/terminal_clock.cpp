// Ticks and time of day from the local real-time clock.
#include "platform/terminal_clock.h"

#include <time.h>

#include <algorithm>

namespace tavix::platform::terminal {
namespace {

// Turns clock readings into ticks since midnight and tick deadlines into waits. TickClock pairs
// one local time with one monotonic reading, then adds the monotonic time elapsed since to that
// anchor. All tick arithmetic is modulo a day.
constexpr uint64_t kNanosPerSecond = 1000000000;
constexpr uint64_t kNanosPerDay = 86400 * kNanosPerSecond;
constexpr uint64_t kTickDivisor = 65536;

struct LocalNow {
    tm fields;
    uint32_t nanoseconds;
};

LocalNow ReadLocalNow() {
    timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    LocalNow result = {};
    localtime_r(&now.tv_sec, &result.fields);
    result.nanoseconds = static_cast<uint32_t>(now.tv_nsec);
    return result;
}

uint32_t SecondsSinceMidnight(const tm& fields) {
    // A leap second (tm_sec 60) counts as the last second of its minute.
    const int seconds = std::min(fields.tm_sec, 59);
    return static_cast<uint32_t>(fields.tm_hour * 3600 + fields.tm_min * 60 + seconds);
}

int64_t MonotonicNanos() {
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * static_cast<int64_t>(kNanosPerSecond) + now.tv_nsec;
}

}  // namespace

uint32_t TicksAt(uint32_t secondsSinceMidnight, uint32_t nanoseconds) {
    const uint64_t nanos =
        static_cast<uint64_t>(secondsSinceMidnight % 86400) * kNanosPerSecond + nanoseconds;
    // Microseconds keep the product inside 64 bits for a whole day.
    const uint64_t micros = nanos / 1000;
    // Multiplying before dividing keeps the fraction. The day's last microsecond works out at tick
    // 1573042, hence the clamp below.
    const uint64_t ticks = micros * kPitHz / (kTickDivisor * 1000000);
    return static_cast<uint32_t>(std::min<uint64_t>(ticks, kTicksPerDay - 1));
}

int MillisecondsUntil(uint32_t now, uint32_t until) {
    // Adding a day before subtracting keeps the difference from going below zero when the deadline
    // lies past midnight.
    const uint64_t ahead =
        (static_cast<uint64_t>(until % kTicksPerDay) + kTicksPerDay - now % kTicksPerDay) %
        kTicksPerDay;
    if (ahead == 0 || ahead > kTicksPerDay / 2) return 0;
    // Rounds up: one tick is about 54.9 ms and gives 55.
    const uint64_t millis = (ahead * kTickDivisor * 1000 + kPitHz - 1) / kPitHz;
    return static_cast<int>(millis);
}

uint32_t TicksAfter(uint64_t anchorNanos, uint64_t elapsedNanos) {
    // Each term is reduced first so that the sum cannot overflow; the last modulo wraps at
    // midnight.
    const uint64_t nanos =
        (anchorNanos % kNanosPerDay + elapsedNanos % kNanosPerDay) % kNanosPerDay;
    return TicksAt(static_cast<uint32_t>(nanos / kNanosPerSecond),
                   static_cast<uint32_t>(nanos % kNanosPerSecond));
}

TickClock::TickClock() {
    // The two clocks are read back to back, since any delay between them stays in the count as a
    // constant lag.
    const LocalNow now = ReadLocalNow();
    anchorMonotonicNanos_ = MonotonicNanos();
    anchorNanos_ = SecondsSinceMidnight(now.fields) * kNanosPerSecond + now.nanoseconds;
}

uint32_t TickClock::ticks() const {
    const int64_t elapsed = MonotonicNanos() - anchorMonotonicNanos_;
    // A negative difference would become a huge unsigned value, so it counts as zero.
    return TicksAfter(anchorNanos_, elapsed > 0 ? static_cast<uint64_t>(elapsed) : 0);
}

// Reads the real-time clock on each call, so unlike ticks() it follows clock changes.
TimeOfDay LocalTimeOfDay() {
    const LocalNow now = ReadLocalNow();
    TimeOfDay t;
    t.hours = now.fields.tm_hour;
    t.minutes = now.fields.tm_min;
    t.seconds = std::min(now.fields.tm_sec, 59);
    t.hundredths = static_cast<int>(now.nanoseconds / 10000000);
    return t;
}

int64_t MonotonicMilliseconds() {
    return MonotonicNanos() / 1000000;
}

}  // namespace tavix::platform::terminal
