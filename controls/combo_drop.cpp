// Opening and closing the list of a drop-down combo box. Closed, the list
// has no parent and is hidden, and the combo box is one row high; open, the
// combo box reaches down to the bottom given at creation, the list is its
// child, shown over whatever lies below, and has the focus. The screen
// under the open list is kept on the save-under stack and put back when it
// closes, so closing restores exactly what opening covered.
#include "controls/combo.h"
#include "menu/save_under.h"
#include "tavix.h"
#include "wm/builtin_classes.h"
#include "wm/wm_internal.h"

using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

namespace tavix::controls {
namespace {

void Open(HWND combo) {
    // A list opened over a combo box nobody sees would save a screen that
    // is no longer there when it closes.
    if (!IsWindowVisible(combo)) return;
    WindowRecord* w = ResolveCombo(combo);
    if (w->pParent) {
        SendMessage(w->pParent->hwnd, WM_COMMAND, w->id, MAKELONG(combo, CBN_DROPDOWN));
        // The owner may have closed or destroyed the combo box meanwhile.
        if ((w = ResolveCombo(combo)) == nullptr || IsDroppedDown(combo)) return;
    }
    const ComboInfo info = ComboInfoOf(w);
    const RECT r = w->rcWindow;
    if (!Resolve(info.hwndList)) return;
    SetWindowRectDirect(combo, info.droppedBottom, r.right, r.top, r.left);
    // Without a saved screen the list could not be taken away again cleanly:
    // a full save-under stack or no memory leaves the list closed.
    if (!menu::PushSaveUnder(info.hwndList)) {
        SetWindowRectDirect(combo, r.top, r.right, r.top, r.left);
        return;
    }
    SetParent(info.hwndList, combo);
    ShowWindow(info.hwndList, SW_SHOW);
    SetFocus(info.hwndList);
    const WindowRecord* list = Resolve(info.hwndList);
    if (!list) return;
    const LRESULT current = SendMessage(info.hwndList, LB_GETCURSEL, 0, 0);
    const WPARAM remembered = current >= 0 ? static_cast<WPARAM>(current) : 0;
    // A press at the list's first cell lets a held button drag through it.
    SendMessage(info.hwndList, WM_LBUTTONDOWN, 0,
                MAKELONG(list->rcClient.left, list->rcClient.top));
    SendMessage(info.hwndList, LB_SETCURSEL, remembered, 0);
}

void Close(HWND combo) {
    WindowRecord* w = ResolveCombo(combo);
    const ComboInfo info = ComboInfoOf(w);
    SetWindowRectDirect(combo, w->rcWindow.top, w->rcWindow.right, w->rcWindow.top,
                        w->rcWindow.left);
    SetParent(info.hwndList, 0);
    menu::PopSaveUnder(info.hwndList);
    WindowRecord* list = Resolve(info.hwndList);
    if (!list) return;
    list->style |= WS_HIDDEN;
    // The hidden list keeps neither the mouse nor the keys: closing from the
    // list (Enter, a choice) gives the focus back to the display.
    if (GetCapture() == info.hwndList) ReleaseCapture();
    if (GetFocus() == info.hwndList) SetFocus(info.hwndDisplay);
}

}  // namespace

bool IsDropDown(const WindowRecord* combo) {
    return (combo->style & CBS_DROPDOWN) != 0;
}

bool IsDroppedDown(HWND combo) {
    WindowRecord* w = ResolveCombo(combo);
    if (!w) return false;
    const WindowRecord* list = Resolve(ComboInfoOf(w).hwndList);
    return list && list->pParent == w && IsDropDown(w);
}

void ShowDropDown(HWND combo, bool show) {
    WindowRecord* w = ResolveCombo(combo);
    // Opening an open list or closing a closed one changes nothing, so the
    // screen under the list is saved once and restored once.
    if (!w || !IsDropDown(w) || show == IsDroppedDown(combo)) return;
    if (show) {
        Open(combo);
    } else {
        Close(combo);
    }
}

void ToggleDropDown(HWND combo) {
    ShowDropDown(combo, !IsDroppedDown(combo));
}

}  // namespace tavix::controls
