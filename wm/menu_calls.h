// The menu and dialog calls that geometry and the default window procedure
// make, declared here until the menu and dialog modules publish them. The
// names and arguments are those modules' own; wm/menu_stubs_pending.cpp
// holds stand-ins that go away when they arrive.
#pragma once

#include "tavix.h"

extern "C" {

BOOL SetMenu(HWND hwnd, HMENU hMenu);
BOOL DrawMenuBar(HWND hwnd);
int EnableMenuItem(HMENU hMenu, UINT item, UINT flags);
// Places a window's menu bar over its menu row, and the bar's pop-ups.
void LayoutMenuPopups(HWND hwnd, HMENU hMenu);

}  // extern "C"

namespace tavix::wm {

// Item flags of EnableMenuItem.
inline constexpr UINT kMenuByCommand = 0x0020;
inline constexpr UINT kMenuGrayed = 0x0400;
inline constexpr UINT kMenuEnabled = 0x0800;

}  // namespace tavix::wm
