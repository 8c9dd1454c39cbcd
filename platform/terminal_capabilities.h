// What the terminal machine concludes about the terminal from its
// environment, without a terminal database.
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

}  // namespace tavix::platform::terminal
