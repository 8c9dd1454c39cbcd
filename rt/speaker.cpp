// The system's sounds: tones on channel 2 of the programmable interval timer
// with the speaker gated through port 61h, timed in delay units. The rejected
// key's beep, the alarm and the note player all sit on SpeakerTone.
#include <cstdint>

#include "platform/machine.h"
#include "tavix.h"

namespace tavix::rt {
namespace {

constexpr uint16_t kPitChannel2Port = 0x42;
constexpr uint16_t kPitControlPort = 0x43;
constexpr uint16_t kSpeakerPort = 0x61;
// Channel 2, low byte then high byte, square wave, binary counting.
constexpr uint8_t kChannel2SquareWave = 0xB6;
// Bit 0 opens the timer gate, bit 1 drives the speaker from it.
constexpr uint8_t kSpeakerOnBits = 0x03;
// The PIT's divisor is 16 bits; 0 would mean 65536.
constexpr uint32_t kMinDivisor = 1;
constexpr uint32_t kMaxDivisor = 0xFFFF;

// The frequencies of notes 1 to 12 in the highest octave, one semitone
// apart; note n sounds the nth entry, and each lower octave halves it.
constexpr int kNotesPerOctave = 12;
constexpr uint16_t kNoteTable[kNotesPerOctave] = {34334, 36376, 38539, 40830, 43258, 45830,
                                                  48556, 51443, 54502, 57743, 61176, 64814};
constexpr int kHighestOctave = 7;
constexpr int kLowestOctave = -3;
constexpr int kRest = 0;
constexpr int kRestAlias = -1;
constexpr unsigned kNotePause = 1;

constexpr unsigned kBeepFrequency = 900;
constexpr unsigned kBeepDuration = 100;
constexpr unsigned kBeepPause = 5;
constexpr unsigned kAlarmFrequency = 1072;
constexpr unsigned kAlarmDuration = 5;
constexpr unsigned kAlarmPause = 1;
constexpr int kAlarmTones = 6;

// Frequencies of 1 to 18 Hz would overflow the 16-bit quotient (a divide
// fault on the PC) and very high ones would give a divisor of 0 (the lowest
// tone of all); both are held to the divisors the timer can take.
uint16_t DivisorFor(unsigned frequency) {
    uint32_t divisor = platform::kPitHz / frequency;
    if (divisor < kMinDivisor) divisor = kMinDivisor;
    if (divisor > kMaxDivisor) divisor = kMaxDivisor;
    return static_cast<uint16_t>(divisor);
}

}  // namespace
}  // namespace tavix::rt

extern "C" {

// One unit is about a millisecond; the machine decides its real length.
void CalibratedDelay(unsigned units) {
    tavix::platform::CurrentMachine().delay(units);
}

void SpeakerTone(unsigned frequency, unsigned duration, unsigned pause) {
    using namespace tavix::rt;
    // A frequency of 0 has no divisor: it is silence of the same length.
    if (frequency == 0) {
        CalibratedDelay(duration);
        CalibratedDelay(pause);
        return;
    }
    auto& machine = tavix::platform::CurrentMachine();
    uint16_t divisor = DivisorFor(frequency);
    machine.outPort(kPitControlPort, kChannel2SquareWave);
    machine.outPort(kPitChannel2Port, static_cast<uint8_t>(divisor & 0xFF));
    machine.outPort(kPitChannel2Port, static_cast<uint8_t>(divisor >> 8));
    // The other bits of port 61h belong to other devices: keep them, and give
    // the speaker bits back exactly as found.
    uint8_t kept = machine.inPort(kSpeakerPort);
    machine.outPort(kSpeakerPort, static_cast<uint8_t>(kept | kSpeakerOnBits));
    CalibratedDelay(duration);
    machine.outPort(kSpeakerPort, kept);
    CalibratedDelay(pause);
}

void MessageBeep(void) {
    using namespace tavix::rt;
    SpeakerTone(kBeepFrequency, kBeepDuration, kBeepPause);
}

void AlarmBeep(void) {
    using namespace tavix::rt;
    for (int i = 0; i < kAlarmTones; ++i) SpeakerTone(kAlarmFrequency, kAlarmDuration, kAlarmPause);
}

void PlayNote(int note, int octave, unsigned duration) {
    using namespace tavix::rt;
    if (note == kRestAlias) note = kRest;
    if (note == kRest) {
        CalibratedDelay(duration);
        return;
    }
    if (note < 1 || note > kNotesPerOctave || octave < kLowestOctave || octave > kHighestOctave)
        return;
    unsigned frequency = kNoteTable[note - 1] >> (kHighestOctave - octave);
    SpeakerTone(frequency, duration, kNotePause);
}

}  // extern "C"
