// Menu mode by mouse: a press on the bar opens an item, a drag across the
// bar switches drop-downs, a release on an item chooses it, a press outside
// closes the menu (and passes the press on to the window below when it
// falls on the menu's parent), and a double click on the system-menu box
// closes the window.
#include "menu/menu_internal.h"

namespace tavix::menu {
namespace {

struct ClientPoint {
    int row;
    int col;
};

int ScreenCol(LPARAM lParam) {
    return static_cast<int16_t>(LOWORD(lParam));
}
int ScreenRow(LPARAM lParam) {
    return static_cast<int16_t>(HIWORD(lParam));
}

ClientPoint ToClient(const wm::WindowRecord* w, LPARAM lParam) {
    return {ScreenRow(lParam) - w->rcClient.top, ScreenCol(lParam) - w->rcClient.left};
}

bool InClient(const wm::WindowRecord* w, LPARAM lParam) {
    const int row = ScreenRow(lParam), col = ScreenCol(lParam);
    return row >= w->rcClient.top && row <= w->rcClient.bottom && col >= w->rcClient.left &&
           col <= w->rcClient.right;
}

// The parent's client area, one row taller upwards when this menu is the
// parent's menu bar (the bar stands in that row).
bool InParentArea(const wm::WindowRecord* m, LPARAM lParam) {
    const wm::WindowRecord* p = m->pParent;
    if (!p) return false;
    RECT area = p->rcClient;
    if (p->hMenu == m->hwnd) area.top = static_cast<int16_t>(area.top - 1);
    const int row = ScreenRow(lParam), col = ScreenCol(lParam);
    return row >= area.top && row <= area.bottom && col >= area.left && col <= area.right;
}

// The system-menu box of the window whose system menu this is: two rows
// above and one column left of the menu's client area.
bool OnSystemMenuBox(const wm::WindowRecord* m, LPARAM lParam) {
    if (!IsSystemMenuOf(m)) return false;
    const ClientPoint p = ToClient(m, lParam);
    return p.row == -2 && p.col == -1;
}

void BarButtonDown(HMENU hMenu, const wm::WindowRecord* m, LPARAM lParam) {
    const int position = MenuBarHitTest(hMenu, ToClient(m, lParam).col);
    if (position < 0) return;
    SetCapture(hMenu);
    SetMouseTracking(true);
    if (SelectMenuItem(hMenu, position, true) == -2) return;
    PaintMenu(hMenu);
    OpenOrChoose(hMenu);
}

// A drag from a pop-up back onto its bar: the bar item under the pointer
// takes over.
void PopupOverBar(HMENU hMenu, LPARAM lParam) {
    const HMENU bar = ParentOf(hMenu);
    wm::WindowRecord* b = MenuRecord(bar);
    if (!b || IsPopup(InfoOf(b))) return;
    const int position = MenuBarHitTest(bar, ScreenCol(lParam) - b->rcClient.left);
    if (position < 0 || position == InfoOf(b)->sel) return;
    SendMessage(hMenu, WM_KILLFOCUS, 0, 1);
    if (PopupOf(ItemAt(Info(bar), position))) {
        SendMessage(bar, WM_LBUTTONDOWN, 0, lParam);
        return;
    }
    SetFocusNoNotify(bar);
    if (SelectMenuItem(bar, position, true) != -2) PaintMenu(bar);
}

}  // namespace

int MenuBarHitTest(HMENU hMenu, int column) {
    MenuInfo* info = Info(hMenu);
    if (!info) return -1;
    int position = 0;
    for (ListNode* node = info->items; node; node = node->next, ++position) {
        auto* item = static_cast<MenuItem*>(node->data);
        if (!item || !item->text) continue;
        const int col = GetMenuBarItemColumn(hMenu, position);
        if (column >= col && column < col + VisibleLength(item->text)) {
            return (item->flags & MF_GRAYED) ? -1 : position;
        }
    }
    return -1;
}

void MenuButtonDown(HMENU hMenu, LPARAM lParam) {
    wm::WindowRecord* m = MenuRecord(hMenu);
    if (!m) return;
    MenuInfo* info = InfoOf(m);
    info->mflags &= static_cast<uint8_t>(~kSelectOnMove);
    if (!InClient(m, lParam)) {
        const HWND parent = ParentOf(hMenu);
        const bool passOn = InParentArea(m, lParam);
        SendMessage(hMenu, WM_KILLFOCUS, 0, 0);
        if (parent && passOn) PostMessage(parent, WM_LBUTTONDOWN, 0, lParam);
        return;
    }
    if (!IsPopup(info)) {
        BarButtonDown(hMenu, m, lParam);
        return;
    }
    const int row = ToClient(m, lParam).row;
    if (row < 0 || row >= info->count) return;
    if (SelectMenuItem(hMenu, row, true) != -2) PaintMenu(hMenu);
    SetCapture(hMenu);
    SetMouseTracking(true);
}

void MenuButtonUp(HMENU hMenu, LPARAM lParam) {
    wm::WindowRecord* m = MenuRecord(hMenu);
    if (!m) return;
    MenuInfo* info = InfoOf(m);
    if (!MouseTracking()) {
        if (!IsPopup(info) && GetFocus() == hMenu &&
            MenuBarHitTest(hMenu, ToClient(m, lParam).col) < 0) {
            SetFocus(info->hwndPrevFocus);
        }
        return;
    }
    info->mflags &= static_cast<uint8_t>(~kSelectOnMove);
    if (InClient(m, lParam)) {
        ChooseSelected(hMenu);
    } else if (!m->pParent) {
        // nothing more
    } else if (OnSystemMenuBox(m, lParam) || InParentArea(m, lParam)) {
        ReleaseCapture();
    } else {
        SendMessage(hMenu, WM_KILLFOCUS, 0, 0);
    }
    SetMouseTracking(false);
}

void MenuMouseMove(HMENU hMenu, LPARAM lParam) {
    wm::WindowRecord* m = MenuRecord(hMenu);
    if (!m || !MouseTracking() || !IsLeftButtonDown()) return;
    MenuInfo* info = InfoOf(m);
    if (!IsPopup(info)) {
        if (!InClient(m, lParam)) return;
        const int position = MenuBarHitTest(hMenu, ToClient(m, lParam).col);
        if (position < 0 || position == info->sel) return;
        if (SelectMenuItem(hMenu, position, true) == -2) return;
        PaintMenu(hMenu);
        OpenSubMenu(hMenu, position);
        return;
    }
    if (InClient(m, lParam)) {
        const int row = ToClient(m, lParam).row;
        if (row < 0 || row >= info->count || row == info->sel) return;
        SelectMenuItem(hMenu, row, true);
        PaintMenu(hMenu);
        return;
    }
    if (ScreenRow(lParam) == m->rcWindow.top - 1) PopupOverBar(hMenu, lParam);
}

void MenuDoubleClick(HMENU hMenu, LPARAM lParam) {
    wm::WindowRecord* m = MenuRecord(hMenu);
    if (!m || !OnSystemMenuBox(m, lParam)) return;
    ReleaseCapture();
    SetMouseTracking(false);
    PostMessage(m->pParent->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace tavix::menu
