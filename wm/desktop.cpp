// The desktop window: the implicit parent of every top-level window. It is
// not on the z-order list, so broadcasts and hit tests never meet it; code
// that must reach it sends to it by handle.
#include <vector>

#include "tavix.h"
#include "wm/wm_internal.h"

namespace {

constexpr WPARAM kDesktopColorIndex = 30;

}  // namespace

extern "C" LRESULT DesktopWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_WININICHANGE:
            if (tavix::wm::WindowRecord* w = tavix::wm::Resolve(hwnd)) {
                w->rcWindow = {0, 0, static_cast<int16_t>(GetScreenCols() - 1),
                               static_cast<int16_t>(GetScreenRows() - 1)};
                UpdateClientRect(hwnd);
            }
            return 1;
        case WM_SYSCOLORCHANGE:
            if (wParam == kDesktopColorIndex) PaintWindowTree(hwnd);
            return 1;
        case WM_SETCURSOR:
            return 2;
        default:
            return 1;
    }
}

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

}  // namespace tavix::wm
