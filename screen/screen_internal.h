// What the rest of the window system asks of the video driver beyond the
// public API: the screen geometry and drawing target, the text-writer
// settings that menus and the drawing routines save and restore, and the
// entry point for a change of the screen size that the machine reports.
//
// The video driver is the only owner of these values; other modules read and
// change them through the calls below.
#pragma once

#include <cstdint>

#include "platform/machine.h"
#include "tavix.h"

namespace tavix::screen {

// Text geometry found by InitVideo (or the last line-count or size change).
int ScreenRows();
int ScreenCols();
uint8_t StartMode();

// The number B800h for a colour adapter, B000h for a monochrome one; it
// decides the cursor shapes.
uint16_t HardwareSegment();

// The cells every write goes to: the screen, or the off-screen buffer while
// deferred drawing is on. Null before InitVideo. Row r, column c is at
// r * ScreenCols() + c.
platform::Cell* VideoTarget();
// The active display page of the screen, the source of the off-screen copy.
platform::Cell* PageTarget();
// True when VideoTarget() is the screen itself (so the mouse cursor may be
// on the cells being written).
bool DrawingToScreen();

// The text writers' settings.
uint8_t PadChar();
void SetPadChar(uint8_t ch);
uint8_t HotkeyPrefix();
uint8_t HotkeyAttr();

bool MultitaskerPresent();

// Writes one cell exactly as given: the attribute is not passed through the
// monochrome table (the caller has mapped it) and the character has no
// hot-key meaning. FFh still leaves the cell as it is.
void WriteCellAsIs(int row, int col, uint8_t ch, uint8_t attr);

// The machine's screen changed size (a terminal resize): detects the rows
// and columns again, gives the off-screen buffer the new size,
// re-initialises the mouse and tells every window and the desktop with
// WM_WININICHANGE "SCREEN", exactly as a line-count change does; then
// repaints the whole screen once.
void ScreenSizeChanged();

// ---- Resets (see wm_internal.h) ---------------------------------------------

// The driver as before InitVideo: no screen found, the cursor, pad and
// hot-key settings and the screen hook as at load, the off-screen buffer
// freed; and the system colours and the monochrome map as at load.
void ResetVideoState();
void ResetOffscreenBuffer();
void ResetSystemColors();

// ---- What the video driver asks of the floors above it --------------------

// The mouse cursor lies over the cells the driver writes, and windows hear
// of new screen sizes and system colours; the mouse and the window manager
// are higher floors, so start-up installs these. Until then there is no
// mouse cursor to keep off the cells and no window to tell. Start-up sets
// every entry.
struct VideoHooks {
    bool (*mousePresent)();
    // True while the mouse cursor is hidden, so a writer need not hide it
    // again (and must not show it afterwards).
    bool (*mouseCursorHidden)();
    int (*mouseTextRow)();  // the mouse cursor's text row
    void (*hideMouseCursor)();
    void (*showMouseCursor)();
    void (*resetMouse)();  // the mouse again, after a change of the screen size
    // WM_WININICHANGE "SCREEN" to every window and then the desktop.
    void (*screenChanged)();
    void (*sysColorChanged)(int index);
    // Paints the desktop and every window again.
    void (*repaintScreen)();
};
void InstallVideoHooks(const VideoHooks& hooks);
const VideoHooks& Neighbours();

}  // namespace tavix::screen
