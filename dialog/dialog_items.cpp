// Reaching a dialog box's controls by id: finding them, their texts and
// numbers, the check state of buttons, radio groups and style bits.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "dialog/dialog_internal.h"
#include "tavix.h"
#include "wm/wm_internal.h"

using tavix::wm::Resolve;

namespace tavix::dialog {
namespace {

// Ample for an int: the longest, -2147483648, takes 11 characters and a NUL.
constexpr int kNumberBufferBytes = 32;

}  // namespace
}  // namespace tavix::dialog

extern "C" {

// Searches the direct children in creation order, so the first created wins when ids repeat. Ids
// are compared as WORD, so -1 finds a control whose id is 0xFFFF.
HWND GetDlgItem(HWND hDlg, int id) {
    if (!Resolve(hDlg)) return 0;
    for (HWND child = tavix::dialog::FirstCreatedChild(hDlg); child;
         child = tavix::dialog::NextCreated(child)) {
        if (Resolve(child)->id == static_cast<WORD>(id)) return child;
    }
    return 0;
}

// A result of 0 can mean either that the control is missing or that it answered 0.
LRESULT SendDlgItemMessage(HWND hDlg, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND item = GetDlgItem(hDlg, id);
    return item ? SendMessage(item, message, wParam, lParam) : 0;
}

int GetDlgItemText(HWND hDlg, int id, char* buffer, int size) {
    return static_cast<int>(SendDlgItemMessage(hDlg, id, WM_GETTEXT, static_cast<WPARAM>(size),
                                               reinterpret_cast<LPARAM>(buffer)));
}

BOOL SetDlgItemText(HWND hDlg, int id, const char* text) {
    return SendDlgItemMessage(hDlg, id, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) & 0xFF;
}

BOOL SetDlgItemInt(HWND hDlg, int id, int value) {
    char text[tavix::dialog::kNumberBufferBytes];
    std::snprintf(text, sizeof text, "%d", value);
    return SetDlgItemText(hDlg, id, text);
}

BOOL GetDlgItemInt(HWND hDlg, int id, int* lpValue) {
    char text[tavix::dialog::kNumberBufferBytes] = {};
    // A missing control and an empty text both end here, with *lpValue untouched.
    if (GetDlgItemText(hDlg, id, text, sizeof text) == 0) return 0;
    text[sizeof text - 1] = '\0';
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') ++p;
    // After white space the text must start with a digit, but may go on with anything: "12 px"
    // gives 12, "px 12" fails.
    if (*p < '0' || *p > '9') return 0;
    // Digits beyond the range of an int give its limit.
    const long long value = std::strtoll(p, nullptr, 10);
    // 3000000000 is stored as 2147483647 and still counts as success.
    if (lpValue) *lpValue = static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
    return 1;
}

BOOL CheckDlgButton(HWND hDlg, int id, WORD check) {
    HWND item = GetDlgItem(hDlg, id);
    if (!item) return 0;
    SetButtonCheck(item, check, 1);
    return 1;
}

UINT IsDlgButtonChecked(HWND hDlg, int id) {
    HWND item = GetDlgItem(hDlg, id);
    return item ? static_cast<UINT>(IsButtonChecked(item) & 0xFF) : 0;
}

// Walks the ids one by one, so they must be consecutive. For 10 to 12 with 11 chosen, 10 and 12
// are cleared and 11 is checked; controls of other kinds in the range are passed over.
BOOL CheckRadioButton(HWND hDlg, int idFirst, int idLast, int idCheck) {
    // A reversed range is put in order, since the loop would otherwise not run at all.
    if (idFirst > idLast) {
        const int swap = idFirst;
        idFirst = idLast;
        idLast = swap;
    }
    for (int id = idFirst; id <= idLast; ++id) {
        HWND control = GetDlgItem(hDlg, id);
        // A gap in the ids stops the walk; buttons before it have already been changed.
        if (!control) return 0;
        if (tavix::dialog::KindOf(control) != tavix::dialog::Kind::kRadioButton) continue;
        SetButtonCheck(control, id == idCheck ? 1 : 0, 1);
        if (tavix::wm::WindowRecord* w = Resolve(control)) {
            // The tab stop follows the check mark, so Tab enters the group at the checked button
            // and not at each member.
            if (id == idCheck) {
                w->style |= WS_TABSTOP;
            } else {
                w->style &= ~WS_TABSTOP;
            }
        }
    }
    return 1;
}

BOOL AddDlgItemStyle(HWND hDlg, int id, DWORD bits) {
    HWND item = GetDlgItem(hDlg, id);
    if (!item) return 0;
    // Changes the record only; nothing here repaints the control.
    Resolve(item)->style |= bits;
    return 1;
}

}  // extern "C"
