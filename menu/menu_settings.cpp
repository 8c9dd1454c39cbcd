// The menu module's settings and its one piece of mode state: the colour of
// new menus, the spacing of menu-bar items, and whether a menu is being
// driven by the mouse.
#include "menu/menu_internal.h"

namespace tavix::menu {
namespace {

constexpr BYTE kInitialDefaultAttr = 0x07;
constexpr int kBarSpacing = 2;

struct Settings {
    BYTE defaultAttr = kInitialDefaultAttr;
    bool mouseTracking = false;
};

Settings settings;

}  // namespace

BYTE MenuDefaultAttr() {
    return settings.defaultAttr;
}
int MenuBarSpacing() {
    return kBarSpacing;
}
bool MouseTracking() {
    return settings.mouseTracking;
}
void SetMouseTracking(bool on) {
    settings.mouseTracking = on;
}

void ResetMenuSettings() {
    settings = Settings{};
}

}  // namespace tavix::menu

extern "C" {

BYTE SetMenuDefaultAttr(BYTE attr) {
    const BYTE old = tavix::menu::settings.defaultAttr;
    tavix::menu::settings.defaultAttr = attr;
    return old;
}

BYTE GetMenuDefaultAttr(void) {
    return tavix::menu::settings.defaultAttr;
}

}  // extern "C"
