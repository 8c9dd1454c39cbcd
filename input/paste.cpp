// Pastes: text the terminal pasted, taken from the machine once it is the
// next input, kept in one buffer for the message that carries it to the
// focus window. A paste is not typed keys: only the window that asks for
// text (an edit control) takes it, so a paste can never press a button,
// choose a menu item or close a dialog.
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

void ReleasePastedText() {
    myfree(pastedText);
    pastedText = nullptr;
}

}  // namespace tavix::input
