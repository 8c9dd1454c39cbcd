// The one edit operation of menus, ChangeMenu (append, insert, change,
// delete and remove, by position or by command, attaching pop-ups), and the
// wrappers that name its cases.
#include <cstring>

#include "menu/menu_internal.h"

namespace tavix::menu {
namespace {

constexpr UINT kActions = MF_APPEND | MF_CHANGE | MF_INSERT;
constexpr int kNoItem = -2;

// True when menu is among the pop-ups that popup opens, at any depth: making
// popup an item of menu would then close a cycle.
bool Reaches(HMENU popup, HMENU menu, int depth) {
    if (popup == menu) return true;
    MenuInfo* info = Info(popup);
    if (!info || depth > kMaxNesting) return depth > kMaxNesting;
    for (ListNode* node = info->items; node; node = node->next) {
        HMENU next = PopupOf(static_cast<MenuItem*>(node->data));
        if (next && next != popup && Reaches(next, menu, depth + 1)) return true;
    }
    return false;
}

// The private copy of an item text, its first '&' turned into '~'.
char* CopyText(const char* text) {
    char* copy = estrdup(text);
    if (copy) {
        if (char* amp = std::strchr(copy, '&')) *amp = '~';
    }
    return copy;
}

// Makes popup a pop-up of menu (or, for menu itself, a free pop-up): its
// flags, level, frame and size, and where it first stands.
void AttachPopup(HMENU hMenu, UINT item, UINT flags, HMENU popup) {
    wm::WindowRecord* m = MenuRecord(hMenu);
    wm::WindowRecord* p = MenuRecord(popup);
    MenuInfo* info = InfoOf(m);
    MenuInfo* pinfo = InfoOf(p);
    // Read first: for a menu made a free pop-up, info and pinfo are one.
    const bool ontoBar = (info->mflags & kMenuBar) != 0;
    pinfo->mflags &= static_cast<uint8_t>(~kMenuBar);
    pinfo->level = static_cast<int16_t>(info->level + 1);
    p->style |= WS_BORDER | WS_HIDDEN;
    if (ontoBar) {
        pinfo->mflags |= kDropDown;
        p->style &= ~(WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
        if (popup != hMenu) {
            p->pParent = m;
            const int position = (flags & MF_APPEND) ? info->count : static_cast<int>(item);
            const int col = m->rcClient.left + GetMenuBarItemColumn(hMenu, position) - 2;
            MoveWindowTo(popup, m->rcClient.top + 1, col);
        }
        SizePopup(popup);
        LayoutMenuPopups(0, hMenu);
        return;
    }
    p->pParent = m;
    const int position =
        (flags & MF_BYPOSITION) ? static_cast<int>(item) : GetMenuItemIndex(hMenu, item);
    MoveWindowTo(popup, m->rcWindow.top + (position > 0 ? position : 0), m->rcWindow.right + 1);
    SizePopup(popup);
    if ((p = MenuRecord(popup)) != nullptr && p->rcWindow.right > GetScreenCols() - 1) {
        MoveWindowTo(popup, p->rcWindow.top,
                     p->rcWindow.left - (p->rcWindow.right - (GetScreenCols() - 1)));
    }
}

int AddOrChange(HMENU hMenu, UINT item, const char* text, UINT newId, UINT flags) {
    const bool adding = (flags & (MF_APPEND | MF_INSERT)) != 0;
    MenuItem* target = nullptr;
    if (adding) {
        target = static_cast<MenuItem*>(emalloc(sizeof(MenuItem)));
        if (!target) return 0;
        target->flags = static_cast<WORD>(flags & MF_POPUP);
    } else {
        target = FindMenuItem(hMenu, item, flags);
        if (!target) return 0;
    }
    char* copy = nullptr;
    if ((adding || (flags & MF_STRING)) && text) {
        copy = CopyText(text);
        if (!copy) {
            if (adding) myfree(target);
            return 0;
        }
    }
    ListNode* node = nullptr;
    if (adding && !(node = ListNewNode(target))) {
        myfree(copy);
        myfree(target);
        return 0;
    }
    if (flags & MF_UNCHECKED) target->flags &= static_cast<WORD>(~MF_CHECKED);
    if (flags & MF_ENABLED) target->flags &= static_cast<WORD>(~MF_GRAYED);
    if (flags & MF_SHADOW) {
        if (wm::WindowRecord* m = MenuRecord(hMenu)) m->style ^= WS_SHADOW;
    }
    target->flags |= static_cast<WORD>(flags & kStoredFlags);
    if (flags & MF_POPUP) target->id = static_cast<WORD>(newId);
    if (adding || (flags & MF_STRING)) {
        if (adding) target->id = static_cast<WORD>(newId);
        // A replaced text is freed: nothing else holds it.
        myfree(target->text);
        target->text = copy;
        target->mnemonic = MnemonicOf(copy);
    }
    MenuInfo* info = Info(hMenu);
    if (adding) {
        ListNode* before = (flags & MF_APPEND) ? nullptr : ListNth(info->items, item);
        ListInsertBefore(&info->items, node, before);
        ++info->count;
        LayoutMenuPopups(0, hMenu);
        info = Info(hMenu);
    }
    // A pop-up's size follows its texts and count only: a mark or a state
    // change leaves it as it is.
    if (info && IsPopup(info) && (adding || (flags & MF_STRING))) SizePopup(hMenu);
    return 1;
}

int DeleteItem(HMENU hMenu, UINT item, UINT flags) {
    int position = (flags & MF_BYPOSITION) ? static_cast<int>(item) : GetMenuItemIndex(hMenu, item);
    if (position < 0) return 0;
    MenuInfo* info = Info(hMenu);
    ListNode* node = position < info->count ? ListNth(info->items, position) : nullptr;
    if (!node) return kNoItem;
    // The item goes with its text (the list frees the node and the item); a
    // pop-up it opened lives on, detached.
    auto* removed = static_cast<MenuItem*>(node->data);
    if (HMENU popup = PopupOf(removed); popup && popup != hMenu) {
        if (wm::WindowRecord* p = MenuRecord(popup); p && p->pParent == MenuRecord(hMenu)) {
            p->pParent = nullptr;
        }
    }
    if (removed) myfree(removed->text);
    ListRemove(&info->items, node);
    --info->count;
    if (info->sel >= info->count) info->sel = -1;
    if (IsPopup(info)) {
        SizePopup(hMenu);
        UpdateClientRect(hMenu);
    } else {
        LayoutMenuPopups(0, hMenu);
    }
    return 1;
}

}  // namespace
}  // namespace tavix::menu

using tavix::menu::MenuRecord;

extern "C" {

int ChangeMenu(HMENU hMenu, UINT item, const char* text, UINT newId, UINT flags) {
    if (!MenuRecord(hMenu)) return 0;
    if (flags & MF_POPUP) {
        HMENU popup = static_cast<HMENU>(newId);
        if (!MenuRecord(popup)) return 0;
        // A menu opens itself only as a free pop-up; no chain of pop-ups
        // may lead back to the menu that holds it.
        const bool self = popup == hMenu;
        if (self ? (flags & tavix::menu::kActions) != 0 : tavix::menu::Reaches(popup, hMenu, 0)) {
            return 0;
        }
        tavix::menu::AttachPopup(hMenu, item, flags, popup);
    }
    if (flags & tavix::menu::kActions) {
        return tavix::menu::AddOrChange(hMenu, item, text, newId, flags);
    }
    if (flags & (MF_DELETE | MF_REMOVE)) return tavix::menu::DeleteItem(hMenu, item, flags);
    return 1;
}

BYTE AppendMenu(HMENU hMenu, UINT flags, UINT newId, const char* text) {
    return static_cast<BYTE>(ChangeMenu(hMenu, 0, text, newId, flags | MF_APPEND));
}

BYTE InsertMenu(HMENU hMenu, UINT position, UINT flags, UINT newId, const char* text) {
    return static_cast<BYTE>(ChangeMenu(hMenu, position, text, newId, flags | MF_INSERT));
}

BYTE ModifyMenu(HMENU hMenu, UINT item, UINT flags, UINT newId, const char* text) {
    return static_cast<BYTE>(ChangeMenu(hMenu, item, text, newId, flags | MF_CHANGE));
}

BYTE DeleteMenu(HMENU hMenu, UINT item, UINT flags) {
    return static_cast<BYTE>(ChangeMenu(hMenu, item, nullptr, 0, flags | MF_DELETE));
}

BYTE RemoveMenu(HMENU hMenu, UINT item, UINT flags) {
    return static_cast<BYTE>(ChangeMenu(hMenu, item, nullptr, 0, flags | MF_REMOVE));
}

BYTE CheckMenuItem(HMENU hMenu, UINT item, UINT flags) {
    return static_cast<BYTE>(ChangeMenu(hMenu, item, nullptr, 0, flags | MF_CHANGE));
}

BYTE EnableMenuItem(HMENU hMenu, UINT item, UINT flags) {
    return static_cast<BYTE>(ChangeMenu(hMenu, item, nullptr, 0, flags | MF_CHANGE));
}

}  // extern "C"
