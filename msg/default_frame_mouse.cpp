// The frame's mouse actions in the default window procedure. A press on the
// top row raises the window and then hits the system-menu box (left cell),
// the maximise or restore box (last cell), the minimise box (the cell
// before it) or starts a move; a press on the bottom-right cell starts a
// size; a double click on the system-menu box closes the window.
#include "msg/default_proc_internal.h"
#include "tavix.h"
#include "wm/menu_seam.h"
#include "wm/wm_internal.h"

using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

namespace tavix::msg {
namespace {

int ColumnOf(LPARAM lParam) {
    return static_cast<int16_t>(LOWORD(lParam));
}

int RowOf(LPARAM lParam) {
    return static_cast<int16_t>(HIWORD(lParam));
}

}  // namespace

LRESULT DefaultButtonDown(HWND hwnd, LPARAM lParam) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 1;
    const int col = ColumnOf(lParam);
    const int row = RowOf(lParam);
    if (row == w->rcWindow.top) {
        BringWindowToTop(hwnd);
        if ((w = Resolve(hwnd)) == nullptr) return 1;
        const RECT r = w->rcWindow;
        const DWORD style = w->style;
        if ((style & WS_SYSMENU) && col == r.left) return wm::Menus().trackSystemMenu(hwnd);
        if ((style & WS_MAXIMIZEBOX) && col == r.right) {
            const bool restore = (style & (WS_MAXIMIZE | WS_MINIMIZE)) != 0;
            return SendMessage(hwnd, WM_SYSCOMMAND, restore ? SC_RESTORE : SC_MAXIMIZE, 0);
        }
        if ((style & WS_MINIMIZEBOX) && col == r.right - 1 && !(style & WS_MINIMIZE)) {
            return SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        }
        if (style & WS_MOVABLE) return TrackMoveSize(hwnd, kTrackMove, row, col);
        return 1;
    }
    const RECT r = w->rcWindow;
    if ((w->style & WS_SIZABLE) && row == r.bottom && col == r.right && !(w->style & WS_MINIMIZE)) {
        return TrackMoveSize(hwnd, kTrackSize, row, col);
    }
    return 1;
}

LRESULT DefaultDoubleClick(HWND hwnd, LPARAM lParam) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 1;
    if ((w->style & WS_SYSMENU) && RowOf(lParam) == w->rcWindow.top &&
        ColumnOf(lParam) == w->rcWindow.left) {
        PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    return 1;
}

}  // namespace tavix::msg
