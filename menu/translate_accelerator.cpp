// TranslateAccelerator: an Alt+letter that names an item of the focus
// window's menu bar opens that item; a key of the current accelerator table
// becomes WM_COMMAND to the table's target. The rewritten message is
// dispatched here, so the loop does not dispatch it again.
#include "menu/menu_internal.h"
#include "msg/key_codes.h"
#include "msg/msg_internal.h"

namespace tavix::menu {
namespace {

// WM_MENUCHAR's lParam low word: the menu asked about is a menu bar.
constexpr WORD kMenuCharBar = MF_POPUP;

bool FocusIsMenu() {
    return MenuRecord(GetFocus()) != nullptr;
}

// A menu that has the focus gives it up, closing every open pop-up.
void CloseOpenMenu() {
    const HWND focus = GetFocus();
    if (MenuRecord(focus)) SendMessage(focus, WM_KILLFOCUS, 0, 0);
}

// The message becomes the command that opens an item of the menu bar.
void OpenBarItem(MSG* msg, HMENU bar, WORD id) {
    SetFocus(bar);
    msg->hwnd = bar;
    msg->message = WM_COMMAND;
    msg->wParam = id;
    msg->lParam = MAKELONG(bar, 1);
}

enum class Outcome { kTranslated, kLookUpTable };

// An Alt key while a window with a menu bar has the focus: its mnemonic, or
// what the owner answers to WM_MENUCHAR.
Outcome TranslateMenuKey(MSG* msg, WORD key) {
    const HWND focus = GetFocus();
    if (key < msg::kExtendedKeyBase || !focus) return Outcome::kLookUpTable;
    const HWND owner = FindMenuOwner(focus);
    const HMENU bar = owner ? GetMenu(owner) : 0;
    if (!bar) return Outcome::kLookUpTable;
    WORD letter = 0;
    const int id = FindMenuBarMnemonic(bar, key, &letter);
    if (id != -1) {
        CloseOpenMenu();
        OpenBarItem(msg, bar, static_cast<WORD>(id));
        return Outcome::kTranslated;
    }
    letter = AltKeyToLetter(key);
    if (!letter || FindAccelerator(msg::CurrentAcceleratorTable(), key)) {
        return Outcome::kLookUpTable;
    }
    const LRESULT answer = SendMessage(owner, WM_MENUCHAR, letter, MAKELONG(kMenuCharBar, bar));
    const WORD how = HIWORD(answer);
    if (how == 0) return Outcome::kLookUpTable;
    CloseOpenMenu();
    // High word 1, or a position that names no bar item: the message is
    // dispatched as it is.
    const int position = static_cast<int16_t>(LOWORD(answer));
    if (how == 1 || position < 0 || position >= GetMenuItemCount(bar)) {
        return Outcome::kTranslated;
    }
    OpenBarItem(msg, bar, GetMenuItemID(bar, position));
    return Outcome::kTranslated;
}

// Rewrites the message when it is to be translated; true then.
bool TranslateCore(MSG* msg) {
    if (msg->message != WM_CHAR) return false;
    const WORD key = msg->wParam;
    switch (TranslateMenuKey(msg, key)) {
        case Outcome::kTranslated:
            return true;
        case Outcome::kLookUpTable:
            break;
    }
    if (const ACCELERATOR* pair = FindAccelerator(msg::CurrentAcceleratorTable(), key)) {
        CloseOpenMenu();
        const HWND target = msg::AcceleratorTarget();
        msg->hwnd = target;
        msg->message = WM_COMMAND;
        msg->wParam = pair->command;
        msg->lParam = MAKELONG(target, 1);
        return true;
    }
    if (key >= msg::kExtendedKeyBase && GetFocus() && AltKeyToLetter(key)) MessageBeep();
    return false;
}

// A command that names a grayed item of the window's menu bar, anywhere in
// its pop-ups, is not given.
bool IsGrayedCommand(HWND hwnd, const MSG* msg) {
    if (msg->message != WM_COMMAND || msg->hwnd != hwnd) return false;
    const HMENU bar = GetMenu(hwnd);
    return bar && (GetMenuState(bar, msg->wParam, MF_BYCOMMAND) & MF_GRAYED);
}

}  // namespace
}  // namespace tavix::menu

BOOL TranslateAccelerator(HWND hwnd, HACCEL hAccel, MSG* lpMsg) {
    using namespace tavix::menu;
    if (!lpMsg) return 0;
    if (hAccel) {
        // A table to select needs a window to receive its commands.
        if (!IsWindow(hwnd) || !tavix::msg::AcceleratorPairs(hAccel)) return 0;
        SetAcceleratorTarget(hwnd);
        SelectAcceleratorTable(hAccel);
    }
    // Enter and Esc belong to an open menu, whatever the table says.
    // The lock bits of the shift state say nothing about the key pressed.
    if (lpMsg->message == WM_CHAR &&
        (lpMsg->wParam == tavix::msg::kKeyEnter || lpMsg->wParam == tavix::msg::kKeyEsc) &&
        (lpMsg->lParam & tavix::msg::kShiftModifiers) == 0 && FocusIsMenu()) {
        return 0;
    }
    if (!TranslateCore(lpMsg)) return 0;
    if (IsGrayedCommand(hwnd, lpMsg)) return 1;
    DispatchMessage(lpMsg);
    return 1;
}
