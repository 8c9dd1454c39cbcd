// Installs every control class built so far; start-up calls this once,
// after the built-in classes are registered. Resets them all at shutdown.
#include "controls/controls.h"

namespace tavix::controls {

void InstallControls() {
    InstallButtons();
    InstallStatics();
    InstallScrollBars();
    InstallListBoxes();
    InstallEdits();
    InstallComboBoxes();
}

void ResetControls() {
    ResetButtons();
    ResetScrollBars();
    ResetListBoxes();
    ResetEdits();
}

}  // namespace tavix::controls
