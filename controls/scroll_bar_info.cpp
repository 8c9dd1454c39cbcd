// Reading the scroll bar's instance data, and the range test the
// window manager asks when it shows a window's children.
#include "controls/scroll_bar_info.h"

#include <cstring>

#include "wm/builtin_classes.h"

namespace tavix::controls {

ScrollBarInfo LoadScrollBarInfo(const wm::WindowRecord* bar) {
    ScrollBarInfo info;
    std::memcpy(&info, bar->controlData, sizeof info);
    return info;
}

bool ScrollRangeIsEmpty(HWND hwnd) {
    const wm::WindowRecord* bar = wm::Resolve(hwnd);
    if (!bar || bar->classIndex != wm::kScrollBarClass) return false;
    const ScrollBarInfo info = LoadScrollBarInfo(bar);
    return info.nMin == info.nMax;
}

}  // namespace tavix::controls
