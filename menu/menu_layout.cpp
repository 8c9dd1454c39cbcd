// Where menus stand on the screen: a menu bar over its window's menu row,
// drop-downs below their bar items, cascades to the right of their items,
// each kept on the screen, and attaching a menu bar to a window.
#include "menu/menu_internal.h"
#include "screen/rects.h"

namespace tavix::menu {
namespace {

// Moves a window left by as many columns as its right edge lies beyond
// limit (a move keeps its size).
void ShiftLeftWithin(HWND hwnd, int limit) {
    wm::WindowRecord* w = wm::Resolve(hwnd);
    if (!w || w->rcWindow.right <= limit) return;
    MoveWindowTo(hwnd, w->rcWindow.top, w->rcWindow.left - (w->rcWindow.right - limit));
}

void LayoutPopups(HMENU hMenu, int depth) {
    MenuInfo* info = Info(hMenu);
    if (!info || depth > kMaxNesting) return;
    const int lastColumn = GetScreenCols() - 1;
    int position = 0;
    for (ListNode* node = info->items; node; node = node->next, ++position) {
        HMENU popup = PopupOf(static_cast<MenuItem*>(node->data));
        if (!popup || popup == hMenu || !MenuRecord(popup)) continue;
        wm::WindowRecord* m = MenuRecord(hMenu);
        if (!m) return;
        if (info->level > 0) {
            MoveWindowTo(popup, m->rcWindow.top + position, m->rcWindow.right + 1);
            ShiftLeftWithin(popup, lastColumn);
        } else {
            const int col = m->rcClient.left + GetMenuBarItemColumn(hMenu, position) - 2;
            MoveWindowTo(popup, m->rcClient.top + 1, col);
            const int barRight = MenuRecord(hMenu) ? MenuRecord(hMenu)->rcWindow.right : lastColumn;
            ShiftLeftWithin(popup, barRight < lastColumn ? barRight : lastColumn);
        }
        if (MenuInfo* p = Info(popup)) p->level = static_cast<int16_t>(info->level + 1);
        LayoutPopups(popup, depth + 1);
        UpdateClientRect(popup);
        info = Info(hMenu);
        if (!info) return;
    }
}

}  // namespace

void SizePopup(HMENU hMenu) {
    MenuInfo* info = Info(hMenu);
    if (!info) return;
    SizeWindow(hMenu, info->count + 2, GetMenuTextWidth(hMenu) + 2);
}

}  // namespace tavix::menu

using tavix::menu::Info;
using tavix::menu::MenuRecord;

extern "C" {

void LayoutMenuPopups(HWND hwnd, HMENU hMenu) {
    tavix::menu::MenuInfo* info = Info(hMenu);
    if (!info) return;
    tavix::wm::WindowRecord* w = tavix::wm::Resolve(hwnd);
    if (w && info->level == 0) {
        const int row = (w->style & WS_BORDER) ? w->rcWindow.top + 1 : w->rcWindow.top;
        const int width = tavix::screen::Width(w->rcClient);
        const int col = w->rcClient.left;
        MoveWindowTo(hMenu, row, col);
        SizeWindow(hMenu, 1, width);
    }
    tavix::menu::LayoutPopups(hMenu, 0);
}

BOOL SetMenu(HWND hwnd, HMENU hMenu) {
    tavix::wm::WindowRecord* w = tavix::wm::Resolve(hwnd);
    if (!w) return 0;
    if (hMenu && !MenuRecord(hMenu)) return 0;
    // The bar taken off keeps no link to the window, which may go before it.
    if (tavix::wm::WindowRecord* old = MenuRecord(w->hMenu); old && old->hwnd != hMenu) {
        old->style |= WS_HIDDEN;
        if (old->pParent == w) old->pParent = nullptr;
    }
    w->hMenu = hMenu;
    if (tavix::wm::WindowRecord* menu = MenuRecord(hMenu)) {
        menu->pParent = w;
        LayoutMenuPopups(hwnd, hMenu);
        if ((menu = MenuRecord(hMenu)) != nullptr) {
            if (tavix::menu::InfoOf(menu)->mflags & tavix::menu::kMenuBar) {
                menu->style &= ~WS_HIDDEN;
            }
            if ((w = tavix::wm::Resolve(hwnd)) != nullptr &&
                (w->style & (WS_CLIPSIBLINGS | WS_CLIPCHILDREN))) {
                menu->style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
            }
        }
    }
    UpdateClientRect(hwnd);
    return 1;
}

}  // extern "C"
