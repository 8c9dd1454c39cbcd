// What the painting code shares with the rest of the window system: the
// paint flags that tell a window procedure a repaint is running (so that it
// draws within the stored rcVisible instead of computing clipping again),
// the counter that lets drawing reach a window's frame cells, and the
// helpers of the frame, text and clipping code.
#pragma once

#include <cstdint>

#include "tavix.h"

namespace tavix::wm {
struct WindowRecord;
}

namespace tavix::screen {

// ---- Paint flags --------------------------------------------------------

inline constexpr uint8_t kPaintFullScreen = 0x01;   // RepaintScreen is running
inline constexpr uint8_t kPaintTree = 0x02;         // a window tree is being painted
inline constexpr uint8_t kPaintMouseHidden = 0x08;  // the mouse cursor is hidden
inline constexpr uint8_t kPaintRaise = 0x10;        // BringWindowToTop is running

uint8_t PaintFlags();
void SetPaintFlags(uint8_t bits);
void ClearPaintFlags(uint8_t bits);
// A full-screen repaint is running.
bool FullRepaintRunning();
// A full-screen repaint or a window-tree paint is running: rcVisible of the
// windows being painted is current.
bool RepaintRunning();

// ---- Drawing into the frame ---------------------------------------------

// While non-zero, visible rectangles start from rcWindow instead of
// rcClient, so that drawing may reach the frame cells.
uint8_t ClipToWindowRect();
void SetClipToWindowRect(uint8_t value);

// Raises the counter for the life of the scope.
class ClipToWindowRectScope {
  public:
    ClipToWindowRectScope() { SetClipToWindowRect(static_cast<uint8_t>(ClipToWindowRect() + 1)); }
    ~ClipToWindowRectScope() {
        if (ClipToWindowRect() > 0)
            SetClipToWindowRect(static_cast<uint8_t>(ClipToWindowRect() - 1));
    }
    ClipToWindowRectScope(const ClipToWindowRectScope&) = delete;
    ClipToWindowRectScope& operator=(const ClipToWindowRectScope&) = delete;
};

}  // namespace tavix::screen
