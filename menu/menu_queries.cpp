// Questions asked of a menu: finding an item by position or by command
// (through the pop-ups), the item's id, state and text, the widths the
// layout needs, and the window that owns a menu bar.
#include <cstring>

#include "menu/menu_internal.h"

namespace tavix::menu {
namespace {

// Depth first: an item's own id is tested before its pop-up is entered, and the first match wins.
// A pop-up item's id is its pop-up's handle, so a search can match that too.
MenuItem* FindByCommand(HMENU hMenu, UINT id, int depth) {
    MenuInfo* info = Info(hMenu);
    if (!info || depth > kMaxNesting) return nullptr;
    for (ListNode* node = info->items; node; node = node->next) {
        auto* item = static_cast<MenuItem*>(node->data);
        if (!item) continue;
        if (item->id == id) return item;
        HMENU popup = PopupOf(item);
        // An item may name its own menu as pop-up; entering it would search the same items again
        // until the depth limit.
        if (popup && popup != hMenu) {
            if (MenuItem* found = FindByCommand(popup, id, depth + 1)) return found;
        }
    }
    return nullptr;
}

}  // namespace

// By position the search stays in this menu; by command it also goes down through the pop-ups.
MenuItem* FindMenuItem(HMENU hMenu, UINT item, UINT flags) {
    if (flags & MF_BYPOSITION) return ItemAt(Info(hMenu), item);
    return FindByCommand(hMenu, item, 0);
}

// The 2 added columns are the check mark's at the left and the cascade mark's at the right. A tab
// counts as one column, the least gap before the key: "Open\tF3" is 7 wide, so the result is 9.
int GetMenuTextWidth(HMENU hMenu) {
    MenuInfo* info = Info(hMenu);
    int widest = 0;
    if (info) {
        for (ListNode* node = info->items; node; node = node->next) {
            auto* item = static_cast<MenuItem*>(node->data);
            if (!item || IsSeparator(item)) continue;
            const int length = VisibleLength(item->text);
            if (length > widest) widest = length;
        }
    }
    return widest + 2;
}

// Items before n with text each take their visible length plus the spacing: after "~File" and
// "~Edit" the next starts at 2 + 4 + 2 + 4 + 2 = 14. An n past the end gives the column after the
// last item.
int GetMenuBarItemColumn(HMENU hMenu, int n) {
    MenuInfo* info = Info(hMenu);
    wm::WindowRecord* w = MenuRecord(hMenu);
    if (!info || !w) return 2;
    if (MenuItem* item = ItemAt(info, n); item && (item->flags & MF_HELP)) {
        const int width = w->rcClient.right - w->rcClient.left + 1;
        const bool marked = item->text && std::strchr(item->text, '~');
        // In a bar 80 wide, "~Help" starts at 80 - 4 - 1 = 75, and unmarked "Help" at 76.
        return width - VisibleLength(item->text) - (marked ? 1 : 0);
    }
    int col = 2;
    for (int i = 0; i < n && i < info->count; ++i) {
        MenuItem* item = ItemAt(info, i);
        if (!item || !item->text) continue;
        col += VisibleLength(item->text) + MenuBarSpacing();
    }
    return col;
}

}  // namespace tavix::menu

using tavix::menu::Info;
using tavix::menu::ItemAt;
using tavix::menu::MenuInfo;
using tavix::menu::MenuItem;

extern "C" {

HMENU GetMenu(HWND hwnd) {
    tavix::wm::WindowRecord* w = tavix::wm::Resolve(hwnd);
    return w ? w->hMenu : 0;
}

HMENU GetSubMenu(HMENU hMenu, int position) {
    return tavix::menu::PopupOf(ItemAt(Info(hMenu), position));
}

int GetMenuItemCount(HMENU hMenu) {
    MenuInfo* info = Info(hMenu);
    return info ? info->count : 0;
}

UINT GetMenuItemID(HMENU hMenu, int position) {
    MenuItem* item = ItemAt(Info(hMenu), position);
    return item ? item->id : 0;
}

// Looks at this menu's own items, not into pop-ups, unlike FindMenuItem; -1 when none has the id.
int GetMenuItemIndex(HMENU hMenu, UINT id) {
    MenuInfo* info = Info(hMenu);
    if (!info) return -1;
    int position = 0;
    for (ListNode* node = info->items; node; node = node->next, ++position) {
        auto* item = static_cast<MenuItem*>(node->data);
        if (item && item->id == id) return position;
    }
    return -1;
}

// 0 means either no such item or an item with no flags set.
UINT GetMenuState(HMENU hMenu, UINT item, UINT flags) {
    MenuItem* found = tavix::menu::FindMenuItem(hMenu, item, flags);
    return found ? found->flags : 0;
}

// Returns the full length even when the copy is cut, with mark and tab counted: "~Close" into 5
// bytes stores "~Clo" and returns 6. A null buffer just asks for the length.
int GetMenuString(HMENU hMenu, UINT item, char* buffer, int size, UINT flags) {
    MenuItem* found = tavix::menu::FindMenuItem(hMenu, item, flags);
    if (!found || !found->text) return 0;
    const int length = static_cast<int>(std::strlen(found->text));
    if (buffer && size > 0) {
        const int copied = length < size - 1 ? length : size - 1;
        std::memcpy(buffer, found->text, static_cast<size_t>(copied));
        buffer[copied] = '\0';
    }
    return length;
}

// Climbs from the window itself through its parents to the nearest one with a menu; meeting a menu
// window first gives 0.
HWND FindMenuOwner(HWND hwnd) {
    for (tavix::wm::WindowRecord* w = tavix::wm::Resolve(hwnd); w; w = w->pParent) {
        if (w->state & WF_MENU) return 0;
        if (w->hMenu) return w->hwnd;
    }
    return 0;
}

}  // extern "C"
