// What the painting code shares with the rest of the window system: the
// paint flags that tell a window procedure a repaint is running (so that it
// draws within the stored rcVisible instead of computing clipping again),
// the counter that lets drawing reach a window's frame cells, and the
// helpers that the clipping, text and frame files share.
#pragma once

#include <cstdint>

#include "screen/rects.h"
#include "tavix.h"
#include "wm/builtin_classes.h"

namespace tavix::screen {

// ---- Paint flags --------------------------------------------------------

inline constexpr uint8_t kPaintFullScreen = 0x01;  // RepaintScreen is running
inline constexpr uint8_t kPaintTree = 0x02;        // a window tree is being painted
inline constexpr uint8_t kPaintRaise = 0x10;       // BringWindowToTop is running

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
        if (ClipToWindowRect() > 0) {
            SetClipToWindowRect(static_cast<uint8_t>(ClipToWindowRect() - 1));
        }
    }
    ClipToWindowRectScope(const ClipToWindowRectScope&) = delete;
    ClipToWindowRectScope& operator=(const ClipToWindowRectScope&) = delete;
};

// ---- Windows as the painting code sees them ------------------------------

// The visible rectangle that drawing uses: the stored rcVisible while a
// repaint runs, else computed now. False when nothing is visible.
bool DrawingVisibleRect(wm::WindowRecord* w, RECT& out);
// Whether a window lies over a screen cell, by the rules of text clipping.
bool CoversCell(wm::WindowRecord* w, int row, int col, bool wholeWindow);

// The colour attribute 255 stands for in this window; attr itself when it
// is a real colour.
uint8_t DefaultAttrOf(const wm::WindowRecord* w);
uint8_t ResolveAttr(const wm::WindowRecord* w, uint8_t attr);

// ---- Frames ---------------------------------------------------------------

enum class FramePart {
    kTop,
    kBottom,
    kLeft,
    kRight,
    kTopLeft,
    kBottomLeft,
    kTopRight,
    kBottomRight,
};
inline constexpr int kFrameSets = 5;
// A character of one of the frame sets (0 inactive, 1 active, 2 plain, 3
// raised and 4 pressed push button); sets outside the range read set 0.
uint8_t FrameChar(int set, FramePart part);
uint8_t InterfaceChar(int index);

// The interface characters as at start (a reset, see wm_internal.h).
void ResetInterfaceChars();

}  // namespace tavix::screen

namespace tavix::screen {

// True when c is in its parent's creation list, the stacking order of its
// siblings; the siblings above c are then the entries before it. Menus and
// re-parented windows are not in that list and have no siblings above them.
bool StackedAmongSiblings(const wm::WindowRecord* c);

// WindowTextOut of count copies of ch from client column col.
void WriteRepeated(wm::WindowRecord* w, int row, long col, long count, uint8_t ch, uint8_t attr);

}  // namespace tavix::screen
