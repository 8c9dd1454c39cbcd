// The dialog box window: creation (a hidden "NORMAL" window run by
// DefDlgProc, marked WF_DIALOG, with its DialogInfo), ending, the owner,
// and the small facts about controls that the other dialog files share.
#include "dialog/dialog_internal.h"
#include "screen/paint_internal.h"
#include "tavix.h"
#include "wm/builtin_classes.h"
#include "wm/wm_internal.h"

using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

namespace tavix::dialog {
namespace {

constexpr int kDialogColourIndex = 19;

// One slot shared by all dialogs: a second SetCreationParameter before the value is taken replaces
// the first.
LPARAM creationParameter = 0;

}  // namespace

void ResetDialogWindows() {
    creationParameter = 0;
}

// Switches on the class record's rootIndex, or on the window's own classIndex when there is no
// record. A handle that does not resolve gives kOther.
Kind KindOf(HWND hwnd) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return Kind::kOther;
    ClassRecord* c = GetClassRecord(w->classIndex);
    switch (c ? c->rootIndex : w->classIndex) {
        case wm::kEditClass:
            return Kind::kEdit;
        case wm::kListBoxClass:
            return Kind::kListBox;
        case wm::kScrollBarClass:
            return Kind::kScrollBar;
        case wm::kButtonClass:
        case wm::kPushButtonClass:
            return Kind::kPushButton;
        case wm::kCheckBoxClass:
            return Kind::kCheckBox;
        case wm::kRadioButtonClass:
            return Kind::kRadioButton;
        case wm::kStaticClass:
        case wm::kTextClass:
        case wm::kFrameClass:
        case wm::kBoxClass:
        case wm::kIconClass:
            return Kind::kStatic;
        case wm::kComboBoxClass:
            return Kind::kComboBox;
        default:
            return Kind::kOther;
    }
}

HWND NextCreated(HWND hwnd) {
    return GetNextWindow(hwnd, 1);
}

HWND PreviousCreated(HWND hwnd) {
    return GetNextWindow(hwnd, 2);
}

// Children are linked newest first, so the oldest is at the tail of the list, while
// LastCreatedChild reads its head.
HWND FirstCreatedChild(HWND hwnd) {
    return GetLastChild(hwnd);
}

HWND LastCreatedChild(HWND hwnd) {
    WindowRecord* w = Resolve(hwnd);
    return (w && w->pFirstChild) ? w->pFirstChild->hwnd : 0;
}

// Calls the dialog procedure directly, with lParam 0; a procedure that tests lParam can tell this
// from a control's notification.
void SendId(HWND hDlg, WORD id) {
    WindowRecord* w = ResolveDialog(hDlg);
    if (!w) return;
    if (WNDPROC proc = LoadInfo(w).dlgProc) proc(hDlg, WM_COMMAND, id, 0);
}

void SetCreationParameter(LPARAM value) {
    creationParameter = value;
}

// Empties the slot as it reads it, so a later dialog cannot pick up a stale value.
LPARAM TakeCreationParameter() {
    LPARAM value = creationParameter;
    creationParameter = 0;
    return value;
}

}  // namespace tavix::dialog

using tavix::dialog::DialogInfo;
using tavix::dialog::ResolveDialog;

extern "C" {

HWND CreateDialogWindow(HWND hwndParent, int top, int left, int bottom, int right,
                        const char* title, WORD attr, DWORD style, WNDPROC dlgProc, WORD id) {
    // 255 stands for "use the system colour" and is replaced before the window is created.
    if (attr == 255) {
        attr = GetSysColor(0, tavix::dialog::kDialogColourIndex);
        style |= WS_SYSCOLORS;
    }
    // The substitute is also stored as the owner below, so GetDialogOwner then gives the desktop,
    // not 0.
    if (hwndParent == 0) hwndParent = GetDesktopWindow();
    HWND hwnd = tavix::wm::CreateGenericWindow(hwndParent, top, left, bottom, right, title, attr,
                                               style | WS_BORDER, tavix::wm::kNormalClass, id);
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 0;
    w->wndProc = DefDlgProc;
    w->style |= WS_HIDDEN;
    w->state |= WF_DIALOG;
    tavix::dialog::StoreInfo(w, DialogInfo{dlgProc, 0, 0, hwndParent});
    if (style & WS_SYSMENU) CreateDialogSystemMenu(hwnd);
    return hwnd;
}

// Only records the result and sets kEnded; the window is not destroyed here. Returns 0 when hDlg
// is not a dialog.
BOOL EndDialog(HWND hDlg, int result) {
    WindowRecord* w = ResolveDialog(hDlg);
    if (!w) return 0;
    DialogInfo info = tavix::dialog::LoadInfo(w);
    // Keeps the low 16 bits as a signed value: 65535 is stored as -1.
    info.result = static_cast<int16_t>(result);
    info.dlgFlags |= tavix::dialog::kEnded;
    // info is a local copy, so the changes take effect only once stored back.
    tavix::dialog::StoreInfo(w, info);
    return 1;
}

HWND GetDialogOwner(HWND hwnd) {
    WindowRecord* w = ResolveDialog(hwnd);
    return w ? tavix::dialog::LoadInfo(w).hwndOwner : 0;
}

}  // extern "C"
