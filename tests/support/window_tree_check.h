// The window-tree invariant checker: a debug walk over the window manager's
// records, the menus, the dialog boxes and the property store that tests
// call after any operation to see that the system's bookkeeping still
// holds together. It reads, never changes, and never follows a link it has
// not first found in the window table, so a corrupted tree is reported
// rather than crashed on.
#pragma once

#include <string>
#include <vector>

namespace tavix::testing {

// One line per fault found, empty when the tree is sound:
// - every table slot's record names its own handle;
// - the z-order list holds every window but the desktop exactly once and
//   nothing else; the desktop has no parent;
// - a parent is a live window and no window is its own ancestor; a window
//   that is not a menu is on its parent's child list once and on its
//   creation list at most once (and only when on the child list); every
//   entry of those lists names that parent; a menu is on no child list;
// - the focus, active and capture windows are live windows or 0;
// - hMenu and hSysMenu name live menu windows or 0; a menu's record names
//   its own handle, counts its items right, selects an item it has or none,
//   and its pop-up items name live menus; the pop-ups nest boundedly;
// - a dialog box carries no flag but its own;
// - every property belongs to a live window.
std::vector<std::string> WindowTreeFaults();

// The faults joined into one text for a test's message ("" when none).
std::string WindowTreeReport();

}  // namespace tavix::testing
