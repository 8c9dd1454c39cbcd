// Pastes: text the terminal pasted, taken from the machine once it is the
// next input, kept in one buffer for the message that carries it to the
// focus window. A paste is not typed keys: only the window that asks for
// text (an edit control) takes it, so a paste can never press a button,
// choose a menu item or close a dialog. Only a program that waits for a key
// itself (GetKey) with a paste first in line reads the paste as typed keys.
#include <cstring>
#include <string>

#include "input/input_internal.h"
#include "platform/machine.h"
#include "tavix.h"

namespace tavix::input {
namespace {

// The last paste taken; it lives until the next one replaces it.
char* pastedText = nullptr;

}  // namespace

const char* TakePastedText() {
    const std::string text = platform::CurrentMachine().takePastedText();
    if (text.empty()) return nullptr;
    ReleasePastedText();
    pastedText = static_cast<char*>(emalloc(text.size() + 1));
    if (!pastedText) return nullptr;
    std::memcpy(pastedText, text.c_str(), text.size() + 1);
    return pastedText;
}

bool PastedTextToKeys() {
    const std::string text = platform::CurrentMachine().takePastedText();
    if (text.empty()) return false;
    // First character on top; one of 80h or above behind its 257, as typed.
    for (size_t i = text.size(); i-- > 0;) {
        const uint8_t ch = static_cast<uint8_t>(text[i]);
        if (!PushKeyCode(ch)) return true;
        if (ch >= 0x80 && !PushKeyCode(KEY_HIGHCHAR)) return true;
    }
    return true;
}

void ReleasePastedText() {
    myfree(pastedText);
    pastedText = nullptr;
}

}  // namespace tavix::input
