// The painting calls that geometry and the default window procedure make,
// declared here until the painting module publishes them. The names and
// arguments are the painting module's own; wm/paint_stubs_pending.cpp holds
// stand-ins that go away when it arrives.
#pragma once

#include <cstdint>

#include "tavix.h"

extern "C" {

// The drawing context a window procedure paints through.
struct DeviceContext;
typedef struct DeviceContext* HDC;

BOOL BringWindowToTop(HWND hwnd);
BOOL EraseBackground(HWND hwnd);
BOOL DrawFrame(HWND hwnd, int style);
BOOL DrawShadow(HWND hwnd);
// rect in screen cells, clipped in place.
BOOL FillScreenRect(HWND hwnd, RECT* rect, BYTE ch, BYTE attr);
BOOL SaveScreenRect(HWND hwnd, RECT* rect, void* buffer);
BOOL RestoreScreenRect(HWND hwnd, RECT* rect, void* buffer);
// rect in client cells.
BOOL FillClientRect(HWND hwnd, RECT* rect, BYTE attr);
BYTE GetTextColor(HDC hdc);
BYTE GetBkColor(HDC hdc);

}  // extern "C"

namespace tavix::screen {

// The painting flags: a full-screen repaint is running, a window tree is
// being painted.
inline constexpr uint8_t kPaintFullScreen = 0x01;
inline constexpr uint8_t kPaintTree = 0x02;
uint8_t PaintFlags();

}  // namespace tavix::screen
