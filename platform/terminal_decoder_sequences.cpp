// The terminal decoder's sequences: which key, mouse report, paste or reply
// a finished CSI or SS3 sequence stands for, in the forms of xterm, VT220,
// rxvt, the Linux console and the kitty keyboard protocol.
#include <algorithm>

#include "platform/cp437.h"
#include "platform/terminal_decoder.h"

namespace tavix::platform::terminal {
namespace {

// The modifier bits as they stand once one has been taken off the number in a sequence: 5 gives 4,
// which is Ctrl.
constexpr unsigned kShift = 1;
constexpr unsigned kCtrl = 4;

// The kitty protocol's numbers for keys outside Unicode.
constexpr int32_t kKittyCapsLock = 57358;
constexpr int32_t kKittyKeypad0 = 57399;
constexpr int32_t kKittyKeypadBegin = 57427;
constexpr int32_t kKittyLeftShift = 57441;
constexpr int32_t kKittyLevel3Shift = 57453;
// A code in this range stands for a key and no character, so codePointKey settles it before its
// text handling.
constexpr int32_t kPrivateUseFirst = 57344;
constexpr int32_t kPrivateUseLast = 63743;

// Indexed by digit for both the SS3 keypad letters and the kitty keypad codes, so the order must
// stay 0 to 9.
constexpr PcKey kKeypadDigits[] = {PcKey::Keypad0, PcKey::Keypad1, PcKey::Keypad2, PcKey::Keypad3,
                                   PcKey::Keypad4, PcKey::Keypad5, PcKey::Keypad6, PcKey::Keypad7,
                                   PcKey::Keypad8, PcKey::Keypad9};

// From KP_DECIMAL (57409) to KP_BEGIN (57427); None where the key is
// reported through its ASCII character instead.
constexpr PcKey kKittyKeypad[] = {
    PcKey::KeypadPeriod, PcKey::KeypadSlash,  PcKey::KeypadStar, PcKey::KeypadMinus,
    PcKey::KeypadPlus,   PcKey::KeypadEnter,  PcKey::None,       PcKey::None,
    PcKey::Keypad4,      PcKey::Keypad6,      PcKey::Keypad8,    PcKey::Keypad2,
    PcKey::Keypad9,      PcKey::Keypad3,      PcKey::Keypad7,    PcKey::Keypad1,
    PcKey::Keypad0,      PcKey::KeypadPeriod, PcKey::Keypad5};

// From CAPS_LOCK (57358) to MENU (57363).
constexpr PcKey kKittyLocks[] = {PcKey::CapsLock,    PcKey::ScrollLock, PcKey::NumLock,
                                 PcKey::PrintScreen, PcKey::Pause,      PcKey::Menu};

// From LEFT_SHIFT (57441) to ISO_LEVEL3_SHIFT (57453); AltGr is right Alt.
constexpr PcKey kKittyModifiers[] = {
    PcKey::LeftShift, PcKey::LeftCtrl,   PcKey::LeftAlt,   PcKey::LeftWindows, PcKey::None,
    PcKey::None,      PcKey::RightShift, PcKey::RightCtrl, PcKey::RightAlt,    PcKey::RightWindows,
    PcKey::None,      PcKey::None,       PcKey::RightAlt};

// Numbers from several terminals share this table, hence two numbers each for Home and End. The
// function keys skip 16 and 22, so they are handled in runs.
PcKey TildeKey(int number) {
    switch (number) {
        case 1:
        case 7:
            return PcKey::Home;
        case 2:
            return PcKey::Insert;
        case 3:
            return PcKey::Delete;
        case 4:
        case 8:
            return PcKey::End;
        case 5:
            return PcKey::PageUp;
        case 6:
            return PcKey::PageDown;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            // Counts on F1 to F5 being consecutive in PcKey, as the next run does for F6 to F10:
            // 13 gives F1 + 2, which is F3.
            return static_cast<PcKey>(static_cast<int>(PcKey::F1) + number - 11);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return static_cast<PcKey>(static_cast<int>(PcKey::F6) + number - 17);
        case 23:
            return PcKey::F11;
        case 24:
            return PcKey::F12;
        case kKittyKeypadBegin:
            return PcKey::Keypad5;
        default:
            return PcKey::None;
    }
}

// The key of a CSI or SS3 sequence ending in a letter.
PcKey LetterKey(uint8_t final) {
    // None tells the callers to try their other meanings of the final byte.
    switch (final) {
        case 'A':
            return PcKey::Up;
        case 'B':
            return PcKey::Down;
        case 'C':
            return PcKey::Right;
        case 'D':
            return PcKey::Left;
        case 'E':
            return PcKey::Keypad5;
        case 'F':
            return PcKey::End;
        case 'H':
            return PcKey::Home;
        case 'P':
            return PcKey::F1;
        case 'Q':
            return PcKey::F2;
        case 'R':
            return PcKey::F3;
        case 'S':
            return PcKey::F4;
        default:
            return PcKey::None;
    }
}

bool IsAsciiLetter(int32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

// The first sub-parameter stands for the whole parameter: in 5:3 this reads 5.
int TerminalDecoder::param(int index, int fallback) const {
    return subParam(index, 0, fallback);
}

// A parameter that is absent or negative gives the fallback. The index is tested against
// paramCount_ before subCounts_ is read with it.
int TerminalDecoder::subParam(int index, int sub, int fallback) const {
    if (index < 0 || index >= paramCount_ || sub < 0 || sub >= subCounts_[index]) return fallback;
    const int32_t value = params_[index][sub];
    return value < 0 ? fallback : value;
}

// Intermediates and prefixes are settled first, because the same final byte means something else
// with them: a plain u is a key, while ?u is a reply.
void TerminalDecoder::dispatchCsi(uint8_t final, std::vector<DecodedEvent>& out) {
    if (intermediate_ == '$' && prefix_ == '?' && final == 'y') {
        DecodedEvent report;
        report.kind = DecodedEvent::Kind::ModeReport;
        report.mode = param(0, 0);
        report.flags = param(1, 0);
        out.push_back(report);
        return;
    }
    // Other sequences with an intermediate are dropped here, so that their final byte is not taken
    // for a key.
    if (intermediate_) return;
    // The final letter alone tells press from release here, since the button code stays the same
    // for both.
    if (prefix_ == '<') {
        if (final == 'M' || final == 'm') sgrMouse(final == 'm', out);
        return;
    }
    if (prefix_ == '?') {
        if (final == 'u') {
            DecodedEvent reply;
            reply.kind = DecodedEvent::Kind::KittyReply;
            reply.flags = param(0, 0);
            out.push_back(reply);
        } else if (final == 'c') {
            DecodedEvent reply;
            reply.kind = DecodedEvent::Kind::DeviceAttributes;
            out.push_back(reply);
        }
        return;
    }
    if (prefix_) return;

    // The second parameter is one more than the modifier bits: 6 gives 5, Shift with Ctrl. Left
    // out, it counts as 1 and gives no modifiers.
    const int modifier = subParam(1, 0, 1);
    const unsigned mods = modifier >= 1 ? static_cast<unsigned>(modifier - 1) & 0xFF : 0;
    // The event follows the modifiers after a colon: 5:3 is the release of a key with Ctrl.
    // Anything but 2 or 3 counts as a press.
    const int eventNumber = subParam(1, 1, 1);
    const Event event = eventNumber == 2   ? Event::Repeat
                        : eventNumber == 3 ? Event::Release
                                           : Event::Press;
    if (const PcKey letter = LetterKey(final); letter != PcKey::None) {
        key({letter, mods, event}, out);
        return;
    }
    switch (final) {
        case 'Z':
            // Back-tab has its own final letter and need not report Shift, so Shift is added here.
            key({PcKey::Tab, mods | kShift, event}, out);
            break;
        case 'a':
        case 'b':
        case 'c':
        case 'd':
            // rxvt: Shift with the arrows.
            key({LetterKey(static_cast<uint8_t>(final - 'a' + 'A')), kShift}, out);
            break;
        case '~': {
            const int number = param(0, 0);
            if (number == 200) {
                // From here the bytes are pasted text. The buffer and the count of matched
                // terminator bytes start afresh, so nothing from an earlier paste carries over.
                state_ = State::Paste;
                pasteBytes_.clear();
                terminatorMatched_ = 0;
            } else if (number == 27) {
                // xterm's modifyOtherKeys: CSI 27 ; modifier ; key ~
                codePointKey(param(2, -1), -1, -1, mods, Event::Press, -1, out);
            } else {
                tildeKey(number, mods, event, out);
            }
            break;
        }
        case '$':
            // rxvt shows modifiers by the final byte in place of the tilde: $ for Shift, ^ for
            // Ctrl and @ for both.
            tildeKey(param(0, 0), kShift, Event::Press, out);
            break;
        case '^':
            tildeKey(param(0, 0), kCtrl, Event::Press, out);
            break;
        case '@':
            tildeKey(param(0, 0), kCtrl | kShift, Event::Press, out);
            break;
        case 'u':
            csiUKey(out);
            break;
        case 'M':
            // Without parameters this is the X10 form, whose button and position follow as raw
            // bytes after the final letter, so the decoder changes state to collect them.
            if (paramCount_ == 0) {
                state_ = State::MouseX10;
                mouseBytesSeen_ = 0;
            } else {
                // urxvt's decimal form of the X10 report.
                const int code = param(0, 32) - 32;
                // Low bits of 3 mean a release unless the motion bit, 32, is set: 35 becomes 3, a
                // release, while 67 becomes 35, a move with no button down.
                mouseReport(code, (code & 3) == 3 && (code & 32) == 0, param(1, 1), param(2, 1),
                            out);
            }
            break;
        case '[':
            // The Linux console sends its first function keys as CSI [ and one more letter, which
            // the new state waits for.
            if (paramCount_ == 0) state_ = State::LinuxFunction;
            break;
        default:
            break;  // focus reports and everything else
    }
}

// Here the modifier is the first parameter, not the second as in a CSI sequence. Cases that finish
// with asciiKey return at once, as a call to key as well would report the stroke twice.
void TerminalDecoder::dispatchSs3(uint8_t final, std::vector<DecodedEvent>& out) {
    const int modifier = param(0, 1);
    const unsigned mods = modifier >= 1 ? static_cast<unsigned>(modifier - 1) & 0xFF : 0;
    if (const PcKey letter = LetterKey(final); letter != PcKey::None) {
        key({letter, mods}, out);
        return;
    }
    KeyReport report;
    report.mods = mods;
    if (final >= 'p' && final <= 'y') {
        // The keypad in application mode: its digits.
        report.key = kKeypadDigits[final - 'p'];
        // Makes chooseWord swap the plain and Shift forms, so that the key gives its digit: w is
        // 7, not Home.
        report.numLockDigit = true;
    } else if (final >= 'a' && final <= 'd') {
        // rxvt: Ctrl with the arrows.
        report.key = LetterKey(static_cast<uint8_t>(final - 'a' + 'A'));
        report.mods |= kCtrl;
    } else {
        switch (final) {
            case 'M':
                report.key = PcKey::KeypadEnter;
                break;
            case 'j':
                report.key = PcKey::KeypadStar;
                break;
            case 'k':
                report.key = PcKey::KeypadPlus;
                break;
            case 'm':
                report.key = PcKey::KeypadMinus;
                break;
            case 'n':
                report.key = PcKey::KeypadPeriod;
                report.numLockDigit = true;
                break;
            case 'o':
                report.key = PcKey::KeypadSlash;
                break;
            case 'l':
                // The comma and the equals sign have no keypad key here, so they go in as typed
                // characters.
                asciiKey(',', mods, out);
                return;
            case 'X':
                asciiKey('=', mods, out);
                return;
            default:
                return;
        }
    }
    key(report, out);
}

// A number with no key in TildeKey is dropped without an event.
void TerminalDecoder::tildeKey(int number, unsigned mods, Event event,
                               std::vector<DecodedEvent>& out) {
    const PcKey k = TildeKey(number);
    if (k != PcKey::None) key({k, mods, event}, out);
}

// The first parameter holds the key's code, its shifted code and its base layout code, the second
// the modifiers and event, the third the text.
void TerminalDecoder::csiUKey(std::vector<DecodedEvent>& out) {
    const int modifier = subParam(1, 0, 1);
    const unsigned mods = modifier >= 1 ? static_cast<unsigned>(modifier - 1) & 0xFF : 0;
    const int eventNumber = subParam(1, 1, 1);
    const Event event = eventNumber == 2   ? Event::Repeat
                        : eventNumber == 3 ? Event::Release
                                           : Event::Press;
    const int32_t code = param(0, -1);
    if (code == 0) {
        // Text with no key: each code point as typed.
        for (int i = 0; i < subCounts_[2]; ++i) {
            // An omitted code point comes as -1, and codePointKey drops it, having neither code
            // nor text.
            codePointKey(-1, -1, -1, mods, event, subParam(2, i, -1), out);
        }
        return;
    }
    codePointKey(code, subParam(0, 1, -1), subParam(0, 2, -1), mods, event, subParam(2, 0, -1),
                 out);
}

// In code, shifted, base and text, -1 means not reported. Control codes are tried first, then the
// private-use keys, and what is left is treated as a key that types text.
void TerminalDecoder::codePointKey(int32_t code, int32_t shifted, int32_t base, unsigned mods,
                                   Event event, int32_t text, std::vector<DecodedEvent>& out) {
    KeyReport report;
    report.mods = mods;
    report.event = event;
    switch (code) {
        case 9:
            report.key = PcKey::Tab;
            break;
        case 13:
            report.key = PcKey::Enter;
            break;
        case 27:
            report.key = PcKey::Esc;
            break;
        case 8:
        case 127:
            report.key = PcKey::Backspace;
            break;
        default:
            break;
    }
    // These keys go on without textKey, so chooseWord takes their word from the key's table and
    // Shift+Tab keeps its own word.
    if (report.key != PcKey::None) {
        key(report, out);
        return;
    }
    if (code >= kPrivateUseFirst && code <= kPrivateUseLast) {
        if (code >= kKittyCapsLock && code < kKittyCapsLock + 6) {
            report.key = kKittyLocks[code - kKittyCapsLock];
        } else if (code >= kKittyKeypad0 && code < kKittyKeypad0 + 10) {
            report.key = kKeypadDigits[code - kKittyKeypad0];
            report.numLockDigit = true;
        } else if (code >= kKittyKeypad0 + 10 && code <= kKittyKeypadBegin) {
            // The table starts at 57409, so 57415 gives 6, the equals key, and 57427 gives 18, the
            // last entry.
            const int index = code - (kKittyKeypad0 + 10);
            report.key = kKittyKeypad[index];
            // The period appears twice in the table. Index 0 types the character; index 17 is the
            // same key as Delete and keeps its plain form.
            report.numLockDigit = index == 0;  // KP_DECIMAL
            if (report.key == PcKey::None) {
                // KP_EQUAL and KP_SEPARATOR type '=' and ','.
                codePointKey(index == 6 ? '=' : ',', -1, -1, mods, event, -1, out);
                return;
            }
        } else if (code >= kKittyLeftShift && code <= kKittyLevel3Shift) {
            report.key = kKittyModifiers[code - kKittyLeftShift];
        }
        // Codes in the range that match no table, or an empty entry, end here without an event.
        if (report.key != PcKey::None) key(report, out);
        return;
    }

    // A key that types text: the physical key from the base layout where
    // the terminal says it, the character from the text it reports.
    if (code < 0 && text < 0) return;
    // Text sent with no key has no code, so its own character is used to look for one.
    const int32_t keyCode = code >= 0 ? code : text;
    std::optional<AsciiKey> physical;
    // On a Cyrillic layout, code 1092 with base 97 finds the A key, so the scan code is that of
    // the key pressed while the character stays Cyrillic.
    if (base >= 0x20 && base < 0x7F) physical = KeyForAscii(static_cast<char32_t>(base));
    if (!physical) physical = KeyForAscii(static_cast<char32_t>(keyCode));
    // A character with no known key still needs a scan code, and chooseWord puts the character
    // under this key's.
    report.key = physical ? physical->key : PcKey::Iso102;
    report.textKey = true;
    // Reported text is final. Shift and Caps Lock are worked out below only when there is none.
    int32_t typed = text;
    if (typed < 0) {
        typed = keyCode;
        if (mods & kShift) {
            if (shifted >= 0) {
                typed = shifted;
            } else if (physical && keyCode < 0x7F) {
                // Reached only for an ASCII code: a key found through its base layout would
                // otherwise turn a shifted Cyrillic letter into a Latin one.
                typed = static_cast<unsigned char>(ShiftedAscii(physical->key));
            }
        }
        // Comes after Shift so that the two cancel out: a becomes A with Shift, then a again.
        if ((mods & 64) && IsAsciiLetter(typed)) typed ^= 0x20;  // Caps Lock
    }
    if (typed > 0 && static_cast<uint32_t>(typed) <= 0x10FFFF) {
        report.ch = UnicodeToCp437(static_cast<char32_t>(typed));
    }
    // Sent even when the character has no code page 437 form: chooseWord then gives no word, but
    // the modifiers and scan codes are still handled.
    key(report, out);
}

void TerminalDecoder::sgrMouse(bool release, std::vector<DecodedEvent>& out) {
    const int code = param(0, -1);
    // A report without a button code is dropped, while a missing column or row counts as 1.
    if (code < 0) return;
    mouseReport(code, release, param(1, 1), param(2, 1), out);
}

void TerminalDecoder::mouseReport(int code, bool release, int column, int row,
                                  std::vector<DecodedEvent>& out) {
    // Positions are clamped to this before the multiplication by 8, so a huge number cannot
    // overflow; the largest result is 79992.
    constexpr int kMaxCell = 10000;
    if (code < 0) return;
    // A PC mouse driver has no wheel: a notch up or down comes as the arrow
    // key, as terminals' alternate scrolling sends it, so that lists and
    // menus scroll under the wheel. The horizontal wheel and the extra
    // buttons mean nothing.
    if ((code & (64 | 128)) == 64 && (code & 3) < 2) {
        // Only the press counts, so one notch gives one arrow key.
        if (!release) {
            KeyReport notch;
            notch.key = (code & 1) ? PcKey::Down : PcKey::Up;
            // No release will follow a notch, so key must send the release scan code itself.
            notch.wholeStroke = true;
            key(notch, out);
        }
        return;
    }
    if (code & (64 | 128)) return;
    // The low two bits name the button. The motion bit, 32, is not looked at, so a drag sets a bit
    // already set and changes nothing.
    const int button = code & 3;
    static constexpr int kButtonBit[] = {1, 4, 2, 0};  // left, middle, right
    if (button == 3) {
        // An X10 release, or a motion with no button down: none is held.
        buttons_ = 0;
    } else if (release) {
        // Only the named button is cleared; others held down stay in buttons_ from one report to
        // the next.
        buttons_ &= ~kButtonBit[button];
    } else {
        buttons_ |= kButtonBit[button];
    }
    // Mouse reports place the modifiers at 4, 8 and 16, unlike key reports. They must be taken
    // over before shiftState is read for the event below.
    reconcile(kShiftKeys, (code & 4) != 0);
    reconcile(kAltKeys, (code & 8) != 0);
    reconcile(kCtrlKeys, (code & 16) != 0);
    DecodedEvent event;
    event.kind = DecodedEvent::Kind::Mouse;
    // Cells count from 1 and the mouse driver's units are 8 to a cell from 0: column 10 gives 72.
    event.x = (std::clamp(column, 1, kMaxCell) - 1) * 8;
    event.y = (std::clamp(row, 1, kMaxCell) - 1) * 8;
    event.buttons = buttons_;
    event.shift = shiftState();
    out.push_back(event);
}

}  // namespace tavix::platform::terminal
