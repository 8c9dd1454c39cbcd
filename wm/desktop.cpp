// The desktop window: the implicit parent of every top-level window. It is
// not on the z-order list, so broadcasts and hit tests never meet it; code
// that must reach it sends to it by handle.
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
            if (wParam == kDesktopColorIndex) tavix::wm::UpperFloors().paintWindowTree(hwnd);
            return 1;
        case WM_SETCURSOR:
            return 2;
        default:
            return 1;
    }
}

namespace tavix::wm {
namespace {

struct Desktop {
    HWND hwnd = 0;
    WindowRecord* record = nullptr;
};

Desktop desktop;

}  // namespace

WindowRecord* DesktopRecord() {
    return desktop.record;
}

void SetDesktopWindow(HWND hwnd) {
    desktop.hwnd = hwnd;
    desktop.record = Resolve(hwnd);
}

void ResetDesktop() {
    desktop = Desktop{};
}

}  // namespace tavix::wm

extern "C" HWND GetDesktopWindow(void) {
    return tavix::wm::desktop.hwnd;
}
