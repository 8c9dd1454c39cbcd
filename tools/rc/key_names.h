// Names of key codes for accelerator tables: "F1", "Shift+F5", "Ctrl+F4",
// "Alt+X", "Home", "^C", a single character, and so on, in both directions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavix::rc {

// The key code a name stands for (letter case does not matter), or -1.
int KeyCodeFromName(std::string_view name);
// The name the lister prints for a key code; empty when it has none.
std::string KeyName(uint16_t code);

}  // namespace tavix::rc
