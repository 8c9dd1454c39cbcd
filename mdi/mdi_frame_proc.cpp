// DefFrameProc: what the frame of an MDI application does by default —
// activation and focus passed to the active child, a maximised child kept
// over the whole client when the frame is sized, the Window-menu commands,
// and commands and menu messages forwarded to the active child.
#include "mdi/mdi_internal.h"

namespace tavix::mdi {
namespace {

constexpr WORD kMinusKey = '-';
constexpr WPARAM kSizeIconic = 2;

void OnSize(HWND client, WPARAM kind) {
    const HWND active = ActiveOf(client);
    if (kind == kSizeIconic || !ClientZoomed(client) || !IsWindow(active)) return;
    // The same rectangle as maximising gives, for the client's new size.
    const RECT r = MaximizedRect(client, active);
    SetWindowPos(active, 0, r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1,
                 SWP_NOZORDER | SWP_NOREDRAW);
    RepaintScreen();
}

// A command of a Window-menu entry activates its child, taking the
// maximised state along or bringing it back from its icon.
bool OnWindowMenuCommand(HWND client, WPARAM id) {
    const WORD base = GetProp(client, kFirstChildId);
    const WORD count = GetProp(client, kChildCount);
    if (!(static_cast<unsigned>(id) > base && static_cast<unsigned>(id) <= base + count)) {
        return false;
    }
    const HWND active = ActiveOf(client);
    for (HWND child : ChildrenOldestFirst(client)) {
        if (child == active || GetProp(child, kChildId) != id) continue;
        if (ClientZoomed(client)) {
            TransferMaximize(child, active);
        } else if (GetProp(child, kIconized)) {
            RestoreFromIcon(child);
        }
        ActivateMDIChild(child);
        break;
    }
    return true;
}

}  // namespace
}  // namespace tavix::mdi

using namespace tavix::mdi;

extern "C" {

LRESULT DefFrameProc(HWND hwndFrame, HWND hwndClient, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND active = ActiveOf(hwndClient);
    switch (message) {
        case WM_ACTIVATE:
            if (active) {
                if (wParam == 0) {
                    DeactivateMDIChild(active);
                } else {
                    ActivateMDIChild(active);
                }
            }
            break;
        case WM_SETFOCUS:
            if (active) SetFocus(active);
            break;
        case WM_SIZE:
            OnSize(hwndClient, wParam);
            break;
        case WM_MENUCHAR:
            if (wParam == kMinusKey && active) {
                if (ClientZoomed(hwndClient)) return MAKELONG(0, 2);
                // Opened at once; a request left for GetMDIMessage as well
                // would open it a second time after it closed.
                OpenSystemMenu(active);
                return MAKELONG(0, 1);
            }
            break;
        case WM_DESTROY:
            DeleteAtom(GetProp(hwndClient, kFrameTitle));
            break;
        case WM_COMMAND:
            if (!OnWindowMenuCommand(hwndClient, wParam) && active) {
                return SendMessage(active, message, wParam, lParam);
            }
            break;
        case WM_INITMENU:
        case WM_MENUNOTIFY:
            if (active) SendMessage(active, message, wParam, lParam);
            break;
        default:
            break;
    }
    return CallBaseClassProc(hwndFrame, message, wParam, lParam);
}

BOOL GetMDIMessage(HWND hwndClient, MSG* lpMsg, HWND hwnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
    (void)hwndClient;
    return GetMessage(lpMsg, hwnd, wMsgFilterMin, wMsgFilterMax);
}

}  // extern "C"
