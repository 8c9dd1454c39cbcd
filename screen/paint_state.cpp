// The painting globals: the paint flags (which repaint is running) and the
// counter that lets drawing reach the frame cells. Outside painting both
// are 0.
#include "screen/paint_internal.h"

namespace tavix::screen {
namespace {

uint8_t paintFlags = 0;
uint8_t clipToWindowRect = 0;

}  // namespace

uint8_t PaintFlags() {
    return paintFlags;
}
void SetPaintFlags(uint8_t bits) {
    paintFlags |= bits;
}
void ClearPaintFlags(uint8_t bits) {
    paintFlags &= static_cast<uint8_t>(~bits);
}
bool FullRepaintRunning() {
    return (paintFlags & kPaintFullScreen) != 0;
}
bool RepaintRunning() {
    return (paintFlags & (kPaintFullScreen | kPaintTree)) != 0;
}

uint8_t ClipToWindowRect() {
    return clipToWindowRect;
}
void SetClipToWindowRect(uint8_t value) {
    clipToWindowRect = value;
}

}  // namespace tavix::screen
