// The keyboard-interrupt hook and its lone Alt taps: scan codes fed to it as
// the hardware would, and the kitty protocol's events decoded by the
// terminal decoder and fed the same way, each to its WM_MENUKEY (or none).
#include <string>
#include <vector>

#include "platform/terminal_decoder.h"
#include "tests/input/input_fixture.h"

namespace {

using tavix::platform::terminal::DecodedEvent;
using tavix::platform::terminal::TerminalDecoder;
using tavix::testing::InputTest;

constexpr uint16_t kAltHeld = 0x0208;

class KeyboardHook : public InputTest {
  protected:
    // Feeds one scan code with the BIOS shift flags it finds.
    void Feed(uint8_t code, uint16_t shift) {
        vm.setShiftState(shift);
        vm.feedScanCodes({code});
    }

    int MenuKeys() {
        int count = 0;
        for (const std::string& m : Drain()) count += m.rfind("WM_MENUKEY", 0) == 0;
        return count;
    }

    // What the terminal machine does with decoded events: scan codes to
    // the hook (with the state before them), keys to the BIOS buffer.
    std::vector<std::string> FromTerminal(const std::string& bytes) {
        TerminalDecoder decoder;
        decoder.setKeyEvents(true);
        std::vector<DecodedEvent> events;
        decoder.feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 0, events);
        for (const DecodedEvent& e : events) {
            if (e.kind == DecodedEvent::Kind::ScanCode) Feed(e.code, e.shift);
            if (e.kind == DecodedEvent::Kind::Key) vm.pushKey(e.word);
        }
        vm.setShiftState(decoder.shiftState());
        return Drain();
    }
};

TEST_F(KeyboardHook, ALoneAltTapIsOneMenuKey) {
    Feed(0x38, 0);
    Feed(0xB8, kAltHeld);
    EXPECT_EQ(MenuKeys(), 1);
    // Right Alt comes with E0, which says nothing by itself.
    Feed(0xE0, 0);
    Feed(0x38, 0);
    Feed(0xE0, 0x0808);
    Feed(0xB8, 0x0808);
    EXPECT_EQ(MenuKeys(), 1);
}

TEST_F(KeyboardHook, AltHeldUntilItRepeatsIsNone) {
    Feed(0x38, 0);
    Feed(0x38, kAltHeld);
    Feed(0xB8, kAltHeld);
    EXPECT_EQ(MenuKeys(), 0);
}

TEST_F(KeyboardHook, AltHeldVeryLongIsStillNone) {
    // 256 make codes would bring an 8-bit count back round to 0, and 257
    // to 1.
    for (int i = 0; i < 257; ++i) Feed(0x38, i ? kAltHeld : 0);
    Feed(0xB8, kAltHeld);
    EXPECT_EQ(MenuKeys(), 0);
}

TEST_F(KeyboardHook, AltWithAnotherKeyIsNone) {
    Feed(0x38, 0);
    Feed(0x21, kAltHeld);
    Feed(0xA1, kAltHeld);
    Feed(0xB8, kAltHeld);
    EXPECT_EQ(MenuKeys(), 0);
    // A key released while Alt is down counts as well.
    Feed(0x38, 0);
    Feed(0x9E, kAltHeld);
    Feed(0xB8, kAltHeld);
    EXPECT_EQ(MenuKeys(), 0);
    // The next tap alone counts again.
    Feed(0x38, 0);
    Feed(0xB8, kAltHeld);
    EXPECT_EQ(MenuKeys(), 1);
}

TEST_F(KeyboardHook, AltWithShiftOrCtrlHeldIsNone) {
    for (uint16_t held : {0x0001, 0x0002, 0x0004}) {
        Feed(0x38, held);
        Feed(0xB8, static_cast<uint16_t>(kAltHeld | held));
        EXPECT_EQ(MenuKeys(), 0) << "held " << held;
    }
}

TEST_F(KeyboardHook, DecodedKittyEventsGiveTheSameOutcomes) {
    struct Row {
        const char* name;
        const char* bytes;
        std::vector<std::string> messages;
    };
    const Row rows[] = {
        {"lone Alt", "\x1b[57443;3u\x1b[57443;1:3u", {"WM_MENUKEY 0 0,0"}},
        {"Alt repeated", "\x1b[57443;3u\x1b[57443;3:2u\x1b[57443;3:2u\x1b[57443;1:3u", {}},
        {"Alt+F", "\x1b[57443;3u\x1b[102;3u\x1b[102;3:3u\x1b[57443;1:3u", {"WM_CHAR 161 0,0"}},
        {"Alt with Shift", "\x1b[57441;2u\x1b[57443;4u\x1b[57443;2:3u\x1b[57441;1:3u", {}},
        {"Alt with right Shift", "\x1b[57447;2u\x1b[57443;4u\x1b[57443;2:3u\x1b[57447;1:3u", {}},
        {"right Alt", "\x1b[57449;3u\x1b[57449;1:3u", {"WM_MENUKEY 0 0,0"}},
        {"Alt+Up",
         "\x1b[57443;3u\x1b[57443;1:3u\x1b[57443;3u\x1b[1;3:1A\x1b[1;1:3A"
         "\x1b[57443;1:3u",
         // The poller takes a waiting key before a counted tap.
         {"WM_CHAR 152 0,0", "WM_MENUKEY 0 0,0"}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(FromTerminal(row.bytes), row.messages) << row.name;
    }
}

TEST_F(KeyboardHook, InstalledTwiceItCountsOnce) {
    InitWindowSystem();
    Feed(0x38, 0);
    Feed(0xB8, kAltHeld);
    EXPECT_EQ(MenuKeys(), 1);
}

int chained = 0;
void PreviousHook(uint8_t) {
    ++chained;
}

TEST(KeyboardHookChain, ThePreviousHookSeesEveryCodeAndComesBackAtExit) {
    tavix::vm::VirtualMachine& vm = tavix::testing::InstallMachine();
    vm.setScanCodeHook(PreviousHook);
    InitWindowSystem();
    InitWindowSystem();
    vm.feedScanCodes({0xE0, 0x38, 0x1E, 0x9E, 0xE0, 0xB8});
    EXPECT_EQ(chained, 6);
    ShutdownWindowSystem();
    EXPECT_EQ(vm.scanCodeHook(), &PreviousHook);
}

TEST(KeyboardHookOption, TheOptionLeavesTheVectorAlone) {
    tavix::vm::VirtualMachine& vm = tavix::testing::InstallMachine();
    vm.setScanCodeHook(PreviousHook);
    SetKeyboardHookOption(1);
    InitWindowSystem();
    EXPECT_EQ(vm.scanCodeHook(), &PreviousHook);
    ShutdownWindowSystem();
    EXPECT_EQ(vm.scanCodeHook(), &PreviousHook);
}

}  // namespace
