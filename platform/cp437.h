// Code page 437 and Unicode: the glyph each of the 256 character bytes shows
// on a PC text screen (the control range as its pictures), and the reverse
// lookup used for typed text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tavix::platform {

// The Unicode code point shown for a character byte (0 shows as a space).
char32_t Cp437ToUnicode(uint8_t ch);
// Appends the UTF-8 form of the glyph of a character byte; returns its length.
size_t AppendCp437Utf8(std::string& out, uint8_t ch);
// The character byte that shows a code point; -1 when code page 437 has none.
int UnicodeToCp437(char32_t code);
void AppendUtf8(std::string& out, char32_t code);

}  // namespace tavix::platform
