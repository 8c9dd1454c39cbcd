// The tables of the menu and dialog seam and their defaults: what the
// window system does for these calls while no module has installed itself.
#include "wm/menu_seam.h"

namespace tavix::wm {
namespace {

BOOL NoSetMenu(HWND, HMENU) {
    return 0;
}
BOOL NoDrawMenuBar(HWND) {
    return 1;
}
BYTE NoEnableMenuItem(HMENU, UINT, UINT) {
    return 0;
}
void NoLayout(HWND, HMENU) {}
// Without the menu module a menu can only be a plain window.
BOOL DestroyMenuWindow(HMENU hMenu) {
    return DestroyWindow(hMenu);
}
HMENU NoSystemMenu(HWND) {
    return 0;
}
BOOL NoMenuOpened(HWND) {
    return 0;
}
HMENU NoClassMenu(WORD, const char*) {
    return 0;
}
HWND NoDialogOwner(HWND) {
    return 0;
}

constexpr MenuSeam kDefaultMenus = {NoSetMenu,    NoDrawMenuBar,     NoEnableMenuItem,
                                    NoLayout,     DestroyMenuWindow, NoSystemMenu,
                                    NoMenuOpened, NoMenuOpened,      NoClassMenu};
constexpr DialogSeam kDefaultDialogs = {NoDialogOwner};

MenuSeam menus = kDefaultMenus;
DialogSeam dialogs = kDefaultDialogs;

template <typename F>
void Take(F& slot, F given, F fallback) {
    slot = given ? given : fallback;
}

}  // namespace

void InstallMenuSeam(const MenuSeam& seam) {
    Take(menus.setMenu, seam.setMenu, kDefaultMenus.setMenu);
    Take(menus.drawMenuBar, seam.drawMenuBar, kDefaultMenus.drawMenuBar);
    Take(menus.enableMenuItem, seam.enableMenuItem, kDefaultMenus.enableMenuItem);
    Take(menus.layoutMenuPopups, seam.layoutMenuPopups, kDefaultMenus.layoutMenuPopups);
    Take(menus.destroyMenu, seam.destroyMenu, kDefaultMenus.destroyMenu);
    Take(menus.createSystemMenu, seam.createSystemMenu, kDefaultMenus.createSystemMenu);
    Take(menus.openSystemMenu, seam.openSystemMenu, kDefaultMenus.openSystemMenu);
    Take(menus.trackSystemMenu, seam.trackSystemMenu, kDefaultMenus.trackSystemMenu);
    Take(menus.loadClassMenu, seam.loadClassMenu, kDefaultMenus.loadClassMenu);
}

void InstallDialogSeam(const DialogSeam& seam) {
    Take(dialogs.dialogOwner, seam.dialogOwner, kDefaultDialogs.dialogOwner);
}

const MenuSeam& Menus() {
    return menus;
}
const DialogSeam& Dialogs() {
    return dialogs;
}

}  // namespace tavix::wm
