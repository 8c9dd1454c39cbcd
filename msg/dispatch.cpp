// Dispatch: choosing the receiver of a queued message. Keys and pastes go to
// the focus window (or the desktop), with Alt+Space, F10 and Ctrl+F6
// translated here; mouse messages go to the capture or the window under the
// mouse, after click activation for button presses.
#include "msg/key_codes.h"
#include "msg/msg_internal.h"
#include "tavix.h"
#include "wm/builtin_classes.h"
#include "wm/menu_seam.h"
#include "wm/wm_internal.h"

namespace tavix::msg {
namespace {

// kNoActivation is compared with the answer to WM_MOUSEACTIVATE; the other three are answers to
// WM_SETCURSOR.
constexpr LRESULT kNoActivation = 3;
constexpr LRESULT kGoOn = 1;
constexpr LRESULT kRefused = 2;
constexpr LRESULT kBeep = -1;

// Returns false when the key was consumed (Alt+Space opened a system menu).
bool RouteKey(MSG& m) {
    // The input poller queues keys with window 0, so the receiver is the window that has the focus
    // at dispatch, not when the key was read.
    if (m.hwnd == 0) m.hwnd = GetFocus() ? GetFocus() : GetDesktopWindow();
    BYTE shift = static_cast<BYTE>(m.lParam & 0xFF);
    if (m.message != WM_CHAR) return true;
    if (shift & kShiftAlt) {
        return !(m.wParam == kKeySpace && wm::Menus().openSystemMenu(m.hwnd));
    }
    if (m.wParam == kKeyF10 && !(shift & kShiftModifiers)) {
        // The F10 key itself still goes on to the window; the menu bar gets the focus only when
        // the posted WM_MENUKEY is dispatched.
        PostMessage(m.hwnd, WM_MENUKEY, 0, 0);
    } else if (m.wParam == kKeyCtrlF6) {
        m.message = WM_SYSCOMMAND;
        m.wParam = (shift & kShiftEither) ? SC_PREVWINDOW : SC_NEXTWINDOW;
        m.lParam = 0;
    }
    return true;
}

// Climbs from the focus window to the nearest one with a menu bar. Meeting a menu window first
// ends the climb, so an open menu keeps the focus.
void FocusMenuBar() {
    wm::WindowRecord* w = wm::Resolve(GetFocus());
    for (; w; w = w->pParent) {
        if (w->state & WF_MENU) return;
        if (w->hMenu) {
            SetFocus(w->hMenu);
            return;
        }
    }
}

void SendActivation(HWND hwnd, WPARAM how, HWND other) {
    SendMessage(hwnd, WM_ACTIVATE, how, MAKELONG(0, other));
    SendMessage(hwnd, WM_NCACTIVATE, how ? 1 : 0, 0);
}

void ClickActivation(const MSG& m, HWND target) {
    LRESULT r = SendMessage(target, WM_SETCURSOR, 0, m.lParam);
    if (r == kGoOn && wm::IsMenuWindow(target) && GetFocus() != target) {
        SetFocus(target);
    } else if (r == kGoOn) {
        HWND old = GetActiveWindow();
        // Cleared so that the handle read back after WM_MOUSEACTIVATE shows which window, if any,
        // was activated on the way up the parents. An answer of 3 puts the old one back.
        SetActiveWindowHandle(0);
        LRESULT a = SendMessage(target, WM_MOUSEACTIVATE, 0, MAKELONG(r, m.message));
        if (a == kNoActivation) {
            SetActiveWindowHandle(old);
        } else {
            HWND now = GetActiveWindow();
            if (old != now) {
                SendMessage(old, WM_ACTIVATE, 0, MAKELONG(0, now));
                SendMessage(old, WM_NCACTIVATE, 0, 0);
                if (now) SendActivation(now, 2, old);
            }
            // Tested after the activation above, which may have moved the focus. If a parent was
            // activated for a clicked child, the child still gets its own WM_ACTIVATE here.
            if (target != GetFocus()) SendActivation(target, 2, old);
        }
    } else if (r == kBeep || (r & 0xFFFF) == 0xFFFF) {
        MessageBeep();
    }
    bool refusedOrBeeped = r == kRefused || r == kBeep || (r & 0xFFFF) == 0xFFFF;
    // A disabled window answers WM_SETCURSOR with 2 by default, so it is not activated, but a menu
    // that has the focus still receives the left press.
    if (m.message == WM_LBUTTONDOWN && refusedOrBeeped && wm::IsMenuWindow(GetFocus())) {
        SendMessage(GetFocus(), m.message, m.wParam, m.lParam);
    }
}

bool IsRoutedMouseMessage(UINT message) {
    return (message >= WM_MOUSEMOVE && message <= WM_RBUTTONDBLCLK) || message == WM_MOUSEREPEAT;
}

}  // namespace
}  // namespace tavix::msg

extern "C" BOOL DispatchMessage(MSG* lpMsg) {
    if (!lpMsg) return 0;
    MSG& m = *lpMsg;
    if (m.message == WM_CHAR || m.message == WM_KEYCOMMAND || m.message == WM_PASTETEXT) {
        if (!tavix::msg::RouteKey(m)) return 0;
    } else if (m.message == WM_MENUKEY) {
        tavix::msg::FocusMenuBar();
    } else if (tavix::msg::IsRoutedMouseMessage(m.message)) {
        HWND target;
        // A capture counts only while its holder also has the focus; click activation is then
        // skipped.
        if (GetFocus() && GetFocus() == GetCapture()) {
            target = GetFocus();
        } else {
            target = m.hwnd ? m.hwnd : WindowFromPoint(m.lParam);
            if (!target) return 1;
            if (m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN) {
                tavix::msg::ClickActivation(m, target);
            }
        }
        m.hwnd = target;
    }
    // Resolved only now, because the activation messages may have destroyed the target. The result
    // is 1 even if nothing is sent.
    if (tavix::wm::Resolve(m.hwnd)) SendMessage(m.hwnd, m.message, m.wParam, m.lParam);
    return 1;
}
