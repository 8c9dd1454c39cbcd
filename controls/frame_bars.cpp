// Keeping a control's frame scroll bars on its border after the control
// changed size: the vertical bar in the right border column beside the
// client rows, the horizontal one in the bottom border row below the
// client columns.
#include "controls/controls.h"
#include "wm/builtin_classes.h"

namespace tavix::controls {

void FitFrameScrollBars(HWND hwnd) {
    const wm::WindowRecord* w = wm::Resolve(hwnd);
    if (!w) return;
    const wm::FrameScrollBars bars = wm::GetFrameScrollBars(w);
    const RECT c = w->rcClient;
    const RECT win = w->rcWindow;
    if (bars.vertical) {
        SizeWindow(bars.vertical, c.bottom - c.top + 1, 1);
        MoveWindowTo(bars.vertical, c.top, win.right);
    }
    if (bars.horizontal && (w = wm::Resolve(hwnd)) != nullptr) {
        SizeWindow(bars.horizontal, 1, c.right - c.left + 1);
        MoveWindowTo(bars.horizontal, win.bottom, c.left);
    }
}

}  // namespace tavix::controls
