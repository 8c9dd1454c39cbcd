// Code page 437 for applications: the platform's glyph table, offered
// through the public header so that a program reading or writing UTF-8
// files shows the same characters the screen and the keyboard use.
#include "platform/cp437.h"
#include "tavix.h"

extern "C" {

DWORD CodePage437ToUnicode(BYTE ch) {
    return static_cast<DWORD>(tavix::platform::Cp437ToUnicode(ch));
}

int UnicodeToCodePage437(DWORD code) {
    return tavix::platform::UnicodeToCp437(static_cast<char32_t>(code));
}

}  // extern "C"
