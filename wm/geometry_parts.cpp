// The parts of a window that follow its geometry and state: its placement,
// the limits record it may change, and the items of its system menu that
// maximising and iconising enable and gray.
#include "tavix.h"
#include "wm/geometry_internal.h"
#include "wm/menu_seam.h"

namespace tavix::wm {
namespace {

// Geometry changes come through here as a move followed by a size, while the limits are asked of
// the window by message. The system menu is then brought into line by command, one item at a time.
// Items that a change does not name keep their state.
void SetItem(HMENU menu, UINT command, bool enabled) {
    Menus().enableMenuItem(menu, command, (enabled ? MF_ENABLED : MF_GRAYED) | MF_BYCOMMAND);
}

}  // namespace

// The move comes first because SizeWindow keeps the top-left cell and measures from it: top 20
// with height 3 gives bottom 22.
void PlaceWindow(HWND hwnd, const RECT& r) {
    MoveWindowTo(hwnd, r.top, r.left);
    SizeWindow(hwnd, screen::Height(r), screen::Width(r));
}

// The record lives on this stack, so its pointer is good only during the message. The other
// rectangle stays zero, and a window that changes nothing gets the proposal back.
RECT AskLimits(HWND hwnd, LimitsSlot slot, const RECT& proposed) {
    MINMAXINFO limits = {};
    RECT& set = slot == LimitsSlot::kMaximized ? limits.rcMaximized : limits.rcMinimized;
    set = proposed;
    SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    return set;
}

void UpdateSystemMenuItems(HWND hwnd, StateChange change) {
    WindowRecord* w = Resolve(hwnd);
    if (!w || !Resolve(w->hSysMenu)) return;
    HMENU menu = w->hSysMenu;
    switch (change) {
        // SC_MINIMIZE is left alone, so maximising does not gray it.
        case StateChange::kMaximized:
            SetItem(menu, SC_RESTORE, true);
            SetItem(menu, SC_MOVE, false);
            SetItem(menu, SC_SIZE, false);
            SetItem(menu, SC_MAXIMIZE, false);
            break;
        case StateChange::kRestoredFromMaximized:
            SetItem(menu, SC_RESTORE, false);
            SetItem(menu, SC_MOVE, true);
            SetItem(menu, SC_SIZE, true);
            SetItem(menu, SC_MAXIMIZE, true);
            break;
        // SC_MOVE is left alone, so iconising does not gray it.
        case StateChange::kIconised:
            SetItem(menu, SC_RESTORE, true);
            SetItem(menu, SC_SIZE, false);
            SetItem(menu, SC_MINIMIZE, false);
            SetItem(menu, SC_MAXIMIZE, false);
            break;
        case StateChange::kRestoredFromIconised:
            SetItem(menu, SC_RESTORE, false);
            SetItem(menu, SC_SIZE, true);
            SetItem(menu, SC_MINIMIZE, true);
            SetItem(menu, SC_MAXIMIZE, true);
            break;
    }
}

}  // namespace tavix::wm
