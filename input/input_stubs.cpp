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
