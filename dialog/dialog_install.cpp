// Installs the dialog manager's entries into the seam of the window manager.
#include "dialog/dialog.h"

#include "tavix.h"
#include "wm/menu_seam.h"

namespace tavix::dialog {

void InstallDialogs() {
    wm::InstallDialogSeam({.dialogOwner = GetDialogOwner});
}

}  // namespace tavix::dialog
