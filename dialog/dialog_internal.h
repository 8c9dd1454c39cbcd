// What the dialog manager's files share: the instance data of a dialog box,
// the control kinds it tells apart, and the creation parameter of the next
// WM_INITDIALOG.
#pragma once

#include <cstdint>
#include <cstring>

#include "tavix.h"
#include "wm/wm_internal.h"

namespace tavix::dialog {

inline constexpr uint8_t kModal = 0x01;
inline constexpr uint8_t kEnded = 0x02;

// Kept at the start of a dialog box's controlData; only dialog/ reads it.
struct DialogInfo {
    WNDPROC dlgProc;
    int16_t result;
    uint8_t dlgFlags;
    HWND hwndOwner;
};
static_assert(sizeof(DialogInfo) <= 16 && sizeof(DialogInfo) <= wm::kControlDataBytes);

// The record of a dialog box, or null for any other handle: only windows
// made by CreateDialogWindow carry WF_DIALOG and a DialogInfo.
inline wm::WindowRecord* ResolveDialog(HWND hwnd) {
    wm::WindowRecord* w = wm::Resolve(hwnd);
    return (w && (w->state & WF_DIALOG)) ? w : nullptr;
}

inline DialogInfo LoadInfo(const wm::WindowRecord* w) {
    DialogInfo info;
    std::memcpy(&info, w->controlData, sizeof info);
    return info;
}

inline void StoreInfo(wm::WindowRecord* w, const DialogInfo& info) {
    std::memcpy(w->controlData, &info, sizeof info);
}

enum class Kind {
    kOther,
    kEdit,
    kListBox,
    kScrollBar,
    kPushButton,
    kCheckBox,
    kRadioButton,
    kStatic,
    kComboBox
};

// The kind of a control by the built-in class its class descends from.
Kind KindOf(HWND hwnd);

// The tab-order neighbours of a child: the next-created and the previous-
// created sibling.
HWND NextCreated(HWND hwnd);
HWND PreviousCreated(HWND hwnd);
// The first-created and the last-created child of a window.
HWND FirstCreatedChild(HWND hwnd);
HWND LastCreatedChild(HWND hwnd);

// Calls the dialog procedure directly with WM_COMMAND and the id; nothing
// without a procedure.
void SendId(HWND hDlg, WORD id);

// The creation parameter for the next WM_INITDIALOG.
void SetCreationParameter(LPARAM value);
LPARAM TakeCreationParameter();

// Resets (ResetDialogs calls them): no creation parameter waiting, the
// message box's colour as at load.
void ResetDialogWindows();
void ResetMessageBoxes();

}  // namespace tavix::dialog
