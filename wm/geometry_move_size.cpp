// Moving and sizing a window. A move carries the whole subtree along (each
// window hears its own WM_MOVE) with the menu bar and the system menu; a
// size keeps the top-left cell and lays the frame scroll bars and the menu
// bar out again along the new edges.
#include <vector>

#include "tavix.h"
#include "wm/geometry_internal.h"
#include "wm/menu_seam.h"

using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

namespace {

int16_t Cell(int value) {
    return static_cast<int16_t>(value);
}

}  // namespace

extern "C" {

BOOL MoveWindowTo(HWND hwnd, int row, int col) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 0;
    const int oldTop = w->rcWindow.top;
    const int oldLeft = w->rcWindow.left;
    w->rcWindow = {Cell(col), Cell(row), Cell(col + (w->rcWindow.right - oldLeft)),
                   Cell(row + (w->rcWindow.bottom - oldTop))};
    UpdateClientRect(hwnd);
    SendMessage(hwnd, WM_MOVE, 0, MAKELONG(col, row));

    // Procedures may destroy or re-parent windows while they hear WM_MOVE:
    // the children are taken first and each is checked before it moves.
    if ((w = Resolve(hwnd)) == nullptr) return 1;
    std::vector<HWND> children;
    for (WindowRecord* c = w->pFirstChild; c; c = c->pNextSibling) children.push_back(c->hwnd);
    for (HWND child : children) {
        WindowRecord* c = Resolve(child);
        if (!c || c->pParent != Resolve(hwnd)) continue;
        MoveWindowTo(child, row + c->rcWindow.top - oldTop, col + c->rcWindow.left - oldLeft);
    }

    if ((w = Resolve(hwnd)) == nullptr) return 1;
    if (w->hMenu) tavix::wm::Menus().layoutMenuPopups(hwnd, w->hMenu);
    if ((w = Resolve(hwnd)) == nullptr) return 1;
    // The system menu opens just below the system-menu box.
    if (Resolve(w->hSysMenu)) MoveWindowTo(w->hSysMenu, w->rcWindow.top + 1, w->rcWindow.left);
    return 1;
}

LRESULT SizeWindow(HWND hwnd, int height, int width) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 0;
    w->rcWindow.right = Cell(w->rcWindow.left + width - 1);
    w->rcWindow.bottom = Cell(w->rcWindow.top + height - 1);
    UpdateClientRect(hwnd);
    WPARAM kind = (w->style & WS_MAXIMIZE) ? 1 : (w->style & WS_MINIMIZE) ? 2 : 0;
    LPARAM size = MAKELONG(tavix::screen::Width(w->rcClient), tavix::screen::Height(w->rcClient));
    LRESULT result = SendMessage(hwnd, WM_SIZE, kind, size);

    w = Resolve(hwnd);
    if (!w || tavix::wm::RootClassOf(w) == tavix::wm::kScrollBarClass || (w->state & WF_MENU)) {
        return result;
    }
    tavix::wm::FrameScrollBars bars = tavix::wm::GetFrameScrollBars(w);
    if (bars.horizontal) {
        SizeWindow(bars.horizontal, 1, tavix::screen::Width(w->rcClient));
        if ((w = Resolve(hwnd)) == nullptr) return result;
        MoveWindowTo(bars.horizontal, w->rcWindow.bottom, w->rcClient.left);
    }
    if ((w = Resolve(hwnd)) == nullptr) return result;
    if (bars.vertical) {
        const int menuRow = w->hMenu ? 1 : 0;
        SizeWindow(bars.vertical, tavix::screen::Height(w->rcClient) + menuRow, 1);
        if ((w = Resolve(hwnd)) == nullptr) return result;
        const int borderRow = (w->style & WS_BORDER) ? 1 : 0;
        MoveWindowTo(bars.vertical, w->rcWindow.top + borderRow, w->rcWindow.right);
    }
    if ((w = Resolve(hwnd)) == nullptr) return result;
    if (Resolve(w->hMenu)) {
        HMENU menu = w->hMenu;
        SizeWindow(menu, 1, tavix::screen::Width(w->rcClient));
        tavix::wm::Menus().layoutMenuPopups(hwnd, menu);
    }
    return result;
}

}  // extern "C"
