// The three handles that steer input: the focus window (keys), the capture
// window (every mouse message and every hit test) and the active window
// (drawn in the active colours). Also enabling and disabling, which is
// counted.
#include <vector>

#include "tavix.h"
#include "wm/wm_internal.h"

namespace tavix::wm {
namespace {

// Handles are kept here instead of records, so each is resolved before its record is used.
// SetFocus sends the focus messages and hands on to ActivateTopLevel, which picks the window to
// draw as active; SetFocusNoNotify reaches it without those messages. Enabling walks a subtree and
// changes a count in each record, which IsWindowEnabled reads.
HWND hwndFocus = 0;
HWND hwndCapture = 0;
HWND hwndActive = 0;

bool IsMenu(const WindowRecord* w) {
    return (w->state & WF_MENU) != 0;
}

// Two disables need two enables (0, 1, 2, 1, 0); an enable at 0 changes nothing, so surplus
// enables are not saved up.
void ChangeDisableCount(WindowRecord* w, bool enable) {
    if (enable) {
        if (w->disableCount > 0) --w->disableCount;
    } else {
        ++w->disableCount;
    }
}

void EnableTree(HWND hwnd, bool enable, BYTE wParam) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return;
    ChangeDisableCount(w, enable);
    SendMessage(hwnd, WM_ENABLE, wParam, 0);
    w = Resolve(hwnd);  // the procedure may have destroyed it
    if (!w) return;
    // The menu bar is counted here without a WM_ENABLE of its own.
    if (WindowRecord* menu = Resolve(w->hMenu)) ChangeDisableCount(menu, enable);
    // Handles are copied first because a procedure may destroy siblings during the recursion; a
    // stale one ends at the Resolve above.
    std::vector<HWND> children;
    for (WindowRecord* c = w->pFirstChild; c; c = c->pNextSibling) children.push_back(c->hwnd);
    for (HWND child : children) EnableTree(child, enable, wParam);
}

}  // namespace

void ClearFocusIfDestroyed(HWND hwnd) {
    if (hwndFocus == hwnd) hwndFocus = 0;
}

void ResetFocus() {
    hwndFocus = 0;
    hwndCapture = 0;
    hwndActive = 0;
}

}  // namespace tavix::wm

using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

extern "C" {

HWND GetFocus(void) {
    return tavix::wm::hwndFocus;
}
HWND GetCapture(void) {
    return tavix::wm::hwndCapture;
}
HWND GetActiveWindow(void) {
    return tavix::wm::hwndActive;
}
void SetActiveWindowHandle(HWND hwnd) {
    tavix::wm::hwndActive = hwnd;
}
void SetCapture(HWND hwnd) {
    tavix::wm::hwndCapture = hwnd;
}
void ReleaseCapture(void) {
    tavix::wm::hwndCapture = 0;
}

// Climbs from the window itself to the nearest one with WS_CANACTIVATE. Reaching the desktop or
// running out of parents leaves the active window unchanged.
void ActivateTopLevel(HWND hwnd) {
    WindowRecord* w = Resolve(hwnd);
    if (!w || tavix::wm::IsMenu(w)) return;
    while (w && !(w->style & WS_CANACTIVATE)) w = w->pParent;
    if (!w || w == tavix::wm::DesktopRecord()) return;
    if (w->hwnd == tavix::wm::hwndActive) return;
    // Taken before sending, since the procedure may destroy the window and its record.
    HWND found = w->hwnd;
    if (tavix::wm::hwndActive) SendMessage(tavix::wm::hwndActive, WM_NCACTIVATE, 0, 0);
    tavix::wm::hwndActive = found;
    SendMessage(found, WM_NCACTIVATE, 1, 0);
}

HWND SetFocus(HWND hwnd) {
    HWND old = tavix::wm::hwndFocus;
    if (hwnd == old) return old;
    if (old) {
        // While WM_KILLFOCUS is handled GetFocus returns 0; the window about to gain the focus is
        // in wParam.
        tavix::wm::hwndFocus = 0;
        SendMessage(old, WM_KILLFOCUS, hwnd, 0);
    }
    tavix::wm::hwndFocus = hwnd;
    if (WindowRecord* w = Resolve(hwnd)) {
        if (tavix::wm::IsMenu(w)) {
            RaiseWindow(hwnd);
            tavix::wm::UpperFloors().paintWindowTree(hwnd);
        } else {
            ActivateTopLevel(hwnd);
        }
    }
    if (hwnd) SendMessage(hwnd, WM_SETFOCUS, old, 0);
    return old;
}

// The handle is stored before any check, and the result is 1 in every case.
BOOL SetFocusNoNotify(HWND hwnd) {
    HWND old = tavix::wm::hwndFocus;
    tavix::wm::hwndFocus = hwnd;
    WindowRecord* w = Resolve(hwnd);
    if (hwnd == 0 || hwnd == old || !w) return 1;
    bool obscured = false;
    // Looks for an overlap among the windows ahead of this one in the z-order, before RaiseWindow
    // changes that order. Hidden windows, its own menu bar and its descendants do not count.
    for (WindowRecord* z = tavix::wm::ZOrderHead(); z && z != w; z = z->pNextZ) {
        if ((z->style & WS_HIDDEN) || z->hwnd == w->hMenu || tavix::wm::IsInSubtree(w, z)) continue;
        RECT overlap;
        if (IntersectRect(&overlap, &z->rcWindow, &w->rcWindow)) {
            obscured = true;
            break;
        }
    }
    RaiseWindow(hwnd);
    if (obscured) tavix::wm::UpperFloors().paintWindowTree(hwnd);
    ActivateTopLevel(tavix::wm::hwndFocus);
    return 1;
}

BOOL EnableWindow(HWND hwnd, BOOL bEnable) {
    if (!Resolve(hwnd)) return 0;
    tavix::wm::EnableTree(hwnd, bEnable != 0, static_cast<BYTE>(bEnable & 0xFF));
    return 1;
}

// Reads only the window's own count; a disabled parent matters only through the count EnableTree
// gave its descendants at the time.
BOOL IsWindowEnabled(HWND hwnd) {
    WindowRecord* w = Resolve(hwnd);
    return (w && w->disableCount == 0) ? 1 : 0;
}

}  // extern "C"
