// The PC keyboard table of the terminal decoder: make codes and BIOS key
// words for every key, and the reverse lookup from an ASCII character to
// the key that types it.
#include "platform/terminal_keys.h"

#include <array>

namespace tavix::platform::terminal {
namespace {

// Builds a table of make codes and key words, indexed by PcKey, at compile time and answers
// lookups on it. Small constructors lay out one entry for each kind of key, BuildTable files them,
// and InfoOf is the single way to read them. The character lookups keep no key data of their own:
// KeyForAscii derives its reverse table from the entries through InfoOf, and ShiftedAscii reads
// the Shift word directly. Both admit only letters and the keys in kTypingKeys, so a change to an
// entry, to that list or to the enum's order reaches them too.
constexpr size_t kKeyCount = static_cast<size_t>(PcKey::Count);

// Derives the four words from the lower-case letter by ASCII arithmetic: minus 20h is the capital,
// minus 60h the control code 1 to 26, and Alt keeps the scan code with a zero character. For Q,
// scan 10h and 'q' (71h) give 1071h, 1051h, 1011h and 1000h. Only 'a' to 'z' may be passed.
constexpr PcKeyInfo Letter(uint8_t scan, char lower) {
    const uint16_t s = static_cast<uint16_t>(scan << 8);
    return {scan,
            false,
            static_cast<uint16_t>(s | static_cast<uint8_t>(lower)),
            static_cast<uint16_t>(s | static_cast<uint8_t>(lower - 0x20)),
            static_cast<uint16_t>(s | static_cast<uint8_t>(lower - 0x60)),
            s};
}

constexpr PcKeyInfo Key(uint8_t make, uint16_t plain, uint16_t shift, uint16_t ctrl, uint16_t alt) {
    return {make, false, plain, shift, ctrl, alt};
}

// The extended flag tells apart keys that share a make code: Home and Keypad7 are both 47h, and
// only Home has the flag.
constexpr PcKeyInfo Grey(uint8_t make, uint16_t plain, uint16_t shift, uint16_t ctrl,
                         uint16_t alt) {
    return {make, true, plain, shift, ctrl, alt};
}

// Zero words mark a key that gives no key word; the flag separates pairs such as LeftCtrl and
// RightCtrl, both 1Dh.
constexpr PcKeyInfo Silent(uint8_t make, bool extended = false) {
    return {make, extended, 0, 0, 0, 0};
}

// F1 to F10: scan 3Bh to 44h; Shift, Ctrl and Alt forms from 54h, 5Eh, 68h.
constexpr PcKeyInfo Function(int n) {
    // n counts from 0, so F1 is n = 0 and F10 is n = 9: make 44h with words 4400h, 5D00h, 6700h
    // and 7100h. F11 and F12 do not follow this run and have entries of their own.
    const uint8_t make = static_cast<uint8_t>(0x3B + n);
    return Key(make, static_cast<uint16_t>(make << 8), static_cast<uint16_t>((0x54 + n) << 8),
               static_cast<uint16_t>((0x5E + n) << 8), static_cast<uint16_t>((0x68 + n) << 8));
}

// Entries start out all zero, and None is never set, so index 0 stays the empty entry that InfoOf
// falls back on. A key added to the enum without a set call here would read as empty too.
constexpr std::array<PcKeyInfo, kKeyCount> BuildTable() {
    std::array<PcKeyInfo, kKeyCount> t{};
    auto set = [&t](PcKey key, PcKeyInfo info) { t[static_cast<size_t>(key)] = info; };
    set(PcKey::Esc, Key(0x01, 0x011B, 0x011B, 0x011B, 0x0100));
    set(PcKey::Key1, Key(0x02, 0x0231, 0x0221, 0, 0x7800));
    set(PcKey::Key2, Key(0x03, 0x0332, 0x0340, 0x0300, 0x7900));
    set(PcKey::Key3, Key(0x04, 0x0433, 0x0423, 0, 0x7A00));
    set(PcKey::Key4, Key(0x05, 0x0534, 0x0524, 0, 0x7B00));
    set(PcKey::Key5, Key(0x06, 0x0635, 0x0625, 0, 0x7C00));
    set(PcKey::Key6, Key(0x07, 0x0736, 0x075E, 0x071E, 0x7D00));
    set(PcKey::Key7, Key(0x08, 0x0837, 0x0826, 0, 0x7E00));
    set(PcKey::Key8, Key(0x09, 0x0938, 0x092A, 0, 0x7F00));
    set(PcKey::Key9, Key(0x0A, 0x0A39, 0x0A28, 0, 0x8000));
    set(PcKey::Key0, Key(0x0B, 0x0B30, 0x0B29, 0, 0x8100));
    set(PcKey::Minus, Key(0x0C, 0x0C2D, 0x0C5F, 0x0C1F, 0x8200));
    set(PcKey::Equals, Key(0x0D, 0x0D3D, 0x0D2B, 0, 0x8300));
    set(PcKey::Backspace, Key(0x0E, 0x0E08, 0x0E08, 0x0E7F, 0x0E00));
    set(PcKey::Tab, Key(0x0F, 0x0F09, 0x0F00, 0x9400, 0xA500));
    // The loop steps the enum, the scan code and this string together, so the string, the
    // enumerators Q to P and scans 10h to 19h must keep the same order. The two letter rows below
    // rely on the same match.
    const char rowQ[] = "qwertyuiop";
    for (int i = 0; i < 10; ++i) {
        set(static_cast<PcKey>(static_cast<int>(PcKey::Q) + i),
            Letter(static_cast<uint8_t>(0x10 + i), rowQ[i]));
    }
    set(PcKey::LeftBracket, Key(0x1A, 0x1A5B, 0x1A7B, 0x1A1B, 0x1A00));
    set(PcKey::RightBracket, Key(0x1B, 0x1B5D, 0x1B7D, 0x1B1D, 0x1B00));
    set(PcKey::Enter, Key(0x1C, 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00));
    const char rowA[] = "asdfghjkl";
    for (int i = 0; i < 9; ++i) {
        set(static_cast<PcKey>(static_cast<int>(PcKey::A) + i),
            Letter(static_cast<uint8_t>(0x1E + i), rowA[i]));
    }
    set(PcKey::Semicolon, Key(0x27, 0x273B, 0x273A, 0, 0x2700));
    set(PcKey::Quote, Key(0x28, 0x2827, 0x2822, 0, 0x2800));
    set(PcKey::Backquote, Key(0x29, 0x2960, 0x297E, 0, 0x2900));
    set(PcKey::Backslash, Key(0x2B, 0x2B5C, 0x2B7C, 0x2B1C, 0x2B00));
    const char rowZ[] = "zxcvbnm";
    for (int i = 0; i < 7; ++i) {
        set(static_cast<PcKey>(static_cast<int>(PcKey::Z) + i),
            Letter(static_cast<uint8_t>(0x2C + i), rowZ[i]));
    }
    set(PcKey::Comma, Key(0x33, 0x332C, 0x333C, 0, 0x3300));
    set(PcKey::Period, Key(0x34, 0x342E, 0x343E, 0, 0x3400));
    set(PcKey::Slash, Key(0x35, 0x352F, 0x353F, 0, 0x3500));
    set(PcKey::Space, Key(0x39, 0x3920, 0x3920, 0x3920, 0x3920));
    set(PcKey::Iso102, Key(0x56, 0x565C, 0x567C, 0, 0));
    for (int n = 0; n < 10; ++n)
        set(static_cast<PcKey>(static_cast<int>(PcKey::F1) + n), Function(n));
    set(PcKey::F11, Key(0x57, 0x8500, 0x8700, 0x8900, 0x8B00));
    set(PcKey::F12, Key(0x58, 0x8600, 0x8800, 0x8A00, 0x8C00));

    set(PcKey::Home, Grey(0x47, 0x47E0, 0x47E0, 0x77E0, 0x9700));
    set(PcKey::Up, Grey(0x48, 0x48E0, 0x48E0, 0x8DE0, 0x9800));
    set(PcKey::PageUp, Grey(0x49, 0x49E0, 0x49E0, 0x84E0, 0x9900));
    set(PcKey::Left, Grey(0x4B, 0x4BE0, 0x4BE0, 0x73E0, 0x9B00));
    set(PcKey::Right, Grey(0x4D, 0x4DE0, 0x4DE0, 0x74E0, 0x9D00));
    set(PcKey::End, Grey(0x4F, 0x4FE0, 0x4FE0, 0x75E0, 0x9F00));
    set(PcKey::Down, Grey(0x50, 0x50E0, 0x50E0, 0x91E0, 0xA000));
    set(PcKey::PageDown, Grey(0x51, 0x51E0, 0x51E0, 0x76E0, 0xA100));
    set(PcKey::Insert, Grey(0x52, 0x52E0, 0x52E0, 0x92E0, 0xA200));
    set(PcKey::Delete, Grey(0x53, 0x53E0, 0x53E0, 0x93E0, 0xA300));

    set(PcKey::Keypad7, Key(0x47, 0x4700, 0x4737, 0x7700, 0));
    set(PcKey::Keypad8, Key(0x48, 0x4800, 0x4838, 0x8D00, 0));
    set(PcKey::Keypad9, Key(0x49, 0x4900, 0x4939, 0x8400, 0));
    set(PcKey::KeypadMinus, Key(0x4A, 0x4A2D, 0x4A2D, 0x8E00, 0x4A00));
    set(PcKey::Keypad4, Key(0x4B, 0x4B00, 0x4B34, 0x7300, 0));
    set(PcKey::Keypad5, Key(0x4C, 0x4C00, 0x4C35, 0x8F00, 0));
    set(PcKey::Keypad6, Key(0x4D, 0x4D00, 0x4D36, 0x7400, 0));
    set(PcKey::KeypadPlus, Key(0x4E, 0x4E2B, 0x4E2B, 0x9000, 0x4E00));
    set(PcKey::Keypad1, Key(0x4F, 0x4F00, 0x4F31, 0x7500, 0));
    set(PcKey::Keypad2, Key(0x50, 0x5000, 0x5032, 0x9100, 0));
    set(PcKey::Keypad3, Key(0x51, 0x5100, 0x5133, 0x7600, 0));
    set(PcKey::Keypad0, Key(0x52, 0x5200, 0x5230, 0x9200, 0));
    set(PcKey::KeypadPeriod, Key(0x53, 0x5300, 0x532E, 0x9300, 0));
    set(PcKey::KeypadStar, Key(0x37, 0x372A, 0x372A, 0x9600, 0x3700));
    set(PcKey::KeypadSlash, Grey(0x35, 0xE02F, 0xE02F, 0x9500, 0xA400));
    set(PcKey::KeypadEnter, Grey(0x1C, 0xE00D, 0xE00D, 0xE00A, 0xA600));

    set(PcKey::LeftShift, Silent(0x2A));
    set(PcKey::RightShift, Silent(0x36));
    set(PcKey::LeftCtrl, Silent(0x1D));
    set(PcKey::RightCtrl, Silent(0x1D, true));
    set(PcKey::LeftAlt, Silent(0x38));
    set(PcKey::RightAlt, Silent(0x38, true));
    set(PcKey::CapsLock, Silent(0x3A));
    set(PcKey::NumLock, Silent(0x45));
    set(PcKey::ScrollLock, Silent(0x46));
    set(PcKey::LeftWindows, Silent(0x5B, true));
    set(PcKey::RightWindows, Silent(0x5C, true));
    set(PcKey::Menu, Silent(0x5D, true));
    set(PcKey::PrintScreen, Silent(0x37, true));
    set(PcKey::Pause, Silent(0x45));
    return t;
}

// Being constexpr, the table is ready before any code runs, and a key outside the array in
// BuildTable would stop the build.
constexpr std::array<PcKeyInfo, kKeyCount> kTable = BuildTable();

// The keys that type ASCII characters, for the reverse lookup.
constexpr PcKey kTypingKeys[] = {
    PcKey::Key1,  PcKey::Key2,      PcKey::Key3,        PcKey::Key4,         PcKey::Key5,
    PcKey::Key6,  PcKey::Key7,      PcKey::Key8,        PcKey::Key9,         PcKey::Key0,
    PcKey::Minus, PcKey::Equals,    PcKey::LeftBracket, PcKey::RightBracket, PcKey::Semicolon,
    PcKey::Quote, PcKey::Backquote, PcKey::Backslash,   PcKey::Comma,        PcKey::Period,
    PcKey::Slash, PcKey::Space,
};

// The enum follows the keyboard rows, so the letters form three separate runs; a single range from
// Q to M would also take in the brackets, Enter and the punctuation between them.
bool IsLetter(PcKey key) {
    const int k = static_cast<int>(key);
    return (k >= static_cast<int>(PcKey::Q) && k <= static_cast<int>(PcKey::P)) ||
           (k >= static_cast<int>(PcKey::A) && k <= static_cast<int>(PcKey::L)) ||
           (k >= static_cast<int>(PcKey::Z) && k <= static_cast<int>(PcKey::M));
}

}  // namespace

const PcKeyInfo& InfoOf(PcKey key) {
    const size_t i = static_cast<size_t>(key);
    // None, Count and any value beyond it give the empty entry, so the reference is valid for
    // every argument and lasts as long as the program.
    return kTable[i < kKeyCount ? i : 0];
}

std::optional<AsciiKey> KeyForAscii(char32_t ch) {
    // The reverse table, built once: for each ASCII character the first key
    // (letters first) whose plain or Shift word types it.
    static const std::array<AsciiKey, 128> kReverse = [] {
        std::array<AsciiKey, 128> reverse{};
        auto add = [&reverse](PcKey key) {
            const PcKeyInfo& info = InfoOf(key);
            // The low byte of a key word is the character, the high byte the scan code.
            const uint8_t plain = info.plain & 0xFF;
            const uint8_t shifted = info.shift & 0xFF;
            // The first key to claim a character keeps it, and the plain word is tried before the
            // Shift word. Space has 20h in both, so it is recorded as needing no Shift.
            if (plain < 128 && reverse[plain].key == PcKey::None) reverse[plain] = {key, false};
            if (shifted < 128 && reverse[shifted].key == PcKey::None)
                reverse[shifted] = {key, true};
        };
        for (size_t i = 0; i < kKeyCount; ++i) {
            if (IsLetter(static_cast<PcKey>(i))) add(static_cast<PcKey>(i));
        }
        // The keypad and Iso102 are not in the list, so '-' resolves to Minus and '\' to
        // Backslash.
        for (PcKey key : kTypingKeys) add(key);
        return reverse;
    }();
    // This also keeps the index below inside the 128 entries, and turns away control characters
    // and 7Fh.
    if (ch < 0x20 || ch > 0x7E) return std::nullopt;
    const AsciiKey& found = kReverse[ch];
    // The letters and kTypingKeys together cover all 95 characters from 20h to 7Eh, so this
    // matters only if a key leaves the list.
    if (found.key == PcKey::None) return std::nullopt;
    return found;
}

char ShiftedAscii(PcKey key) {
    // Without this test the low byte would pass for a character on keys such as Home (47E0h) or
    // Enter (1C0Dh). Key2, with 0340h, passes and gives '@'.
    if (!IsLetter(key)) {
        bool typing = false;
        for (PcKey k : kTypingKeys) typing = typing || k == key;
        if (!typing) return 0;
    }
    return static_cast<char>(InfoOf(key).shift & 0xFF);
}

// The lock keys count as modifiers here; other keys without key words, such as Menu, PrintScreen
// and Pause, do not.
bool IsModifierKey(PcKey key) {
    switch (key) {
        case PcKey::LeftShift:
        case PcKey::RightShift:
        case PcKey::LeftCtrl:
        case PcKey::RightCtrl:
        case PcKey::LeftAlt:
        case PcKey::RightAlt:
        case PcKey::CapsLock:
        case PcKey::NumLock:
        case PcKey::ScrollLock:
            return true;
        default:
            return false;
    }
}

}  // namespace tavix::platform::terminal
