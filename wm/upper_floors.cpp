// The window manager's hooks into the floors above it: entries that do
// nothing until start-up installs the real ones.
#include "tavix.h"
#include "wm/wm_internal.h"

namespace tavix::wm {
namespace {

void NoRepaint() {}
BOOL NoPaint(HWND) {
    return 0;
}
BOOL NoCell(HWND, int, int) {
    return 0;
}
BOOL NoTimers(HWND) {
    return 0;
}
bool NoEmptyRange(HWND) {
    return false;
}

UpperFloorHooks hooks = {
    .repaintScreen = NoRepaint,
    .paintWindowTree = NoPaint,
    .isCellVisible = NoCell,
    .defaultWindowProc = nullptr,
    .killWindowTimers = NoTimers,
    .scrollRangeIsEmpty = NoEmptyRange,
};

}  // namespace

void InstallUpperFloorHooks(const UpperFloorHooks& given) {
    hooks = given;
}

const UpperFloorHooks& UpperFloors() {
    return hooks;
}

}  // namespace tavix::wm
