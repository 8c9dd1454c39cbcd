// What the window-property store offers the rest of the system beyond the
// public calls: the removal of a destroyed window's properties, and a
// read-only walk of its records for consistency checks.
#pragma once

#include <vector>

#include "tavix.h"

namespace tavix::res {

// The window handle of every property record, in list order (one entry per
// record, so a window with three properties appears three times).
std::vector<HWND> PropertyWindows();

// Removes every property of a window (its handle is about to be given out
// again).
void RemoveWindowProperties(HWND hwnd);

}  // namespace tavix::res
