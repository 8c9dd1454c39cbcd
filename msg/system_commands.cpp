// WM_SYSCOMMAND in the default window procedure: closing (and ending the
// program when a top-level window agrees), restoring, iconising,
// maximising, the keyboard move and size, and Alt+key from the system menu
// key.
#include "msg/default_proc_internal.h"
#include "msg/key_codes.h"
#include "msg/msg_internal.h"
#include "tavix.h"
#include "wm/menu_seam.h"
#include "wm/wm_internal.h"

using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

namespace tavix::msg {
namespace {

void Close(HWND hwnd) {
    LRESULT r = SendMessage(hwnd, WM_CLOSE, 0, 0);
    WindowRecord* w = Resolve(hwnd);
    if (r == 0 || !w || w->pParent != wm::DesktopRecord() || (w->state & WF_DIALOG)) return;
    if (SendMessage(hwnd, WM_QUERYENDSESSION, 0, 0) == 1) PostQuitMessage(0);
}

}  // namespace

LRESULT DefaultSysCommand(HWND hwnd, WPARAM command, LPARAM lParam) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 1;
    switch (command) {
        case SC_CLOSE:
            Close(hwnd);
            break;
        case SC_RESTORE:
            // An iconised window comes back from its icon first, even when it
            // was maximised before: it returns maximised, and the next
            // restore undoes the maximising.
            if (w->style & WS_MINIMIZE) {
                ToggleMinimize(hwnd);
            } else if (w->style & WS_MAXIMIZE) {
                ToggleMaximize(hwnd);
            }
            break;
        case SC_MINIMIZE:
            ToggleMinimize(hwnd);
            break;
        case SC_MAXIMIZE:
            if (!(w->style & WS_MAXIMIZE)) ToggleMaximize(hwnd);
            break;
        case SC_MOVE:
            TrackMoveSize(hwnd, kTrackMove, 0, w->rcWindow.left);
            break;
        case SC_SIZE:
            TrackMoveSize(hwnd, kTrackSize, 0, w->rcWindow.left);
            break;
        case SC_KEYMENU: {
            const WORD ch = LOWORD(lParam);
            if (ch == kKeySpace) return wm::Menus().openSystemMenu(hwnd) & 0xFF;
            if (WORD key = AltKeyForCharacter(ch)) PostMessage(hwnd, WM_CHAR, key, 0);
            break;
        }
        default:
            break;
    }
    return 1;
}

}  // namespace tavix::msg
