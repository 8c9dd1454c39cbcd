// Code page 437 for applications: the platform's glyph table, offered
// through the public header so that a program reading or writing UTF-8
// files shows the same characters the screen and the keyboard use.
#include <cstring>
#include <string>

#include "platform/cp437.h"
#include "tavix.h"

extern "C" {

int CodePage437ToUtf8(BYTE ch, char* out) {
    // Short enough for the small-string buffer: no allocation.
    std::string glyph;
    const size_t length = tavix::platform::AppendCp437Utf8(glyph, ch);
    if (out) std::memcpy(out, glyph.data(), length);
    return static_cast<int>(length);
}

int UnicodeToCodePage437(DWORD code) {
    return tavix::platform::UnicodeToCp437(static_cast<char32_t>(code));
}

}  // extern "C"
