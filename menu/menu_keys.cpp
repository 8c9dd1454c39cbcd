// Menu mode by keyboard: Enter, Esc, the arrows across the bar and along
// the pop-ups, Home and End, mnemonics and typed prefixes, and the bar
// mnemonics that Alt+letter opens.
#include <cctype>
#include <cstring>

#include "menu/menu_internal.h"
#include "msg/msg_internal.h"

namespace tavix::menu {
namespace {

// Grayed items are not passed over, so the keys can select them; ChooseSelected is what refuses to
// post their command.
bool Skipped(const MenuItem* item) {
    return !item || IsSeparator(item) || (item->flags & MF_HELP);
}

bool IsTypedCharacter(WORD key) {
    return key >= 0x20 && key < 0x7F;
}

int Upper(int ch) {
    // The cast keeps bytes of 0x80 and above from reaching toupper as negative values, for which
    // it is undefined.
    return std::toupper(static_cast<unsigned char>(ch));
}

// The rest of the item text, without its '~', begins with text.
bool HasPrefix(const char* item, const char* text) {
    // "fi" matches "File", but "file" does not match "Fi". A '~' is compared like any other
    // character, so the caller must rule such items out.
    for (; *text; ++text, ++item) {
        if (!*item || Upper(*item) != Upper(*text)) return false;
    }
    return true;
}

// Left and Right in a pop-up: a cascade opens to the right, otherwise the
// parent menu takes over (the bar moving to its next or previous item).
LRESULT PopupLeftRight(HMENU hMenu, WORD key) {
    wm::WindowRecord* m = MenuRecord(hMenu);
    if (IsSystemMenuOf(m)) return 0;
    MenuInfo* info = InfoOf(m);
    if (key == kKeyRight && PopupOf(ItemAt(info, info->sel))) {
        OpenSubMenu(hMenu, info->sel);
        return 1;
    }
    const HMENU parent = ParentOf(hMenu);
    MenuInfo* pinfo = Info(parent);
    if (!pinfo) return 0;
    // Closing this pop-up can run handlers that change the parent's selection or destroy the
    // parent, so the selection is saved first and the record looked up again afterwards.
    const int16_t parentSel = pinfo->sel;
    SendMessage(hMenu, WM_KILLFOCUS, 0, 1);
    if (!(pinfo = Info(parent))) return 1;
    pinfo->sel = parentSel;
    // A pop-up parent keeps the item that opened this cascade; a bar steps on from it.
    if (!IsPopup(pinfo)) pinfo->sel = static_cast<int16_t>(NextMenuSelection(parent, key));
    SendMessage(parent, MM_SELECTITEM, static_cast<WPARAM>(pinfo->sel), 0);
    return 1;
}

}  // namespace

// Returns -1 when the menu is empty or holds only separators. Otherwise it steps with wraparound
// until an item is not Skipped or the walk is back at its start, which ends the loop even when
// only MF_HELP items remain.
int NextMenuSelection(HMENU hMenu, WORD key) {
    MenuInfo* info = Info(hMenu);
    if (!info || info->count <= 0) return -1;
    bool any = false;
    for (ListNode* node = info->items; node; node = node->next) {
        if (!IsSeparator(static_cast<MenuItem*>(node->data))) any = true;
    }
    if (!any) return -1;
    const int count = info->count;
    int start = info->sel >= 0 ? info->sel : 0;
    // Home and End are single steps from the opposite end: with 4 items Home goes from 3 to (3 +
    // 1) % 4 = 0, End from 0 to (0 + 4 - 1) % 4 = 3.
    if (key == kKeyHome) start = count - 1;
    if (key == kKeyEnd) start = 0;
    const bool backwards = key == kKeyUp || key == kKeyLeft || key == kKeyEnd;
    int position = start;
    do {
        position = backwards ? (position + count - 1) % count : (position + 1) % count;
    } while (position != start && Skipped(ItemAt(info, position)));
    return position;
}

// Returns -2 when nothing matches or start is past the end. A single character is tried as a
// mnemonic on the items from start on, and only then as a prefix of texts without a '~'.
int FindMenuItemByChar(HMENU hMenu, const char* text, int start) {
    MenuInfo* info = Info(hMenu);
    if (!info || !text || !*text || start >= info->count) return -2;
    if (start < 0) start = 0;
    if (!text[1]) {
        for (int i = start; i < info->count; ++i) {
            MenuItem* item = ItemAt(info, i);
            if (!Skipped(item) && Upper(item->mnemonic) == Upper(text[0])) return i;
        }
    }
    for (int i = start; i < info->count; ++i) {
        MenuItem* item = ItemAt(info, i);
        if (item && item->text && !std::strchr(item->text, '~') && HasPrefix(item->text, text)) {
            return i;
        }
    }
    return -2;
}

LRESULT MenuKeyHandler(HMENU hMenu, WORD key) {
    MenuInfo* info = Info(hMenu);
    if (!info) return 0;
    const bool leftRight = key == kKeyLeft || key == kKeyRight;
    if (leftRight && IsPopup(info)) return PopupLeftRight(hMenu, key);
    if (leftRight && !(info->mflags & kDropDown)) {
        info->sel = static_cast<int16_t>(NextMenuSelection(hMenu, key));
        SendMessage(hMenu, MM_SELECTITEM, static_cast<WPARAM>(info->sel), 0);
        return 1;
    }
    // The bar shows a selection but no pop-up yet, so Up and Down act as Enter, for which MenuChar
    // clears kSelectOnMove and opens the item.
    if ((key == kKeyUp || key == kKeyDown) && (info->mflags & kSelectOnMove)) {
        PostMessage(hMenu, WM_CHAR, kKeyEnter, 0);
        return 1;
    }
    if (key == kKeyHome || key == kKeyEnd || key == kKeyUp || key == kKeyDown) {
        const int16_t before = info->sel;
        SelectMenuItem(hMenu, NextMenuSelection(hMenu, key), true);
        if ((info = Info(hMenu)) != nullptr && info->sel != before) PaintMenu(hMenu);
        return 1;
    }
    if (key == kKeyEsc) {
        // A cascade steps back to its parent as Left does; at lower levels the WM_KILLFOCUS
        // carries lParam 0, so the closing can go on to the parent menu.
        if (IsPopup(info) && info->level >= 2) {
            PostMessage(hMenu, WM_CHAR, kKeyLeft, 0);
        } else {
            SendMessage(hMenu, WM_KILLFOCUS, 0, 0);
        }
        return 1;
    }
    if (!IsTypedCharacter(key)) return 0;
    const char typed[2] = {static_cast<char>(key), 0};
    // Starting after the selection lets a repeated letter reach the next match: with matches at 1
    // and 4, sel 1 leads to 4, and sel 4 wraps round to 1 through the second search.
    int found = FindMenuItemByChar(hMenu, typed, info->sel + 1);
    if (found < 0) found = FindMenuItemByChar(hMenu, typed, 0);
    if (found < 0) {
        MessageBeep();
        return 0;
    }
    const int16_t before = info->sel;
    SelectMenuItem(hMenu, found, true);
    if (!(info = Info(hMenu))) return 0;
    if (info->sel != before) PaintMenu(hMenu);
    if (info->mflags & kSelectOnMove) {
        PostMessage(hMenu, WM_CHAR, kKeyEnter, 0);
        return 1;
    }
    return kOpenOrChoose;
}

void MenuChar(HMENU hMenu, WORD key) {
    MenuInfo* info = Info(hMenu);
    if (!info) return;
    if (key == kKeyEnter) {
        if (info->mflags & kSelectOnMove) {
            info->mflags &= static_cast<uint8_t>(~kSelectOnMove);
            if (SelectMenuItem(hMenu, info->sel, true) == -2) return;
        }
        OpenOrChoose(hMenu);
        return;
    }
    if (MenuKeyHandler(hMenu, key) == kOpenOrChoose) OpenOrChoose(hMenu);
}

}  // namespace tavix::menu

// Returns the id of the matching item, which for MF_POPUP is the pop-up's handle, or -1. *letter
// is set as soon as the key translates, so a caller can get a letter together with -1.
extern "C" int FindMenuBarMnemonic(HMENU hMenu, WORD key, WORD* letter) {
    if (letter) *letter = 0;
    tavix::menu::MenuInfo* info = tavix::menu::Info(hMenu);
    if (!info || key < 128 || !IsWindowEnabled(hMenu)) return -1;
    const WORD ch = AltKeyToLetter(key);
    if (!ch) return -1;
    if (letter) *letter = ch;
    for (ListNode* node = info->items; node; node = node->next) {
        auto* item = static_cast<tavix::menu::MenuItem*>(node->data);
        if (!item || (item->flags & MF_GRAYED)) continue;
        if (tavix::menu::Upper(item->mnemonic) == ch) return item->id;
    }
    return -1;
}
