// Stand-ins for the menu and dialog calls of wm/menu_calls.h until those
// modules provide them: a menu bar is attached and placed over its window's
// menu row, nothing is drawn, menu items have no state. This file goes away with wm/menu_calls.h.
#include "tavix.h"
#include "wm/menu_calls.h"
#include "wm/wm_internal.h"

extern "C" {

BOOL SetMenu(HWND hwnd, HMENU hMenu) {
    tavix::wm::WindowRecord* w = tavix::wm::Resolve(hwnd);
    if (!w) return 0;
    if (tavix::wm::WindowRecord* old = tavix::wm::Resolve(w->hMenu)) old->style |= WS_HIDDEN;
    w->hMenu = hMenu;
    if (tavix::wm::WindowRecord* menu = tavix::wm::Resolve(hMenu)) {
        menu->pParent = w;
        LayoutMenuPopups(hwnd, hMenu);
        if ((menu = tavix::wm::Resolve(hMenu)) != nullptr) menu->style &= ~WS_HIDDEN;
    }
    UpdateClientRect(hwnd);
    return 1;
}

BOOL DrawMenuBar(HWND) {
    return 1;
}

int EnableMenuItem(HMENU, UINT, UINT) {
    return 0;
}

void LayoutMenuPopups(HWND hwnd, HMENU hMenu) {
    tavix::wm::WindowRecord* w = tavix::wm::Resolve(hwnd);
    if (!w || !tavix::wm::Resolve(hMenu)) return;
    int row = (w->style & WS_BORDER) ? w->rcWindow.top + 1 : w->rcWindow.top;
    int col = w->rcClient.left;
    int width = w->rcClient.right - w->rcClient.left + 1;
    MoveWindowTo(hMenu, row, col);
    SizeWindow(hMenu, 1, width);
}

}  // extern "C"
