// The system-colour flag: set by the application at start, it makes new
// menus (and the controls that follow it) take their colours from the
// system colour table instead of their owner's attribute.
#include "tavix.h"
#include "wm/wm_internal.h"

namespace tavix::wm {
namespace {

bool systemColors = false;

}  // namespace

void ResetSystemColorsFlag() {
    systemColors = false;
}

}  // namespace tavix::wm

extern "C" {

void UseSystemColors(int, int flag) {
    tavix::wm::systemColors = (flag & 0xFF) != 0;
}

BOOL UsingSystemColors(void) {
    return tavix::wm::systemColors ? 1 : 0;
}

}  // extern "C"
