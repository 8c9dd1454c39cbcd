// Opening and tracking a window's system menu from its frame. Menus are not
// part of the window system yet, so no window has a system menu to open:
// both calls report that no menu was opened or chosen from.
#include "tavix.h"

extern "C" {

BOOL OpenSystemMenu(HWND) {
    return 0;
}

BOOL TrackSystemMenu(HWND) {
    return 0;
}

}  // extern "C"
