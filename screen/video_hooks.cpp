// The video driver's hooks into the floors above it: what start-up
// installed, with an entry that does nothing for each one it left out.
#include "screen/screen_internal.h"

namespace tavix::screen {
namespace {

bool No() {
    return false;
}
int NoRow() {
    return -1;
}
void Nothing() {}
void NoColour(int) {}

constexpr VideoHooks kNone = {
    .mousePresent = No,
    .mouseCursorHidden = No,
    .mouseTextRow = NoRow,
    .hideMouseCursor = Nothing,
    .showMouseCursor = Nothing,
    .resetMouse = Nothing,
    .screenChanged = Nothing,
    .sysColorChanged = NoColour,
};

VideoHooks hooks = kNone;

template <typename F>
void Take(F& slot, F given, F none) {
    slot = given ? given : none;
}

}  // namespace

void InstallVideoHooks(const VideoHooks& given) {
    Take(hooks.mousePresent, given.mousePresent, kNone.mousePresent);
    Take(hooks.mouseCursorHidden, given.mouseCursorHidden, kNone.mouseCursorHidden);
    Take(hooks.mouseTextRow, given.mouseTextRow, kNone.mouseTextRow);
    Take(hooks.hideMouseCursor, given.hideMouseCursor, kNone.hideMouseCursor);
    Take(hooks.showMouseCursor, given.showMouseCursor, kNone.showMouseCursor);
    Take(hooks.resetMouse, given.resetMouse, kNone.resetMouse);
    Take(hooks.screenChanged, given.screenChanged, kNone.screenChanged);
    Take(hooks.sysColorChanged, given.sysColorChanged, kNone.sysColorChanged);
}

const VideoHooks& Neighbours() {
    return hooks;
}

}  // namespace tavix::screen
