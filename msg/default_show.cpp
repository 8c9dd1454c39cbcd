// WM_SHOW in the default window procedure: the window tree is shown or
// hidden, then the show code's action follows (a repaint, iconising,
// maximising or restoring). Child windows are not iconised or restored by
// a show code.
#include "msg/default_proc_internal.h"
#include "tavix.h"
#include "wm/geometry_internal.h"

using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

namespace tavix::msg {
namespace {

constexpr DWORD kChildStyles = WS_CHILD | WS_CHILDLIKE;

}  // namespace

LRESULT DefaultShow(HWND hwnd, WPARAM code) {
    wm::ShowWindowTree(hwnd, code != SW_HIDE);
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 1;
    const bool childLike = (w->style & kChildStyles) != 0;
    switch (code) {
        case SW_HIDE:
            if (w->pParent && (w->pParent->state & WF_DIALOG)) {
                PaintWindowTree(w->pParent->hwnd);
            } else {
                RepaintScreen();
            }
            break;
        case SW_SHOW:
            PaintWindowTree(hwnd);
            break;
        case SW_SHOWMINIMIZED:
            if (!(w->style & WS_MINIMIZE) && !childLike) {
                SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
            }
            break;
        case SW_SHOWMAXIMIZED:
            if (!(w->style & WS_MAXIMIZE)) ToggleMaximize(hwnd);
            break;
        case SW_RESTORE:
            if (w->style & WS_MINIMIZE) {
                if (!childLike) SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
            } else if (w->style & WS_MAXIMIZE) {
                ToggleMaximize(hwnd);
            }
            break;
        default:
            break;
    }
    return 1;
}

}  // namespace tavix::msg
