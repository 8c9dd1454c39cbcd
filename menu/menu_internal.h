// The menu module's records and the operations its files share. A menu is a
// plain window whose procedure is MenuWndProc and whose state has WF_MENU;
// its controlData holds the MenuInfo record, which only this module reads.
#pragma once

#include <cstdint>

#include "menu/save_under.h"
#include "msg/key_codes.h"
#include "tavix.h"
#include "wm/wm_internal.h"

namespace tavix::menu {

// mflags bits.
inline constexpr uint8_t kMenuBar = 0x02;       // a menu bar, not yet a pop-up
inline constexpr uint8_t kSelectOnMove = 0x20;  // the bar shows a selection without a pop-up
inline constexpr uint8_t kDropDown = 0x40;      // a pop-up of a bar, or a free pop-up

// Pop-ups nest at most this deep for the walks that follow them; only a
// program that links pop-ups into a cycle would make a deeper chain.
inline constexpr int kMaxNesting = 32;

// The item flags kept from ChangeMenu's flags argument.
inline constexpr UINT kStoredFlags = 0xFFC0;

struct MenuItem {
    char* text;  // private copy, '~' marking the mnemonic; null for separators
    WORD mnemonic;
    WORD id;  // command id, or the HMENU of the pop-up for MF_POPUP
    WORD flags;
};

struct MenuInfo {
    HMENU hMenu;
    ListNode* items;
    int16_t count;
    int16_t sel;  // -1 = none
    uint8_t mflags;
    HWND hwndPrevFocus;
    int16_t level;
};
static_assert(sizeof(MenuInfo) <= wm::kControlDataBytes);
static_assert(alignof(MenuInfo) <= 8);

// A window class's menu bar loaded by name at window creation: from hRes,
// or from the program's own executable when hRes is 0. 0 when none loads.
HMENU LoadClassMenu(WORD hRes, const char* name);

// The record of a menu window, or null when hwnd is not a menu.
wm::WindowRecord* MenuRecord(HWND hwnd);
// The MenuInfo of a menu window, or null.
MenuInfo* Info(HMENU hMenu);
MenuInfo* InfoOf(wm::WindowRecord* w);
// The item at a position, or null (also for negative positions).
MenuItem* ItemAt(const MenuInfo* info, int position);
// Frees a menu's items and destroys the pop-ups they open (at WM_DESTROY).
void ReleaseItems(HMENU hMenu);
// The pop-up an item opens, or 0.
HMENU PopupOf(const MenuItem* item);
bool IsSeparator(const MenuItem* item);
// A menu window that is shown (an open pop-up, or a bar on the screen).
bool IsOpen(HMENU hMenu);
bool IsPopup(const MenuInfo* info);

// Text helpers: the visible length (without the '~') and the mnemonic.
int VisibleLength(const char* text);
WORD MnemonicOf(const char* text);

// Queries shared by the files of the module.
MenuItem* FindMenuItem(HMENU hMenu, UINT item, UINT flags);
// The widest visible item text, separators ignored, plus 2.
int GetMenuTextWidth(HMENU hMenu);
int GetMenuBarItemColumn(HMENU hMenu, int n);
// Sizes a pop-up's window to its items: count + 2 rows, text width + 2.
void SizePopup(HMENU hMenu);
// True when the menu is the system menu of its parent window.
bool IsSystemMenuOf(const wm::WindowRecord* menu);

// Global settings (menu_settings.cpp).
BYTE MenuDefaultAttr();
int MenuBarSpacing();
bool MouseTracking();
void SetMouseTracking(bool on);

// Menu mode (menu_mode.cpp). SelectMenuItem returns -2 for a position that
// names no item (or, selecting, a separator); OpenSubMenu returns 1 when a
// pop-up opened.
int SelectMenuItem(HMENU hMenu, int position, bool select);
int OpenSubMenu(HMENU hMenu, int position);
// Enter on the current item: opens its pop-up, or chooses it.
void OpenOrChoose(HMENU hMenu);
void ChooseSelected(HMENU hMenu);
void EnterMenuMode(HMENU hMenu, HWND losing);
void LeaveMenuMode(HMENU hMenu, HWND getting, LPARAM closeOnlyThis);
void SelectByPosition(HMENU hMenu, int position);
// The parent window of a menu, or 0.
HWND ParentOf(HMENU hMenu);
bool IsMenuBar(HMENU hMenu);

// The keyboard (menu_keys.cpp).
using msg::kKeyDown;
using msg::kKeyEnd;
using msg::kKeyEnter;
using msg::kKeyEsc;
using msg::kKeyHome;
using msg::kKeyLeft;
using msg::kKeyRight;
using msg::kKeyUp;
// MenuKeyHandler's result that asks for the current item to be opened or
// chosen (the number of MM_SELECTITEM).
inline constexpr LRESULT kOpenOrChoose = 0x7001;
void MenuChar(HMENU hMenu, WORD key);
LRESULT MenuKeyHandler(HMENU hMenu, WORD key);
int NextMenuSelection(HMENU hMenu, WORD key);
int FindMenuItemByChar(HMENU hMenu, const char* text, int start);

// The mouse (menu_mouse.cpp); lParam holds the screen column and row.
void MenuButtonDown(HMENU hMenu, LPARAM lParam);
void MenuButtonUp(HMENU hMenu, LPARAM lParam);
void MenuMouseMove(HMENU hMenu, LPARAM lParam);
void MenuDoubleClick(HMENU hMenu, LPARAM lParam);
int MenuBarHitTest(HMENU hMenu, int column);

// Drawing (menu_paint.cpp).
void PaintMenu(HWND hwnd);

// ---- Resets (ResetMenus calls them) -----------------------------------------

// The items of every menu window freed (the windows themselves go with the
// window table); the saved areas freed; the settings as at load.
void ResetMenuRecords();
void ResetSaveUnder();
void ResetMenuSettings();

}  // namespace tavix::menu
