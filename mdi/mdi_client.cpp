// The "MDICLIENT" class: InitMDI registers it with its accelerator table,
// and MDIClientWndProc keeps the client's properties and answers every MDI
// message by creating, destroying, activating, maximising, restoring and
// arranging the children.
#include <cstring>
#include <string>

#include "mdi/mdi_internal.h"

namespace tavix::mdi {
namespace {

constexpr int kFrameTitleBytes = 80;  // 79 characters and the NUL
constexpr WORD kCtrlF4 = 225;
constexpr BYTE kBackgroundChar = 0xB0;
constexpr BYTE kBackgroundAttr = 0x76;

void OnCreate(HWND client, const CLIENTCREATESTRUCT* create) {
    const HWND frame = FrameOf(client);
    char title[kFrameTitleBytes] = {};
    GetWindowText(frame, title, sizeof title);
    const HMENU windowMenu = create ? create->hWindowMenu : 0;
    SetProp(client, kWindowMenu, windowMenu);
    SetProp(client, kFirstChildId, create ? create->idFirstChild : 0);
    SetProp(client, kItemsBeforeSep,
            static_cast<WORD>(
                windowMenu && GetMenuItemCount(windowMenu) > 0 ? GetMenuItemCount(windowMenu) : 0));
    SetProp(client, kActiveChild, 0);
    SetProp(client, kChildCount, 0);
    SetProp(client, kZoomed, 0);
    SetProp(client, kFrameMenu, GetMenu(frame));
    SetProp(client, kFrameTitle, AddAtom(title));
    SetProp(client, kChildSysMenuChar, kSysMenuBoxChar);
}

void OnPaint(HWND client) {
    RECT r;
    GetClientRect(client, &r);
    const int width = r.right - r.left + 1;
    if (width <= 0) return;
    const std::string row(static_cast<size_t>(width), static_cast<char>(kBackgroundChar));
    for (int i = 0; i <= r.bottom - r.top; ++i) {
        WindowTextOut(client, i, 0, row.c_str(), kBackgroundAttr);
    }
}

// The client's own properties go with it: a later window that gets the
// same handle must not find them.
void OnDestroy(HWND client) {
    for (const char* name : {kWindowMenu, kFirstChildId, kItemsBeforeSep, kActiveChild, kChildCount,
                             kZoomed, kFrameMenu, kFrameTitle, kChildSysMenuChar}) {
        RemoveProp(client, name);
    }
    if (State().activeChild && !IsWindow(State().activeChild)) State().activeChild = 0;
}

void OnActivate(HWND client, HWND child) {
    if (!IsMDIChild(child) || child == State().activeChild) return;
    const HWND old = State().activeChild;
    // At most one child is maximised: the state follows the activation.
    if (ClientZoomed(client) && IsWindow(old)) TransferMaximize(child, old);
    if (old) SendMessage(old, WM_MDIACTIVATE, 0, MAKELONG(child, old));
    SendMessage(child, WM_MDIACTIVATE, 1, MAKELONG(child, old));
    // A child procedure that handles the message without passing it on to
    // its default procedure is activated all the same (once: an active
    // child is left alone).
    ActivateMDIChild(child);
}

LRESULT OnRestore(HWND client, HWND child) {
    if (!IsMDIChild(child)) return 0;
    if (GetProp(child, kZoomed) && ClientZoomed(client)) {
        SetZoomed(client, child, false);
        RestoreMDIChild(child, true);
        return 1;
    }
    if (GetProp(child, kIconized)) RestoreFromIcon(child);
    return 0;
}

void OnMaximize(HWND client, HWND child) {
    if (!IsMDIChild(child)) return;
    if (ClientZoomed(client)) {
        // Another child is maximised: the state moves over to this one.
        const HWND active = ActiveOf(client);
        if (child != active) {
            TransferMaximize(child, active);
            ActivateMDIChild(child);
        }
        return;
    }
    if (child != State().activeChild) SendMessage(client, WM_MDIACTIVATE, child, 0);
    MaximizeMDIChild(child);
    SetZoomed(client, child, true);
}

LRESULT OnSetMenu(HWND client, LPARAM lParam) {
    const HWND frame = FrameOf(client);
    const HMENU previous = GetMenu(frame);
    const HMENU frameMenu = LOWORD(lParam);
    const HMENU windowMenu = HIWORD(lParam);
    if (windowMenu) MoveWindowMenu(client, windowMenu);
    if (frameMenu && frameMenu != previous) {
        // A maximised child's item moves with it to the new bar.
        const HWND active = ActiveOf(client);
        const bool zoomed = ClientZoomed(client) && IsWindow(active);
        if (zoomed) RemoveChildSysMenuItem(client);
        SetMenu(frame, frameMenu);
        SetProp(client, kFrameMenu, frameMenu);
        if (zoomed) AddChildSysMenuItem(active);
    }
    return previous;
}

}  // namespace
}  // namespace tavix::mdi

using namespace tavix::mdi;

namespace tavix::mdi {

bool IsMDIClient(HWND hwnd) {
    const int clientClass = FindClass("MDICLIENT");
    if (clientClass < 0 || !IsWindow(hwnd)) return false;
    int index = GetClassIndex(hwnd);
    // Class chains end at a built-in class; the bound guards a chain that
    // names itself.
    for (int steps = 0; steps < 64; ++steps) {
        if (index == clientClass) return true;
        const ClassRecord* c = GetClassRecord(index);
        if (!c || c->baseIndex == index) return false;
        index = c->baseIndex;
    }
    return false;
}

}  // namespace tavix::mdi

extern "C" {

BOOL InitMDI(void) {
    const HACCEL table = CreateAcceleratorTable();
    if (!table) return 0;
    SelectAcceleratorTable(table);
    AddAccelerator(SC_CLOSE, kCtrlF4);
    State().accelerators = table;
    static ClassRecord cls = {};
    cls.lpszClassName = "MDICLIENT";
    cls.lpfnWndProc = MDIClientWndProc;
    cls.lpszBaseClassName = "Normal";
    return RegisterClass(&cls);
}

LRESULT MDIClientWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The MDI state is the client's own: no other window may reach it.
    if (!tavix::mdi::IsMDIClient(hwnd)) return 0;
    switch (message) {
        case WM_CREATE:
            OnCreate(hwnd, reinterpret_cast<const CLIENTCREATESTRUCT*>(lParam));
            break;
        case WM_PAINT:
            OnPaint(hwnd);
            return 0;
        case WM_DESTROY:
            OnDestroy(hwnd);
            break;
        case WM_MDICREATE:
            return CreateMDIChild(hwnd, reinterpret_cast<const MDICREATESTRUCT*>(lParam));
        case WM_MDIDESTROY: {
            if (!IsMDIChild(wParam)) return 1;
            GuardScope guard(State().destroyGuard);
            ForgetMDIChild(wParam);
            DestroyWindow(wParam);
            return 1;
        }
        case WM_MDIACTIVATE:
            OnActivate(hwnd, wParam);
            break;
        case WM_MDIRESTORE:
            return OnRestore(hwnd, wParam);
        case WM_MDINEXT:
            ActivateNextMDIChild(State().activeChild);
            return 1;
        case WM_MDIMAXIMIZE:
            OnMaximize(hwnd, wParam);
            return 0;
        case WM_MDITILE:
        case WM_MDICASCADE:
            ArrangeMDIChildren(hwnd, message == WM_MDITILE);
            break;
        case WM_MDIICONARRANGE:
            ArrangeIcons(hwnd, IconSlotsPerColumn(hwnd));
            RepaintScreen();
            return 1;
        case WM_MDIGETACTIVE: {
            const HWND active = State().activeChild;
            return MAKELONG(active, active && ClientZoomed(hwnd) ? 1 : 0);
        }
        case WM_MDISETMENU:
            return OnSetMenu(hwnd, lParam);
        default:
            break;
    }
    return CallBaseClassProc(hwnd, message, wParam, lParam);
}

}  // extern "C"
