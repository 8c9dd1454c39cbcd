// The keyboard: enhanced-keyboard detection, the BIOS key and shift-state
// calls, and ReadKey, which turns BIOS key words into the window system's
// key codes: characters as themselves, extended keys as scan code + 128
// (A0h as 167), a character of 80h or above as 257 with the character
// pushed on the key stack, Shift with the keypad as 133-142 and 154-156,
// keypad '*' as 157 and Ctrl-Break as 256.
#include <string>

#include "input/input_internal.h"
#include "msg/key_codes.h"
#include "platform/machine.h"
#include "tavix.h"

namespace tavix::input {
namespace {

constexpr uint8_t kAtClassModel = 0xFC;

uint8_t enhancedKeyboard = 0;
volatile uint8_t breakFlag = 0;

// What a basic BIOS call (functions 00h and 01h) reports for the key word
// the enhanced call sees: the grey keys without their E0 marker, and
// nothing for the keys only the enhanced keyboard has (F11, F12 and the
// extended forms from 85h up).
std::optional<uint16_t> AsBasicCall(uint16_t word) {
    const uint8_t scan = word >> 8;
    const uint8_t ch = word & 0xFF;
    if (scan == 0xE0) return static_cast<uint16_t>(((ch == 0x2F ? 0x35 : 0x1C) << 8) | ch);
    if (ch == 0xE0) return static_cast<uint16_t>(word & 0xFF00);
    if (ch == 0 && scan >= 0x85) return std::nullopt;
    return word;
}

// The next key as the current BIOS call sees it; keys a basic call would
// not report are removed on the way.
std::optional<uint16_t> NextBiosKey(bool enhanced) {
    auto& machine = platform::CurrentMachine();
    for (;;) {
        const std::optional<uint16_t> word = machine.peekKey();
        if (!word || enhanced) return word;
        if (const std::optional<uint16_t> basic = AsBasicCall(*word)) return basic;
        machine.readKey();
    }
}

// Bracketed paste from the terminal goes onto the key stack, first
// character on top; a character of 80h or above goes with its 257.
bool TakePastedText() {
    const std::string text = platform::CurrentMachine().takePastedText();
    if (text.empty()) return false;
    for (size_t i = text.size(); i-- > 0;) {
        const uint8_t ch = static_cast<uint8_t>(text[i]);
        if (!PushKeyCode(ch)) return true;
        if (ch >= 0x80 && !PushKeyCode(KEY_HIGHCHAR)) return true;
    }
    return true;
}

}  // namespace

volatile uint8_t* BreakFlagAddress() {
    return &breakFlag;
}

void InitKeyboard() {
    ::InitKeyboard();
}

uint16_t ReadKey() {
    return ::ReadKey();
}

uint16_t GetShiftState() {
    return ::GetShiftState();
}

void ResetKeyboard() {
    enhancedKeyboard = 0;
    breakFlag = 0;
}

}  // namespace tavix::input

using tavix::input::enhancedKeyboard;

extern "C" {

WORD InitKeyboard(void) {
    DetectEnhancedKeyboard();
    InstallKeyboardHook();
    return 1;
}

BOOL DetectEnhancedKeyboard(void) {
    auto& machine = tavix::platform::CurrentMachine();
    enhancedKeyboard = 0;
    if (machine.machineModel() != tavix::input::kAtClassModel) return 0;
    // The machine answers for both tests of the PC: function 12h returning
    // the shift flags of function 02h, and the 101/102-key flag of the BIOS
    // data area.
    if (!machine.enhancedKeyboard()) return 0;
    enhancedKeyboard = 1;
    return 1;
}

WORD KeyAvailable(BOOL enhanced) {
    return tavix::input::NextBiosKey(enhanced != 0).value_or(0);
}

WORD GetShiftState(void) {
    const uint16_t state = tavix::platform::CurrentMachine().shiftState();
    // Function 02h returns the shift flags byte alone.
    return enhancedKeyboard ? state : (state & 0xFF);
}

WORD ReadKey(void) {
    namespace input = tavix::input;
    const WORD k = KeyAvailable(enhancedKeyboard);
    if (*input::BreakFlagAddress()) {
        *input::BreakFlagAddress() = 0;
        return KEY_CTRLBREAK;
    }
    if (k == 0) {
        // Nothing typed: a paste that arrived meanwhile is read next.
        if (input::TakePastedText() && !input::KeyStackEmpty()) return GetKey();
        return 0;
    }
    tavix::platform::CurrentMachine().readKey();
    const uint8_t c = k & 0xFF;
    const uint8_t s = k >> 8;
    const WORD shift = GetShiftState();
    if (c == 0 || c == 0xE0) return s == 0xA0 ? 0xA7 : (s | 0x80);
    if (c >= 0x80 && s != 0) {
        PushKey(c);
        return KEY_HIGHCHAR;
    }
    if (s >= 0x47 && s <= 0x53 && (shift & tavix::msg::kShiftEither)) {
        return s <= 0x50 ? s + 62 : s + 73;
    }
    if (s == 0x37) return 157;
    return c;
}

}  // extern "C"
