// Menu mode, which the input focus carries: a menu entering it when it gets
// the focus, leaving it (and closing the pop-ups below) when it loses it,
// selecting items, opening pop-ups, and choosing an item, which posts its
// command to the window that owns the menu.
#include "menu/menu_internal.h"
#include "msg/msg_internal.h"

namespace tavix::menu {
namespace {

// Only separators are passed over, so the result can be a grayed or MF_HELP item; -1 means there
// is nothing to select.
int FirstSelectableItem(const MenuInfo* info) {
    int position = 0;
    for (ListNode* node = info->items; node; node = node->next, ++position) {
        if (!IsSeparator(static_cast<MenuItem*>(node->data))) return position;
    }
    return -1;
}

// The window a chosen item's command goes to, 0 for none.
HWND CommandTarget(const wm::WindowRecord* m, const MenuItem* item) {
    const MenuInfo* info = InfoOf(const_cast<wm::WindowRecord*>(m));
    const wm::WindowRecord* parent = m->pParent;
    if (IsPopup(info) && parent && parent->pParent) {
        // A parent that is itself a menu is stepped over to the window above it; a pop-up hanging
        // directly on a window, as a system menu does, reports to that window.
        return (parent->state & WF_MENU) ? parent->pParent->hwnd : parent->hwnd;
    }
    if (IsPopup(info) || PopupOf(item)) return 0;
    return parent ? parent->hwnd : 0;
}

}  // namespace

HWND ParentOf(HMENU hMenu) {
    wm::WindowRecord* w = MenuRecord(hMenu);
    return (w && w->pParent) ? w->pParent->hwnd : 0;
}

bool IsMenuBar(HMENU hMenu) {
    MenuInfo* info = Info(hMenu);
    return info && !IsPopup(info);
}

// With select false this only tests that the position names an item. Selecting does not repaint,
// which is left to the callers, and sends WM_MENUSELECT for pop-ups only; for a bar the callers
// send it.
int SelectMenuItem(HMENU hMenu, int position, bool select) {
    MenuInfo* info = Info(hMenu);
    MenuItem* item = ItemAt(info, position);
    if (!item || (select && IsSeparator(item))) return -2;
    if (!select) return 1;
    info->sel = static_cast<int16_t>(position);
    wm::WindowRecord* m = MenuRecord(hMenu);
    if (IsPopup(info) && m->pParent && m->pParent->pParent) {
        SendMessage(m->pParent->pParent->hwnd, WM_MENUSELECT, item->id,
                    MAKELONG(item->flags, hMenu));
    }
    return 1;
}

int OpenSubMenu(HMENU hMenu, int position) {
    HMENU popup = PopupOf(ItemAt(Info(hMenu), position));
    if (!popup || popup == hMenu || !MenuRecord(popup)) {
        SetFocusNoNotify(hMenu);
        return 0;
    }
    // WM_INITMENU goes out before the pop-up is shown, so its handler can still change the items.
    // The focus then moves without notification, since a WM_KILLFOCUS to hMenu would end its menu
    // mode, and the pop-up gets its WM_SETFOCUS by hand.
    if (HWND parent = ParentOf(hMenu)) SendMessage(parent, WM_INITMENU, popup, position);
    SetFocusNoNotify(popup);
    UpdateWindow(popup);
    SendMessage(popup, WM_SETFOCUS, 0, 0);
    SendMessage(popup, WM_PAINT, 0, 0);
    return 1;
}

void OpenOrChoose(HMENU hMenu) {
    MenuInfo* info = Info(hMenu);
    if (!info) return;
    if (PopupOf(ItemAt(info, info->sel))) {
        OpenSubMenu(hMenu, info->sel);
    } else {
        ChooseSelected(hMenu);
    }
}

void ChooseSelected(HMENU hMenu) {
    MenuInfo* info = Info(hMenu);
    if (!info) return;
    // The position is kept because leaving menu mode sets sel to -1. The record and item are
    // looked up again after the WM_KILLFOCUS, whose handlers may have destroyed the menu.
    const int position = info->sel;
    if (IsPopup(info) && PopupOf(ItemAt(info, position))) {
        if (OpenSubMenu(hMenu, position)) {
            SetCapture(PopupOf(ItemAt(Info(hMenu), position)));
            SetMouseTracking(false);
        }
        return;
    }
    SendMessage(hMenu, WM_KILLFOCUS, 0, 0);
    wm::WindowRecord* m = MenuRecord(hMenu);
    MenuItem* item = ItemAt(Info(hMenu), position);
    SetMouseTracking(false);
    // A grayed item, or no selection at all, still closes the menu but posts nothing.
    if (!m || !item || (item->flags & MF_GRAYED) || IsSeparator(item)) return;
    const HWND target = CommandTarget(m, item);
    if (!target) return;
    const UINT message = IsSystemMenuOf(m)         ? WM_SYSCOMMAND
                         : (item->flags & MF_HELP) ? WM_KEYCOMMAND
                                                   : WM_COMMAND;
    PostMessage(target, message, item->id, 0);
}

void EnterMenuMode(HMENU hMenu, HWND losing) {
    if (IsLeftButtonDown()) SetCapture(hMenu);
    if (HWND parent = ParentOf(hMenu)) SendMessage(parent, WM_MENUNOTIFY, hMenu, 0);
    MenuInfo* info = Info(hMenu);
    if (!info) return;
    if (const int first = FirstSelectableItem(info); first >= 0) SelectMenuItem(hMenu, first, true);
    info->hwndPrevFocus = losing;
    wm::WindowRecord* m = MenuRecord(hMenu);
    // WS_HIDDEN also tells whether the screen below has been saved: it is pushed only while the
    // pop-up is hidden, and LeaveMenuMode pops it only when shown, so the two stay paired if the
    // focus arrives twice.
    if (IsPopup(info) && (m->style & WS_HIDDEN)) {
        PushSaveUnder(hMenu);
        m->style &= ~WS_HIDDEN;
    }
    // When the menu key led here, the bar only highlights an item; kSelectOnMove keeps pop-ups
    // closed until Enter, Up, Down or a mnemonic opens one.
    if (msg::LastRemovedMessage() == WM_MENUKEY && !IsPopup(info)) {
        info->mflags |= kSelectOnMove;
        PaintMenu(hMenu);
        HWND parent = ParentOf(hMenu);
        if (MenuItem* item = ItemAt(info, 0); parent && item) {
            SendMessage(parent, WM_MENUSELECT, item->id, MAKELONG(item->flags, hMenu));
        }
    }
}

void LeaveMenuMode(HMENU hMenu, HWND getting, LPARAM closeOnlyThis) {
    MenuInfo* info = Info(hMenu);
    if (!info) return;
    info->sel = -1;
    info->mflags &= static_cast<uint8_t>(~kSelectOnMove);
    ReleaseCapture();
    // The focus is taken off this menu first, so the SetFocus below does not make it lose the
    // focus a second time.
    SetFocusNoNotify(0);
    SetMouseTracking(false);
    if (!IsPopup(info)) {
        PaintMenu(hMenu);
        const HWND previous = info->hwndPrevFocus;
        // The earlier window may be gone by now, and giving the focus back to a menu would start
        // menu mode again.
        if (wm::Resolve(previous) && !MenuRecord(previous)) SetFocus(previous);
        if (HWND parent = ParentOf(hMenu)) SendMessage(parent, WM_MENUSELECT, 0, 0);
        return;
    }
    wm::WindowRecord* m = MenuRecord(hMenu);
    const bool wasShown = !(m->style & WS_HIDDEN);
    if (wasShown) PopSaveUnder(hMenu);
    m->style |= WS_HIDDEN;
    const HWND parent = ParentOf(hMenu);
    // Passing the loss on closes the parent too. From level 2 with getting 0, the level 1 parent
    // receives this menu as getting, passes it on because its level is below 2, and the bar
    // restores the earlier focus. With closeOnlyThis set, the focus just returns to the parent.
    if (closeOnlyThis == 0 && MenuRecord(parent) && (info->level < 2 || !MenuRecord(getting))) {
        SendMessage(parent, WM_KILLFOCUS, hMenu, 0);
        return;
    }
    SetFocusNoNotify(parent);
    if (MenuRecord(parent)) SetMouseTracking(true);
}

void SelectByPosition(HMENU hMenu, int position) {
    MenuInfo* info = Info(hMenu);
    if (!info) return;
    if (!IsPopup(info)) {
        if (position < 0 || position >= info->count) return;
        if (SelectMenuItem(hMenu, position, true) == -2) return;
        PaintMenu(hMenu);
        // While kSelectOnMove is set, moving along the bar changes only the highlight, and the
        // parent is told of the item instead.
        if (!(info->mflags & kSelectOnMove) && PopupOf(ItemAt(info, position))) {
            OpenSubMenu(hMenu, position);
            SetMouseTracking(true);
        } else if (HWND parent = ParentOf(hMenu)) {
            MenuItem* item = ItemAt(info, position);
            SendMessage(parent, WM_MENUSELECT, item->id, MAKELONG(item->flags, hMenu));
        }
        return;
    }
    // The position just past the last item clears the selection: with 5 items, 5 sets sel to -1.
    // Other positions without an item, and separators, change nothing.
    if (position == info->count) {
        info->sel = -1;
    } else if (SelectMenuItem(hMenu, position, true) == -2) {
        return;
    }
    PaintMenu(hMenu);
    SetMouseTracking(true);
}

}  // namespace tavix::menu
