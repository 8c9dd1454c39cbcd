// Whether a window shows: neither it nor any ancestor is hidden.
#include "tavix.h"
#include "wm/wm_internal.h"

extern "C" BOOL IsWindowVisible(HWND hwnd) {
    tavix::wm::WindowRecord* w = tavix::wm::Resolve(hwnd);
    if (!w) return 0;
    for (; w; w = w->pParent) {
        if (w->style & WS_HIDDEN) return 0;
    }
    return 1;
}
