// Drawing menus: a pop-up's frame, shadow and rows (separators, check
// marks, pop-up marks), a menu bar's one row with the help item at its
// right end, and the colours of normal, selected and grayed items with
// their mnemonics.
#include <algorithm>
#include <cstring>

#include "menu/menu_internal.h"
#include "screen/screen_internal.h"

namespace tavix::menu {
namespace {

constexpr BYTE kIntensity = 0x08;
constexpr BYTE kBlink = 0x80;
constexpr BYTE kSeparatorChar = 0xC4;
constexpr BYTE kHelpBarChar = 0xB3;
constexpr int kMenuColour = 3;
constexpr int kSysNormal = 2;
constexpr int kSysGrayed = 4;
constexpr int kSysMnemonic = 5;
constexpr int kSysSelected = 6;

struct ItemColours {
    BYTE text;
    BYTE mnemonic;  // 0: the text colour with its intensity toggled
};

BYTE Swapped(BYTE a) {
    return static_cast<BYTE>(((a << 4) | (a >> 4)) & ~kBlink);
}

ItemColours ColoursOf(HWND hwnd, const wm::WindowRecord* w, const MenuItem* item, bool selected) {
    const bool grayed = item && (item->flags & MF_GRAYED);
    if (UsingSystemColors()) {
        if (selected) {
            const BYTE c = GetSysColor(hwnd, kSysSelected);
            return {c, c};
        }
        if (grayed) {
            const BYTE c = GetSysColor(hwnd, kSysGrayed);
            return {c, c};
        }
        return {GetSysColor(hwnd, kSysNormal), GetSysColor(hwnd, kSysMnemonic)};
    }
    BYTE a = static_cast<BYTE>(w->attr == 255 ? GetSysColor(hwnd, kMenuColour) : w->attr);
    if (selected) a = Swapped(a);
    // A grayed item cannot be chosen by its mnemonic, so the mark is not
    // shown in a colour of its own.
    if (grayed) {
        a ^= kIntensity;
        return {a, a};
    }
    BYTE mnemonic = screen::HotkeyAttr();
    if (mnemonic && selected) mnemonic = static_cast<BYTE>((mnemonic & 0x8F) | (a & 0x70));
    return {a, mnemonic};
}

// Text with its mnemonic mark in the given colours; the hot-key prefix and
// attribute are the writer's globals, set for the call only.
void ItemText(HWND hwnd, int row, int col, const char* text, const ItemColours& c) {
    const BYTE oldAttr = screen::HotkeyAttr();
    SetHotkeyPrefix('~');
    SetHotkeyAttr(c.mnemonic);
    WindowTextOut(hwnd, row, col, text, c.text);
    SetHotkeyAttr(oldAttr);
    SetHotkeyPrefix(0);
}

// The visible length of an item's name: its text up to a tab.
int NameLength(const char* text) {
    if (!text) return 0;
    const char* tab = std::strchr(text, '\t');
    if (!tab) return VisibleLength(text);
    char name[256] = {};
    std::memcpy(name, text, std::min(static_cast<size_t>(tab - text), sizeof name - 1));
    return VisibleLength(name);
}

// A pop-up item's text: a tab parts the name from the key that chooses it,
// which ends right-aligned before the last column (the cascade mark's).
void PopupItemText(HWND hwnd, int row, int width, const char* text, const ItemColours& c) {
    const char* tab = std::strchr(text, '\t');
    if (!tab) {
        ItemText(hwnd, row, 1, text, c);
        return;
    }
    char name[256] = {};
    const size_t nameLength = std::min(static_cast<size_t>(tab - text), sizeof name - 1);
    std::memcpy(name, text, nameLength);
    WindowCharOut(hwnd, row, 1 + VisibleLength(name), ' ', c.text);
    ItemText(hwnd, row, 1, name, c);
    const char* key = tab + 1;
    ItemText(hwnd, row, std::max(width - 1 - VisibleLength(key), 1), key, c);
}

void PaintPopup(HWND hwnd) {
    DrawFrame(hwnd, 0);
    DrawShadow(hwnd);
    wm::WindowRecord* w = MenuRecord(hwnd);
    if (!w) return;
    MenuInfo* info = InfoOf(w);
    const int width = w->rcClient.right - w->rcClient.left + 1;
    const BYTE fill = static_cast<BYTE>(w->fillChar & 0xFF);
    int row = 0;
    for (ListNode* node = info->items; node; node = node->next, ++row) {
        auto* item = static_cast<MenuItem*>(node->data);
        const ItemColours c = ColoursOf(hwnd, w, item, row == info->sel);
        if (!item || IsSeparator(item)) {
            for (int col = 0; col < width; ++col)
                WindowCharOut(hwnd, row, col, kSeparatorChar, c.text);
            continue;
        }
        // The fill starts after the name: a key after a tab stands apart
        // from it, and the cells between must not keep what lay there.
        const int length = NameLength(item->text);
        for (int col = length + 1; col < width; ++col) WindowCharOut(hwnd, row, col, fill, c.text);
        WindowCharOut(hwnd, row, 0, ' ', c.text);
        if (item->text) PopupItemText(hwnd, row, width, item->text, c);
        if (HMENU popup = PopupOf(item); popup && popup != hwnd) {
            WindowCharOut(hwnd, row, width - 1, GetInterfaceChar(IC_SUBMENU), c.text);
        }
        if (item->flags & MF_CHECKED) {
            WindowCharOut(hwnd, row, 0, GetInterfaceChar(IC_MENUCHECK), c.text);
        }
    }
}

void PaintBar(HWND hwnd) {
    wm::WindowRecord* w = MenuRecord(hwnd);
    if (!w) return;
    MenuInfo* info = InfoOf(w);
    const int width = w->rcClient.right - w->rcClient.left + 1;
    const ItemColours normal = ColoursOf(hwnd, w, nullptr, false);
    ClearToEndOfLine(hwnd, 0, 0, normal.text);
    int position = 0;
    for (ListNode* node = info->items; node; node = node->next, ++position) {
        auto* item = static_cast<MenuItem*>(node->data);
        if (!item || !item->text) continue;
        const int col = GetMenuBarItemColumn(hwnd, position);
        if (col >= width) continue;
        const bool selected = position == info->sel;
        const ItemColours c = ColoursOf(hwnd, w, item, selected);
        if (item->flags & MF_HELP) WindowCharOut(hwnd, 0, col - 1, kHelpBarChar, normal.text);
        if (selected) {
            WindowCharOut(hwnd, 0, col - 1, ' ', c.text);
            WindowCharOut(hwnd, 0, col + VisibleLength(item->text), ' ', c.text);
        }
        ItemText(hwnd, 0, col, item->text, c);
        if (!(w = MenuRecord(hwnd))) return;
    }
}

}  // namespace

void PaintMenu(HWND hwnd) {
    wm::WindowRecord* w = MenuRecord(hwnd);
    if (!w || (w->style & WS_HIDDEN)) return;
    if (IsPopup(InfoOf(w))) {
        PaintPopup(hwnd);
    } else {
        PaintBar(hwnd);
    }
}

}  // namespace tavix::menu

extern "C" BOOL DrawMenuBar(HWND hwnd) {
    tavix::wm::WindowRecord* w = tavix::wm::Resolve(hwnd);
    if (!w) return 1;
    tavix::menu::PaintMenu((w->state & WF_MENU) ? hwnd : w->hMenu);
    return 1;
}
