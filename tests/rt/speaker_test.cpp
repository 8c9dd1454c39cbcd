// Speaker tones on the virtual machine: which divisors reach the timer, how
// long the gate stays open, how long the pauses last, and that port 61h is
// given back as found.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/virtual_machine.h"
#include "tavix.h"

namespace {

using tavix::platform::kPitHz;
using tavix::vm::VirtualMachine;

class Speaker : public ::testing::Test {
  protected:
    void SetUp() override { tavix::platform::UseMachine(&vm); }
    void TearDown() override { tavix::platform::UseMachine(nullptr); }
    VirtualMachine vm;
};

uint16_t DivisorOf(unsigned hertz) {
    return static_cast<uint16_t>(kPitHz / hertz);
}

struct NoteRow {
    int note;
    int octave;
    unsigned duration;
    unsigned hertz;  // 0: no tone
    unsigned delayed;
};

TEST_F(Speaker, PlayNoteSoundsTheTableShiftedByOctave) {
    const NoteRow rows[] = {
        {1, 7, 20, 34334, 21},        // the highest octave is the table itself
        {9, 7, 20, 54502, 21},        // 54502 Hz
        {9, 0, 20, 54502 >> 7, 21},   // 425 Hz
        {10, 7, 20, 57743, 21},       // 57743 Hz
        {10, 0, 20, 57743 >> 7, 21},  // 451 Hz
        {1, -3, 4, 34334 >> 10, 5},   // the lowest note of all
        {12, 7, 4, 64814, 5},         // the highest note of all
        {5, 8, 20, 0, 0},             // octave above the range: nothing, at once
        {1, -4, 20, 0, 0},            // octave below the range
        {13, 4, 20, 0, 0},            // no such note
        {-2, 4, 20, 0, 0},            // no such note
        {0, 4, 30, 0, 30},            // a rest waits its duration
        {-1, 4, 30, 0, 30},           // -1 is a rest too
        {0, 99, 30, 0, 30},           // a rest whatever the octave
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("PlayNote(" + std::to_string(row.note) + ", " + std::to_string(row.octave) +
                     ", " + std::to_string(row.duration) + ")");
        VirtualMachine machine;
        tavix::platform::UseMachine(&machine);
        PlayNote(row.note, row.octave, row.duration);
        if (row.hertz == 0) {
            EXPECT_TRUE(machine.tones().empty());
            EXPECT_EQ(machine.pitControl(), 0);
        } else {
            ASSERT_EQ(machine.tones().size(), 1u);
            EXPECT_EQ(machine.tones()[0].divisor, DivisorOf(row.hertz));
            EXPECT_EQ(machine.tones()[0].units, row.duration);
        }
        EXPECT_EQ(machine.delayedUnits(), row.delayed);
        tavix::platform::UseMachine(&vm);
    }
}

TEST_F(Speaker, ToneProgramsChannelTwoAndGatesTheSpeakerForTheDuration) {
    SpeakerTone(440, 12, 3);
    EXPECT_EQ(vm.pitControl(), 0xB6);
    EXPECT_EQ(vm.pitDivisor(), DivisorOf(440));
    ASSERT_EQ(vm.tones().size(), 1u);
    EXPECT_EQ(vm.tones()[0].units, 12u);
    EXPECT_EQ(vm.delayedUnits(), 15u);
}

TEST_F(Speaker, MessageBeepIsOneShortTone) {
    MessageBeep();
    ASSERT_EQ(vm.tones().size(), 1u);
    EXPECT_EQ(vm.tones()[0].divisor, DivisorOf(900));
    EXPECT_EQ(vm.tones()[0].units, 100u);
    EXPECT_EQ(vm.delayedUnits(), 105u);
}

TEST_F(Speaker, AlarmBeepIsSixShortTones) {
    AlarmBeep();
    ASSERT_EQ(vm.tones().size(), 6u);
    for (const auto& tone : vm.tones()) {
        EXPECT_EQ(tone.divisor, DivisorOf(1072));
        EXPECT_EQ(tone.units, 5u);
    }
    EXPECT_EQ(vm.delayedUnits(), 6u * (5 + 1));
}

TEST_F(Speaker, PortBitsAreGivenBackAfterEveryTone) {
    const uint8_t starts[] = {0x00, 0x30, 0x4C, 0xFC, 0x01, 0x02, 0x33};
    const std::vector<std::pair<const char*, std::function<void()>>> sounds = {
        {"SpeakerTone", [] { SpeakerTone(700, 2, 1); }},
        {"MessageBeep", [] { MessageBeep(); }},
        {"AlarmBeep", [] { AlarmBeep(); }},
        {"PlayNote", [] { PlayNote(3, 5, 2); }},
    };
    for (uint8_t start : starts) {
        for (const auto& [name, sound] : sounds) {
            SCOPED_TRACE(std::string(name) + " from port 61h = " + std::to_string(start));
            VirtualMachine machine;
            tavix::platform::UseMachine(&machine);
            machine.outPort(0x61, start);
            sound();
            EXPECT_EQ(machine.port61(), start);
            tavix::platform::UseMachine(&vm);
        }
    }
}

TEST_F(Speaker, FrequencyZeroIsSilenceOfTheSameLength) {
    SpeakerTone(0, 7, 2);
    EXPECT_TRUE(vm.tones().empty());
    EXPECT_EQ(vm.pitControl(), 0);
    EXPECT_EQ(vm.port61(), 0x30);
    EXPECT_EQ(vm.delayedUnits(), 9u);
}

TEST_F(Speaker, FrequenciesOutsideTheTimersRangeAreHeldToItsDivisors) {
    // 10 Hz would need a divisor above 16 bits, 2 MHz one of 0.
    SpeakerTone(10, 1, 0);
    SpeakerTone(2000000, 1, 0);
    ASSERT_EQ(vm.tones().size(), 2u);
    EXPECT_EQ(vm.tones()[0].divisor, 0xFFFF);
    EXPECT_EQ(vm.tones()[1].divisor, 1);
}

TEST_F(Speaker, CalibratedDelayWaitsWithTheSpeakerOff) {
    CalibratedDelay(250);
    EXPECT_EQ(vm.delayedUnits(), 250u);
    EXPECT_TRUE(vm.tones().empty());
}

}  // namespace
