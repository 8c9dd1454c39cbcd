// Activation of MDI children: the active look (only the active child has
// the minimise and maximise boxes and the system menu), its raise and check
// mark, switching to the next and previous child, and the bookkeeping when
// a child goes away.
#include <algorithm>
#include <vector>

#include "mdi/mdi_internal.h"

namespace tavix::mdi {
namespace {

constexpr DWORD kActiveLook = WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_SYSMENU;
// Redraw the frame only.
constexpr UINT kFrameOnly = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_DRAWFRAME | 0x10;
// Changes nothing: the child is already at the bottom of its siblings.
constexpr UINT kKeepPlace = SWP_NOSIZE | SWP_NOMOVE | 0x10;

bool IsMenu(HMENU menu) {
    return IsWindow(menu) && (GetWindowState(menu) & WF_MENU) != 0;
}

// Each activation gives the child a fresh system menu; the one it replaces
// is referred to by nothing else and is freed.
void RenewSystemMenu(HWND child) {
    const HMENU old = GetSystemMenu(child, 0);
    const HMENU fresh = CreateSystemMenu(child);
    if (fresh && old != fresh && IsMenu(old)) DestroyMenu(old);
}

// The child is raised before its frame is drawn in the active look (with
// the boxes it has just been given): drawn where it stood, under all the
// siblings above it, the frame would be clipped against each of them only
// to be drawn again. Raising changes only the cells the child now covers,
// so its own tree is repainted rather than the whole client, and an
// activation costs the same however many children there are.
void RaiseAndDraw(HWND child) {
    const bool raised = RaiseWindow(child) != 0;
    SendMessage(child, WM_NCACTIVATE, 1, 0);
    if (raised) PaintWindowTree(child);
}

bool Switchable(HWND hwnd, bool iconsCount) {
    if (!IsMDIChild(hwnd) || (GetWindowStyle(hwnd) & WS_HIDDEN)) return false;
    return iconsCount || !IsIconic(hwnd);
}

}  // namespace

void ActivateMDIChild(HWND child) {
    if (!IsWindow(child) || (GetWindowStyle(child) & WS_MAXIMIZEBOX)) return;
    const HWND client = ClientOf(child);
    AddWindowStyle(child, kActiveLook);
    RenewSystemMenu(child);
    RaiseAndDraw(child);
    const HWND old = ActiveOf(client);
    if (child != old) {
        if (IsWindow(old)) DeactivateMDIChild(old);
        SetProp(client, kActiveChild, child);
        GuardScope guard(State().activateGuard);
        SendMessage(child, WM_MDIACTIVATE, 1, MAKELONG(child, old));
    }
    if (!IsWindow(child)) return;
    CheckWindowMenuEntry(child, true);
    if (GetFocus() != child) SetFocus(child);
    State().activeChild = child;
}

void DeactivateMDIChild(HWND child) {
    if (GetWindowStyle(child) & WS_MAXIMIZEBOX) {
        SendMessage(child, WM_NCACTIVATE, 0, 0);
        SetWindowLong(child, GWL_STYLE,
                      static_cast<LONG_PTR>(GetWindowStyle(child) & ~kActiveLook));
        SetWindowPos(child, 0, 0, 0, 0, 0, kFrameOnly);
        GuardScope guard(State().activateGuard);
        SendMessage(child, WM_MDIACTIVATE, 0, MAKELONG(0, child));
    }
    CheckWindowMenuEntry(child, false);
}

// The siblings are walked in stacking order: the next child is the first
// one below this one, the previous the lowest of all.
void ActivateNextMDIChild(HWND child) {
    const HWND client = ClientOf(child);
    const std::vector<HWND> stacked = StackedChildren(client);
    auto it = std::find(stacked.begin(), stacked.end(), child);
    if (it == stacked.end()) return;
    it = std::find_if(it + 1, stacked.end(), [](HWND h) { return Switchable(h, false); });
    if (it == stacked.end()) return;
    const HWND next = *it;
    const bool zoomed = ClientZoomed(client);
    if (zoomed) {
        TransferMaximize(next, ActiveOf(client));
        ActivateMDIChild(next);
    }
    SendWindowToBottom(child);
    SetWindowPos(child, 1, 0, 0, 0, 0, kKeepPlace);
    if (!zoomed) ActivateMDIChild(next);
}

void ActivatePrevMDIChild(HWND child) {
    const HWND client = ClientOf(child);
    const std::vector<HWND> stacked = StackedChildren(client);
    auto it =
        std::find_if(stacked.rbegin(), stacked.rend(), [](HWND h) { return Switchable(h, true); });
    if (it == stacked.rend() || *it == child) return;
    const HWND prev = *it;
    if (ClientZoomed(client)) TransferMaximize(prev, ActiveOf(client));
    ActivateMDIChild(prev);
}

HWND FindOtherMDIChild(HWND child) {
    for (HWND h : StackedChildren(ClientOf(child))) {
        if (h != child && Switchable(h, true)) return h;
    }
    return 0;
}

void ForgetMDIChild(HWND child) {
    const HWND client = ClientOf(child);
    State().dyingChild = child;
    RemoveWindowMenuEntry(child);
    const HWND other = FindOtherMDIChild(child);
    if (other) {
        if (ClientZoomed(client)) TransferMaximize(other, child);
        ActivateMDIChild(other);
    } else {
        if (ClientZoomed(client)) {
            SetZoomed(client, child, false);
            RestoreMDIChild(child, false);
        }
        DeactivateMDIChild(child);
        SetActive(client, 0);
        SetFocus(client);
    }
    DrawMenuBar(FrameOf(client));
    State().dyingChild = 0;
}

}  // namespace tavix::mdi
