// Keyboard navigation inside a dialog box: the tab order (the creation
// order of the controls), groups (runs that start at a WS_GROUP control),
// the first control to focus, the default push button and mnemonics.
#include "dialog/dialog_internal.h"
#include "msg/key_codes.h"
#include "msg/msg_internal.h"
#include "tavix.h"
#include "wm/wm_internal.h"

using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

namespace tavix::dialog {
namespace {

constexpr char kMnemonicPrefix = '~';

// True when at least one of the given bits is set, and false for a handle that does not resolve.
bool HasStyle(HWND hwnd, DWORD bits) {
    WindowRecord* w = Resolve(hwnd);
    return w && (w->style & bits);
}

// The test for Tab is stricter than the one for the first focus: GetFirstDlgFocus asks for neither
// visibility nor WS_TABSTOP.
bool IsTabStopCandidate(HWND hwnd) {
    return IsWindowVisible(hwnd) && IsWindowEnabled(hwnd) && !IsNoTabControl(hwnd) &&
           HasStyle(hwnd, WS_TABSTOP);
}

char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// The letter or digit an Alt key stands for; 0 for any other key.
char LetterOfAltKey(WORD key) {
    // Works backwards by asking for the Alt key of each letter and digit until one equals the key.
    for (const char* c = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"; *c; ++c) {
        if (msg::AltKeyForCharacter(static_cast<WORD>(*c)) == key) return *c;
    }
    return 0;
}

// hCtl lies inside the dialog box hDlg: the group walks follow no other
// window's children.
bool IsControlOf(HWND hDlg, HWND hCtl) {
    return Resolve(hDlg) && IsChild(hDlg, hCtl);
}

}  // namespace
}  // namespace tavix::dialog

using tavix::dialog::FirstCreatedChild;
using tavix::dialog::IsControlOf;
using tavix::dialog::Kind;
using tavix::dialog::KindOf;
using tavix::dialog::LastCreatedChild;
using tavix::dialog::NextCreated;
using tavix::dialog::PreviousCreated;

extern "C" {

// Goes from hCtl through its siblings and wraps round once. With A, B and C created in that order
// and C disabled, the next after B is A. Without hCtl the search starts at the first control, or
// at the last when going back.
HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL previous) {
    if (!Resolve(hDlg)) return 0;
    auto step = [&](HWND h) { return previous ? PreviousCreated(h) : NextCreated(h); };
    HWND candidate = hCtl ? step(hCtl) : 0;
    for (bool wrapped = false;;) {
        for (; candidate; candidate = step(candidate)) {
            // Back at the start, so no other control qualifies.
            if (candidate == hCtl) return 0;
            if (tavix::dialog::IsTabStopCandidate(candidate)) return candidate;
        }
        // Ends the search on a second run off the end, which happens when hCtl is null or not a
        // direct child; without it the loop would not stop.
        if (wrapped) return 0;
        wrapped = true;
        candidate = previous ? LastCreatedChild(hDlg) : FirstCreatedChild(hDlg);
    }
}

HWND GetFirstGroupItem(HWND hDlg, HWND hCtl) {
    if (!IsControlOf(hDlg, hCtl)) return 0;
    // The walk begins with hCtl itself, so a control that starts a group is its own first item.
    for (HWND h = hCtl; h; h = PreviousCreated(h)) {
        if (tavix::dialog::HasStyle(h, WS_GROUP)) return h;
    }
    return 0;
}

HWND GetLastGroupItem(HWND hDlg, HWND hCtl) {
    if (!IsControlOf(hDlg, hCtl)) return 0;
    HWND last = hCtl;
    // Looks at the follower and not at hCtl, whose own WS_GROUP must not end the group it starts.
    // The last item is the one before the next WS_GROUP control or the last control of all.
    for (HWND next = NextCreated(last); next && !tavix::dialog::HasStyle(next, WS_GROUP);
         next = NextCreated(last)) {
        last = next;
    }
    return last;
}

// Moves in a ring inside the group. With A (WS_GROUP), B and C, next after C is A and previous
// before A is C.
HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL previous) {
    if (!IsControlOf(hDlg, hCtl)) return 0;
    if (previous) {
        HWND before = PreviousCreated(hCtl);
        // The first control of the box has nothing before it, so it wraps to the end of the group
        // even without WS_GROUP.
        if (!tavix::dialog::HasStyle(hCtl, WS_GROUP) && before) return before;
        return GetLastGroupItem(hDlg, hCtl);
    }
    HWND next = NextCreated(hCtl);
    if (next && !tavix::dialog::HasStyle(next, WS_GROUP)) return next;
    // A group without a WS_GROUP start begins at the first control.
    HWND first = GetFirstGroupItem(hDlg, hCtl);
    return first ? first : FirstCreatedChild(hDlg);
}

HWND GetFirstDlgFocus(HWND hDlg) {
    if (!Resolve(hDlg)) return 0;
    for (HWND child = FirstCreatedChild(hDlg); child; child = NextCreated(child)) {
        if (IsNoTabControl(child) || !IsWindowEnabled(child)) continue;
        // Controls other than radio buttons are taken as they are; for a radio button the checked
        // member of its group is preferred, and this first one is used when none is checked.
        if (KindOf(child) != Kind::kRadioButton) return child;
        HWND last = GetLastGroupItem(hDlg, child);
        for (HWND member = child; member; member = NextCreated(member)) {
            if (KindOf(member) == Kind::kRadioButton && IsButtonChecked(member)) return member;
            // Tested after the member itself, so the last one is examined too before the scan
            // stops short of the next group.
            if (member == last) break;
        }
        return child;
    }
    return 0;
}

HWND FindDefPushButton(HWND hDlg, int* lpId) {
    if (!Resolve(hDlg)) return 0;
    for (HWND child = FirstCreatedChild(hDlg); child; child = NextCreated(child)) {
        if (KindOf(child) != Kind::kPushButton || !(GetWindowStyle(child) & BS_DEFPUSHBUTTON)) {
            continue;
        }
        // Written only on a match, so a caller can preset its fallback id.
        if (lpId) *lpId = Resolve(child)->id;
        return child;
    }
    return 0;
}

BYTE GetMnemonicChar(HWND hwnd) {
    WindowRecord* w = Resolve(hwnd);
    if (!w || !w->title) return 0;
    for (const char* p = w->title; *p; ++p) {
        // The character after the first prefix counts: "E~xit" gives x. A prefix at the very end
        // gives the NUL, which callers read as no mnemonic.
        if (*p == tavix::dialog::kMnemonicPrefix) return static_cast<BYTE>(p[1]);
    }
    return 0;
}

HWND FindMnemonicControl(HWND hDlg, WORD key) {
    if (!Resolve(hDlg) || key < tavix::msg::kExtendedKeyBase) return 0;
    const char letter = tavix::dialog::LetterOfAltKey(key);
    if (!letter) return 0;
    for (HWND child = FirstCreatedChild(hDlg); child; child = NextCreated(child)) {
        const char mnemonic = static_cast<char>(GetMnemonicChar(child));
        if (!mnemonic || tavix::dialog::Upper(mnemonic) != letter) continue;
        // A disabled control does not claim the letter; a later one with the same mnemonic can
        // still be found.
        if (!IsWindowEnabled(child)) continue;
        // A label gives its mnemonic to the control created after it.
        return IsNoTabControl(child) ? NextCreated(child) : child;
    }
    return 0;
}

// Returns 0 only when hDlg is not a dialog box or nothing has the focus; otherwise 1, even if the
// focus stayed where it was.
BOOL MoveDlgFocus(HWND hDlg, int direction, WORD key) {
    HWND focus = GetFocus();
    if (!tavix::dialog::ResolveDialog(hDlg) || !focus) return 0;
    HWND start = focus;
    WindowRecord* f = Resolve(focus);
    // The focus may be on a part of a combo box, whose siblings are only the other parts. Starting
    // from the combo box puts the walk back among the controls of the dialog box.
    if (f && f->pParent && KindOf(f->pParent->hwnd) == Kind::kComboBox) start = f->pParent->hwnd;
    const BOOL backward = direction != 0;
    if (key == tavix::msg::kKeyTab || key == tavix::msg::kKeyShiftTab) {
        if (HWND next = GetNextDlgTabItem(hDlg, start, backward)) SetFocus(next);
        return 1;
    }
    HWND next = GetNextDlgGroupItem(hDlg, start, backward);
    if (!next) return 1;
    SetFocus(next);
    // An arrow that lands on a radio button also checks it. In a group with ids 20 to 22, Down on
    // 22 moves to 20 and calls CheckRadioButton with 20, 22 and 20, so the ids of a group have to
    // be consecutive.
    if (KindOf(next) == Kind::kRadioButton && Resolve(next)) {
        HWND first = GetFirstGroupItem(hDlg, next);
        // The same fallback as in GetNextDlgGroupItem, so both agree on where a group without a
        // WS_GROUP start begins.
        if (!first) first = FirstCreatedChild(hDlg);
        HWND last = GetLastGroupItem(hDlg, next);
        CheckRadioButton(hDlg, Resolve(first) ? Resolve(first)->id : 0,
                         Resolve(last) ? Resolve(last)->id : 0, Resolve(next)->id);
    }
    return 1;
}

}  // extern "C"
