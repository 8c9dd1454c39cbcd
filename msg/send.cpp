// Sending: a plain nested call of the receiver's window procedure, or, for
// the broadcast handle, of every top-level window's procedure in z-order.
#include <vector>

#include "msg/send.h"
#include "tavix.h"
#include "wm/wm_internal.h"

using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

namespace tavix::msg {

std::vector<HWND> BroadcastReceivers() {
    std::vector<HWND> receivers;
    WindowRecord* desktop = wm::DesktopRecord();
    for (WindowRecord* w = wm::ZOrderHead(); w; w = w->pNextZ) {
        if ((!w->pParent || w->pParent == desktop) && w->wndProc) receivers.push_back(w->hwnd);
    }
    return receivers;
}

}  // namespace tavix::msg

extern "C" LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_BROADCAST) {
        // Receivers are taken before the first call: a procedure may create
        // or destroy windows, and each is resolved again before its call.
        LRESULT result = 0;
        for (HWND receiver : tavix::msg::BroadcastReceivers()) {
            WindowRecord* w = Resolve(receiver);
            if (w && w->wndProc) result = w->wndProc(receiver, message, wParam, lParam);
        }
        return result;
    }
    WindowRecord* w = Resolve(hwnd);
    if (!w || !w->wndProc) return 0;
    return w->wndProc(hwnd, message, wParam, lParam);
}
