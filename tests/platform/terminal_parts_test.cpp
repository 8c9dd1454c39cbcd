// The terminal machine's pure parts: the colour, repeat and clipboard
// decisions from the environment, the clipboard write, mode reports, ticks
// and deadlines, the speaker's bell and the raw modes.
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "platform/machine.h"
#include "platform/terminal_capabilities.h"
#include "platform/terminal_clipboard.h"
#include "platform/terminal_clock.h"
#include "platform/terminal_machine.h"
#include "platform/terminal_session.h"
#include "platform/terminal_speaker.h"

namespace {

using namespace tavix::platform::terminal;
using tavix::platform::kTicksPerDay;

// A null pointer stands for an unset variable and "" for one that is set but empty. The rows need
// both, because the two can lead to different code in the function under test.
struct ColourRow {
    const char* term;
    const char* noColor;
    const char* colorTerm;
    bool colour;
};

// The rows fix an order of precedence. A non-empty NO_COLOR turns colour off even when COLORTERM
// is "truecolor"; COLORTERM comes next and gives colour to a "vt100" or an unset TERM; TERM
// decides last. The suffix counts as well as the family: "vt220" has no colour but "vt220-color"
// has, and "xterm" has colour but "xterm-mono" and "xterm-m" have not.
TEST(TerminalCapabilities, ColourFromTheEnvironment) {
    const ColourRow rows[] = {
        {"xterm-256color", nullptr, nullptr, true},
        {"xterm", nullptr, nullptr, true},
        {"screen", nullptr, nullptr, true},
        {"tmux-256color", nullptr, nullptr, true},
        {"linux", nullptr, nullptr, true},
        {"vt220-color", nullptr, nullptr, true},
        {"xterm-256color", "1", nullptr, false},
        {"xterm-256color", "", nullptr, true},  // an empty NO_COLOR is not set
        {"xterm-256color", "1", "truecolor", false},
        {"dumb", nullptr, nullptr, false},
        {"vt100", nullptr, nullptr, false},
        {"vt220", nullptr, nullptr, false},
        {"xterm-mono", nullptr, nullptr, false},
        {"xterm-m", nullptr, nullptr, false},
        {"", nullptr, nullptr, false},
        {nullptr, nullptr, nullptr, false},
        {nullptr, nullptr, "truecolor", true},
        {"vt100", nullptr, "24bit", true},
    };
    for (const ColourRow& row : rows) {
        // The message spells null as "(unset)", so that a failing row with an empty value can be
        // told from one with no value.
        EXPECT_EQ(TerminalHasColour(row.term, row.noColor, row.colorTerm), row.colour)
            << "TERM=" << (row.term ? row.term : "(unset)")
            << " NO_COLOR=" << (row.noColor ? row.noColor : "(unset)")
            << " COLORTERM=" << (row.colorTerm ? row.colorTerm : "(unset)");
    }
}

// An unset or empty TERM counts as able to address the cursor, so only names known to be unable
// are refused. "dumber" guards the comparison: the whole name must match, since a prefix match on
// "dumb" would refuse it too.
TEST(TerminalCapabilities, CursorAddressingFromTerm) {
    const std::pair<const char*, bool> rows[] = {
        {"xterm-256color", true}, {"linux", true}, {"vt100", true},
        {nullptr, true},          {"", true},      {"dumb", false},
        {"glasstty", false},      {"lpr", false},  {"printer", false},
        {"dumber", true},
    };
    for (const auto& [term, addresses] : rows) {
        EXPECT_EQ(TerminalAddressesCursor(term), addresses) << "TERM=" << (term ? term : "(unset)");
    }
}

struct LocaleRow {
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    bool utf8;
};

// The first variable that is neither unset nor empty decides alone, even when its answer is no:
// LC_ALL=POSIX hides a UTF-8 LANG. The codeset after the dot is accepted as "UTF-8" or "utf8" and
// may be followed by a modifier such as "@euro", but "utf88" shows that it must match to its end.
TEST(TerminalCapabilities, Utf8FromTheLocale) {
    const LocaleRow rows[] = {
        {nullptr, nullptr, "C.UTF-8", true},
        {nullptr, nullptr, "en_GB.utf8", true},
        {nullptr, nullptr, "de_DE.UTF-8@euro", true},
        {nullptr, nullptr, "C", false},
        {nullptr, nullptr, "POSIX", false},
        {nullptr, nullptr, "en_US.ISO-8859-1", false},
        {nullptr, nullptr, "en_US", false},
        {nullptr, nullptr, "x.utf88", false},
        {nullptr, nullptr, nullptr, false},
        {"POSIX", nullptr, "C.UTF-8", false},  // LC_ALL wins
        {"", "C", "C.UTF-8", false},           // then LC_CTYPE; empty is unset
        {nullptr, "en_GB.UTF-8", "C", true},
        {"C.UTF-8", "C", "C", true},
    };
    for (const LocaleRow& row : rows) {
        EXPECT_EQ(LocaleIsUtf8(row.lcAll, row.lcCtype, row.lang), row.utf8)
            << "LC_ALL=" << (row.lcAll ? row.lcAll : "(unset)")
            << " LC_CTYPE=" << (row.lcCtype ? row.lcCtype : "(unset)")
            << " LANG=" << (row.lang ? row.lang : "(unset)");
    }
}

struct RepeatRow {
    const char* term;
    const char* xtermVersion;
    const char* termProgram;
    const char* tmux;
    bool repeats;
};

// TMUX overrules XTERM_VERSION, because programs inside tmux can inherit that variable from the
// terminal outside, while it is tmux that reads their output. A family name must be whole or end
// at a hyphen: "foot-extra" passes, "footloose" does not. An empty XTERM_VERSION is the same as
// none.
TEST(TerminalCapabilities, RepeatOnlyOnTerminalsKnownForIt) {
    const RepeatRow rows[] = {
        {"xterm-256color", nullptr, nullptr, nullptr, false},  // what many terminals claim
        {"xterm-256color", "XTerm(390)", nullptr, nullptr, true},
        {"xterm-256color", "", nullptr, nullptr, false},
        {"xterm-kitty", nullptr, nullptr, nullptr, true},
        {"foot", nullptr, nullptr, nullptr, true},
        {"foot-extra", nullptr, nullptr, nullptr, true},
        {"footloose", nullptr, nullptr, nullptr, false},
        {"xterm-256color", nullptr, "WezTerm", nullptr, true},
        {"xterm-256color", nullptr, "Apple_Terminal", nullptr, false},
        {"tmux-256color", nullptr, nullptr, "/tmp/tmux-1000/default,1,0", false},
        {"tmux-256color", "XTerm(390)", nullptr, "/tmp/tmux-1000/default,1,0", false},
        {"screen", nullptr, nullptr, nullptr, false},
        {"linux", nullptr, nullptr, nullptr, false},
        {nullptr, nullptr, nullptr, nullptr, false},
    };
    for (const RepeatRow& row : rows) {
        EXPECT_EQ(TerminalRepeats(row.term, row.xtermVersion, row.termProgram, row.tmux),
                  row.repeats)
            << "TERM=" << (row.term ? row.term : "(unset)")
            << " XTERM_VERSION=" << (row.xtermVersion ? row.xtermVersion : "(unset)")
            << " TERM_PROGRAM=" << (row.termProgram ? row.termProgram : "(unset)")
            << " TMUX=" << (row.tmux ? row.tmux : "(unset)");
    }
}

// The first field is the user's own setting; the other three are what the environment tells about
// the terminal.
struct ClipboardRow {
    const char* tavixOsc52;
    const char* term;
    const char* termProgram;
    const char* tmux;
    ClipboardWrites writes;
};

// "1" in TAVIX_OSC52 allows writes even inside tmux or with no TERM, and "0" forbids them on a
// terminal known to take them; an empty value leaves the choice to the terminal's name. "1" does
// not choose the form of the write: "xterm-kitty" still gets kOsc52Replace.
TEST(TerminalCapabilities, ClipboardWritesOnlyWhereKnownOrAskedFor) {
    using enum ClipboardWrites;
    const char* inTmux = "/tmp/tmux-1000/default,1,0";
    const ClipboardRow rows[] = {
        {nullptr, "xterm-256color", nullptr, nullptr, kNone},  // xterm refuses by default
        {nullptr, "xterm-kitty", nullptr, nullptr, kOsc52Replace},
        {nullptr, "foot", nullptr, nullptr, kOsc52},
        {nullptr, "foot-direct", nullptr, nullptr, kOsc52},
        {nullptr, "alacritty", nullptr, nullptr, kOsc52},
        {nullptr, "xterm-ghostty", nullptr, nullptr, kOsc52},
        {nullptr, "xterm-256color", "ghostty", nullptr, kOsc52},
        {nullptr, "xterm-256color", "WezTerm", nullptr, kOsc52},
        {nullptr, "xterm-256color", "iTerm.app", nullptr, kNone},
        {nullptr, "tmux-256color", nullptr, inTmux, kNone},
        {nullptr, "xterm-kitty", nullptr, inTmux, kNone},
        {"1", "tmux-256color", nullptr, inTmux, kOsc52},
        {"1", "xterm-256color", nullptr, nullptr, kOsc52},
        {"1", "xterm-kitty", nullptr, nullptr, kOsc52Replace},
        {"1", nullptr, nullptr, nullptr, kOsc52},
        {"0", "xterm-kitty", nullptr, nullptr, kNone},
        {"", "foot", nullptr, nullptr, kOsc52},
        {"yes", "linux", nullptr, nullptr, kNone},
        {nullptr, nullptr, nullptr, nullptr, kNone},
    };
    for (const ClipboardRow& row : rows) {
        EXPECT_EQ(TerminalClipboardWrites(row.tavixOsc52, row.term, row.termProgram, row.tmux),
                  row.writes)
            << "TAVIX_OSC52=" << (row.tavixOsc52 ? row.tavixOsc52 : "(unset)")
            << " TERM=" << (row.term ? row.term : "(unset)")
            << " TERM_PROGRAM=" << (row.termProgram ? row.termProgram : "(unset)")
            << " TMUX=" << (row.tmux ? row.tmux : "(unset)");
    }
}

// An empty bytes field means that nothing may be appended and the call must return false. An empty
// text is a different case: with kOsc52 it still gives a complete sequence with no payload, and
// true.
struct ClipboardWriteRow {
    std::string text;
    ClipboardWrites how;
    std::string bytes;
};

// kOsc52Replace sends two sequences: one whose payload is "!", which is not base64, and then the
// one with the text. For "hi", bytes 68 69, the payload is "aGk=".
TEST(TerminalClipboard, TheWriteIsBase64OfTheTextAsUtf8) {
    using enum ClipboardWrites;
    const ClipboardWriteRow rows[] = {
        {"", kOsc52, "\x1b]52;c;\x1b\\"},
        {"a", kOsc52, "\x1b]52;c;YQ==\x1b\\"},
        {"ab", kOsc52, "\x1b]52;c;YWI=\x1b\\"},
        {"abc", kOsc52, "\x1b]52;c;YWJj\x1b\\"},
        // Line feed and tab as themselves; 81h is u with diaeresis, 01h the
        // smiling face it shows, as UTF-8 (C3 BC, E2 98 BA).
        {"a\tb\nc", kOsc52, "\x1b]52;c;YQliCmM=\x1b\\"},
        {"\x81\x01", kOsc52, "\x1b]52;c;w7zimLo=\x1b\\"},
        {"hi", kOsc52Replace, "\x1b]52;c;!\x1b\\\x1b]52;c;aGk=\x1b\\"},
        {"hi", kNone, ""},
    };
    for (const ClipboardWriteRow& row : rows) {
        // The buffer starts with some content so that a write which replaced it, instead of adding
        // at its end, would fail the comparison below.
        std::string out = "before";
        const bool wrote = AppendClipboardWrite(out, row.text.data(), row.text.size(), row.how);
        EXPECT_EQ(out, "before" + row.bytes) << "text " << row.text;
        EXPECT_EQ(wrote, !row.bytes.empty()) << "text " << row.text;
    }
}

TEST(TerminalClipboard, ATextTooLongForTheTerminalIsNotSentAtAll) {
    // Base64 makes four characters of every three bytes, so this is the longest text whose
    // encoding still fits the limit.
    const size_t fits = kMaxClipboardPayload / 4 * 3;
    std::string out;
    // The temporary string lives until the whole expression ends, so its data stays valid during
    // the call.
    EXPECT_TRUE(
        AppendClipboardWrite(out, std::string(fits, 'x').data(), fits, ClipboardWrites::kOsc52));
    // The nine extra bytes are the frame: seven for ESC ]52;c; and two for the closing ESC \.
    EXPECT_EQ(out.size(), kMaxClipboardPayload + 9);
    out.clear();
    // One more byte starts another group of four characters and passes the limit. The text must
    // then be refused whole: a shortened one would put wrong contents on the clipboard unnoticed.
    EXPECT_FALSE(AppendClipboardWrite(out, std::string(fits + 1, 'x').data(), fits + 1,
                                      ClipboardWrites::kOsc52));
    EXPECT_EQ(out, "");
}

// The index is the state number from the terminal's report. Only 1 (set) and 2 (reset) count, as a
// mode that is permanently in one state cannot be switched; 0 and numbers beyond the known ones
// are refused too.
TEST(TerminalCapabilities, AModeIsSupportedWhenReportedSetOrReset) {
    const bool supported[] = {false, true, true, false, false, false};
    for (int state = 0; state < 6; ++state) {
        EXPECT_EQ(ModeSupported(state), supported[state]) << "state " << state;
    }
}

struct TickRow {
    uint32_t seconds;
    uint32_t nanoseconds;
    uint32_t ticks;
};

// Ticks are whole ones, rounded down: one second is 18.2 ticks and gives 18. At the plain rate the
// last nanosecond of the day would come to 1573042, but the row expects 1573039, so that the count
// stays below kTicksPerDay.
TEST(TerminalClock, TicksSinceMidnightAtThePitRate) {
    const TickRow rows[] = {
        {0, 0, 0},
        {0, 54925000, 0},  // just under one tick (54.9254 ms)
        {0, 54926000, 1},
        {1, 0, 18},        // 18.2 a second
        {3600, 0, 65543},  // 3600 * 1193182 / 65536 = 65543.2
        {86399, 999999999, 1573039},
        {86400, 0, 0},  // a whole day is midnight again
    };
    for (const TickRow& row : rows) {
        EXPECT_EQ(TicksAt(row.seconds, row.nanoseconds), row.ticks)
            << row.seconds << " s " << row.nanoseconds << " ns";
    }
    EXPECT_LT(TicksAt(86399, 999999999), kTicksPerDay);
}

struct DeadlineRow {
    uint32_t now;
    uint32_t until;
    int milliseconds;
};

// Ticks count round a circle of one day, so the distance is taken modulo kTicksPerDay: from the
// day's last tick to tick 5 is 6 ticks, 329.6 ms, rounded up to 330. A distance of more than half
// a day is read as a deadline already passed, which is how tick 99 seen from tick 100 gives 0.
// Rounding down would wake the caller before its tick had come.
TEST(TerminalClock, DeadlinesBecomeTimeoutsThatNeverEndEarly) {
    const DeadlineRow rows[] = {
        {100, 100, 0},
        {100, 99, 0},                               // passed
        {100, 101, 55},                             // 54.93 ms, rounded up
        {100, 118, 989},                            // 18 ticks: 988.7 ms
        {kTicksPerDay - 1, 5, 330},                 // across midnight: 6 ticks
        {kTicksPerDay - 1, kTicksPerDay + 5, 330},  // an unwrapped deadline
        {5, kTicksPerDay - 1, 0},                   // yesterday's
        {0, kTicksPerDay / 2 + 1, 0},               // more than half a day ahead: passed
    };
    for (const DeadlineRow& row : rows) {
        EXPECT_EQ(MillisecondsUntil(row.now, row.until), row.milliseconds)
            << "now " << row.now << " until " << row.until;
    }
}

// This reads the real clock, so only ranges can be checked, not values.
TEST(TerminalClock, LocalTimeOfDayIsInRange) {
    const tavix::platform::TimeOfDay t = LocalTimeOfDay();
    EXPECT_GE(t.hours, 0);
    EXPECT_LT(t.hours, 24);
    EXPECT_LT(t.minutes, 60);
    EXPECT_LT(t.seconds, 60);
    EXPECT_LT(t.hundredths, 100);
    EXPECT_LT(TickClock().ticks(), kTicksPerDay);
}

// The first argument is the time of day at the start and the second the time elapsed since, both
// in nanoseconds. The sum is reduced to one day before it becomes ticks, so three days and a
// second give 18, as one second does.
TEST(TerminalClock, TheCountAdvancesFromItsStartAndWrapsAtMidnight) {
    // A day is 86400000000000 ns, far beyond 32 bits, so the products below need a 64-bit
    // constant.
    constexpr uint64_t kSecond = 1000000000;
    EXPECT_EQ(TicksAfter(0, 0), 0u);
    EXPECT_EQ(TicksAfter(3600 * kSecond, 0), 65543u);
    // The same total as the line before, split differently: only the sum may matter.
    EXPECT_EQ(TicksAfter(3599 * kSecond, kSecond), 65543u);
    EXPECT_EQ(TicksAfter(86399 * kSecond, kSecond), 0u);           // midnight
    EXPECT_EQ(TicksAfter(86399 * kSecond, 2 * kSecond), 18u);      // the next day
    EXPECT_EQ(TicksAfter(0, 3 * 86400 * kSecond + kSecond), 18u);  // days later
}

// 0xB6 on port 0x43 announces a divisor for the speaker's timer channel, low byte first, so 0x34
// and then 0x12 on port 0x42 make 0x1234. The result of outPort tells whether to ring the bell,
// and setting a divisor never does.
TEST(TerminalSpeaker, TheDivisorIsKeptLowByteFirst) {
    Speaker speaker;
    EXPECT_FALSE(speaker.outPort(0x43, 0xB6, 0));
    EXPECT_FALSE(speaker.outPort(0x42, 0x34, 0));
    EXPECT_FALSE(speaker.outPort(0x42, 0x12, 0));
    EXPECT_EQ(speaker.divisor(), 0x1234);
    // Before any write to port 0x61 both gate bits, 0 and 1, read as clear. A program that reads
    // the port, sets them and writes it back therefore starts a tone.
    EXPECT_EQ(speaker.inPort(0x61), 0x30);
    EXPECT_EQ(speaker.inPort(0x60), 0xFF);
}

// The last argument is the time in milliseconds. A bell needs both gate bits to go from off to on,
// and at least 100 ms since the bell before.
TEST(TerminalSpeaker, TheBellRingsOncePerToneAndNotTooOften) {
    Speaker speaker;
    EXPECT_FALSE(speaker.outPort(0x61, 0x31, 1000));  // one gate bit is not a tone
    EXPECT_TRUE(speaker.outPort(0x61, 0x33, 1000));
    EXPECT_FALSE(speaker.outPort(0x61, 0x33, 1010));  // the same tone still sounding
    EXPECT_EQ(speaker.inPort(0x61), 0x33);
    EXPECT_FALSE(speaker.outPort(0x61, 0x30, 1020));
    // Only 99 ms after the bell at 1000, so this tone stays silent. It must not restart the
    // interval either, or the last write below would be refused.
    EXPECT_FALSE(speaker.outPort(0x61, 0x33, 1099));  // a new tone within 100 ms
    // The gate has to close first; otherwise the next write would only continue the tone begun at
    // 1099.
    EXPECT_FALSE(speaker.outPort(0x61, 0x30, 1100));
    EXPECT_TRUE(speaker.outPort(0x61, 0x33, 1100));  // 100 ms after the last bell
}

// The input mixes flags that must go with some that must stay (IUTF8, ONLCR, ECHOE, CREAD and the
// erase character), so the test also fails if RawModes builds its result from nothing instead of
// changing what it was given.
TEST(TerminalSession, RawModesTurnOffWhatTheTerminalWouldDoWithKeysAndOutput) {
    termios cooked = {};
    cooked.c_iflag = ICRNL | IXON | BRKINT | ISTRIP | INLCR | IGNCR | IUTF8;
    cooked.c_oflag = OPOST | ONLCR;
    cooked.c_lflag = ECHO | ECHOE | ECHONL | ICANON | ISIG | IEXTEN;
    cooked.c_cflag = CS7 | PARENB | CREAD;
    // Neither value is zero, so the checks below can tell that both were really changed.
    cooked.c_cc[VMIN] = 1;
    cooked.c_cc[VTIME] = 5;
    cooked.c_cc[VERASE] = 0x7F;
    const termios raw = RawModes(cooked);
    // The flag constants are plain ints and tcflag_t is unsigned; the casts keep the comparisons
    // between equal types.
    EXPECT_EQ(raw.c_iflag, static_cast<tcflag_t>(IUTF8));
    // ONLCR may stay, because it has no effect once OPOST is off.
    EXPECT_EQ(raw.c_oflag, static_cast<tcflag_t>(ONLCR));
    EXPECT_EQ(raw.c_lflag, static_cast<tcflag_t>(ECHOE));
    // Eight data bits without parity let every byte of a UTF-8 sequence through whole.
    EXPECT_EQ(raw.c_cflag, static_cast<tcflag_t>(CS8 | CREAD));
    // With VMIN and VTIME both 0, a read returns at once with whatever is there, even nothing, so
    // it cannot block the machine.
    EXPECT_EQ(raw.c_cc[VMIN], 0);
    EXPECT_EQ(raw.c_cc[VTIME], 0);
    EXPECT_EQ(raw.c_cc[VERASE], 0x7F);
}

// The ends of a pipe are open, valid descriptors, so the refusal must come from their not being
// terminals.
TEST(TerminalMachine, IsNotMadeWithoutATerminal) {
    int fds[2];
    // An assertion, not an expectation: without a pipe the descriptors below would be
    // uninitialised.
    ASSERT_EQ(pipe(fds), 0);
    EXPECT_EQ(tavix::platform::TerminalMachine::Create(fds[0], fds[1]), nullptr);
    close(fds[0]);
    close(fds[1]);
}

}  // namespace
