// The speaker of the terminal machine: the PIT channel 2 divisor and the
// port 61h gate bits are kept as state so the tone routines run as written;
// a tone becomes the terminal bell. The bell rings when the gate opens (both
// low bits of port 61h set), once per tone, and not again within
// kMinimumBellGap milliseconds of the last one, however many short tones a
// routine plays.
#pragma once

#include <cstdint>

namespace tavix::platform::terminal {

inline constexpr int64_t kMinimumBellGap = 100;

class Speaker {
  public:
    // A port write at time nowMs; true when the bell is to ring.
    bool outPort(uint16_t port, uint8_t value, int64_t nowMs);
    uint8_t inPort(uint16_t port) const;
    uint16_t divisor() const { return divisor_; }

  private:
    uint8_t port61_ = 0x30;
    uint8_t control_ = 0;
    uint16_t divisor_ = 0;
    int divisorBytes_ = 0;
    bool rang_ = false;
    int64_t lastBell_ = 0;
};

}  // namespace tavix::platform::terminal
