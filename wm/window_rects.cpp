// Reading a window's rectangles, in screen cells.
#include "tavix.h"
#include "wm/wm_internal.h"

namespace {

constexpr RECT kEmptyRect = {1, 1, 0, 0};

}  // namespace

extern "C" {

RECT* GetWindowRect(HWND hwnd, RECT* lpRect) {
    if (!lpRect) return nullptr;
    tavix::wm::WindowRecord* w = tavix::wm::Resolve(hwnd);
    *lpRect = w ? w->rcWindow : kEmptyRect;
    return lpRect;
}

RECT* GetClientRect(HWND hwnd, RECT* lpRect) {
    if (!lpRect) return nullptr;
    tavix::wm::WindowRecord* w = tavix::wm::Resolve(hwnd);
    *lpRect = w ? w->rcClient : kEmptyRect;
    return lpRect;
}

}  // extern "C"
