// The input subsystem's start-up and shutdown entry points. The keyboard
// decoding, the mouse events and the break and critical-error handlers are
// built on these; until then the mouse counts as absent and the keyboard is
// read straight from the machine.
#include "input/input_internal.h"
#include "platform/machine.h"

namespace tavix::input {

void InitKeyStack() {}
void InitKeyboard() {}
void RemoveKeyboardHook() {}

uint16_t WaitForKeystroke() {
    auto& machine = platform::CurrentMachine();
    while (!machine.peekKey()) machine.waitForInput(std::nullopt);
    return machine.readKey();
}

void InitMouse() {}
void ShutdownMouse() {}
bool MousePresent() {
    return false;
}
bool MouseHiddenForPainting() {
    return false;
}
int MouseTextRow() {
    return platform::CurrentMachine().mouseState().y / 8;
}
void HideMouseCursor() {
    platform::CurrentMachine().hideMouseCursor();
}
void ShowMouseCursor() {
    platform::CurrentMachine().showMouseCursor();
}

void InstallBreakHandlers() {}
void RestoreBreakHandlers() {}
void InstallCriticalErrorHandler() {}

}  // namespace tavix::input

namespace tavix::input {

// The key stack and the key-code translation come with the keyboard; until
// then keys come straight from the machine: a character as itself, an
// extended key as its scan code + 128.
bool KeyStackEmpty() {
    return true;
}

uint16_t ReadKey() {
    auto& machine = platform::CurrentMachine();
    if (!machine.peekKey()) return 0;
    uint16_t word = machine.readKey();
    uint8_t ch = word & 0xFF;
    uint8_t scan = word >> 8;
    if (ch != 0 && ch != 0xE0) return ch;
    return static_cast<uint16_t>(scan + 128);
}

uint16_t GetKey() {
    uint16_t key;
    while ((key = ReadKey()) == 0) platform::CurrentMachine().waitForInput(std::nullopt);
    return key;
}

uint16_t GetShiftState() {
    return platform::CurrentMachine().shiftState();
}

bool GetMouseEvent(UINT&, WPARAM&, LPARAM&) {
    return false;
}
std::optional<uint32_t> NextInputDeadline() {
    return std::nullopt;
}

}  // namespace tavix::input
