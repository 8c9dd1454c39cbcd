// The terminal's clipboard: the OSC 52 sequence that puts a text on it. A
// pure function, tested with tables; the terminal machine decides whether
// to send it (terminal_capabilities.h) and writes it.
//
// Text only ever goes to the terminal. The query form of OSC 52 would hand
// the program whatever the user last copied anywhere on the desktop (a
// password, say): a privacy leak, so nothing here or in the machine ever
// asks the terminal for its clipboard.
#pragma once

#include <cstddef>
#include <string>

#include "platform/terminal_capabilities.h"

namespace tavix::platform::terminal {

// A payload (base64) longer than this is not sent: terminals cut or refuse
// such writes, and a cut one would put half a text on the clipboard.
inline constexpr size_t kMaxClipboardPayload = size_t{1} << 20;

// Appends to out the bytes that put the code page 437 text (length bytes)
// on the terminal's clipboard as UTF-8: line feeds, carriage returns and
// tabs as themselves, every other byte as the glyph it shows. Appends
// nothing for kNone or when the payload would be too long; returns whether
// it appended.
bool AppendClipboardWrite(std::string& out, const char* text, size_t length, ClipboardWrites how);

}  // namespace tavix::platform::terminal
