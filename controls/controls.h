// The control classes' one entry for start-up: it installs the procedures
// and creation routines of the buttons and statics into the window manager.
#pragma once

namespace tavix::controls {

void InstallControls();

// Each control's own part of it.
void InstallButtons();
void InstallStatics();

}  // namespace tavix::controls
