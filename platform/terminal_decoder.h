// The terminal input decoder: a pure state machine from the bytes a
// terminal sends (and the time they arrived) to what a PC's keyboard and
// mouse would have delivered. It does no I/O and reads no clock; a lone Esc
// (or any sequence left unfinished) is resolved by an explicit timeout().
//
// What it understands:
//  - Plain characters and control bytes, as the US-layout PC keys that type
//    them (Backspace for both 08h and 7Fh; NUL as Ctrl+2).
//  - UTF-8: a character that code page 437 has at 80h or above becomes that
//    character with scan code 56h (the 102nd key); others are dropped.
//  - ESC followed by a character: that key with Alt. ESC ESC is Esc, and the
//    second ESC starts over.
//  - CSI and SS3 key sequences of xterm, VT220, rxvt and the Linux console,
//    with xterm's modifier parameter (1 + Shift 1, Alt 2, Ctrl 4), CSI u
//    keys and xterm's CSI 27;m;k~.
//  - The kitty keyboard protocol's CSI u and functional forms with event
//    types (press, repeat, release), alternate keys and associated text.
//    While setKeyEvents(true), every press and repeat is also reported as
//    its set-1 make code and every release as its break code (with the E0
//    prefix for the grey keys), as the keyboard interrupt would see them,
//    with the shift state the BIOS had before the code.
//  - The reply to the kitty protocol query (CSI ? flags u), the reply to a
//    private mode query (DECRPM, CSI ? mode ; state $ y) and the primary
//    device attributes (CSI ? ... c), which the terminal sends last.
//  - SGR mouse reports (CSI < b;x;y M/m) and X10 ones (CSI M bxy): the
//    position as the cell times 8 in pixels, the buttons held.
//  - Bracketed paste (CSI 200~ ... CSI 201~) as code page 437 text, lines
//    ending in CR, a character the code page lacks (or a broken one) as
//    '?', invisible ones (combining accents, joiners) dropped, control
//    bytes and escape sequences inside it taken as nothing; it also ends
//    when nothing more arrives for a second.
//  - Focus reports, device attribute replies and any other sequence are
//    swallowed whole.
//
// Ctrl-Break is Ctrl+Pause, which only the kitty protocol reports.
//
// The shift state is the BIOS enhanced form (function 12h): low byte 01
// right Shift, 02 left Shift, 04 Ctrl, 08 Alt, 20 Num Lock on, 40 Caps
// Lock on; high byte 01 left Ctrl, 02 left Alt, 04 right Ctrl, 08 right
// Alt, 20 Num Lock held, 40 Caps Lock held, 10 Scroll Lock held. A terminal
// that names no side gives the left one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/terminal_keys.h"

namespace tavix::platform::terminal {

inline constexpr int64_t kEscapeTimeoutMs = 100;
inline constexpr int64_t kPasteIdleMs = 1000;
// A paste longer than this keeps its first kMaxPasteBytes bytes.
inline constexpr size_t kMaxPasteBytes = 65536;
// The push-flags value the machine asks for: disambiguate, event types,
// alternate keys, all keys as escape codes, associated text.
inline constexpr int kKittyFlags = 31;

struct DecodedEvent {
    enum class Kind : uint8_t {
        Key,              // word: the BIOS key word; shift: the state with it
        ScanCode,         // code: a byte for the keyboard interrupt; shift: before it
        Mouse,            // x, y (pixels), buttons (bit 0 left, 1 right, 2 middle); shift
        Paste,            // text: code page 437
        Break,            // Ctrl-Break
        KittyReply,       // flags: the terminal answered the keyboard protocol query
        ModeReport,       // mode, flags: a private mode and its state (0 not known,
                          // 1 set, 2 reset, 3 permanently set, 4 permanently reset)
        DeviceAttributes  // the terminal answered the device attributes query
    };
    Kind kind = Kind::Key;
    uint16_t word = 0;
    uint16_t shift = 0;
    uint8_t code = 0;
    int x = 0;
    int y = 0;
    int buttons = 0;
    int flags = 0;
    int mode = 0;
    std::string text;
};

class TerminalDecoder {
  public:
    // Decodes bytes that arrived at nowMs (a monotonic millisecond clock),
    // appending what they complete to out. Whatever was pending and had
    // timed out by nowMs is resolved first.
    void feed(const uint8_t* bytes, size_t length, int64_t nowMs, std::vector<DecodedEvent>& out);
    // Resolves an unfinished sequence whose time is up at nowMs: a lone Esc
    // becomes the Esc key, ESC [ and ESC O their Alt keys, a paste ends,
    // anything else is dropped.
    void timeout(int64_t nowMs, std::vector<DecodedEvent>& out);
    // When timeout() must be called, or nullopt when nothing is pending.
    std::optional<int64_t> deadline() const;

    // Key events (the kitty protocol with event types) are on: presses and
    // releases are reported as scan codes too.
    void setKeyEvents(bool on) { keyEvents_ = on; }
    bool keyEvents() const { return keyEvents_; }
    // The shift state after everything decoded so far.
    uint16_t shiftState() const;

  private:
    enum class State : uint8_t { Ground, Escape, Csi, Ss3, Utf8, MouseX10, LinuxFunction, Paste };
    enum class Event : uint8_t { Press = 1, Repeat = 2, Release = 3 };

    // Modifier keys held, as bits of held_.
    static constexpr unsigned kLeftShift = 0x01;
    static constexpr unsigned kRightShift = 0x02;
    static constexpr unsigned kLeftCtrl = 0x04;
    static constexpr unsigned kRightCtrl = 0x08;
    static constexpr unsigned kLeftAlt = 0x10;
    static constexpr unsigned kRightAlt = 0x20;
    static constexpr unsigned kCapsLockHeld = 0x40;
    static constexpr unsigned kNumLockHeld = 0x80;
    static constexpr unsigned kScrollLockHeld = 0x100;
    static constexpr unsigned kShiftKeys = kLeftShift | kRightShift;
    static constexpr unsigned kCtrlKeys = kLeftCtrl | kRightCtrl;
    static constexpr unsigned kAltKeys = kLeftAlt | kRightAlt;

    static constexpr int kMaxParams = 8;
    static constexpr int kMaxSubParams = 4;
    static constexpr size_t kMaxSequence = 256;

    // One key as the terminal described it.
    struct KeyReport {
        PcKey key = PcKey::None;
        unsigned mods = 0;  // kitty bits: 1 Shift, 2 Alt, 4 Ctrl, 64 Caps Lock, 128 Num Lock
        Event event = Event::Press;
        int ch = -1;                // the code page 437 character typed, -1 for none
        bool textKey = false;       // the key types text (dropped when ch is -1)
        bool numLockDigit = false;  // a keypad key reported as its digit
        bool wholeStroke = false;   // a plain byte: pressed and released at once
    };

    void byte(uint8_t b, int64_t nowMs, std::vector<DecodedEvent>& out);
    void ground(uint8_t b, std::vector<DecodedEvent>& out);
    void escape(uint8_t b, int64_t nowMs, std::vector<DecodedEvent>& out);
    void csi(uint8_t b, int64_t nowMs, std::vector<DecodedEvent>& out);
    void ss3(uint8_t b, int64_t nowMs, std::vector<DecodedEvent>& out);
    void utf8(uint8_t b, int64_t nowMs, std::vector<DecodedEvent>& out);
    void paste(uint8_t b, std::vector<DecodedEvent>& out);
    void startSequence(State state);
    void parameterByte(uint8_t b);

    // Sequence dispatch (terminal_decoder_sequences.cpp).
    void dispatchCsi(uint8_t final, std::vector<DecodedEvent>& out);
    void dispatchSs3(uint8_t final, std::vector<DecodedEvent>& out);
    void tildeKey(int number, unsigned mods, Event event, std::vector<DecodedEvent>& out);
    void csiUKey(std::vector<DecodedEvent>& out);
    void codePointKey(int32_t code, int32_t shifted, int32_t base, unsigned mods, Event event,
                      int32_t text, std::vector<DecodedEvent>& out);
    void sgrMouse(bool release, std::vector<DecodedEvent>& out);
    void mouseReport(int code, bool release, int column, int row, std::vector<DecodedEvent>& out);
    void finishPaste(std::vector<DecodedEvent>& out);
    int param(int index, int fallback) const;
    int subParam(int index, int sub, int fallback) const;

    // Keys (terminal_decoder_keys.cpp).
    void asciiKey(uint8_t b, unsigned mods, std::vector<DecodedEvent>& out,
                  bool wholeStroke = false);
    void key(const KeyReport& report, std::vector<DecodedEvent>& out);
    void trackModifiers(const KeyReport& report);
    void reconcile(unsigned kind, bool present);
    uint16_t chooseWord(const KeyReport& report) const;
    void scanCodes(const KeyReport& report, uint16_t before, std::vector<DecodedEvent>& out);

    State state_ = State::Ground;
    int64_t lastByteMs_ = 0;
    bool keyEvents_ = false;

    // The sequence being read.
    std::array<std::array<int32_t, kMaxSubParams>, kMaxParams> params_{};
    std::array<uint8_t, kMaxParams> subCounts_{};  // sub-parameters seen, 0 when empty
    int paramCount_ = 0;
    uint8_t prefix_ = 0;        // '<', '=', '>' or '?' before the parameters
    uint8_t intermediate_ = 0;  // an intermediate byte (20h-2Fh)
    size_t sequenceLength_ = 0;
    bool malformed_ = false;

    // A UTF-8 character or an X10 mouse report being read.
    uint32_t codePoint_ = 0;
    int continuationLeft_ = 0;
    int utf8Length_ = 0;
    std::array<uint8_t, 3> mouseBytes_{};
    int mouseBytesSeen_ = 0;

    // Bracketed paste.
    std::string pasteBytes_;
    size_t terminatorMatched_ = 0;

    // Modifier keys held (kHeld* bits) and the lock states last reported.
    unsigned held_ = 0;
    unsigned locks_ = 0;
    int buttons_ = 0;
};

}  // namespace tavix::platform::terminal
