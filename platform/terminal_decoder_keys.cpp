// The terminal decoder's keys: a key the terminal reported, with its
// modifiers, becomes the BIOS key word a PC gives for it (Alt before Ctrl
// before Shift, as the BIOS translates), the scan codes the keyboard
// interrupt would have seen, and the shift state kept from the modifier
// keys and the modifiers reported with each key.
#include "platform/terminal_decoder.h"

namespace tavix::platform::terminal {
namespace {

constexpr unsigned kShift = 1;
constexpr unsigned kAlt = 2;
constexpr unsigned kCtrl = 4;
constexpr unsigned kCapsLock = 64;
constexpr unsigned kNumLock = 128;

PcKey LetterFor(uint8_t control) {
    static constexpr PcKey kLetters[] = {
        PcKey::A, PcKey::B, PcKey::C, PcKey::D, PcKey::E, PcKey::F, PcKey::G, PcKey::H, PcKey::I,
        PcKey::J, PcKey::K, PcKey::L, PcKey::M, PcKey::N, PcKey::O, PcKey::P, PcKey::Q, PcKey::R,
        PcKey::S, PcKey::T, PcKey::U, PcKey::V, PcKey::W, PcKey::X, PcKey::Y, PcKey::Z};
    return kLetters[control - 1];
}

// Keys that give no key word of their own.
bool Silent(PcKey key) {
    switch (key) {
        case PcKey::LeftWindows:
        case PcKey::RightWindows:
        case PcKey::Menu:
        case PcKey::PrintScreen:
        case PcKey::Pause:
            return true;
        default:
            return IsModifierKey(key);
    }
}

}  // namespace

void TerminalDecoder::asciiKey(uint8_t b, unsigned mods, std::vector<DecodedEvent>& out,
                               bool wholeStroke) {
    KeyReport report;
    report.mods = mods;
    report.wholeStroke = wholeStroke;
    switch (b) {
        case 0x00:
            report.key = PcKey::Key2;  // Ctrl+@
            report.mods |= kCtrl;
            break;
        case 0x08:
        case 0x7F:
            report.key = PcKey::Backspace;
            break;
        case 0x09:
            report.key = PcKey::Tab;
            break;
        case 0x0D:
            report.key = PcKey::Enter;
            break;
        case 0x1B:
            report.key = PcKey::Esc;
            break;
        case 0x1C:
            report.key = PcKey::Backslash;
            report.mods |= kCtrl;
            break;
        case 0x1D:
            report.key = PcKey::RightBracket;
            report.mods |= kCtrl;
            break;
        case 0x1E:
            report.key = PcKey::Key6;  // Ctrl+^
            report.mods |= kCtrl;
            break;
        case 0x1F:
            report.key = PcKey::Minus;  // Ctrl+_
            report.mods |= kCtrl;
            break;
        default:
            if (b < 0x20) {
                report.key = LetterFor(b);
                report.mods |= kCtrl;
            } else if (const std::optional<AsciiKey> typed = KeyForAscii(b)) {
                report.key = typed->key;
                if (typed->shifted) report.mods |= kShift;
                report.ch = b;
                report.textKey = true;
            }
            break;
    }
    if (report.key != PcKey::None) key(report, out);
}

void TerminalDecoder::key(const KeyReport& report, std::vector<DecodedEvent>& out) {
    const uint16_t before = shiftState();
    trackModifiers(report);
    if (keyEvents_) {
        scanCodes(report, before, out);
        // A key that came as a plain byte has no release of its own.
        if (report.wholeStroke) {
            KeyReport release = report;
            release.event = Event::Release;
            scanCodes(release, before, out);
        }
    }
    if (report.event == Event::Release) return;
    if (report.key == PcKey::Pause && (report.mods & kCtrl)) {
        DecodedEvent event;
        event.kind = DecodedEvent::Kind::Break;
        event.shift = shiftState();
        out.push_back(event);
        return;
    }
    if (report.key == PcKey::None || Silent(report.key)) return;
    const uint16_t word = chooseWord(report);
    if (word == 0) return;
    DecodedEvent event;
    event.kind = DecodedEvent::Kind::Key;
    event.word = word;
    event.shift = shiftState();
    out.push_back(event);
}

uint16_t TerminalDecoder::chooseWord(const KeyReport& report) const {
    const PcKeyInfo& info = InfoOf(report.key);
    if (report.mods & kAlt) return info.alt;
    if (report.mods & kCtrl) return info.ctrl;
    const bool shift = (report.mods & kShift) != 0;
    // A keypad key reported as its digit has Num Lock on, which swaps the
    // plain and Shift forms.
    if (report.numLockDigit) return shift ? info.plain : info.shift;
    if (report.textKey) {
        if (report.ch < 0) return 0;  // code page 437 has no such character
        return static_cast<uint16_t>((info.plain & 0xFF00) | (report.ch & 0xFF));
    }
    return shift ? info.shift : info.plain;
}

void TerminalDecoder::trackModifiers(const KeyReport& report) {
    locks_ = report.mods & (kCapsLock | kNumLock);
    unsigned own = 0;
    unsigned bit = 0;
    switch (report.key) {
        case PcKey::LeftShift:
            own = kShiftKeys, bit = kLeftShift;
            break;
        case PcKey::RightShift:
            own = kShiftKeys, bit = kRightShift;
            break;
        case PcKey::LeftCtrl:
            own = kCtrlKeys, bit = kLeftCtrl;
            break;
        case PcKey::RightCtrl:
            own = kCtrlKeys, bit = kRightCtrl;
            break;
        case PcKey::LeftAlt:
            own = kAltKeys, bit = kLeftAlt;
            break;
        case PcKey::RightAlt:
            own = kAltKeys, bit = kRightAlt;
            break;
        case PcKey::CapsLock:
            bit = kCapsLockHeld;
            break;
        case PcKey::NumLock:
            bit = kNumLockHeld;
            break;
        case PcKey::ScrollLock:
            bit = kScrollLockHeld;
            break;
        default:
            break;
    }
    if (bit) {
        if (report.event == Event::Release) {
            held_ &= ~bit;
        } else {
            held_ |= bit;
        }
    }
    // The modifiers reported with a key are the truth for every kind but the
    // modifier key's own (terminals differ in whether a modifier key's own
    // event already counts it).
    if (own != kShiftKeys) reconcile(kShiftKeys, (report.mods & kShift) != 0);
    if (own != kCtrlKeys) reconcile(kCtrlKeys, (report.mods & kCtrl) != 0);
    if (own != kAltKeys) reconcile(kAltKeys, (report.mods & kAlt) != 0);
}

void TerminalDecoder::reconcile(unsigned kind, bool present) {
    if (!present) {
        held_ &= ~kind;
    } else if ((held_ & kind) == 0) {
        held_ |= kind & (0u - kind);  // the left key of the kind
    }
}

uint16_t TerminalDecoder::shiftState() const {
    unsigned low = 0;
    unsigned high = 0;
    if (held_ & kRightShift) low |= 0x01;
    if (held_ & kLeftShift) low |= 0x02;
    if (held_ & kCtrlKeys) low |= 0x04;
    if (held_ & kAltKeys) low |= 0x08;
    if (locks_ & kNumLock) low |= 0x20;
    if (locks_ & kCapsLock) low |= 0x40;
    if (held_ & kLeftCtrl) high |= 0x01;
    if (held_ & kLeftAlt) high |= 0x02;
    if (held_ & kRightCtrl) high |= 0x04;
    if (held_ & kRightAlt) high |= 0x08;
    if (held_ & kScrollLockHeld) high |= 0x10;
    if (held_ & kNumLockHeld) high |= 0x20;
    if (held_ & kCapsLockHeld) high |= 0x40;
    return static_cast<uint16_t>(low | (high << 8));
}

void TerminalDecoder::scanCodes(const KeyReport& report, uint16_t before,
                                std::vector<DecodedEvent>& out) {
    const PcKeyInfo& info = InfoOf(report.key);
    uint8_t make = info.make;
    bool extended = info.extended;
    if (report.key == PcKey::Pause && (report.mods & kCtrl)) {
        make = 0x46;  // Ctrl+Pause is Break: E0 46
        extended = true;
    }
    if (make == 0) return;
    DecodedEvent event;
    event.kind = DecodedEvent::Kind::ScanCode;
    event.shift = before;
    if (extended) {
        event.code = 0xE0;
        out.push_back(event);
    }
    event.code = static_cast<uint8_t>(report.event == Event::Release ? make | 0x80 : make);
    out.push_back(event);
}

}  // namespace tavix::platform::terminal
