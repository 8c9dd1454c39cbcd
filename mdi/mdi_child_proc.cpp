// DefMDIChildProc and TranslateMDISysAccel: what a document window does by
// default — closing with its bookkeeping, click activation, the system
// commands that maximise, restore, iconise and switch children, the
// commands of the frame-bar pop-up of a maximised child — and the keys the
// message loop turns into MDI commands (Ctrl+F4, Alt+Space).
#include "mdi/mdi_internal.h"

namespace tavix::mdi {
namespace {

constexpr WORD kMinusKey = '-';
constexpr WORD kCtrlF4 = 225;
constexpr WORD kSpace = ' ';
constexpr LPARAM kShiftAlt = 0x08;
constexpr LRESULT kDisabled = 3;

bool IsMaximizedChild(HWND hwnd) {
    return ClientZoomed(ClientOf(hwnd)) && (GetWindowStyle(hwnd) & WS_MAXIMIZE);
}

LRESULT OnSysCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    const HWND client = ClientOf(hwnd);
    switch (wParam & 0xFFF0) {
        case SC_RESTORE:
            if (IsMaximizedChild(hwnd)) {
                SetZoomed(client, hwnd, false);
                RestoreMDIChild(hwnd, true);
            } else if (GetProp(hwnd, kIconized)) {
                RestoreFromIcon(hwnd);
            }
            return 0;
        case SC_MINIMIZE:
            if (GetProp(hwnd, kIconized)) {
                RestoreFromIcon(hwnd);
            } else {
                SetProp(hwnd, kIconized, 1);
                MinimizeMDIChild(hwnd);
            }
            return 0;
        case SC_MAXIMIZE:
            if (IsMaximizedChild(hwnd)) {
                SetZoomed(client, hwnd, false);
                RestoreMDIChild(hwnd, true);
            } else if (ClientZoomed(client)) {
                // Another child is maximised: the state moves to this one.
                TransferMaximize(hwnd, ActiveOf(client));
                ActivateMDIChild(hwnd);
            } else {
                if (hwnd != ActiveOf(client)) ActivateMDIChild(hwnd);
                MaximizeMDIChild(hwnd);
                SetZoomed(client, hwnd, true);
            }
            return 0;
        case SC_NEXTWINDOW:
            ActivateNextMDIChild(hwnd);
            return 0;
        case SC_PREVWINDOW:
            ActivatePrevMDIChild(hwnd);
            return 0;
        case SC_KEYMENU:
            // The child's own system menu opens at once: the default
            // procedure would post Alt+- again, which comes back here.
            if (!ClientZoomed(client) && LOWORD(lParam) == kMinusKey) return OpenSystemMenu(hwnd);
            return SendMessage(client, WM_SYSCOMMAND, wParam, lParam);
        default:
            return CallBaseClassProc(hwnd, WM_SYSCOMMAND, wParam, lParam);
    }
}

// A child destroyed without WM_CLOSE or WM_MDIDESTROY (DestroyWindow, or
// its client or frame going away) leaves no trace in the MDI state: its
// entry, its maximised state and the active-child handles are cleared,
// without activating another child in the middle of a destruction.
void ForgetWhileDestroyed(HWND hwnd) {
    const HWND client = ClientOf(hwnd);
    RemoveWindowMenuEntry(hwnd);
    if (IsMaximizedChild(hwnd)) {
        SetZoomed(client, hwnd, false);
        RemoveChildSysMenuItem(client);
        SetFrameTitle(client, 0);
    }
    if (ActiveOf(client) == hwnd) SetProp(client, kActiveChild, 0);
    if (State().activeChild == hwnd) State().activeChild = 0;
}

}  // namespace
}  // namespace tavix::mdi

using namespace tavix::mdi;

extern "C" {

LRESULT DefMDIChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(hwnd)) return CallBaseClassProc(hwnd, message, wParam, lParam);
    switch (message) {
        case WM_CLOSE:
            if (!State().destroyGuard && IsMDIChild(hwnd)) {
                ForgetMDIChild(hwnd);
                RemoveProp(hwnd, kWeAreOne);
            }
            break;
        case WM_DESTROY:
            if (IsMDIChild(hwnd)) ForgetWhileDestroyed(hwnd);
            RemoveChildProperties(hwnd);
            break;
        case WM_MENUCHAR:
            if (wParam == kMinusKey) {
                if (ClientZoomed(ClientOf(hwnd))) return MAKELONG(0, 2);
                OpenSystemMenu(hwnd);
                return MAKELONG(0, 1);
            }
            SendMessage(FrameOf(ClientOf(hwnd)), WM_SYSCOMMAND, SC_KEYMENU, wParam);
            return MAKELONG(0, 1);
        case WM_MOUSEACTIVATE:
            if (!IsWindowEnabled(hwnd)) return kDisabled;
            ActivateMDIChild(hwnd);
            // The frame stays the active window: a child that took that
            // part would make the frame hear WM_ACTIVATE 0 and deactivate
            // the child just activated.
            return SendMessage(ClientOf(hwnd), WM_MOUSEACTIVATE, wParam, lParam);
        case WM_SYSCOMMAND:
            return OnSysCommand(hwnd, wParam, lParam);
        case WM_COMMAND:
            if (const UINT command = SystemCommandOf(wParam)) {
                SendMessage(hwnd, WM_SYSCOMMAND, command, lParam);
            }
            break;
        case WM_MENUNOTIFY:
            RetitleChildSysMenu(hwnd);
            break;
        case WM_MDIACTIVATE:
            if (!State().activateGuard) {
                if (wParam) {
                    ActivateMDIChild(hwnd);
                } else {
                    DeactivateMDIChild(hwnd);
                }
            }
            break;
        default:
            break;
    }
    return CallBaseClassProc(hwnd, message, wParam, lParam);
}

BOOL TranslateMDISysAccel(HWND hwndClient, MSG* lpMsg) {
    const HWND active = ActiveOf(hwndClient);
    if (!active || !lpMsg) return 0;
    if (lpMsg->message == WM_CHAR) {
        if (lpMsg->wParam == kCtrlF4) {
            lpMsg->hwnd = active;
            lpMsg->message = WM_SYSCOMMAND;
            lpMsg->wParam = SC_CLOSE;
            lpMsg->lParam = 0;
        } else if (lpMsg->wParam == kSpace && (lpMsg->lParam & kShiftAlt)) {
            lpMsg->hwnd = FrameOf(hwndClient);
        }
    }
    if (const HACCEL table = GetProp(active, kChildAccel)) {
        return TranslateAccelerator(hwndClient, table, lpMsg) & 0xFF;
    }
    return 0;
}

}  // extern "C"
