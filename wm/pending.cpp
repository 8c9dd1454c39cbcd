// Temporary definitions for entry points whose modules are being written;
// each goes away when its real definition lands.
#include <cstdlib>

#include "platform/machine.h"
#include "tavix.h"
#include "wm/wm_internal.h"

namespace tavix::wm {

bool WindowSystemInitialised() { return false; }
void NotifySysColorChange(int) {}

}  // namespace tavix::wm

extern "C" {

LRESULT SendMessage(HWND, UINT, WPARAM, LPARAM) { return 0; }
HWND GetDesktopWindow(void) { return 0; }
void ShutdownWindowSystem(void) {}
}
