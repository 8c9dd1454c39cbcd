// Installs the dialog manager's entries into the seam of the window manager,
// and resets its state at shutdown.
#include "dialog/dialog.h"

#include "dialog/dialog_internal.h"
#include "tavix.h"
#include "wm/menu_seam.h"

namespace tavix::dialog {

void InstallDialogs() {
    wm::InstallDialogSeam({.dialogOwner = GetDialogOwner});
}

void ResetDialogs() {
    ResetDialogWindows();
    ResetMessageBoxes();
}

}  // namespace tavix::dialog
