// Maximising and restoring from maximised. Only one window is maximised at a
// time: the rectangle it had before is kept here and the global flag says a
// window holds it.
#include "tavix.h"
#include "wm/geometry_internal.h"

using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

namespace tavix::wm {
namespace {

RECT savedRectangle = screen::kEmptyRect;
// The window the saved rectangle belongs to. A window that was created with
// WS_MAXIMIZE has nothing saved: restoring it keeps its rectangle and leaves
// another window's saved rectangle and the flag alone.
HWND savedOwner = 0;

bool OwnsSavedRectangle(HWND hwnd) {
    return AnyWindowMaximized() && savedOwner == hwnd;
}

// The whole screen for a window without parent, else the client area of its
// top-level ancestor (for a top-level window that is the desktop's).
RECT MaximizedTarget(const WindowRecord* w) {
    const WindowRecord* a = w->pParent;
    if (!a) return screen::ScreenRect();
    while (a->pParent && a->pParent != DesktopRecord()) a = a->pParent;
    return a->rcClient;
}

}  // namespace

void ResetMaximizedWindow() {
    savedRectangle = screen::kEmptyRect;
    savedOwner = 0;
}

}  // namespace tavix::wm

extern "C" BOOL ToggleMaximize(HWND hwnd) {
    using namespace tavix::wm;
    WindowRecord* w = Resolve(hwnd);
    if (!w || !(w->style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))) return 0;

    // The focus stays recorded inside the window while it changes size.
    const HWND focus = GetFocus();
    const bool focusInside = focus && IsDescendant(hwnd, focus);
    if (focusInside) {
        SendMessage(focus, WM_KILLFOCUS, 0, 0);
    } else if (focus) {
        SetFocus(hwnd);
    }

    if ((w = Resolve(hwnd)) == nullptr) return 1;
    if (w->style & WS_MAXIMIZE) {
        w->style &= ~WS_MAXIMIZE;
        const bool owner = OwnsSavedRectangle(hwnd);
        if (owner) PlaceWindow(hwnd, savedRectangle);
        tavix::wm::UpperFloors().repaintScreen();
        if (owner) {
            SetAnyWindowMaximized(false);
            savedOwner = 0;
        }
        UpdateSystemMenuItems(hwnd, StateChange::kRestoredFromMaximized);
    } else if (!AnyWindowMaximized()) {
        savedRectangle = w->rcWindow;
        savedOwner = hwnd;
        SetAnyWindowMaximized(true);
        w->style |= WS_MAXIMIZE;
        RECT target = AskLimits(hwnd, LimitsSlot::kMaximized, MaximizedTarget(w));
        PlaceWindow(hwnd, target);
        RaiseWindow(hwnd);
        ShowWindow(hwnd, SW_SHOW);
        UpdateSystemMenuItems(hwnd, StateChange::kMaximized);
    }

    if (focusInside && Resolve(focus)) {
        SendMessage(focus, WM_SETFOCUS, 0, 0);
        ActivateTopLevel(focus);
    }
    return 1;
}
