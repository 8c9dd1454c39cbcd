// The window manager's hooks into the floors above it: what start-up
// installed, with an entry that does nothing for each one it left out.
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

constexpr UpperFloorHooks kNone = {
    .repaintScreen = NoRepaint,
    .paintWindowTree = NoPaint,
    .isCellVisible = NoCell,
    .defaultWindowProc = nullptr,
    .killWindowTimers = NoTimers,
    .scrollRangeIsEmpty = NoEmptyRange,
};

UpperFloorHooks hooks = kNone;

template <typename F>
void Take(F& slot, F given, F none) {
    slot = given ? given : none;
}

}  // namespace

void InstallUpperFloorHooks(const UpperFloorHooks& given) {
    Take(hooks.repaintScreen, given.repaintScreen, kNone.repaintScreen);
    Take(hooks.paintWindowTree, given.paintWindowTree, kNone.paintWindowTree);
    Take(hooks.isCellVisible, given.isCellVisible, kNone.isCellVisible);
    hooks.defaultWindowProc = given.defaultWindowProc;
    Take(hooks.killWindowTimers, given.killWindowTimers, kNone.killWindowTimers);
    Take(hooks.scrollRangeIsEmpty, given.scrollRangeIsEmpty, kNone.scrollRangeIsEmpty);
}

const UpperFloorHooks& UpperFloors() {
    return hooks;
}

}  // namespace tavix::wm
