// MenuWndProc, the window procedure of every menu window: it draws the
// menu, runs menu mode through the focus messages, the keys and the mouse,
// and passes the commands and notifications of its items on to the window
// that owns the menu.
#include "menu/menu_internal.h"

namespace tavix::menu {
namespace {

constexpr int kMenuColour = 3;

void PostToParent(HMENU hMenu, UINT message, WPARAM wParam, LPARAM lParam) {
    if (HWND parent = ParentOf(hMenu)) PostMessage(parent, message, wParam, lParam);
}

// A command rewritten by the accelerator translation (lParam high word set)
// opens or chooses the bar item with that id.
void BarCommand(HMENU hMenu, WPARAM id) {
    MenuInfo* info = Info(hMenu);
    if (!info || IsPopup(info)) return;
    const int position = GetMenuItemIndex(hMenu, id);
    info->mflags &= static_cast<uint8_t>(~kSelectOnMove);
    if (SelectMenuItem(hMenu, position, true) == -2) return;
    PaintMenu(hMenu);
    OpenOrChoose(hMenu);
}

}  // namespace
}  // namespace tavix::menu

extern "C" LRESULT MenuWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    using namespace tavix::menu;
    if (!MenuRecord(hwnd)) return 0;
    switch (message) {
        case WM_PAINT:
            DrawMenuBar(hwnd);
            return 1;
        case WM_SETFOCUS:
            EnterMenuMode(hwnd, wParam);
            return 1;
        case WM_KILLFOCUS:
            LeaveMenuMode(hwnd, wParam, lParam);
            return 1;
        case WM_CHAR:
            MenuChar(hwnd, wParam);
            return 1;
        case MM_SELECTITEM:
            SelectByPosition(hwnd, static_cast<int16_t>(wParam));
            return 1;
        case WM_COMMAND:
        case WM_SYSCOMMAND:
        case WM_KEYCOMMAND:
            if (HIWORD(lParam) == 0) {
                PostToParent(hwnd, message, wParam, lParam);
            } else {
                BarCommand(hwnd, wParam);
            }
            return 1;
        case WM_MENUSELECT:
        case WM_INITMENU:
        case WM_MENUNOTIFY:
            PostToParent(hwnd, message, wParam, lParam);
            return 1;
        case WM_NCACTIVATE:
        case WM_SETCURSOR:
            return 1;
        case WM_SYSCOLORCHANGE:
            if (wParam == 2 || wParam == 3) {
                SetMenuDefaultAttr(GetSysColor(hwnd, kMenuColour));
                SendMessage(hwnd, WM_PAINT, 0, 0);
            }
            return 1;
        case WM_LBUTTONDOWN:
            MenuButtonDown(hwnd, lParam);
            return 1;
        case WM_LBUTTONUP:
            MenuButtonUp(hwnd, lParam);
            return 1;
        case WM_MOUSEMOVE:
            MenuMouseMove(hwnd, lParam);
            return 1;
        case WM_LBUTTONDBLCLK:
            MenuDoubleClick(hwnd, lParam);
            return 1;
        case WM_DESTROY:
            ReleaseItems(hwnd);
            break;
        default:
            break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}
