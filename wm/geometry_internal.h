// What the geometry files share: the show tree, the limits record and the
// system-menu item states that follow maximising and iconising.
#pragma once

#include "screen/rects.h"
#include "tavix.h"
#include "wm/builtin_classes.h"
#include "wm/wm_internal.h"

namespace tavix::wm {

// Sets or clears WS_HIDDEN on a window and its subtree with one
// WM_SHOWWINDOW each; the menu bars of the descendants follow them.
BOOL ShowWindowTree(HWND hwnd, bool show);

// Moves a window to a rectangle's top-left cell and gives it its size.
void PlaceWindow(HWND hwnd, const RECT& r);

// Sends WM_GETMINMAXINFO with one rectangle of the limits record set and
// returns that rectangle as the window left it.
enum class LimitsSlot { kMaximized, kMinimized };
RECT AskLimits(HWND hwnd, LimitsSlot slot, const RECT& proposed);

// The system-menu items that each change of state enables and grays.
enum class StateChange { kMaximized, kRestoredFromMaximized, kIconised, kRestoredFromIconised };
void UpdateSystemMenuItems(HWND hwnd, StateChange change);

// True when the window lies anywhere below root (a window is not its own
// descendant).
inline bool IsDescendant(HWND root, HWND hwnd) {
    return IsChild(root, hwnd) != 0;
}

}  // namespace tavix::wm
