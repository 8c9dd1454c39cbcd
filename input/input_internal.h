// What the rest of the window system asks of the keyboard, mouse and break
// handling. Start-up and shutdown call these in their fixed order, and
// start-up hands the mouse cursor calls to the video driver, which keeps the
// cursor off the rows it writes; the input poller takes keys, lone Alt taps
// and mouse events from here.
#pragma once

#include <cstdint>
#include <optional>

#include "tavix.h"

namespace tavix::input {

// Keyboard.
void InitKeyStack();        // the key stack, with room for 100 codes
void InitKeyboard();        // enhanced-keyboard detection and the interrupt hook
void RemoveKeyboardHook();  // restores the keyboard-interrupt vector
// Counted by the keyboard-interrupt hook: Alt pressed and released alone.
void AddPendingMenuKey();
int PendingMenuKeys();
bool TakePendingMenuKey();

// Mouse.
void InitMouse();
void ShutdownMouse();  // hides the mouse cursor when a mouse is present
bool MousePresent();
// True while the mouse cursor is hidden (set by the last hide, cleared by
// the last show), so the row writers need not hide it again.
bool MouseHiddenForPainting();
// The mouse cursor's text row (vertical pixel position / 8).
int MouseTextRow();
void HideMouseCursor();
void ShowMouseCursor();

// Break and critical-error handlers.
void InstallBreakHandlers();
void RestoreBreakHandlers();
void InstallCriticalErrorHandler();

// Keys for the input poller: the key stack first, then the keyboard.
bool KeyStackEmpty();
uint16_t GetKey();
uint16_t ReadKey();  // key code or 0; never waits
uint16_t GetShiftState();

// A pending mouse event as message, wParam (shift state) and lParam (cell
// position); false when there is none.
bool GetMouseEvent(UINT& message, WPARAM& wParam, LPARAM& lParam);
// The earliest tick at which the mouse needs attention without new input
// (a pending double-click, the repeat, a double-click deadline); nullopt
// when none.
std::optional<uint32_t> NextInputDeadline();

// ---- Shared inside the input subsystem ----------------------------------

// The break flag: set by the Ctrl-Break handler, read and cleared by
// ReadKey.
volatile uint8_t* BreakFlagAddress();
// Pushes a code onto the key stack (a character, or 257 before a character
// of 80h and above); false when the stack could not grow.
bool PushKeyCode(uint16_t code);
// The key stack's capacity in codes (0 before it exists), for diagnostics.
int KeyStackCapacity();

// Resets (see wm_internal.h), after the shutdown has given the machine its
// vectors back: every device's state as at load.
void ResetKeyStack();  // freed; the next InitKeyStack makes it again
void ResetKeyboard();
void ResetKeyboardHook();
void ResetMouse();
void ResetBreakHandlers();
void ResetCriticalError();

}  // namespace tavix::input
