// The notices every window gets when something they all draw with changes:
// a system colour, and the size of the screen.
#include <vector>

#include "tavix.h"
#include "wm/wm_internal.h"

namespace tavix::wm {

void NotifySysColorChange(int index) {
    // Procedures may create or destroy windows while they repaint, so the
    // receivers are taken first and each is resolved again before the send.
    std::vector<HWND> receivers;
    for (WindowRecord* w = ZOrderHead(); w; w = w->pNextZ) {
        if (w->style & WS_SYSCOLORS) receivers.push_back(w->hwnd);
    }
    for (HWND hwnd : receivers) {
        WindowRecord* w = Resolve(hwnd);
        if (w && (w->style & WS_SYSCOLORS)) {
            SendMessage(hwnd, WM_SYSCOLORCHANGE, static_cast<WPARAM>(index), 0);
        }
    }
    if (HWND desktop = GetDesktopWindow()) {
        SendMessage(desktop, WM_SYSCOLORCHANGE, static_cast<WPARAM>(index), 0);
    }
}

void NotifyScreenChange() {
    char forWindows[] = "SCREEN";
    SendMessage(HWND_BROADCAST, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>(forWindows));
    char forDesktop[] = "SCREEN";
    SendMessage(GetDesktopWindow(), WM_WININICHANGE, 0, reinterpret_cast<LPARAM>(forDesktop));
}

}  // namespace tavix::wm
