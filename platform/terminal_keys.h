// The keys of the standard 101/102-key PC keyboard (US layout) as the
// terminal decoder needs them: the set-1 make code the keyboard interrupt
// sees, and the BIOS key word (scan code << 8 | character) the enhanced
// keyboard service returns for the key alone and with Shift, Ctrl or Alt.
// A word of 0 means the BIOS gives nothing for that combination.
#pragma once

#include <cstdint>
#include <optional>

namespace tavix::platform::terminal {

enum class PcKey : uint8_t {
    None,
    // The main block, in scan-code order.
    Esc,
    Key1,
    Key2,
    Key3,
    Key4,
    Key5,
    Key6,
    Key7,
    Key8,
    Key9,
    Key0,
    Minus,
    Equals,
    Backspace,
    Tab,
    Q,
    W,
    E,
    R,
    T,
    Y,
    U,
    I,
    O,
    P,
    LeftBracket,
    RightBracket,
    Enter,
    A,
    S,
    D,
    F,
    G,
    H,
    J,
    K,
    L,
    Semicolon,
    Quote,
    Backquote,
    Backslash,
    Z,
    X,
    C,
    V,
    B,
    N,
    M,
    Comma,
    Period,
    Slash,
    Space,
    Iso102,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    // The grey keys of the enhanced keyboard.
    Home,
    Up,
    PageUp,
    Left,
    Right,
    End,
    Down,
    PageDown,
    Insert,
    Delete,
    // The keypad, Num Lock off (the digits are the Shift column).
    Keypad7,
    Keypad8,
    Keypad9,
    KeypadMinus,
    Keypad4,
    Keypad5,
    Keypad6,
    KeypadPlus,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad0,
    KeypadPeriod,
    KeypadStar,
    KeypadSlash,
    KeypadEnter,
    // Keys the keyboard interrupt sees but that give no key word.
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    CapsLock,
    NumLock,
    ScrollLock,
    LeftWindows,
    RightWindows,
    Menu,
    PrintScreen,
    Pause,
    Count
};

struct PcKeyInfo {
    uint8_t make = 0;       // set-1 make code (release = make | 80h)
    bool extended = false;  // preceded by E0 on the keyboard interface
    uint16_t plain = 0;
    uint16_t shift = 0;
    uint16_t ctrl = 0;
    uint16_t alt = 0;
};

const PcKeyInfo& InfoOf(PcKey key);

// The key of the US layout that types an ASCII character from 20h to 7Eh,
// and whether Shift is needed for it.
struct AsciiKey {
    PcKey key = PcKey::None;
    bool shifted = false;
};
std::optional<AsciiKey> KeyForAscii(char32_t ch);

// The character a key types with Shift on the US layout (its own character
// without); 0 for keys that type none.
char ShiftedAscii(PcKey key);

bool IsModifierKey(PcKey key);

}  // namespace tavix::platform::terminal
