// Creating an MDI child: its style, its default position and size, its
// window id and command id (numbered for ever: the count never goes down),
// its Window-menu entry and its activation.
#include "mdi/mdi_internal.h"

namespace tavix::mdi {
namespace {

constexpr DWORD kChildStyle =
    WS_BORDER | WS_CANACTIVATE | WS_SYSMENU | WS_SIZABLE | WS_MOVABLE | WS_CLIPSIBLINGS;

// A defaulted position steps 2 cells down and right per child created, and
// wraps while it lies beyond the client's last column or row. Positions are
// client coordinates, so they wrap at the client's own extent.
int DefaultPosition(int n, int extent) {
    int v = 2 * n + 2;
    if (extent > 0) {
        while (v > extent) v -= extent;
    }
    return v;
}

int DefaultSize(int extent) {
    return (extent * 2 + 2) / 3;
}

}  // namespace

HWND CreateMDIChild(HWND client, const MDICREATESTRUCT* create) {
    if (!create) return 0;
    const WORD n = GetProp(client, kChildCount);
    RECT r;
    GetClientRect(client, &r);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    const int x = create->x == CW_USEDEFAULT ? DefaultPosition(n, width) : create->x;
    const int y = create->y == CW_USEDEFAULT ? DefaultPosition(n, height) : create->y;
    const int cx = create->cx == CW_USEDEFAULT ? DefaultSize(width) : create->cx;
    const int cy = create->cy == CW_USEDEFAULT ? DefaultSize(height) : create->cy;
    const HWND child = CreateWindowCore(
        create->szClass, create->szTitle, create->style | kChildStyle, r.left + x, r.top + y, cx,
        cy, 255, n, client, 0, create->hOwner, reinterpret_cast<void*>(create->lParam));
    if (!child) return 0;
    SetProp(client, kChildCount, static_cast<WORD>(n + 1));
    SetProp(child, kChildAccel, 0);
    SetProp(child, kChildId, static_cast<WORD>(GetProp(client, kFirstChildId) + n + 1));
    SetProp(child, kWeAreOne, 1);
    AddWindowMenuEntry(child, true);
    const HWND active = ActiveOf(client);
    if (ClientZoomed(client) && active && active != child) TransferMaximize(child, active);
    ActivateMDIChild(child);
    DrawMenuBar(FrameOf(client));
    return child;
}

}  // namespace tavix::mdi
