// The dialog manager's one entry for start-up: it installs what the window
// manager and the message code reach through their seam (the owner of a
// dialog box).
#pragma once

namespace tavix::dialog {

void InstallDialogs();
// Sets the dialog manager's and the message box's state as at load, without
// a message; ShutdownWindowSystem calls it.
void ResetDialogs();

}  // namespace tavix::dialog
