// The terminal decoder as tables: every kind of sequence a terminal sends to
// the BIOS key word and shift state a PC gives for the key, the kitty
// protocol's events to scan codes, mouse reports to pixels and buttons,
// pastes to text; and the same input split byte by byte, garbage and
// unfinished sequences, which must give no bogus key and never hold the
// decoder.
#include "platform/terminal_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using tavix::platform::terminal::DecodedEvent;
using tavix::platform::terminal::kEscapeTimeoutMs;
using tavix::platform::terminal::kPasteIdleMs;
using tavix::platform::terminal::TerminalDecoder;
using Kind = DecodedEvent::Kind;

// Shift states (low byte BIOS flags, high byte the sides).
constexpr uint16_t kNone = 0x0000;
constexpr uint16_t kShift = 0x0002;  // left Shift
constexpr uint16_t kCtrl = 0x0104;   // left Ctrl
constexpr uint16_t kAlt = 0x0208;    // left Alt
// The combinations are the single states ORed together: 0x0208 | 0x0002 = 0x020A here, then 0x0104
// | 0x0208 = 0x030C and 0x0104 | 0x0002 = 0x0106. Left Shift has a bit in the low byte only, so it
// adds nothing to the high byte.
constexpr uint16_t kAltShift = 0x020A;
constexpr uint16_t kCtrlAlt = 0x030C;
constexpr uint16_t kCtrlShift = 0x0106;

// Feeds all the bytes at one moment and then moves the clock past both waiting limits added
// together, so that a pending ESC or an open paste is settled whichever wait applies. The caller
// keeps the decoder and its settings.
std::vector<DecodedEvent> Decode(TerminalDecoder& decoder, const std::string& bytes,
                                 int64_t now = 1000) {
    std::vector<DecodedEvent> out;
    decoder.feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), now, out);
    decoder.timeout(now + kEscapeTimeoutMs + kPasteIdleMs, out);
    return out;
}

// Uses a fresh decoder, so held buttons, modifiers or half a sequence cannot leak from one table
// row into the next. A literal passed here is converted up to its first NUL; an input with a NUL
// byte needs a std::string built with a length.
std::vector<DecodedEvent> Decode(const std::string& bytes, bool keyEvents = false) {
    TerminalDecoder decoder;
    decoder.setKeyEvents(keyEvents);
    return Decode(decoder, bytes);
}

// Makes control and non-ASCII bytes readable in failure messages and paste text: Up, ESC [ A,
// becomes "ESC[A", and a carriage return becomes "\x0D". A backslash in the input is copied as it
// is.
std::string Printable(const std::string& bytes) {
    std::string out;
    // The bytes are read as unsigned: with a signed char, 0xC3 would be negative, would pass the c
    // < 0x20 test and would print as more than two hex digits.
    for (unsigned char c : bytes) {
        char buffer[8];
        if (c == 0x1B) {
            out += "ESC";
        } else if (c < 0x20 || c >= 0x7F) {
            std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Turns events into one string, so that kinds, values and order are checked in a single
// comparison. Each event ends in a space, which the expected strings must have too, and no events
// give an empty string.
std::string Describe(const std::vector<DecodedEvent>& events) {
    std::string out;
    for (const DecodedEvent& e : events) {
        // snprintf cuts a description at 95 characters. That matters for pastes, the one kind of
        // free length, so a long paste has to be checked through its text field instead.
        char buffer[96];
        switch (e.kind) {
            case Kind::Key:
                // The word has the scan code in its high byte and the character in its low byte:
                // 1E61 is scan code 1E with 'a' (61). The shift state follows the slash.
                std::snprintf(buffer, sizeof buffer, "key %04X/%04X ", e.word, e.shift);
                break;
            case Kind::ScanCode:
                std::snprintf(buffer, sizeof buffer, "scan %02X/%04X ", e.code, e.shift);
                break;
            case Kind::Mouse:
                std::snprintf(buffer, sizeof buffer, "mouse %d,%d b%d/%04X ", e.x, e.y, e.buttons,
                              e.shift);
                break;
            case Kind::Paste:
                // The string Printable returns lives until the end of this statement, so its
                // c_str() is still valid while snprintf copies it.
                std::snprintf(buffer, sizeof buffer, "paste[%s] ", Printable(e.text).c_str());
                break;
            case Kind::Break:
                std::snprintf(buffer, sizeof buffer, "break ");
                break;
            case Kind::KittyReply:
                std::snprintf(buffer, sizeof buffer, "kitty %d ", e.flags);
                break;
            case Kind::ModeReport:
                std::snprintf(buffer, sizeof buffer, "mode %d=%d ", e.mode, e.flags);
                break;
            case Kind::DeviceAttributes:
                std::snprintf(buffer, sizeof buffer, "attributes ");
                break;
        }
        out += buffer;
    }
    return out;
}

// An input that must give exactly one key event. The bytes are a C string, so a NUL cannot be
// tested through a row.
struct KeyRow {
    const char* bytes;
    uint16_t word;
    uint16_t shift;
};

// Runs each row through its own decoder and compares only the key events, so the scan codes that
// come with keyEvents on do not disturb a table of words. Describing the whole filtered list means
// that a missing key or a second one fails the row as much as a wrong word does.
void ExpectKeys(const KeyRow* rows, size_t count, bool keyEvents) {
    for (size_t i = 0; i < count; ++i) {
        const KeyRow& row = rows[i];
        const std::vector<DecodedEvent> events = Decode(row.bytes, keyEvents);
        std::vector<DecodedEvent> keys;
        for (const DecodedEvent& e : events) {
            if (e.kind == Kind::Key) keys.push_back(e);
        }
        char expected[32];
        std::snprintf(expected, sizeof expected, "key %04X/%04X ", row.word, row.shift);
        EXPECT_EQ(Describe(keys), expected) << "input " << Printable(row.bytes);
    }
}

// Some control bytes have two possible readings, and the table fixes which one wins. "\r" is Enter
// (1C0D) but "\n" is Ctrl+J (240A); "\t" is Tab and not Ctrl+I; 7F and 08 are both Backspace
// (0E08). Shifted characters keep the scan code of their key: '1' is 0231 and '!' is 0221.
TEST(TerminalDecoder, CharactersAndControlBytesAreTheUsKeysThatTypeThem) {
    static const KeyRow rows[] = {
        {"a", 0x1E61, kNone},    {"A", 0x1E41, kShift},   {"z", 0x2C7A, kNone},
        {"1", 0x0231, kNone},    {"!", 0x0221, kShift},   {"@", 0x0340, kShift},
        {"^", 0x075E, kShift},   {"0", 0x0B30, kNone},    {"-", 0x0C2D, kNone},
        {"_", 0x0C5F, kShift},   {"=", 0x0D3D, kNone},    {"+", 0x0D2B, kShift},
        {"[", 0x1A5B, kNone},    {"{", 0x1A7B, kShift},   {"]", 0x1B5D, kNone},
        {";", 0x273B, kNone},    {":", 0x273A, kShift},   {"'", 0x2827, kNone},
        {"\"", 0x2822, kShift},  {"`", 0x2960, kNone},    {"~", 0x297E, kShift},
        {"\\", 0x2B5C, kNone},   {"|", 0x2B7C, kShift},   {",", 0x332C, kNone},
        {"<", 0x333C, kShift},   {".", 0x342E, kNone},    {"/", 0x352F, kNone},
        {"?", 0x353F, kShift},   {" ", 0x3920, kNone},    {"\r", 0x1C0D, kNone},
        {"\t", 0x0F09, kNone},   {"\x7f", 0x0E08, kNone}, {"\x08", 0x0E08, kNone},
        {"\x01", 0x1E01, kCtrl}, {"\x03", 0x2E03, kCtrl}, {"\x1a", 0x2C1A, kCtrl},
        {"\n", 0x240A, kCtrl},   {"\x1c", 0x2B1C, kCtrl}, {"\x1d", 0x1B1D, kCtrl},
        {"\x1e", 0x071E, kCtrl}, {"\x1f", 0x0C1F, kCtrl},
    };
    ExpectKeys(rows, std::size(rows), false);
    // NUL is Ctrl+2, the one key whose BIOS word has character 0.
    EXPECT_EQ(Describe(Decode(std::string(1, '\0'))), "key 0300/0104 ");
}

// Alt words have character 0, so the scan code alone tells the key: Alt+F is 2100 with or without
// Shift. Space is the exception and keeps its character (3920). The top row has codes of its own,
// from 7800 for Alt+1 to 8300 for Alt+=.
TEST(TerminalDecoder, EscPrefixedCharactersAreAltKeys) {
    // The literals are split after \x1b because a hex escape takes in every hex digit that
    // follows: "\x1bf" would be read as one oversized character and not as ESC and f.
    static const KeyRow rows[] = {
        {"\x1b"
         "f",
         0x2100, kAlt},
        {"\x1b"
         "F",
         0x2100, kAltShift},
        {"\x1b"
         "x",
         0x2D00, kAlt},
        {"\x1b"
         "q",
         0x1000, kAlt},
        {"\x1b"
         "m",
         0x3200, kAlt},
        {"\x1b"
         "1",
         0x7800, kAlt},
        {"\x1b"
         "9",
         0x8000, kAlt},
        {"\x1b"
         "0",
         0x8100, kAlt},
        {"\x1b"
         "-",
         0x8200, kAlt},
        {"\x1b"
         "=",
         0x8300, kAlt},
        {"\x1b"
         ";",
         0x2700, kAlt},
        {"\x1b"
         "/",
         0x3500, kAlt},
        {"\x1b"
         " ",
         0x3920, kAlt},
        {"\x1b\r", 0x1C00, kAlt},
        {"\x1b\t", 0xA500, kAlt},
        {"\x1b\x7f", 0x0E00, kAlt},
        {"\x1b\x01", 0x1E00, kCtrlAlt},
        // ESC [ and ESC O with nothing after them.
        {"\x1b[", 0x1A00, kAlt},
        {"\x1bO", 0x1800, kAltShift},
    };
    // The last two rows depend on the time-out inside Decode: ESC [ and ESC O also begin longer
    // sequences, so they become Alt keys only once nothing more has come.
    ExpectKeys(rows, std::size(rows), false);
}

TEST(TerminalDecoder, ALoneEscWaitsForItsTimeout) {
    TerminalDecoder decoder;
    std::vector<DecodedEvent> out;
    decoder.feed(reinterpret_cast<const uint8_t*>("\x1b"), 1, 5000, out);
    EXPECT_TRUE(out.empty());
    // The deadline tells the caller when to call timeout(). It exists only while something is
    // pending and must be gone once the Esc key has been given out.
    ASSERT_TRUE(decoder.deadline().has_value());
    EXPECT_EQ(*decoder.deadline(), 5000 + kEscapeTimeoutMs);
    // The limit is inclusive: one millisecond before it nothing comes out, and exactly at it the
    // Esc key does.
    decoder.timeout(5000 + kEscapeTimeoutMs - 1, out);
    EXPECT_TRUE(out.empty());
    decoder.timeout(5000 + kEscapeTimeoutMs, out);
    EXPECT_EQ(Describe(out), "key 011B/0000 ");
    EXPECT_FALSE(decoder.deadline().has_value());
    // An ESC followed in time by a character is Alt with it; late, it is
    // Esc and then the character.
    out.clear();
    decoder.feed(reinterpret_cast<const uint8_t*>("\x1b"), 1, 6000, out);
    decoder.feed(reinterpret_cast<const uint8_t*>("x"), 1, 6000 + kEscapeTimeoutMs - 1, out);
    EXPECT_EQ(Describe(out), "key 2D00/0208 ");
    out.clear();
    decoder.feed(reinterpret_cast<const uint8_t*>("\x1b"), 1, 7000, out);
    // No timeout() call comes between these two feeds, so feed() itself has to settle the expired
    // ESC before it takes the new byte. Otherwise a caller that is slow to call timeout() would
    // turn Esc and x into Alt+X.
    decoder.feed(reinterpret_cast<const uint8_t*>("x"), 1, 7000 + kEscapeTimeoutMs, out);
    EXPECT_EQ(Describe(out), "key 011B/0000 key 2D78/0000 ");
    // Two ESCs are Esc twice.
    EXPECT_EQ(Describe(Decode("\x1b\x1b")), "key 011B/0000 key 011B/0000 ");
    // The second ESC ends the wait of the first and still starts a sequence of its own, so the
    // arrow key survives.
    EXPECT_EQ(Describe(Decode("\x1b\x1b[A")), "key 011B/0000 key 48E0/0000 ");
}

// The modifier parameter is 1 plus a sum of Shift 1, Alt 2 and Ctrl 4, so 5 is Ctrl and 7 is
// Ctrl+Alt. Where several are held, Alt chooses the word before Ctrl, and Ctrl before Shift: ESC
// [1;7A gives the Alt word 9800 and ESC [1;6A the Ctrl word 8DE0, while the shift state still
// shows both keys. With Alt the low byte is 00 instead of E0.
TEST(TerminalDecoder, CursorAndEditingKeysAreTheGreyKeys) {
    static const KeyRow rows[] = {
        {"\x1b[A", 0x48E0, kNone},         {"\x1b[B", 0x50E0, kNone},
        {"\x1b[C", 0x4DE0, kNone},         {"\x1b[D", 0x4BE0, kNone},
        {"\x1b[H", 0x47E0, kNone},         {"\x1b[F", 0x4FE0, kNone},
        {"\x1bOA", 0x48E0, kNone},         {"\x1bOD", 0x4BE0, kNone},
        {"\x1bOH", 0x47E0, kNone},         {"\x1bOF", 0x4FE0, kNone},
        {"\x1b[1~", 0x47E0, kNone},        {"\x1b[7~", 0x47E0, kNone},
        {"\x1b[4~", 0x4FE0, kNone},        {"\x1b[8~", 0x4FE0, kNone},
        {"\x1b[2~", 0x52E0, kNone},        {"\x1b[3~", 0x53E0, kNone},
        {"\x1b[5~", 0x49E0, kNone},        {"\x1b[6~", 0x51E0, kNone},
        {"\x1b[E", 0x4C00, kNone},         {"\x1b[1;2A", 0x48E0, kShift},
        {"\x1b[1;5D", 0x73E0, kCtrl},      {"\x1b[1;5C", 0x74E0, kCtrl},
        {"\x1b[1;5H", 0x77E0, kCtrl},      {"\x1b[1;5F", 0x75E0, kCtrl},
        {"\x1b[1;5A", 0x8DE0, kCtrl},      {"\x1b[1;5B", 0x91E0, kCtrl},
        {"\x1b[5;5~", 0x84E0, kCtrl},      {"\x1b[6;5~", 0x76E0, kCtrl},
        {"\x1b[2;5~", 0x92E0, kCtrl},      {"\x1b[3;5~", 0x93E0, kCtrl},
        {"\x1b[1;3H", 0x9700, kAlt},       {"\x1b[1;3A", 0x9800, kAlt},
        {"\x1b[5;3~", 0x9900, kAlt},       {"\x1b[1;3D", 0x9B00, kAlt},
        {"\x1b[1;3C", 0x9D00, kAlt},       {"\x1b[1;3F", 0x9F00, kAlt},
        {"\x1b[1;3B", 0xA000, kAlt},       {"\x1b[6;3~", 0xA100, kAlt},
        {"\x1b[2;3~", 0xA200, kAlt},       {"\x1b[3;3~", 0xA300, kAlt},
        {"\x1b[1;6A", 0x8DE0, kCtrlShift}, {"\x1b[1;7A", 0x9800, kCtrlAlt},
        {"\x1b[Z", 0x0F00, kShift},        {"\x1b[1;2Z", 0x0F00, kShift},
    };
    ExpectKeys(rows, std::size(rows), false);
}

// The numbers before ~ have gaps: F5 is 15 but F6 is 17, and F10 is 21 but F11 is 23. The words
// for F1 to F10 run on from 3B00 plain, 5400 Shift, 5E00 Ctrl and 6800 Alt, so Shift+F10 is 5400 +
// 0900 = 5D00. F11 and F12 lie outside those runs, from 8500 to 8C00.
TEST(TerminalDecoder, FunctionKeysWithShiftCtrlAndAlt) {
    static const KeyRow rows[] = {
        {"\x1bOP", 0x3B00, kNone},
        {"\x1bOQ", 0x3C00, kNone},
        {"\x1bOR", 0x3D00, kNone},
        {"\x1bOS", 0x3E00, kNone},
        {"\x1b[11~", 0x3B00, kNone},
        {"\x1b[12~", 0x3C00, kNone},
        {"\x1b[13~", 0x3D00, kNone},
        {"\x1b[14~", 0x3E00, kNone},
        {"\x1b[15~", 0x3F00, kNone},
        {"\x1b[17~", 0x4000, kNone},
        {"\x1b[18~", 0x4100, kNone},
        {"\x1b[19~", 0x4200, kNone},
        {"\x1b[20~", 0x4300, kNone},
        {"\x1b[21~", 0x4400, kNone},
        {"\x1b[23~", 0x8500, kNone},
        {"\x1b[24~", 0x8600, kNone},
        {"\x1b[1;2P", 0x5400, kShift},
        {"\x1b[1;2S", 0x5700, kShift},
        {"\x1b[15;2~", 0x5800, kShift},
        {"\x1b[21;2~", 0x5D00, kShift},
        {"\x1b[1;5P", 0x5E00, kCtrl},
        {"\x1b[1;5S", 0x6100, kCtrl},
        {"\x1b[14;5~", 0x6100, kCtrl},
        {"\x1b[17;5~", 0x6300, kCtrl},
        {"\x1b[21;5~", 0x6700, kCtrl},
        {"\x1b[1;3P", 0x6800, kAlt},
        {"\x1b[21;3~", 0x7100, kAlt},
        {"\x1b[23;2~", 0x8700, kShift},
        {"\x1b[24;2~", 0x8800, kShift},
        {"\x1b[23;5~", 0x8900, kCtrl},
        {"\x1b[24;5~", 0x8A00, kCtrl},
        {"\x1b[23;3~", 0x8B00, kAlt},
        {"\x1b[24;3~", 0x8C00, kAlt},
        // The Linux console.
        {"\x1b[[A", 0x3B00, kNone},
        {"\x1b[[E", 0x3F00, kNone},
        // rxvt.
        {"\x1b[a", 0x48E0, kShift},
        {"\x1bOd", 0x73E0, kCtrl},
        {"\x1b[2$", 0x52E0, kShift},
        {"\x1b[3^", 0x93E0, kCtrl},
        {"\x1b[5@", 0x84E0, kCtrlShift},
    };
    ExpectKeys(rows, std::size(rows), false);
}

// In application mode the final letter less 40 hex is the character: 'p' (70) is '0' (30), 'j'
// (6A) is '*' (2A) and 'M' (4D) is Enter (0D). The scan code is the keypad's own. CSI u carries
// the character code and then the modifiers; the form that starts with 27 and ends in ~ has them
// the other way round, so 97;5u and 27;5;97~ are both Ctrl+A.
TEST(TerminalDecoder, KeypadAndCsiUKeys) {
    static const KeyRow rows[] = {
        // The keypad in application mode.
        {"\x1bOp", 0x5230, kNone},
        {"\x1bOw", 0x4737, kNone},
        {"\x1bOn", 0x532E, kNone},
        {"\x1bOM", 0xE00D, kNone},
        {"\x1bOj", 0x372A, kNone},
        {"\x1bOk", 0x4E2B, kNone},
        {"\x1bOm", 0x4A2D, kNone},
        {"\x1bOo", 0xE02F, kNone},
        // CSI u and xterm's modifyOtherKeys.
        {"\x1b[97;5u", 0x1E01, kCtrl},
        {"\x1b[27u", 0x011B, kNone},
        {"\x1b[13;3u", 0x1C00, kAlt},
        {"\x1b[9;2u", 0x0F00, kShift},
        {"\x1b[9;5u", 0x9400, kCtrl},
        {"\x1b[127;5u", 0x0E7F, kCtrl},
        {"\x1b[13;5u", 0x1C0A, kCtrl},
        {"\x1b[50;5u", 0x0300, kCtrl},
        {"\x1b[54;5u", 0x071E, kCtrl},
        {"\x1b[27;5;97~", 0x1E01, kCtrl},
        {"\x1b[27;3;102~", 0x2100, kAlt},
    };
    ExpectKeys(rows, std::size(rows), false);
    // Ctrl+1 gives nothing on a PC.
    EXPECT_EQ(Describe(Decode("\x1b[49;5u")), "");
}

// A character that no US key types still needs a scan code, and 56 stands in for it; the low byte
// is the character's place in code page 437, such as 84 for U+00E4.
TEST(TerminalDecoder, Utf8BecomesCodePage437WithThe102ndKey) {
    static const KeyRow rows[] = {
        {"\xc3\xa4", 0x5684, kNone},      // ä
        {"\xc3\xa9", 0x5682, kNone},      // é
        {"\xc3\x9f", 0x56E1, kNone},      // ß
        {"\xc2\xa3", 0x569C, kNone},      // £
        {"\xe2\x96\x91", 0x56B0, kNone},  // ░
    };
    ExpectKeys(rows, std::size(rows), false);
    // Characters code page 437 lacks are dropped, and so are broken forms.
    for (const char* dropped : {"\xe2\x82\xac", "\xe2\x98\xba", "\xc0\xaf", "\xed\xa0\x80",
                                "\xf4\x90\x80\x80", "\xff", "\x80"}) {
        // After the two whole characters come an overlong slash (C0 AF), a surrogate (ED A0 80), a
        // code above U+10FFFF (F4 90 80 80), a byte UTF-8 does not use (FF) and a continuation
        // byte with no start (80). None may come out as a key, not even as the slash that C0 AF
        // would spell.
        EXPECT_EQ(Describe(Decode(dropped)), "") << Printable(dropped);
    }
    // A broken character gives way to what follows it.
    EXPECT_EQ(Describe(Decode("\xc3q")), "key 1071/0000 ");
}

// The fields are key:shifted:base;modifiers:event;text. Caps Lock adds 64 to the modifiers: 65 is
// 1 + 64 and gives 'A' with flag 0040, while 66 adds Shift and gives 'a' again. On the keypad
// Shift swaps digit and editing key, so 57406 is 4737 alone and 4700 with Shift, and 57423 is the
// reverse.
TEST(TerminalDecoder, KittyKeysGiveTheBiosWords) {
    static const KeyRow rows[] = {
        {"\x1b[97u", 0x1E61, kNone},
        {"\x1b[97;;97u", 0x1E61, kNone},
        {"\x1b[97;2;65u", 0x1E41, kShift},
        {"\x1b[97;2u", 0x1E41, kShift},
        {"\x1b[97:65;2u", 0x1E41, kShift},
        {"\x1b[49;2u", 0x0221, kShift},
        {"\x1b[97;65u", 0x1E41, 0x0040},
        {"\x1b[97;66u", 0x1E61, 0x0042},
        {"\x1b[102;3u", 0x2100, kAlt},
        {"\x1b[102;5u", 0x2106, kCtrl},
        {"\x1b[32u", 0x3920, kNone},
        {"\x1b[13u", 0x1C0D, kNone},
        {"\x1b[9u", 0x0F09, kNone},
        {"\x1b[127u", 0x0E08, kNone},
        {"\x1b[27u", 0x011B, kNone},
        {"\x1b[1;5P", 0x5E00, kCtrl},
        {"\x1b[13~", 0x3D00, kNone},
        {"\x1b[57427~", 0x4C00, kNone},
        // A national key: the base layout names the physical key, the text
        // the character.
        {"\x1b[228::39;;228u", 0x2884, kNone},
        {"\x1b[228u", 0x5684, kNone},
        {"\x1b[0;;228u", 0x5684, kNone},
        // The keypad: digits with Num Lock on, the editing keys with it off.
        {"\x1b[57399u", 0x5230, kNone},
        {"\x1b[57406u", 0x4737, kNone},
        {"\x1b[57406;2u", 0x4700, kShift},
        {"\x1b[57423u", 0x4700, kNone},
        {"\x1b[57423;2u", 0x4737, kShift},
        {"\x1b[57424;2u", 0x4F31, kShift},
        {"\x1b[57422;2u", 0x5133, kShift},
        {"\x1b[57425;2u", 0x5230, kShift},
        {"\x1b[57426;2u", 0x532E, kShift},
        {"\x1b[57409u", 0x532E, kNone},
        {"\x1b[57427u", 0x4C00, kNone},
        {"\x1b[57411u", 0x372A, kNone},
        {"\x1b[57411;5u", 0x9600, kCtrl},
        {"\x1b[57412u", 0x4A2D, kNone},
        {"\x1b[57413u", 0x4E2B, kNone},
        {"\x1b[57410u", 0xE02F, kNone},
        {"\x1b[57414u", 0xE00D, kNone},
        {"\x1b[57414;5u", 0xE00A, kCtrl},
        {"\x1b[57415u", 0x0D3D, kNone},
        {"\x1b[57423;5u", 0x7700, kCtrl},
    };
    // Key events are on, as they are when a program uses the protocol; the scan codes that come
    // with them are left out by ExpectKeys.
    ExpectKeys(rows, std::size(rows), true);
}

// An input with its complete event list as Describe prints it; an empty string means that nothing
// at all may come out.
struct EventRow {
    const char* bytes;
    const char* events;
};

// Unlike ExpectKeys this filters nothing, so an unwanted scan code or mouse event fails the row
// too.
void ExpectEvents(const EventRow* rows, size_t count, bool keyEvents) {
    for (size_t i = 0; i < count; ++i) {
        EXPECT_EQ(Describe(Decode(rows[i].bytes, keyEvents)), rows[i].events)
            << "input " << Printable(rows[i].bytes);
    }
}

// A break code is the make code with 80 hex added: Alt is 38 and then B8. Each scan code carries
// the shift state from before it takes effect, so Alt's make shows 0000 and its break 0208. The
// key word follows the make of its key. For a plain byte both scan codes come first, since no
// release will be reported later. An E0 prefix is an event of its own.
TEST(TerminalDecoder, KittyEventsAreScanCodesForTheKeyboardHook) {
    static const EventRow rows[] = {
        // A lone Alt: make, then break with Alt still in the BIOS flags.
        {"\x1b[57443;3u\x1b[57443;1:3u", "scan 38/0000 scan B8/0208 "},
        // Alt held until it repeats.
        {"\x1b[57443;3u\x1b[57443;3:2u\x1b[57443;1:3u", "scan 38/0000 scan 38/0208 scan B8/0208 "},
        // Alt+F: the F key between, and its word.
        {"\x1b[57443;3u\x1b[102;3u\x1b[102;3:3u\x1b[57443;1:3u",
         "scan 38/0000 scan 21/0208 key 2100/0208 scan A1/0208 scan B8/0208 "},
        // Right Shift held while Alt is tapped.
        {"\x1b[57447;2u\x1b[57443;4u\x1b[57443;2:3u\x1b[57447;1:3u",
         "scan 36/0000 scan 38/0001 scan B8/0209 scan B6/0001 "},
        // Right Alt and the grey keys come with E0.
        {"\x1b[57449;3u\x1b[57449;1:3u", "scan E0/0000 scan 38/0000 scan E0/0808 scan B8/0808 "},
        {"\x1b[1;1:1A\x1b[1;1:3A",
         "scan E0/0000 scan 48/0000 key 48E0/0000 scan E0/0000 scan C8/0000 "},
        // A release alone gives no key; a repeat gives one.
        {"\x1b[97;1:3u", "scan 9E/0000 "},
        {"\x1b[97;1:2u", "scan 1E/0000 key 1E61/0000 "},
        // Ctrl+Pause is Ctrl-Break.
        {"\x1b[57442;5u\x1b[57362;5u", "scan 1D/0000 scan E0/0104 scan 46/0104 break "},
        // Shift alone changes the state and gives no key.
        {"\x1b[57441;2u\x1b[97;2;65u", "scan 2A/0000 scan 1E/0002 key 1E41/0002 "},
        // A key that still comes as a plain byte is pressed and released.
        {"q", "scan 10/0000 scan 90/0000 key 1071/0000 "},
    };
    ExpectEvents(rows, std::size(rows), true);
    // Without the protocol's events no scan code is made up.
    EXPECT_EQ(Describe(Decode("\x1b[57443;3u\x1b[57443;1:3u", false)), "");
    // With key events off, the release of an arrow must be recognised and dropped; read as a plain
    // cursor sequence it would type the arrow a second time.
    EXPECT_EQ(Describe(Decode("\x1b[1;1:3A", false)), "");
}

// Rows with several replies, or with a key behind one, show that a reply ends exactly at its final
// byte: the x after the mode report is still typed.
TEST(TerminalDecoder, TheTerminalsAnswersAreReportedNotTyped) {
    static const EventRow rows[] = {
        {"\x1b[?0u", "kitty 0 "},
        {"\x1b[?31u", "kitty 31 "},
        {"\x1b[?2026;2$y", "mode 2026=2 "},
        {"\x1b[?2026;0$y", "mode 2026=0 "},
        {"\x1b[?2026;1$yx", "mode 2026=1 key 2D78/0000 "},
        {"\x1b[?62;22c", "attributes "},
        {"\x1b[?2026;2$y\x1b[?1;2c", "mode 2026=2 attributes "},
        // Other replies are swallowed.
        {"\x1b[>1;10;0c", ""},
        {"\x1b[I\x1b[O", ""},
    };
    ExpectEvents(rows, std::size(rows), false);
}

// Cells count from 1 and are 8 pixels wide and high, so column 13, row 5 is (13 - 1) * 8 = 96 and
// (5 - 1) * 8 = 32. Codes 0, 1 and 2 become the button bits 1, 4 and 2; 32 marks movement, and 4,
// 8 and 16 add Shift, Alt and Ctrl. The decoder remembers held buttons: left and then right gives
// b3, and releasing right goes back to b1.
TEST(TerminalDecoder, MouseReportsArePixelsAndButtons) {
    static const EventRow rows[] = {
        {"\x1b[<0;13;5M", "mouse 96,32 b1/0000 "},
        {"\x1b[<0;13;5M\x1b[<0;13;5m", "mouse 96,32 b1/0000 mouse 96,32 b0/0000 "},
        {"\x1b[<2;1;1M", "mouse 0,0 b2/0000 "},
        {"\x1b[<1;2;3M", "mouse 8,16 b4/0000 "},
        {"\x1b[<35;20;10M", "mouse 152,72 b0/0000 "},
        {"\x1b[<0;1;1M\x1b[<32;2;2M", "mouse 0,0 b1/0000 mouse 8,8 b1/0000 "},
        {"\x1b[<0;1;1M\x1b[<2;1;1M\x1b[<2;1;1m\x1b[<0;1;1m",
         "mouse 0,0 b1/0000 mouse 0,0 b3/0000 mouse 0,0 b1/0000 mouse 0,0 b0/0000 "},
        {"\x1b[<4;1;1M", "mouse 0,0 b1/0002 "},
        {"\x1b[<8;1;1M", "mouse 0,0 b1/0208 "},
        {"\x1b[<16;1;1M", "mouse 0,0 b1/0104 "},
        // A wheel notch is an arrow key; the horizontal wheel and the extra
        // buttons are nothing.
        {"\x1b[<64;1;1M\x1b[<65;1;1M", "key 48E0/0000 key 50E0/0000 "},
        {"\x1b[<66;1;1M\x1b[<67;1;1M\x1b[<128;1;1M\x1b[<64;1;1m", ""},
        // X10 and urxvt forms.
        {"\x1b[M -%", "mouse 96,32 b1/0000 "},
        {"\x1b[M -%\x1b[M#-%", "mouse 96,32 b1/0000 mouse 96,32 b0/0000 "},
        {"\x1b[32;13;5M", "mouse 96,32 b1/0000 "},
        // Positions out of range are clamped, never negative.
        {"\x1b[<0;0;0M", "mouse 0,0 b1/0000 "},
        {"\x1b[<0;99999999;5M", "mouse 79992,32 b1/0000 "},
    };
    // In the X10 rows each value is a character offset by 32: space is button 0, '-' (45) is
    // column 13 and '%' (37) is row 5. '#' (35) is code 3, a release that names no button, so all
    // are let go. The huge column is held to 79992, which is 9999 * 8.
    ExpectEvents(rows, std::size(rows), false);
}

// Each line end becomes one carriage return, so \r\n must not count twice. Tabs stay; other
// control bytes are dropped, among them the ESC of a false end mark, whose remaining characters
// are kept as text. An empty paste gives no event.
TEST(TerminalDecoder, BracketedPasteIsCodePage437Text) {
    static const EventRow rows[] = {
        {"\x1b[200~hello\r\nworld\x1b[201~", "paste[hello\\x0Dworld] "},
        {"\x1b[200~a\nb\rc\x1b[201~", "paste[a\\x0Db\\x0Dc] "},
        {"\x1b[200~gr\xc3\xbc\xc3\x9f"
         "e\x1b[201~",
         "paste[gr\\x81\\xE1e] "},
        {"\x1b[200~\ttab\x01\x7f\x1b[201~", "paste[\\x09tab] "},
        // Something that looks like the end but is not.
        {"\x1b[200~a\x1b[20x\x1b[201~", "paste[a[20x] "},
        {"\x1b[200~\x1b[201~", ""},
        // Keys after the paste are keys again.
        {"\x1b[200~x\x1b[201~y", "paste[x] key 1579/0000 "},
    };
    ExpectEvents(rows, std::size(rows), false);
}

// An open paste has its own limit, kPasteIdleMs. When it passes, the collected text is delivered,
// unlike an unfinished sequence, which is thrown away.
TEST(TerminalDecoder, APasteWithoutItsEndStopsWhenNothingMoreComes) {
    TerminalDecoder decoder;
    std::vector<DecodedEvent> out;
    const std::string start = "\x1b[200~abc";
    decoder.feed(reinterpret_cast<const uint8_t*>(start.data()), start.size(), 100, out);
    decoder.timeout(100 + kPasteIdleMs - 1, out);
    EXPECT_TRUE(out.empty());
    decoder.timeout(100 + kPasteIdleMs, out);
    EXPECT_EQ(Describe(out), "paste[abc] ");
    EXPECT_FALSE(decoder.deadline().has_value());
}

// The surplus is discarded, but the decoder must go on looking for the end mark. If it stopped at
// the limit, the remaining x characters would arrive as keys and there would be more than two
// events.
TEST(TerminalDecoder, APasteKeepsItsFirstPartWhenTooLong) {
    std::string bytes = "\x1b[200~";
    bytes += std::string(tavix::platform::terminal::kMaxPasteBytes + 1000, 'x');
    bytes += "\x1b[201~q";
    const std::vector<DecodedEvent> events = Decode(bytes);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].text.size(), tavix::platform::terminal::kMaxPasteBytes);
    EXPECT_EQ(events[1].word, 0x1071);
}

// Everything the tables above decode, one after the other.
std::string EverySequence() {
    // Holds no lone ESC and no open paste, whose result depends on the clock, and ends in a
    // complete key, so nothing is pending after the last byte.
    return "aA!\r\t\x7f\x01\x1b"
           "f\x1b[A\x1b[1;5D\x1bOP\x1b[21;2~\x1b[Z\x1b[[B\x1bOp\x1b[97;5u"
           "\xc3\xa4\x1b[<0;13;5M\x1b[<0;13;5m\x1b[M -%\x1b[200~pa\xc3\xbcste\x1b[201~"
           "\x1b[?31u\x1b[I\x1b[57443;3u\x1b[102;3u\x1b[102;3:3u\x1b[57443;1:3u\x1b[57362;5u"
           "\x1b[2$\x1b[13~z";
}

// Besides splitting, this checks that the limit counts from the latest byte and not from the start
// of a sequence: the ten bytes of ESC [<0;13;5M take nine half time-outs here, far more than one
// limit in total.
TEST(TerminalDecoder, ByteByByteGivesTheSameAsAllAtOnce) {
    for (bool keyEvents : {false, true}) {
        const std::string all = EverySequence();
        TerminalDecoder whole;
        whole.setKeyEvents(keyEvents);
        const std::string expected = Describe(Decode(whole, all));
        TerminalDecoder split;
        split.setKeyEvents(keyEvents);
        std::vector<DecodedEvent> out;
        int64_t now = 1000;
        for (char c : all) {
            split.feed(reinterpret_cast<const uint8_t*>(&c), 1, now, out);
            now += kEscapeTimeoutMs / 2;  // slow, but each byte within the timeout
        }
        split.timeout(now + kPasteIdleMs, out);
        EXPECT_EQ(Describe(out), expected) << "key events " << keyEvents;
        // Guards against two equal but useless results, such as two empty ones: the leading 'a'
        // must have been decoded.
        EXPECT_NE(expected.find("key 1E61"), std::string::npos);
    }
}

// Each string stops where more bytes must follow: in parameters, in an X10 mouse report, after a
// prefix or inside a UTF-8 character.
TEST(TerminalDecoder, UnfinishedSequencesAreDroppedAtTheirTimeout) {
    static const char* const kUnfinished[] = {
        "\x1b[1;5", "\x1b[<0;13;5", "\x1b[M ",  "\x1b[M -",   "\x1b[[",
        "\x1bO5",   "\xe2\x96",     "\x1b[?31", "\x1b[27;5;",
    };
    for (const char* bytes : kUnfinished) {
        TerminalDecoder decoder;
        std::vector<DecodedEvent> out;
        const std::string s = bytes;
        decoder.feed(reinterpret_cast<const uint8_t*>(s.data()), s.size(), 1000, out);
        // The wait has to be visible to the caller, or nobody would know when to call timeout(). A
        // failure here ends the test, as the later checks would mean little.
        ASSERT_TRUE(decoder.deadline().has_value()) << Printable(s);
        // The next byte comes late: the sequence is gone, the byte is itself.
        decoder.feed(reinterpret_cast<const uint8_t*>("a"), 1, 1000 + kEscapeTimeoutMs, out);
        // The late 'a' must not be joined to the old bytes, where it could serve as a final
        // letter, and the dropped bytes must not appear as keys of their own.
        EXPECT_EQ(Describe(out), "key 1E61/0000 ") << Printable(s);
        EXPECT_FALSE(decoder.deadline().has_value()) << Printable(s);
    }
}

TEST(TerminalDecoder, GarbageGivesNoBogusKeys) {
    static const EventRow rows[] = {
        // Unknown finals, intermediates and private forms.
        {"\x1b[5x\x1b[1 q\x1b[=5u\x1b[>4;1m\x1b[99~\x1b[0~", ""},
        // A sequence broken by a control byte: the control byte is a key.
        {"\x1b[1;\r", "key 1C0D/0000 "},
        // A broken sequence restarted by ESC.
        {"\x1b[1;\x1b[B", "key 50E0/0000 "},
        // A mouse report missing its button.
        {"\x1b[<;1;1M", ""},
        // Enormous numbers stay numbers.
        {"\x1b[99999999999999999999;5A", "key 8DE0/0104 "},
    };
    // Since the complete event list is compared, none of these rows may give a mouse, paste or
    // reply event either.
    ExpectEvents(rows, std::size(rows), false);
    // Too many parameters, and a sequence too long to be one.
    EXPECT_EQ(Describe(Decode("\x1b[" + std::string(40, ';') + "A")), "");
    // The final A has to be swallowed together with the rejected sequence; giving up midway would
    // type it as a letter. A number of 20 digits is still accepted in the table above, while 300
    // digits are too many.
    EXPECT_EQ(Describe(Decode("\x1b[" + std::string(300, '1') + "A")), "");
}

TEST(TerminalDecoder, RandomBytesNeverHoldTheDecoder) {
    // The fixed seed makes std::mt19937 give the same numbers on each run, so a failing round can
    // be repeated.
    std::mt19937 random(12345);
    // Bytes drawn mostly from what sequences are made of.
    const std::string alphabet = "\x1b[O;:<?~uMm0123456789ABCDPQRSZaq\x7f\r\xc3\xa4\xe2\x96";
    for (int round = 0; round < 200; ++round) {
        TerminalDecoder decoder;
        decoder.setKeyEvents(round % 2 == 1);
        std::vector<DecodedEvent> out;
        int64_t now = 0;
        for (int chunk = 0; chunk < 50; ++chunk) {
            std::string bytes;
            const int length = static_cast<int>(random() % 16);
            for (int i = 0; i < length; ++i) {
                // About one byte in four can have any value, NUL included; the others come from
                // the alphabet, so that real sequences are begun often and then broken.
                bytes += (random() % 4 == 0) ? static_cast<char>(random() % 256)
                                             : alphabet[random() % alphabet.size()];
            }
            decoder.feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), now, out);
            // Steps of 0 to 149 ms between chunks vary how long a sequence left open by one chunk
            // waits for the next.
            now += static_cast<int64_t>(random() % 150);
        }
        // The last chunk may leave a sequence or a paste open. Only kPasteIdleMs is added, so that
        // time has to be enough to settle either of them.
        decoder.timeout(now + kPasteIdleMs, out);
        EXPECT_FALSE(decoder.deadline().has_value());
        for (const DecodedEvent& e : out) {
            if (e.kind == Kind::Key) {
                // Even a NUL byte has a word other than 0, as Ctrl+2 is 0300, so a word of 0 would
                // mean a key that was made up.
                EXPECT_NE(e.word, 0);
            }
            if (e.kind == Kind::Mouse) {
                EXPECT_TRUE(e.x >= 0 && e.y >= 0);
            }
        }
        // Afterwards a key is a key.
        out.clear();
        // The time lies after that of the flush above, so the clock does not run backwards for the
        // decoder.
        decoder.feed(reinterpret_cast<const uint8_t*>("q"), 1, now + 2 * kPasteIdleMs, out);
        // A search and not a comparison, because in the odd rounds scan codes come with the key.
        // It ends at the slash, so the shift state is left open.
        EXPECT_NE(Describe(out).find("key 1071/"), std::string::npos) << Describe(out);
    }
}

}  // namespace
