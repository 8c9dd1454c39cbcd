// What the terminal machine concludes about the terminal from its
// environment, without a terminal database, and from its answers.
#pragma once

namespace tavix::platform::terminal {

// Colour unless NO_COLOR is set to a non-empty value, or TERM is unset,
// empty, "dumb", a monochrome entry (ending in "-m" or "-mono"), or a VT
// terminal ("vt100", "vt220", ...) without "color" in its name. COLORTERM,
// when set, means colour whatever TERM says (NO_COLOR still wins).
// Any argument may be null (unset).
bool TerminalHasColour(const char* term, const char* noColor, const char* colorTerm);

// False for the terminals known to lack cursor addressing: "dumb",
// "glasstty", "lpr" and "printer". An unset
// or unknown TERM is taken to be a VT100-compatible terminal, as nearly
// every terminal emulator is.
bool TerminalAddressesCursor(const char* term);

// True when the locale's character set is UTF-8: the first of LC_ALL,
// LC_CTYPE and LANG that is set and non-empty names it ("en_GB.UTF-8",
// "C.utf8"). Unset, "C" and "POSIX" are ASCII. Any argument may be null.
bool LocaleIsUtf8(const char* lcAll, const char* lcCtype, const char* lang);

// True for the terminals known to repeat the preceding character (REP,
// CSI n b): xterm itself (which sets XTERM_VERSION), kitty (TERM
// xterm-kitty), foot (TERM foot or foot-...), WezTerm (TERM_PROGRAM
// WezTerm); never inside tmux (TMUX set), which repeats ASCII only. Any
// other, whatever TERM it claims, is not trusted with it. Any argument may
// be null (unset).
bool TerminalRepeats(const char* term, const char* xtermVersion, const char* termProgram,
                     const char* tmux);

// How text put on the window system's clipboard reaches the terminal's.
enum class ClipboardWrites {
    kNone,         // not sent: the terminal is not known to take it
    kOsc52,        // one OSC 52 write
    kOsc52Replace  // kitty, which appends successive writes: a reset first
};

// TAVIX_OSC52 "1" turns the writes on and "0" off whatever the terminal;
// otherwise they go only to the terminals known to take OSC 52 writes by
// default: kitty (TERM xterm-kitty), foot (foot, foot-...), WezTerm
// (TERM_PROGRAM WezTerm), Alacritty (TERM alacritty) and Ghostty (TERM
// xterm-ghostty or TERM_PROGRAM ghostty); never by default inside tmux
// (TMUX set), which keeps them from the terminal unless set-clipboard is on.
// Any argument may be null (unset).
ClipboardWrites TerminalClipboardWrites(const char* tavixOsc52, const char* term,
                                        const char* termProgram, const char* tmux);

// The private mode whose support the machine asks about, and whether a
// mode report's state says the terminal supports the mode (set or reset,
// so it can be changed).
inline constexpr int kSynchronizedUpdateMode = 2026;
inline bool ModeSupported(int state) {
    return state == 1 || state == 2;
}

}  // namespace tavix::platform::terminal
