// The video driver's hooks into the floors above it: entries that do
// nothing until start-up installs the real ones.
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

VideoHooks hooks = {
    .mousePresent = No,
    .mouseCursorHidden = No,
    .mouseTextRow = NoRow,
    .hideMouseCursor = Nothing,
    .showMouseCursor = Nothing,
    .resetMouse = Nothing,
    .screenChanged = Nothing,
    .sysColorChanged = NoColour,
    .repaintScreen = Nothing,
};

}  // namespace

void InstallVideoHooks(const VideoHooks& given) {
    hooks = given;
}

const VideoHooks& Neighbours() {
    return hooks;
}

}  // namespace tavix::screen
