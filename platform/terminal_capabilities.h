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

// True for the terminals known to repeat the preceding character (REP,
// CSI n b): xterm itself (which sets XTERM_VERSION), kitty (TERM
// xterm-kitty), foot (TERM foot or foot-...), WezTerm (TERM_PROGRAM
// WezTerm) and tmux (TMUX set). Any other, whatever TERM it claims, is not
// trusted with it. Any argument may be null (unset).
bool TerminalRepeats(const char* term, const char* xtermVersion, const char* termProgram,
                     const char* tmux);

// The private mode whose support the machine asks about, and whether a
// mode report's state says the terminal supports the mode (set or reset,
// so it can be changed).
inline constexpr int kSynchronizedUpdateMode = 2026;
inline bool ModeSupported(int state) {
    return state == 1 || state == 2;
}

}  // namespace tavix::platform::terminal
