// The stack of screen areas under the windows that open over others: the
// menus' pop-ups and a combo box's dropped list. Opening saves what the
// window and its shadow will cover, closing puts it back exactly; windows
// close in the reverse order of opening, so one stack serves them all.
#pragma once

#include "tavix.h"

namespace tavix::menu {

// Saves the area under the window; false (nothing saved) when eight areas
// are held already or memory runs out.
bool PushSaveUnder(HWND hwnd);
// Restores the top area when this window saved it; false otherwise.
bool PopSaveUnder(HWND hwnd);
int SaveUnderDepth();

}  // namespace tavix::menu
