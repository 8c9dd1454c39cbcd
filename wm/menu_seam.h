// The seam through which the window manager and the message code reach the
// menus and the dialog manager, which sit above them: two small tables of
// functions that those modules fill in at start-up, as the queue's idle hook
// is installed. Until a module has installed its table, each call does what
// a window system without that module does: no menu is attached, drawn,
// changed or opened, and no window has a dialog owner.
#pragma once

#include "tavix.h"

namespace tavix::wm {

struct MenuSeam {
    BOOL (*setMenu)(HWND hwnd, HMENU hMenu);
    BOOL (*drawMenuBar)(HWND hwnd);
    BYTE (*enableMenuItem)(HMENU hMenu, UINT item, UINT flags);
    // Places a window's menu bar over its menu row, and the bar's pop-ups.
    void (*layoutMenuPopups)(HWND hwnd, HMENU hMenu);
    BOOL (*destroyMenu)(HMENU hMenu);
    // Builds the system menu of a window being created (sets hSysMenu).
    HMENU (*createSystemMenu)(HWND hwnd);
    BOOL (*openSystemMenu)(HWND hwnd);
    BOOL (*trackSystemMenu)(HWND hwnd);
    // Loads a class's menu bar by name from the resource file hRes, or from
    // the program's own executable when hRes is 0; 0 when there is none.
    HMENU (*loadClassMenu)(WORD hRes, const char* name);
};

struct DialogSeam {
    // The owner recorded by the dialog manager for a dialog box; 0 for others.
    HWND (*dialogOwner)(HWND hwnd);
};

// A table whose entries are null keeps the default for them.
void InstallMenuSeam(const MenuSeam& seam);
void InstallDialogSeam(const DialogSeam& seam);
const MenuSeam& Menus();
const DialogSeam& Dialogs();

}  // namespace tavix::wm

namespace tavix::menu {

// Defined by the menu module: installs its table into the seam. Start-up,
// the one place that wires every floor together, calls it.
void InstallMenus();
// Frees everything the menu module keeps (the items of every menu, the
// saved screen areas) and sets its settings as at load, without a message;
// ShutdownWindowSystem calls it before the windows go.
void ResetMenus();

}  // namespace tavix::menu
