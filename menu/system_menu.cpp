// The system menu: building the standard one for every WS_SYSMENU window
// and the reduced one of dialog boxes, and opening it from the keyboard
// (Alt+Space) or from the system-menu box, each in a modal loop that ends
// with the focus given back.
#include "menu/menu_internal.h"
#include "msg/msg_internal.h"

namespace tavix::menu {
namespace {

struct SystemItem {
    const char* text;
    UINT command;
    UINT flags;
};

constexpr SystemItem kStandardItems[] = {
    {"~Restore", SC_RESTORE, MF_GRAYED},
    {"~Move", SC_MOVE, 0},
    {"~Size", SC_SIZE, 0},
    {"Mi~nimize", SC_MINIMIZE, 0},
    {"Ma~ximize", SC_MAXIMIZE, 0},
    {nullptr, 0, MF_SEPARATOR},
    {"~Close", SC_CLOSE, 0},
};

HMENU BuildSystemMenu(HWND hwnd, const SystemItem* items, int count) {
    wm::WindowRecord* w = wm::Resolve(hwnd);
    if (!w) return 0;
    const HMENU menu = CreateMenu();
    wm::WindowRecord* m = MenuRecord(menu);
    if (!m || !(w = wm::Resolve(hwnd))) return 0;
    m->pParent = w;
    for (int i = 0; i < count; ++i) {
        ChangeMenu(menu, 0, items[i].text, items[i].command, items[i].flags | MF_APPEND);
    }
    ChangeMenu(menu, 0xFFFF, nullptr, menu, MF_POPUP);
    if (!(w = wm::Resolve(hwnd))) return 0;
    w->hSysMenu = menu;
    w->style |= WS_SYSMENU;
    MoveWindowTo(menu, w->rcWindow.top + 1, w->rcWindow.left);
    EnableMenuItem(menu, SC_RESTORE, MF_GRAYED | MF_BYCOMMAND);
    return menu;
}

HWND WindowWithSystemMenu(HWND hwnd) {
    for (wm::WindowRecord* w = wm::Resolve(hwnd); w; w = w->pParent) {
        if (MenuRecord(w->hSysMenu) && w->disableCount == 0) return w->hwnd;
    }
    return 0;
}

void WaitForMessage(MSG& m) {
    while (PeekQueueHead(&m) == 0) msg::WaitForEvents();
}

// The loop of an open system menu: its keys and mouse messages are
// dispatched until a command waits for the window (left in the queue), Esc,
// a press elsewhere (left in the queue) or the menu's closing. Returns 0
// after Esc.
BOOL RunSystemMenu(HWND hwnd, HMENU menu) {
    for (;;) {
        MSG m = {};
        WaitForMessage(m);
        if (m.message == WM_SYSCOMMAND) return 1;
        if (m.message == WM_LBUTTONDOWN) {
            wm::WindowRecord* w = wm::Resolve(hwnd);
            const int col = static_cast<int16_t>(LOWORD(m.lParam));
            const int row = static_cast<int16_t>(HIWORD(m.lParam));
            const bool onBox = w && row == w->rcWindow.top && col == w->rcWindow.left;
            if (WindowFromPoint(m.lParam) != menu && !onBox) return 1;
            SetCapture(menu);
        }
        RemoveQueueHead(&m);
        if (m.hwnd != menu && m.hwnd != 0 && m.hwnd != hwnd) continue;
        DispatchMessage(&m);
        if (m.message == WM_CHAR && m.wParam == kKeyEsc) return 0;
        if (m.message == WM_LBUTTONDOWN && GetCapture() != menu) return 1;
        // Closed without a command (an item that is grayed): nothing more
        // will come for the menu.
        if (!IsOpen(menu) && PeekQueueHead(&m) != WM_SYSCOMMAND) return 1;
    }
}

// The menu opens below the system-menu box, moved up and left as far as it
// must to stay on the screen (the box of an icon lies near the bottom).
void PlaceOnScreen(HMENU menu, const wm::WindowRecord* w) {
    wm::WindowRecord* m = MenuRecord(menu);
    if (!m) return;
    const int height = m->rcWindow.bottom - m->rcWindow.top + 1;
    const int width = m->rcWindow.right - m->rcWindow.left + 1;
    int row = w->rcWindow.top + 1;
    int col = w->rcWindow.left;
    if (row + height > GetScreenRows()) row = GetScreenRows() - height;
    if (col + width > GetScreenCols()) col = GetScreenCols() - width;
    if (row < 0) row = 0;
    if (col < 0) col = 0;
    if (row != m->rcWindow.top || col != m->rcWindow.left) MoveWindowTo(menu, row, col);
}

BOOL OpenAndRun(HWND hwnd, bool byMouse) {
    wm::WindowRecord* w = wm::Resolve(hwnd);
    const HMENU menu = w ? w->hSysMenu : 0;
    if (!MenuRecord(menu)) return 0;
    PlaceOnScreen(menu, w);
    const HWND focus = GetFocus();
    SetFocus(menu);
    PaintMenu(menu);
    SetCapture(menu);
    if (byMouse) {
        if (wm::WindowRecord* m = MenuRecord(menu)) {
            SendMessage(menu, WM_LBUTTONDOWN, 0, MAKELONG(m->rcClient.left, m->rcClient.top));
        }
    }
    const BOOL result = RunSystemMenu(hwnd, menu);
    ReleaseCapture();
    SetFocus(wm::Resolve(focus) ? focus : hwnd);
    return result;
}

}  // namespace
}  // namespace tavix::menu

extern "C" {

HMENU CreateSystemMenu(HWND hwnd) {
    return tavix::menu::BuildSystemMenu(
        hwnd, tavix::menu::kStandardItems,
        sizeof tavix::menu::kStandardItems / sizeof tavix::menu::kStandardItems[0]);
}

HMENU CreateDialogSystemMenu(HWND hDlg) {
    tavix::wm::WindowRecord* w = tavix::wm::Resolve(hDlg);
    // A menu has no system menu of its own.
    if (!w || (w->state & WF_MENU)) return 0;
    if (tavix::menu::MenuRecord(w->hSysMenu)) return w->hSysMenu;
    tavix::menu::SystemItem items[2];
    int count = 0;
    if (w->style & WS_MOVABLE) items[count++] = {"~Move", SC_MOVE, 0};
    items[count++] = {"~Close", SC_CLOSE, 0};
    return tavix::menu::BuildSystemMenu(hDlg, items, count);
}

BOOL OpenSystemMenu(HWND hwnd) {
    const HWND owner = tavix::menu::WindowWithSystemMenu(hwnd);
    if (!owner) return 0;
    tavix::menu::OpenAndRun(owner, false);
    return 1;
}

BOOL TrackSystemMenu(HWND hwnd) {
    return tavix::menu::OpenAndRun(hwnd, true);
}

}  // extern "C"
