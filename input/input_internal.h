// What the rest of the window system asks of the keyboard, mouse and break
// handling. Start-up and shutdown call these in their fixed order; the video
// driver asks about the mouse cursor before it writes a row.
#pragma once

#include <cstdint>
#include <optional>

#include "tavix.h"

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

namespace tavix::input {

// Keys for the input poller: the key stack first, then the keyboard.
bool KeyStackEmpty();
uint16_t GetKey();
uint16_t ReadKey();  // key code or 0; never waits
uint16_t GetShiftState();

// A pending mouse event as message, wParam (shift state) and lParam (cell
// position); false when there is none.
bool GetMouseEvent(UINT& message, WPARAM& wParam, LPARAM& lParam);
// The earliest tick at which the mouse or keyboard needs attention without
// new input (double-click, repeat and Esc deadlines); nullopt when none.
std::optional<uint32_t> NextInputDeadline();

}  // namespace tavix::input
