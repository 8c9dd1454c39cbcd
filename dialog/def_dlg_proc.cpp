// The default dialog procedure: every message goes to the application's
// dialog procedure first; what it leaves alone gets the dialog behaviour
// here (keyboard navigation, Enter and Esc, mnemonics, ending on close or
// quit). IsDialogMessage feeds queued keys to a modeless dialog box.
#include "dialog/dialog_internal.h"
#include "msg/key_codes.h"
#include "tavix.h"
#include "wm/wm_internal.h"

using tavix::dialog::Kind;
using tavix::dialog::KindOf;
using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

namespace tavix::dialog {
namespace {

using msg::kKeyDown;
using msg::kKeyEnter;
using msg::kKeyEsc;
using msg::kKeyLeft;
using msg::kKeyRight;
using msg::kKeyShiftTab;
using msg::kKeySpace;
using msg::kKeyTab;
using msg::kKeyUp;
using msg::kShiftAlt;
constexpr DWORD kMultiLineEdit = 0x10000000UL;
constexpr LRESULT kNoActivationChange = 2;
constexpr int kForward = 0;
constexpr int kBackward = 1;

bool IsArrow(WORD key) {
    return key == kKeyUp || key == kKeyLeft || key == kKeyRight || key == kKeyDown;
}

// Enter: the focused push button, else the default push button, else IDOK;
// a multi-line edit control keeps Enter for itself.
LRESULT Enter(HWND hDlg, HWND focus) {
    // The focused button wins over the default one: with focus on a Cancel button, Enter sends
    // that button's id even when OK carries the default style.
    if (focus && KindOf(focus) == Kind::kPushButton) {
        SendId(hDlg, Resolve(focus)->id);
        return 1;
    }
    // Returning 0 reports the key as not taken, so the modal loop goes on to dispatch it to the
    // edit control.
    if (focus && KindOf(focus) == Kind::kEdit && (GetWindowStyle(focus) & kMultiLineEdit)) {
        return 0;
    }
    // IDOK stands unless FindDefPushButton finds a button, because that function writes the id
    // only on a match.
    int id = IDOK;
    FindDefPushButton(hDlg, &id);
    SendId(hDlg, static_cast<WORD>(id));
    return 1;
}

// Decides by the kind of the focused control whether an arrow leaves it or stays its own. Left and
// Right leave a list box while Up and Down stay for its selection; kinds not listed keep every
// arrow.
bool ArrowMoves(HWND focus, WORD key) {
    switch (KindOf(focus)) {
        case Kind::kPushButton:
        case Kind::kCheckBox:
        case Kind::kRadioButton:
            return true;
        case Kind::kListBox:
            return key == kKeyLeft || key == kKeyRight;
        case Kind::kEdit: {
            if (key != kKeyUp && key != kKeyDown) return false;
            WindowRecord* w = Resolve(focus);
            // Rectangles include their last row, so equal top and bottom mean a height of one.
            // Such an edit has no line above or below to move to, which frees Up and Down for
            // navigation; inside a combo box they stay with the edit.
            const bool oneRow = w->rcClient.top == w->rcClient.bottom;
            return oneRow && !(w->pParent && KindOf(w->pParent->hwnd) == Kind::kComboBox);
        }
        default:
            return false;
    }
}

// Returns 1 when the dialog box has used the key and 0 when the focused control should get it. The
// code is that control's answer to WM_GETDLGCODE, or 0 when no control has the focus.
LRESULT Key(HWND hDlg, WORD key, LRESULT code) {
    const HWND focus = GetFocus();
    // Tested ahead of the switch, so such a control also keeps Esc, Enter and the mnemonics.
    if (code & DLGC_WANTCHARS) return 0;
    switch (key) {
        case kKeyTab:
        case kKeyShiftTab:
            if (code & DLGC_WANTTAB) return 0;
            // Tab counts as used even when there is no other control to go to, so it does not
            // reach the focused control as a character.
            MoveDlgFocus(hDlg, key == kKeyTab ? kForward : kBackward, key);
            return 1;
        case kKeyEsc:
            SendId(hDlg, IDCANCEL);
            return 1;
        case kKeyEnter:
            return Enter(hDlg, focus);
        default:
            break;
    }
    if (IsArrow(key)) {
        if ((code & DLGC_WANTARROWS) || !focus || !ArrowMoves(focus, key)) return 0;
        MoveDlgFocus(hDlg, (key == kKeyDown || key == kKeyRight) ? kForward : kBackward, key);
        return 1;
    }
    // Any remaining key is tried as a mnemonic. Plain characters find no control there, return 0
    // and go on to the focused control.
    HWND target = FindMnemonicControl(hDlg, key);
    if (!target) return 0;
    SetFocus(target);
    // A mnemonic presses a push button but only focuses other kinds. The target is resolved again
    // because the focus change can run handlers that destroy it.
    if (Resolve(target) && KindOf(target) == Kind::kPushButton) return Enter(hDlg, target);
    return 1;
}

}  // namespace
}  // namespace tavix::dialog

extern "C" {

// For WM_CHAR the result tells the caller whether the key was used: IsDialogMessage and the modal
// loop dispatch nothing further when it is non-zero.
LRESULT DefDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    using namespace tavix::dialog;
    WindowRecord* w = ResolveDialog(hDlg);
    if (!w) return 0;
    LRESULT code = 0;
    if (HWND focus = GetFocus(); focus && focus != hDlg) {
        code = SendMessage(focus, WM_GETDLGCODE, 0, 0);
        // The control's handler may have destroyed the dialog box, so the record is looked up
        // again before use. The same is done after the application's procedure returns.
        if ((w = ResolveDialog(hDlg)) == nullptr) return 0;
    }
    // Handled ahead of the application's procedure, which therefore does not see this key when the
    // box has a system menu.
    if (message == WM_CHAR && wParam == kKeySpace && (lParam & kShiftAlt) &&
        GetSystemMenu(hDlg, 0)) {
        OpenSystemMenu(hDlg);
        return 1;
    }
    if (WNDPROC proc = LoadInfo(w).dlgProc) {
        // Only the low 16 bits of the answer count, with their sign: 0x10000 reads as 0 and lets
        // the default behaviour run, while 0xFFFF is returned as -1.
        const int16_t handled = static_cast<int16_t>(proc(hDlg, message, wParam, lParam));
        if (handled != 0) return handled;
        if ((w = ResolveDialog(hDlg)) == nullptr) return 0;
    }
    if (code & DLGC_WANTALLKEYS) return 0;
    // Read after the application's procedure has run, so the flags tested below include what it
    // changed.
    const DialogInfo info = LoadInfo(w);
    switch (message) {
        case WM_SETFOCUS:
            if (!(info.dlgFlags & kModal)) BringWindowToTop(hDlg);
            if (HWND first = GetFirstDlgFocus(hDlg)) SetFocus(first);
            return 0;
        case WM_QUIT:
            // The procedure has already seen WM_QUIT above and may have ended the box with a
            // result of its own; the test keeps that result from being replaced by 0.
            if (!(info.dlgFlags & kEnded)) EndDialog(hDlg, 0);
            return 0;
        case WM_SETCURSOR:
            if (info.dlgFlags & kModal) return kNoActivationChange;
            return DefWindowProc(hDlg, message, wParam, lParam);
        case WM_DESTROY:
            return 0;
        case WM_CHAR:
            return Key(hDlg, wParam, code);
        case WM_SYSCOMMAND:
            // Only a modal box ends on close; for a modeless one the command takes the ordinary
            // window path.
            if (wParam == SC_CLOSE && (info.dlgFlags & kModal)) {
                EndDialog(hDlg, 0);
                return 0;
            }
            return DefWindowProc(hDlg, message, wParam, lParam);
        case WM_NEXTDLGCTL: {
            const HWND focus = GetFocus();
            // With lParam set, wParam is the handle of the control to focus; otherwise it is a
            // direction, where non-zero means the previous tab stop.
            HWND target =
                lParam ? static_cast<HWND>(wParam) : GetNextDlgTabItem(hDlg, focus, wParam != 0);
            if (target && target != focus) SetFocus(target);
            return 0;
        }
        default:
            return DefWindowProc(hDlg, message, wParam, lParam);
    }
}

BOOL IsDialogMessage(HWND hDlg, MSG* lpMsg) {
    using namespace tavix::dialog;
    WindowRecord* w = ResolveDialog(hDlg);
    if (!w || !lpMsg || lpMsg->message != WM_CHAR) return 0;
    // A key sent to the box itself is accepted at once. For another window the focus decides: it
    // must lie inside this box, or the key is left to the caller.
    if (lpMsg->hwnd != hDlg) {
        const HWND focus = GetFocus();
        if (!focus || !IsChild(hDlg, focus)) return 0;
    }
    // Every key the dialog box takes is consumed here; a key that a menu-bar
    // mnemonic or an accelerator would take is one the dialog leaves alone,
    // so the application's own translation still sees it.
    return DefDlgProc(hDlg, WM_CHAR, lpMsg->wParam, lpMsg->lParam) != 0 ? 1 : 0;
}

}  // extern "C"
