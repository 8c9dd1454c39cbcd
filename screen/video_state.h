// The video driver's own shared state and the helpers its files share. Only
// the files of the video driver include this; everything else goes through
// screen_internal.h or the public API.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/machine.h"
#include "tavix.h"

namespace tavix::screen {

using platform::Cell;

inline constexpr uint16_t kColourSegment = 0xB800;
inline constexpr uint16_t kMonoSegment = 0xB000;

struct VideoState {
    int screenRows = 25;
    int screenCols = 80;
    uint16_t hardwareSeg = kColourSegment;
    // The screen as found by InitVideo: the machine's video memory (which
    // is also what a shadow-buffer multitasker would hand out). Re-read
    // after every mode or size change, since the machine may move it.
    Cell* screenSeg = nullptr;
    // Where every cell write goes: screenSeg, or the off-screen buffer while
    // deferred drawing is on. Null until InitVideo has found the screen, and
    // the cell writers drop everything until then.
    Cell* videoSeg = nullptr;
    // screenSeg plus the active page's offset.
    Cell* pageSeg = nullptr;
    // The machine's record of the rows of screenSeg written since it last
    // presented them; every write to the screen widens it.
    platform::WrittenRows* written = nullptr;
    uint8_t startMode = 0;
    int cursorRow = 0;
    int cursorCol = 0;
    int cursorStart = 0;
    int cursorEnd = 0;
    uint8_t padChar = ' ';
    // While non-zero, a span is padded to its end column with padChar.
    uint8_t padCounter = 0;
    uint8_t hotkeyPrefix = '~';
    uint8_t hotkeyAttr = 0;
    bool deferredDrawing = false;
    // While clipping, drawing changes only the cells of clip (a repaint of
    // part of the screen; see SetDrawingClip).
    bool clipping = false;
    RECT clip = {1, 1, 0, 0};
    bool multitaskerPresent = false;
    SCREENHOOK screenHook = nullptr;
};

extern VideoState video;

// ---- Spans ------------------------------------------------------------------

// How a span's text is read: a NUL-terminated string in which the hot-key
// prefix highlights the next character, or a counted run of characters
// written as they are (only FFh keeps its transparent meaning).
enum class SpanText { kHotkeyString, kLiteral };

// The core cell writer behind WriteSpan, WriteCell and FillSpan. For
// kLiteral, length is the number of characters; for kHotkeyString the text
// ends at its NUL and length is ignored.
void WriteSpanCells(int row, int col, int endCol, uint8_t attr, const uint8_t* text, size_t length,
                    SpanText kind);

// NoteCellsWritten for count cells from `at`, when they lie on the screen
// while it is the drawing target (the raw cell writers may be given any
// memory, and in the off-screen buffer their caller marks what it wrote).
void NoteTargetCellsWritten(const Cell* at, size_t count);

// The attribute as the cell writers use it: through the monochrome table
// when the mono map is on.
uint8_t MapForCellWriters(uint8_t attr);

// Hides the mouse cursor for one write when it lies on the row being written
// to the screen, and shows it again at the end of the scope.
class RowMouseGuard {
  public:
    explicit RowMouseGuard(int row);
    ~RowMouseGuard();
    RowMouseGuard(const RowMouseGuard&) = delete;
    RowMouseGuard& operator=(const RowMouseGuard&) = delete;

  private:
    bool hidden_ = false;
};

// ---- Screen size and the off-screen buffer ----------------------------------

// Points screenSeg and pageSeg at the machine's current video memory and
// keeps videoSeg on the off-screen buffer only while deferred drawing is on
// and the buffer still has the screen's size.
void RetargetScreen();

// (Re)allocates the off-screen buffer for the current size. Deferred drawing
// that is on ends without a flush: the buffer it drew into is replaced.
void AllocOffscreenBuffer();
// True when the off-screen buffer exists and has the screen's size.
bool OffscreenFitsScreen();
Cell* OffscreenCells();

// The shared tail of every change of the screen size: the off-screen buffer
// takes the new size, the mouse is re-initialised, and every window and then
// the desktop receive WM_WININICHANGE with "SCREEN".
void AdoptScreenSize();

// Saturates a wide intermediate result to the range of int.
int ClampToInt(long long value);

}  // namespace tavix::screen
