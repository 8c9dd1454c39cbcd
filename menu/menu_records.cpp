// Menu records: creating a menu window with its MenuInfo, reaching the
// record and its items, the text helpers, and destroying a menu with its
// pop-ups.
#include <new>

#include "menu/menu_internal.h"
#include "wm/menu_seam.h"

namespace tavix::menu {
namespace {

constexpr char kMnemonicMark = '~';
// How many ReleaseItems calls are running inside one another. The recursion passes through
// DestroyWindow and the window procedure, which cannot carry a depth argument.
int releaseNesting = 0;

// Removes the links to the menu on both sides of DestroyWindow: parent pointers before it, while
// the record still exists, and handles after it. The record must not be used once the window is
// destroyed.
void DestroyMenuTree(HMENU hMenu) {
    wm::WindowRecord* w = MenuRecord(hMenu);
    if (!w) return;
    // Windows that still name this menu as their parent (a pop-up removed
    // from it keeps the link) lose it before the record goes.
    for (wm::WindowRecord* z = wm::ZOrderHead(); z; z = z->pNextZ) {
        if (z->pParent == w && z != w && (z->state & WF_MENU)) z->pParent = nullptr;
    }
    // WM_DESTROY frees the items and destroys their pop-ups.
    DestroyWindow(hMenu);
    for (wm::WindowRecord* z = wm::ZOrderHead(); z; z = z->pNextZ) {
        if (z->hMenu == hMenu) {
            // Cleared first, so that the client area is worked out for a window without this menu.
            z->hMenu = 0;
            UpdateClientRect(z->hwnd);
        }
        if (z->hSysMenu == hMenu) z->hSysMenu = 0;
    }
    if (wm::WindowRecord* desktop = wm::DesktopRecord(); desktop && desktop->hMenu == hMenu) {
        desktop->hMenu = 0;
        UpdateClientRect(desktop->hwnd);
    }
}

}  // namespace

wm::WindowRecord* MenuRecord(HWND hwnd) {
    wm::WindowRecord* w = wm::Resolve(hwnd);
    return (w && (w->state & WF_MENU)) ? w : nullptr;
}

// The MenuInfo lives inside the window record, built there by CreateMenu. The caller must pass a
// menu's record, not null; MenuRecord makes that check.
MenuInfo* InfoOf(wm::WindowRecord* w) {
    return std::launder(reinterpret_cast<MenuInfo*>(w->controlData));
}

MenuInfo* Info(HMENU hMenu) {
    wm::WindowRecord* w = MenuRecord(hMenu);
    return w ? InfoOf(w) : nullptr;
}

// Null for a null info, a position outside 0 to count - 1, or an entry without data, so callers
// can pass unchecked positions.
MenuItem* ItemAt(const MenuInfo* info, int position) {
    if (!info || position < 0 || position >= info->count) return nullptr;
    ListNode* node = ListNth(info->items, position);
    return node ? static_cast<MenuItem*>(node->data) : nullptr;
}

// For an item with MF_POPUP the id field holds the pop-up's handle; it is not checked here that
// the window still exists.
HMENU PopupOf(const MenuItem* item) {
    return (item && (item->flags & MF_POPUP)) ? item->id : 0;
}

bool IsSeparator(const MenuItem* item) {
    return item && (item->flags & MF_SEPARATOR);
}

bool IsOpen(HMENU hMenu) {
    wm::WindowRecord* m = MenuRecord(hMenu);
    return m && !(m->style & WS_HIDDEN);
}

bool IsPopup(const MenuInfo* info) {
    return !(info->mflags & kMenuBar);
}

// Just the first mark is left out; later ones count as text, so "~A~B" has length 3.
int VisibleLength(const char* text) {
    if (!text) return 0;
    int length = 0;
    bool marked = false;
    for (const char* p = text; *p; ++p) {
        if (*p == kMnemonicMark && !marked) {
            marked = true;
            continue;
        }
        ++length;
    }
    return length;
}

// The character after the first mark, else the first of the text: "E~xit" gives 'x', "Exit" and
// "Exit~" give 'E'. The unsigned cast keeps characters above 0x7F from turning into large
// sign-extended values.
WORD MnemonicOf(const char* text) {
    if (!text || !*text) return 0;
    for (const char* p = text; *p; ++p) {
        if (*p == kMnemonicMark) {
            if (p[1]) return static_cast<unsigned char>(p[1]);
            break;
        }
    }
    return static_cast<unsigned char>(text[0]);
}

void ReleaseItems(HMENU hMenu) {
    MenuInfo* info = Info(hMenu);
    if (!info) return;
    ListNode* items = info->items;
    // The list is detached before any pop-up is destroyed, so code that reaches this menu
    // meanwhile finds it empty, not half freed.
    info->items = nullptr;
    info->count = 0;
    info->sel = -1;
    ++releaseNesting;
    for (ListNode* node = items; node; node = node->next) {
        auto* item = static_cast<MenuItem*>(node->data);
        if (!item) continue;
        HMENU popup = PopupOf(item);
        // Destroying a pop-up brings control back to ReleaseItems for its own items. The nesting
        // limit ends a chain of pop-ups that leads back on itself.
        if (popup && popup != hMenu && releaseNesting < kMaxNesting) DestroyMenuTree(popup);
        myfree(item->text);
    }
    --releaseNesting;
    // Freed last, since the loop still walks the nodes.
    ListFreeAll(&items, 1);
}

void ResetMenuRecords() {
    // Every pop-up is a window of the table too, so each menu frees only
    // its own items here.
    wm::ForEachWindowRecord([](wm::WindowRecord* w) {
        if (!(w->state & WF_MENU)) return;
        MenuInfo* info = InfoOf(w);
        for (ListNode* node = info->items; node; node = node->next) {
            if (auto* item = static_cast<MenuItem*>(node->data)) myfree(item->text);
        }
        ListFreeAll(&info->items, 1);
        info->count = 0;
    });
    releaseNesting = 0;
}

// The link must hold both ways, as BuildSystemMenu sets it: a pop-up with a parent is not enough,
// the parent must name it as hSysMenu.
bool IsSystemMenuOf(const wm::WindowRecord* menu) {
    return menu && menu->pParent && menu->pParent->hSysMenu == menu->hwnd;
}

}  // namespace tavix::menu

using tavix::menu::MenuInfo;

extern "C" {

HMENU CreateMenu(void) {
    // ColoursOf reads 255 as "no colour of its own" and looks the menu colour up at each painting.
    const WORD attr = UsingSystemColors() ? 255 : tavix::menu::MenuDefaultAttr();
    HWND hwnd = tavix::wm::CreateGenericWindow(0, 0, 0, 0, 0, nullptr, attr, WS_HIDDEN, 0, 0);
    tavix::wm::WindowRecord* w = tavix::wm::Resolve(hwnd);
    if (!w) return 0;
    // MenuRecord, and with it MenuWndProc, ignores the window until this flag is set.
    w->state |= WF_MENU;
    w->wndProc = MenuWndProc;
    MenuInfo* info = new (w->controlData) MenuInfo{};
    info->hMenu = hwnd;
    // No position equals -1, so nothing is drawn as selected.
    info->sel = -1;
    info->mflags = tavix::menu::kMenuBar;
    info->level = 0;
    return hwnd;
}

HMENU CreatePopupMenu(void) {
    HMENU menu = CreateMenu();
    if (menu) ChangeMenu(menu, 0xFFFF, nullptr, menu, MF_POPUP);
    return menu;
}

// Accepts a menu or a window; a window gives up its menu before that is destroyed. Returns 1 even
// when there was nothing to destroy.
BOOL DestroyMenu(HMENU hMenu) {
    tavix::wm::WindowRecord* w = tavix::wm::Resolve(hMenu);
    if (w && !(w->state & WF_MENU)) {
        hMenu = w->hMenu;
        w->hMenu = 0;
        UpdateClientRect(w->hwnd);
    }
    tavix::menu::DestroyMenuTree(hMenu);
    return 1;
}

}  // extern "C"
