// Painting and activation in the default window procedure: filling the
// client area (from the visible rectangle while a full-screen repaint runs),
// the frame, shadow and menu bar, the active caption, and the activation
// that a click or WM_ACTIVATE brings.
#include "msg/default_proc_internal.h"
#include "screen/paint_internal.h"
#include "tavix.h"
#include "wm/geometry_internal.h"
#include "wm/menu_seam.h"

using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

namespace tavix::msg {
namespace {

// The built-in classes up to BOX draw no frame of their own, apart from
// plain windows and edit controls.
constexpr WORD kLastWithoutFrame = wm::kBoxClass;
constexpr WPARAM kEraseWithDC = 1;
constexpr WPARAM kEraseRectangle = 0xFFFF;
constexpr LRESULT kMouseActivateDisabled = 3;
constexpr LRESULT kMouseActivated = 2;
constexpr LRESULT kMouseActivateGoOn = 1;

// Edit controls, list boxes and push buttons never show an active caption.
bool TakesActiveCaption(WORD root) {
    return root != wm::kEditClass && root != wm::kListBoxClass && root != wm::kPushButtonClass;
}

void SetActiveCaption(WindowRecord* w, bool active) {
    if (active) {
        w->state |= WF_ACTIVECAPTION;
    } else {
        w->state &= ~WF_ACTIVECAPTION;
    }
}

// Fills an area given in screen cells. While a full-screen repaint runs,
// the area is limited to the visible rectangle it computed and filled with
// the fill character; otherwise it goes through the client-cell fill, which
// clips like text.
void FillArea(HWND hwnd, const RECT& area, BYTE attr) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return;
    if (screen::FullRepaintRunning()) {
        if (screen::IsEmpty(w->rcVisible)) return;
        RECT r = screen::Intersection(area, w->rcVisible);
        if (screen::IsEmpty(r)) return;
        FillScreenRect(hwnd, &r, static_cast<BYTE>(w->fillChar), attr);
        return;
    }
    RECT r = area;
    ScreenToClientRect(hwnd, &r);
    FillClientRect(hwnd, &r, attr);
}

}  // namespace

LRESULT DefaultPaint(HWND hwnd, WPARAM count, LPARAM lParam) {
    WindowRecord* w = Resolve(hwnd);
    if (!w || (w->style & WS_HIDDEN)) return 1;
    if (count == 0) {
        EraseBackground(hwnd);
        return 1;
    }
    const RECT* rects = reinterpret_cast<const RECT*>(lParam);
    if (!rects) return 1;
    for (int i = count - 1; i >= 0; --i) {
        if ((w = Resolve(hwnd)) == nullptr) return 1;
        FillArea(hwnd, rects[i], static_cast<BYTE>(w->attr));
    }
    return 1;
}

LRESULT DefaultEraseBackground(HWND hwnd, WPARAM kind, LPARAM lParam) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 1;
    BYTE attr = static_cast<BYTE>(w->attr);
    RECT area;
    if (kind == kEraseWithDC) {
        if (screen::IsEmpty(w->rcUpdate)) return 1;
        area = screen::Intersection(w->rcUpdate, w->rcClient);
        if (const DeviceContext* dc = reinterpret_cast<const DeviceContext*>(lParam)) {
            attr = static_cast<BYTE>(dc->attr);
        }
    } else if (kind == kEraseRectangle) {
        const RECT* given = reinterpret_cast<const RECT*>(lParam);
        if (!given) return 1;
        area = *given;
    } else if (screen::FullRepaintRunning()) {
        area = screen::Intersection(w->rcClient, w->rcVisible);
    } else if (WindowRecord* desktop = wm::DesktopRecord();
               desktop && w->pParent == desktop && desktop->pFirstCreated == w) {
        area = screen::Intersection(w->rcClient, desktop->rcWindow);
    } else {
        area = w->rcClient;
    }
    if (!screen::IsEmpty(area)) FillArea(hwnd, area, attr);
    return 1;
}

LRESULT DefaultNcPaint(HWND hwnd) {
    WindowRecord* w = Resolve(hwnd);
    if (!w || !IsWindowVisible(hwnd)) return 1;
    const WORD root = wm::RootClassOf(w);
    if (root != wm::kNormalClass && root != wm::kEditClass && root <= kLastWithoutFrame) return 1;
    const bool active =
        (w->state & WF_ACTIVECAPTION) || GetFocus() == hwnd || GetActiveWindow() == hwnd;
    DrawFrame(hwnd, active ? 1 : 0);
    DrawShadow(hwnd);
    if ((w = Resolve(hwnd)) != nullptr && w->hMenu) wm::Menus().drawMenuBar(hwnd);
    return 1;
}

LRESULT DefaultNcActivate(HWND hwnd, WPARAM active) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 1;
    SetActiveCaption(w, active != 0 && TakesActiveCaption(wm::RootClassOf(w)));
    if (!(w->style & WS_HIDDEN)) DrawFrame(hwnd, active ? 1 : 0);
    return 1;
}

// wParam 1 also activates the nearest window that can be active; its
// caption state follows as for WM_NCACTIVATE, while the frame drawn is this
// window's own.
LRESULT DefaultActivate(HWND hwnd, WPARAM how) {
    if (how == 0) return 1;
    SetFocus(hwnd);
    if (how != 1) return 1;
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 1;
    WindowRecord* a = w;
    while (a && !(a->style & WS_CANACTIVATE)) a = a->pParent;
    if (!a || a == wm::DesktopRecord()) return 1;
    SetActiveWindowHandle(a->hwnd);
    SetActiveCaption(a, TakesActiveCaption(wm::RootClassOf(w)));
    if (!(w->style & WS_HIDDEN)) DrawFrame(hwnd, 1);
    return 1;
}

LRESULT DefaultMouseActivate(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 1;
    if (w->disableCount > 0) return kMouseActivateDisabled;
    if (w->style & WS_CANACTIVATE) {
        SetActiveWindowHandle(hwnd);
        return kMouseActivated;
    }
    WindowRecord* parent = w->pParent;
    if (!parent || parent == wm::DesktopRecord()) return kMouseActivateGoOn;
    return SendMessage(parent->hwnd, WM_MOUSEACTIVATE, wParam, lParam);
}

}  // namespace tavix::msg
