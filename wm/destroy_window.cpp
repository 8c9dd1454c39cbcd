// Destroying a window with all its descendants, in a fixed message order:
// per window the focus is dropped (WM_KILLFOCUS), its timers and menus go,
// its children are destroyed first, then it receives WM_SHOWWINDOW(0) and
// WM_DESTROY while its record is still intact, and then it is freed.
#include <vector>

#include "res/properties.h"
#include "tavix.h"
#include "wm/menu_seam.h"
#include "wm/wm_internal.h"

namespace tavix::wm {
namespace {

void DestroyTree(HWND hwnd) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return;
    if (GetFocus() == hwnd) {
        ClearFocusIfDestroyed(hwnd);
        SendMessage(hwnd, WM_KILLFOCUS, 0, 0);
    }
    tavix::wm::UpperFloors().killWindowTimers(hwnd);
    if ((w = Resolve(hwnd)) == nullptr) return;
    HMENU menus[] = {w->hMenu, w->hSysMenu};
    w->hMenu = 0;
    w->hSysMenu = 0;
    for (HMENU menu : menus) {
        if (menu && menu != hwnd) Menus().destroyMenu(menu);
    }
    if ((w = Resolve(hwnd)) == nullptr) return;
    // The next link is read before a child goes, so the walk survives it.
    std::vector<HWND> children;
    for (WindowRecord* c = w->pFirstChild; c; c = c->pNextSibling) children.push_back(c->hwnd);
    for (HWND child : children) DestroyTree(child);
    WindowRecord* record = Resolve(hwnd);
    SendMessage(hwnd, WM_SHOWWINDOW, 0, 0);
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    // A procedure that destroyed its own window (and perhaps created another
    // one under the same handle) has left nothing here to free.
    if (Resolve(hwnd) != record) return;
    // The handle is given out again: nothing of this window may stay with it.
    ClearHandlesOfFreedWindow(hwnd);
    res::RemoveWindowProperties(hwnd);
    FreeWindowRecord(hwnd, 1);
}

void RepairFocus() {
    if (Resolve(GetFocus())) return;
    for (WindowRecord* w = ZOrderHead(); w; w = w->pNextZ) {
        if (w->disableCount > 0 || (w->style & WS_HIDDEN) || (w->state & WF_MENU)) continue;
        if (IsNoTabControl(w->hwnd)) continue;
        SetFocus(w->hwnd);
        return;
    }
}

}  // namespace
}  // namespace tavix::wm

extern "C" {

BOOL DestroyWindow(HWND hwnd) {
    if (!tavix::wm::Resolve(hwnd)) return 0;
    bool redraw = IsWindowVisible(hwnd);
    tavix::wm::DestroyTree(hwnd);
    if (redraw) tavix::wm::UpperFloors().repaintScreen();
    tavix::wm::RepairFocus();
    return 1;
}

}  // extern "C"
