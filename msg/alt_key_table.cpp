// The built-in table of Alt+key codes: the key code the keyboard gives for
// Alt and each letter, digit, '+' and '-', as a pair table ended by key 0
// like an accelerator table. Accelerator translation reads it forwards; the
// system-menu key turns a character back into its Alt+key code through it.
#include "msg/msg_internal.h"

namespace tavix::msg {
namespace {

constexpr ACCELERATOR kAltKeys[] = {
    {158, 'A'}, {176, 'B'}, {174, 'C'}, {160, 'D'}, {146, 'E'}, {161, 'F'}, {162, 'G'}, {163, 'H'},
    {151, 'I'}, {164, 'J'}, {165, 'K'}, {166, 'L'}, {178, 'M'}, {177, 'N'}, {152, 'O'}, {153, 'P'},
    {144, 'Q'}, {147, 'R'}, {159, 'S'}, {148, 'T'}, {150, 'U'}, {175, 'V'}, {145, 'W'}, {173, 'X'},
    {149, 'Y'}, {172, 'Z'}, {248, '1'}, {249, '2'}, {250, '3'}, {251, '4'}, {252, '5'}, {253, '6'},
    {254, '7'}, {255, '8'}, {128, '9'}, {129, '0'}, {131, '+'}, {130, '-'}, {0, 0},
};

}  // namespace

WORD AltKeyForCharacter(WORD ch) {
    for (const ACCELERATOR& pair : kAltKeys) {
        if (pair.key != 0 && pair.command == ch) return pair.key;
    }
    return 0;
}

}  // namespace tavix::msg

WORD AltKeyToLetter(WORD key) {
    const ACCELERATOR* pair = FindAccelerator(tavix::msg::kAltKeys, key);
    return pair ? pair->command : 0;
}
