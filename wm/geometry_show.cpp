// Showing and hiding. ShowWindow asks the window (WM_SHOW) to show or hide
// itself and to carry out the show code, drawing off screen meanwhile; the
// default procedure does the work through ShowWindowTree, which changes the
// whole subtree with one WM_SHOWWINDOW per window.
#include <vector>

#include "tavix.h"
#include "wm/geometry_internal.h"

using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

namespace tavix::wm {

BOOL ShowWindowTree(HWND hwnd, bool show) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 0;
    if (show) {
        w->style &= ~WS_HIDDEN;
    } else {
        w->style |= WS_HIDDEN;
    }
    const WPARAM shown = show ? 1 : 0;
    SendMessage(hwnd, WM_SHOWWINDOW, shown, 0);
    if ((w = Resolve(hwnd)) == nullptr) return 1;
    std::vector<HWND> children;
    for (WindowRecord* c = w->pFirstChild; c; c = c->pNextSibling) children.push_back(c->hwnd);
    for (HWND child : children) {
        WindowRecord* c = Resolve(child);
        if (!c) continue;
        // A scroll bar with nothing to scroll stays out of sight.
        if (show && c->classIndex == kScrollBarClass && UpperFloors().scrollRangeIsEmpty(c->hwnd)) {
            continue;
        }
        ShowWindowTree(child, show);
        if ((c = Resolve(child)) == nullptr) continue;
        if (WindowRecord* menu = Resolve(c->hMenu)) {
            if (show) {
                menu->style &= ~WS_HIDDEN;
            } else {
                menu->style |= WS_HIDDEN;
            }
            SendMessage(menu->hwnd, WM_SHOWWINDOW, shown, 0);
        }
    }
    return 1;
}

}  // namespace tavix::wm

extern "C" LRESULT ShowWindow(HWND hwnd, int nCmdShow) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 0;
    if (nCmdShow == SW_HIDE && (w->style & WS_HIDDEN)) return 0;
    for (const WindowRecord* a = w->pParent; a; a = a->pParent) {
        if (a->style & WS_HIDDEN) return 0;
    }
    const bool began = !IsDeferredDrawing();
    if (began) BeginDeferredDrawing();
    LRESULT r = SendMessage(hwnd, WM_SHOW, static_cast<WPARAM>(nCmdShow & 0xFF), 0);
    if (began) EndDeferredDrawing();
    return r;
}
