// TrackPopupMenu: a pop-up run modally for an owner window, which shows it
// in place of its menu bar while the loop runs. The command chosen reaches
// the owner as a posted WM_COMMAND, as from any menu.
#include "menu/menu_internal.h"

namespace tavix::menu {
namespace {

// Drops the messages still queued for menu windows, up to the first one for
// another window or for none.
void DropMenuMessages() {
    MSG m = {};
    for (;;) {
        const UINT message = PeekQueueHead(&m);
        if (message == 0) return;
        if (message != WM_REMOVED && !MenuRecord(m.hwnd)) return;
        RemoveQueueHead(&m);
    }
}

}  // namespace
}  // namespace tavix::menu

extern "C" int TrackPopupMenu(HMENU hMenu, UINT, int col, int row, int width, HWND owner,
                              const void*) {
    using namespace tavix::menu;
    if (!MenuRecord(hMenu) || !tavix::wm::Resolve(owner)) return 0;
    const HWND focus = GetFocus();
    const HMENU previousBar = GetMenu(owner);
    SetMenu(owner, hMenu);
    MoveWindowTo(hMenu, row, col);
    if (width > 0) {
        if (tavix::wm::WindowRecord* m = MenuRecord(hMenu)) {
            SizeWindow(hMenu, m->rcWindow.bottom - m->rcWindow.top + 1, width);
        }
    }
    LayoutMenuPopups(0, hMenu);
    SetFocus(hMenu);
    PaintMenu(hMenu);
    SetCapture(hMenu);

    // The loop stops at the command a choice posts, which stays queued for
    // the application's own loop; its id is the result also when the
    // focus came back first (a choice closes the menu before it posts).
    MSG last = {};
    bool escaped = false;
    for (;;) {
        MSG head = {};
        if (PeekQueueHead(&head) == WM_COMMAND) {
            last = head;
            break;
        }
        if (!GetMessage(&last, 0, 0, 0)) {
            PostMessage(last.hwnd, WM_QUIT, last.wParam, last.lParam);
            break;
        }
        if (last.hwnd != 0 && last.hwnd != hMenu && last.hwnd != owner) continue;
        DispatchMessage(&last);
        if (last.message == WM_CHAR && last.wParam == kKeyEsc) {
            escaped = true;
            break;
        }
        if (GetFocus() == owner || !IsOpen(hMenu)) {
            if (PeekQueueHead(&head) == WM_COMMAND) last = head;
            break;
        }
    }
    DropMenuMessages();
    ReleaseCapture();
    if (IsOpen(hMenu)) SendMessage(hMenu, WM_KILLFOCUS, 0, 1);
    SetMenu(owner, previousBar);
    if (tavix::wm::WindowRecord* m = MenuRecord(hMenu)) m->style |= WS_HIDDEN;
    SetFocus(tavix::wm::Resolve(focus) ? focus : owner);
    return escaped ? 0 : (last.wParam & 0xFF);
}
