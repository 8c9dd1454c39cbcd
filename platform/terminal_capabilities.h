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

}  // namespace tavix::platform::terminal
