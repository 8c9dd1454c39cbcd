// What the rest of the window system asks of the keyboard, mouse and break
// handling. Start-up and shutdown call these in their fixed order; the video
// driver asks about the mouse cursor before it writes a row.
#pragma once

#include <cstdint>

namespace tavix::input {

// Keyboard.
void InitKeyStack();        // the key stack, with room for 100 bytes
void InitKeyboard();        // enhanced-keyboard detection and the interrupt hook
void RemoveKeyboardHook();  // restores the keyboard-interrupt vector
// Waits for one keystroke and returns its BIOS key word.
uint16_t WaitForKeystroke();

// Mouse.
void InitMouse();
void ShutdownMouse();  // hides the mouse cursor when a mouse is present
bool MousePresent();
// True while painting has hidden the mouse cursor for a whole repaint.
bool MouseHiddenForPainting();
// The mouse cursor's text row (vertical pixel position / 8).
int MouseTextRow();
void HideMouseCursor();
void ShowMouseCursor();

// Break and critical-error handlers.
void InstallBreakHandlers();
void RestoreBreakHandlers();
void InstallCriticalErrorHandler();

}  // namespace tavix::input
