// PIT channel 2 and the speaker gate, with the bell as the only sound.
#include "platform/terminal_speaker.h"

namespace tavix::platform::terminal {
namespace {

constexpr uint16_t kPitChannel2 = 0x42;
constexpr uint16_t kPitControl = 0x43;
constexpr uint16_t kSpeakerPort = 0x61;
constexpr uint8_t kGateBits = 0x03;

}  // namespace

bool Speaker::outPort(uint16_t port, uint8_t value, int64_t nowMs) {
    switch (port) {
        case kPitControl:
            control_ = value;
            divisorBytes_ = 0;
            return false;
        case kPitChannel2:
            // Low byte first, then high byte, as the control word 0B6h asks.
            if (divisorBytes_++ % 2 == 0) {
                divisor_ = static_cast<uint16_t>((divisor_ & 0xFF00) | value);
            } else {
                divisor_ = static_cast<uint16_t>((divisor_ & 0x00FF) | (value << 8));
            }
            return false;
        case kSpeakerPort: {
            const bool wasOpen = (port61_ & kGateBits) == kGateBits;
            const bool open = (value & kGateBits) == kGateBits;
            port61_ = value;
            if (!open || wasOpen) return false;
            if (rang_ && nowMs - lastBell_ < kMinimumBellGap) return false;
            rang_ = true;
            lastBell_ = nowMs;
            return true;
        }
        default:
            return false;
    }
}

uint8_t Speaker::inPort(uint16_t port) const {
    return port == kSpeakerPort ? port61_ : 0xFF;
}

}  // namespace tavix::platform::terminal
