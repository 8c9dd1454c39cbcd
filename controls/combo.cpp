// The combo box: a one-row display (an edit control, or a text static for a
// drop-down list) joined with a list box. The simple form shows its list
// below the display all the time; the drop-down forms show only the display
// and an arrow cell, and open the list on Alt+Down, a click on the arrow or
// CB_SHOWDROPDOWN. Choosing an item copies its text into the display, and
// the owner hears of the list's notifications under the combo box's id.
#include <cstring>

#include "controls/combo.h"
#include "controls/controls.h"
#include "msg/key_codes.h"
#include "screen/paint_internal.h"
#include "tavix.h"
#include "wm/builtin_classes.h"
#include "wm/builtin_hooks.h"
#include "wm/geometry_internal.h"
#include "wm/wm_internal.h"

using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

namespace tavix::controls {
namespace {

constexpr UINT kFirstTextMessage = WM_GETTEXT;
constexpr UINT kLastTextMessage = WM_GETTEXTLENGTH;
constexpr UINT kFirstEditMessage = EM_SETSEL;
constexpr UINT kLastEditMessage = EM_LIMITTEXT;
constexpr DWORD kEditStyleFromCombo = CBS_AUTOHSCROLL;

// The list-box messages a combo box hands to its list.
bool IsListMessage(UINT message) {
    switch (message) {
        case WM_SETREDRAW:
        case LB_ADDSTRING:
        case LB_INSERTSTRING:
        case LB_DELETESTRING:
        case LB_SELECTSTRING:
        case LB_SETCURSEL:
        case LB_GETCOUNT:
        case LB_GETCURSEL:
        case LB_GETTEXT:
        case LB_GETTEXTLEN:
        case LB_DIR:
        case LB_RESETCONTENT:
        case LB_FINDSTRING:
            return true;
        default:
            return false;
    }
}

bool IsDropDownList(const WindowRecord* w) {
    return (w->style & CBS_DROPDOWNLIST) == CBS_DROPDOWNLIST;
}

// The display: a text static with the bracketed closed look for a drop-down
// list, else a one-row edit control (brackets at its ends with WS_BORDER).
HWND CreateDisplay(HWND combo, int top, int left, int right, const char* text, WORD attr,
                   DWORD comboStyle, WORD id) {
    if ((comboStyle & CBS_DROPDOWNLIST) == CBS_DROPDOWNLIST) {
        HWND hwnd = CreateStatic(combo, top, left, top, right - 1, text, attr, SS_TEXT, id);
        SetWindowProc(hwnd, ComboStaticProc);
        return hwnd;
    }
    HWND hwnd = CreateEditWindow(combo, top, left, top, right - 1, text, attr,
                                 WS_BORDER | (comboStyle & kEditStyleFromCombo), id);
    if (!hwnd) return 0;
    SetWindowProc(hwnd, ComboEditProc);
    // The edit control starts empty whatever its title: the display shows
    // the text given for the combo box.
    SetWindowText(hwnd, text);
    return hwnd;
}

// The arrow cell, then the parts the tree painter does not reach: all of
// them when the combo box is painted on its own, and the open list (a
// re-parented window is no part of its parent's creation list) always.
void Paint(HWND hwnd) {
    EraseBackground(hwnd);
    WindowRecord* w = ResolveCombo(hwnd);
    if (!w) return;
    const ComboInfo info = ComboInfoOf(w);
    if (IsDropDown(w)) {
        screen::ClipToWindowRectScope clip;
        WindowCharOut(hwnd, 0, w->rcWindow.right - w->rcWindow.left, info.dropChar,
                      static_cast<BYTE>(w->attr));
    }
    const bool dropDown = IsDropDown(w);
    if (!screen::RepaintRunning()) {
        PaintWindowTree(info.hwndDisplay);
        if (!dropDown) PaintWindowTree(info.hwndList);
    }
    if (IsDroppedDown(hwnd)) PaintWindowTree(info.hwndList);
    // A drop-down list's display always shows the current item; an edit
    // display keeps what was typed into it until an item is chosen.
    if ((w = ResolveCombo(hwnd)) != nullptr && IsDropDownList(w)) CopyCurrentToDisplay(hwnd);
}

void OnListNotification(HWND hwnd, WORD code) {
    if (code == LBN_DBLCLK) {
        CopyCurrentToDisplay(hwnd);
        ShowDropDown(hwnd, false);
    } else if (code == LBN_SELCHANGE) {
        CopyCurrentToDisplay(hwnd);
    }
    WindowRecord* w = ResolveCombo(hwnd);
    if (w && w->pParent) PostMessage(w->pParent->hwnd, WM_COMMAND, w->id, MAKELONG(hwnd, code));
}

LRESULT ToList(HWND hwnd, HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT r = ListBoxWndProc(list, message, wParam, lParam);
    // Selecting by message shows the choice at once, also in a closed list
    // that has nobody to notify.
    if ((message == LB_SETCURSEL || message == LB_SELECTSTRING) && r >= 0) {
        CopyCurrentToDisplay(hwnd);
    }
    return r;
}

HWND CreateFromWindow(HWND hwndParent, int top, int left, int bottom, int right, const char* text,
                      WORD attr, DWORD style, WORD id) {
    return CreateComboBox(hwndParent, top, left, bottom, right, text, attr, style, id);
}

}  // namespace

WindowRecord* ResolveCombo(HWND hwnd) {
    WindowRecord* w = Resolve(hwnd);
    return w && wm::RootClassOf(w) == wm::kComboBoxClass ? w : nullptr;
}

ComboInfo& ComboInfoOf(WindowRecord* w) {
    return *reinterpret_cast<ComboInfo*>(w->controlData);
}

void CopyCurrentToDisplay(HWND combo) {
    WindowRecord* w = ResolveCombo(combo);
    if (!w) return;
    const ComboInfo info = ComboInfoOf(w);
    const LRESULT sel = ListBoxWndProc(info.hwndList, LB_GETCURSEL, 0, 0);
    if (sel < 0) return;
    const LRESULT length = ListBoxWndProc(info.hwndList, LB_GETTEXTLEN, sel, 0);
    if (length < 0) return;
    char* text = static_cast<char*>(emalloc(static_cast<size_t>(length) + 1));
    if (!text) return;
    ListBoxWndProc(info.hwndList, LB_GETTEXT, sel, reinterpret_cast<LPARAM>(text));
    // The display is written only when its text differs, so that painting
    // the combo box does not reset an edit display's caret.
    const WindowRecord* display = Resolve(info.hwndDisplay);
    const LRESULT shown = display ? CallBaseClassProc(info.hwndDisplay, WM_GETTEXTLENGTH, 0, 0) : 0;
    bool same = false;
    if (display && shown == length) {
        char* current = static_cast<char*>(emalloc(static_cast<size_t>(length) + 1));
        if (current) {
            CallBaseClassProc(info.hwndDisplay, WM_GETTEXT, static_cast<WPARAM>(length + 1),
                              reinterpret_cast<LPARAM>(current));
            same = std::strcmp(current, text) == 0;
            myfree(current);
        }
    }
    if (display && !same) SetWindowText(info.hwndDisplay, text);
    myfree(text);
}

void InstallComboBoxes() {
    wm::InstallBuiltinProcedure(wm::kComboBoxClass, ComboBoxWndProc);
    wm::InstallBuiltinCreator(wm::kComboBoxClass, CreateFromWindow);
}

}  // namespace tavix::controls

extern "C" {

HWND CreateComboBox(HWND hwndParent, int top, int left, int bottom, int right, const char* text,
                    WORD attr, DWORD style, WORD id) {
    using namespace tavix::controls;
    const bool dropDown = (style & CBS_DROPDOWN) != 0;
    HWND hwnd = tavix::wm::CreateGenericWindow(hwndParent, top, left, dropDown ? top : bottom,
                                               right, nullptr, attr, style | WS_TABSTOP,
                                               tavix::wm::kComboBoxClass, id);
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 0;
    ComboInfo& info = ComboInfoOf(w);
    info = ComboInfo{};
    info.dropChar = static_cast<uint8_t>(tavix::screen::InterfaceChar(IC_COMBODROP));
    info.droppedBottom = static_cast<int16_t>(bottom);
    const HWND display = CreateDisplay(hwnd, top, left, right, text, attr, style, id);
    const DWORD listStyle = LBS_NOTIFY | ((style & CBS_SORT) ? LBS_SORT : 0);
    const HWND list =
        display ? CreateListBox(hwnd, top + 1, left, bottom, right, "", attr, listStyle, id) : 0;
    if ((w = ResolveCombo(hwnd)) == nullptr) return 0;
    if (!display || !list) {
        // Whatever was made goes with the combo box.
        DestroyWindow(hwnd);
        return 0;
    }
    ComboInfoOf(w).hwndDisplay = display;
    ComboInfoOf(w).hwndList = list;
    if (WindowRecord* l = Resolve(list)) l->state |= WF_COMBOPART;
    if (dropDown) {
        SetParent(list, 0);
        tavix::wm::ShowWindowTree(list, false);
        SetWindowProc(list, ComboListProc);
    }
    return hwnd;
}

LRESULT ComboBoxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    using namespace tavix::controls;
    WindowRecord* w = ResolveCombo(hwnd);
    if (!w) return -1;
    const ComboInfo info = ComboInfoOf(w);
    if (IsListMessage(message)) return ToList(hwnd, info.hwndList, message, wParam, lParam);
    if ((message >= kFirstTextMessage && message <= kLastTextMessage) ||
        (message >= kFirstEditMessage && message <= kLastEditMessage)) {
        return CallBaseClassProc(info.hwndDisplay, message, wParam, lParam);
    }
    switch (message) {
        case WM_SETFOCUS:
            SetFocus(info.hwndDisplay);
            return 1;
        case WM_KILLFOCUS:
            if (IsDropDown(w) && wParam != info.hwndList && wParam != info.hwndDisplay) {
                ShowDropDown(hwnd, false);
            }
            return DefWindowProc(hwnd, message, wParam, lParam);
        case WM_PAINT:
            Paint(hwnd);
            return 1;
        case WM_MOVE:
            if (IsDropDown(w)) {
                MoveWindowTo(info.hwndList, static_cast<int16_t>(HIWORD(lParam)) + 1,
                             static_cast<int16_t>(LOWORD(lParam)));
            }
            return 1;
        case WM_MOUSEACTIVATE:
            RaiseWindow(hwnd);
            RaiseWindow(info.hwndList);
            return 1;
        case WM_CHAR:
            if (wParam == tavix::msg::kKeyAltDown && IsDropDown(w)) {
                ToggleDropDown(hwnd);
                // The simulated press of opening holds no button here.
                ReleaseCapture();
            }
            return 1;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;
        case WM_COMMAND:
            if (LOWORD(lParam) == info.hwndList) OnListNotification(hwnd, HIWORD(lParam));
            return 1;
        case WM_LBUTTONDOWN:
            // The arrow cell toggles the list; the capture stays with an open
            // list so that the held button drags through it.
            if (IsDropDown(w) && static_cast<int16_t>(HIWORD(lParam)) == w->rcWindow.top &&
                static_cast<int16_t>(LOWORD(lParam)) == w->rcWindow.right) {
                ToggleDropDown(hwnd);
            }
            return 1;
        case CB_SHOWDROPDOWN:
            ShowDropDown(hwnd, wParam != 0);
            return 1;
        case WM_DESTROY:
            // A closed list has no parent, so it does not go with the
            // combo box's children: it goes here.
            if (const WindowRecord* list = Resolve(info.hwndList);
                list && !list->pParent && (list->state & WF_COMBOPART)) {
                DestroyWindow(info.hwndList);
            }
            return DefWindowProc(hwnd, message, wParam, lParam);
        default:
            // Under the combo box's own handle, so that WM_CLOSE closes the
            // whole control, not just its display.
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // extern "C"
