// Installs the menu module into the seam through which the window manager
// and the message code reach it.
#include "menu/menu_internal.h"
#include "wm/menu_seam.h"

namespace tavix::menu {

void InstallMenus() {
    wm::InstallMenuSeam({
        .setMenu = SetMenu,
        .drawMenuBar = DrawMenuBar,
        .enableMenuItem = EnableMenuItem,
        .layoutMenuPopups = LayoutMenuPopups,
        .destroyMenu = DestroyMenu,
        .createSystemMenu = CreateSystemMenu,
        .openSystemMenu = OpenSystemMenu,
        .trackSystemMenu = TrackSystemMenu,
        .loadClassMenu = LoadClassMenu,
    });
}

void ResetMenus() {
    ResetMenuRecords();
    ResetSaveUnder();
    ResetMenuSettings();
}

}  // namespace tavix::menu
