// The Window menu: the application's pop-up whose end lists the children
// after a separator, "&1. Title" and so on, the active child's entry
// checked; entries after a removed one are renumbered; the list moves to
// another menu on WM_MDISETMENU.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "mdi/mdi_internal.h"

namespace tavix::mdi {
namespace {

constexpr int kEntryTitleBytes = 50;  // 49 characters and the NUL
constexpr int kEntryBytes = kEntryTitleBytes + 16;

struct WindowMenu {
    HMENU menu;
    int before;  // items of the application before the separator
};

WindowMenu WindowMenuOf(HWND client) {
    return {GetProp(client, kWindowMenu), GetProp(client, kItemsBeforeSep)};
}

int ItemCount(HMENU menu) {
    return std::max(0, GetMenuItemCount(menu));
}

void FormatEntry(char (&text)[kEntryBytes], int k, const char* title) {
    std::snprintf(text, sizeof text, "&%d. %s", k, title);
}

}  // namespace

void AddWindowMenuEntry(HWND child, bool checked) {
    const WindowMenu w = WindowMenuOf(ClientOf(child));
    if (!w.menu) return;
    if (ItemCount(w.menu) == w.before) AppendMenu(w.menu, MF_SEPARATOR, 0, nullptr);
    const int k = ItemCount(w.menu) - w.before;
    char title[kEntryTitleBytes] = {};
    GetWindowText(child, title, sizeof title);
    char text[kEntryBytes];
    FormatEntry(text, k, title);
    ChangeMenu(w.menu, 0, text, GetProp(child, kChildId),
               MF_APPEND | MF_BYPOSITION | MF_STRING | (checked ? MF_CHECKED : 0));
}

// The entry is found among the MDI code's items only, so an application
// item with the same id is never touched. The entries after it keep their
// text after the number and their check mark: the active child's entry
// stays checked even when no activation follows (an inactive child closed).
void RemoveWindowMenuEntry(HWND child) {
    const WindowMenu w = WindowMenuOf(ClientOf(child));
    if (!w.menu) return;
    const UINT id = GetProp(child, kChildId);
    const int count = ItemCount(w.menu);
    int p = w.before + 1;
    while (p < count && GetMenuItemID(w.menu, p) != id) ++p;
    if (p >= count) return;
    DeleteMenu(w.menu, p, MF_BYPOSITION);
    const int remaining = ItemCount(w.menu);
    if (remaining <= w.before + 1) {
        DeleteMenu(w.menu, w.before, MF_BYPOSITION);
        return;
    }
    for (int q = p; q < remaining; ++q) {
        char old[kEntryBytes] = {};
        GetMenuString(w.menu, q, old, sizeof old, MF_BYPOSITION);
        const char* blank = std::strchr(old, ' ');
        char text[kEntryBytes];
        FormatEntry(text, q - w.before, blank ? blank + 1 : "");
        const bool checked = (GetMenuState(w.menu, q, MF_BYPOSITION) & MF_CHECKED) != 0;
        ChangeMenu(w.menu, q, text, GetMenuItemID(w.menu, q),
                   MF_CHANGE | MF_BYPOSITION | MF_STRING | (checked ? MF_CHECKED : MF_UNCHECKED));
    }
}

void CheckWindowMenuEntry(HWND child, bool checked) {
    const WindowMenu w = WindowMenuOf(ClientOf(child));
    if (!w.menu) return;
    CheckMenuItem(w.menu, GetProp(child, kChildId),
                  (checked ? MF_CHECKED : MF_UNCHECKED) | MF_BYCOMMAND);
}

// The old menu loses exactly the items the MDI code added to it (the
// separator and the entries from its application items on), however many
// children are listed now: while a child is being removed its entry, and
// with the last child the separator, are already gone, and counting the
// children instead would delete items of the application.
void MoveWindowMenu(HWND client, HMENU newMenu) {
    const WindowMenu old = WindowMenuOf(client);
    if (newMenu == old.menu) return;
    SetProp(client, kWindowMenu, newMenu);
    SetProp(client, kItemsBeforeSep, static_cast<WORD>(ItemCount(newMenu)));
    // The client's record of the active child: during an activation it
    // names the new child already (the menu moves from its WM_MDIACTIVATE),
    // while the global still names the old one.
    const HWND active = GetProp(client, kActiveChild);
    for (HWND child : ChildrenOldestFirst(client)) {
        if (child == State().dyingChild) continue;
        AddWindowMenuEntry(child, child == active);
    }
    if (!old.menu) return;
    for (int n = ItemCount(old.menu); n > old.before; --n) {
        DeleteMenu(old.menu, n - 1, MF_BYPOSITION);
    }
}

}  // namespace tavix::mdi
