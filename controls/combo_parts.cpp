// The procedures of a combo box's parts. Each replaces its class's procedure
// and falls back on it: the display hands Alt+Down to the combo box and the
// list-moving keys to the list, so that a closed list still moves its
// current item and the display follows; an open drop-down list closes when
// an item is chosen, on Escape and when the focus leaves it.
#include "controls/combo.h"
#include "controls/controls.h"
#include "controls/edit.h"
#include "menu/save_under.h"
#include "msg/key_codes.h"
#include "tavix.h"
#include "wm/builtin_classes.h"
#include "wm/wm_internal.h"

using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

namespace tavix::controls {
namespace {

bool Inside(const RECT& r, int x, int y) {
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

bool OnArrowCell(HWND combo, int x, int y) {
    const WindowRecord* w = ResolveCombo(combo);
    return w && y == w->rcWindow.top && x == w->rcWindow.right;
}

// The keys a display passes to the list: the vertical moves, and Home and
// End too when the display is no edit control (an edit keeps them).
bool MovesTheList(HWND display, WPARAM key) {
    switch (key) {
        case msg::kKeyUp:
        case msg::kKeyPgUp:
        case msg::kKeyDown:
        case msg::kKeyPgDn:
            return true;
        case msg::kKeyHome:
        case msg::kKeyEnd: {
            const WindowRecord* w = Resolve(display);
            return w && wm::RootClassOf(w) != wm::kEditClass;
        }
        default:
            return false;
    }
}

// WM_CHAR in the display: true when the key was the combo box's business.
bool DisplayKey(HWND display, WPARAM key, LPARAM lParam, LRESULT& result) {
    const HWND combo = ComboOfPart(display);
    WindowRecord* w = ResolveCombo(combo);
    if (!w) return false;
    if (key == msg::kKeyAltDown) {
        result = SendMessage(combo, WM_CHAR, key, lParam);
        return true;
    }
    if (!MovesTheList(display, key)) return false;
    const HWND list = ComboInfoOf(w).hwndList;
    ListBoxWndProc(list, WM_CHAR, key, lParam);
    // A closed list has no parent to notify: the combo box hears of the
    // move itself, so that its display follows.
    const WindowRecord* l = Resolve(list);
    if (l && !l->pParent) PostMessage(combo, WM_COMMAND, l->id, MAKELONG(list, LBN_SELCHANGE));
    result = 1;
    return true;
}

}  // namespace

HWND ComboOfPart(HWND part) {
    const WindowRecord* w = Resolve(part);
    if (!w || !w->pParent) return 0;
    WindowRecord* combo = ResolveCombo(w->pParent->hwnd);
    if (!combo) return 0;
    const ComboInfo& info = ComboInfoOf(combo);
    return info.hwndDisplay == part || info.hwndList == part ? combo->hwnd : 0;
}

}  // namespace tavix::controls

extern "C" {

LRESULT ComboEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // A window that is no edit control gets what the edit procedure gives it.
    if (!tavix::controls::ResolveEdit(hwnd)) return 0;
    LRESULT result = 0;
    if (message == WM_CHAR && tavix::controls::DisplayKey(hwnd, wParam, lParam, result)) {
        return result;
    }
    return CallBaseClassProc(hwnd, message, wParam, lParam);
}

LRESULT ComboStaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // A window that is no static control gets what the static procedure
    // gives it.
    if (!tavix::controls::ResolveStatic(hwnd)) return -1;
    LRESULT result = 0;
    switch (message) {
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // The text is drawn reversed while the display has the focus.
            PaintStatic(hwnd);
            return 1;
        case WM_SETCURSOR:
        case WM_GETDLGCODE:
            return 1;
        case WM_CHAR:
            if (tavix::controls::DisplayKey(hwnd, wParam, lParam, result)) return result;
            return CallBaseClassProc(hwnd, message, wParam, lParam);
        default:
            return CallBaseClassProc(hwnd, message, wParam, lParam);
    }
}

LRESULT ComboListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    using namespace tavix::controls;
    // Closed, the list has no parent and is a plain list box.
    const HWND combo = ComboOfPart(hwnd);
    WindowRecord* c = ResolveCombo(combo);
    if (!c || !IsDropDown(c)) return ListBoxWndProc(hwnd, message, wParam, lParam);
    const HWND display = ComboInfoOf(c).hwndDisplay;
    const int x = static_cast<int16_t>(LOWORD(lParam));
    const int y = static_cast<int16_t>(HIWORD(lParam));
    switch (message) {
        case WM_GETDLGCODE:
            // Enter, Escape and Tab belong to the open list, not to the
            // dialog box around it (which would end the dialog on them).
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_CHAR:
            if (wParam == tavix::msg::kKeyEsc) {
                SetFocus(display);
            } else if (wParam == tavix::msg::kKeyAltDown) {
                return SendMessage(combo, WM_CHAR, wParam, lParam);
            } else if (wParam == tavix::msg::kKeyTab || wParam == tavix::msg::kKeyShiftTab) {
                // Tab closes the list and, in a dialog box, moves on from the
                // combo box as it would from the display.
                SetFocus(display);
                if (c->pParent && (c->pParent->state & WF_DIALOG)) {
                    PostMessage(display, WM_CHAR, wParam, lParam);
                }
                return 1;
            }
            break;
        case WM_LBUTTONDOWN: {
            // A press outside the open list closes it, as one outside a
            // pop-up menu closes the menu.
            const WindowRecord* l = Resolve(hwnd);
            if (l && !Inside(l->rcWindow, x, y)) {
                if (GetCapture() == hwnd) ReleaseCapture();
                SetFocus(display);
                return 1;
            }
            break;
        }
        case WM_LBUTTONUP: {
            const WindowRecord* l = Resolve(hwnd);
            if (l && Inside(l->rcWindow, x, y)) {
                PostMessage(combo, WM_COMMAND, 0, MAKELONG(hwnd, LBN_DBLCLK));
                SetFocus(display);
            } else if (OnArrowCell(combo, x, y)) {
                return 1;
            }
            break;
        }
        case WM_LBUTTONDBLCLK: {
            // The second click of a quick re-opening on the arrow cell is
            // no choice of an item.
            const WindowRecord* l = Resolve(hwnd);
            if (l && !Inside(l->rcWindow, x, y)) return 1;
            break;
        }
        case WM_KILLFOCUS:
            if (wParam != hwnd) PostMessage(combo, CB_SHOWDROPDOWN, 0, 0);
            break;
        case WM_DESTROY:
            // Destroyed while open (with its combo box): the screen under it
            // comes back before the repaint.
            tavix::menu::PopSaveUnder(hwnd);
            break;
        default:
            break;
    }
    return ListBoxWndProc(hwnd, message, wParam, lParam);
}

}  // extern "C"
