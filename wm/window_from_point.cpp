// Hit testing: the window under a screen cell. The capture window wins every
// test; otherwise the z-order list is walked from the top (children lie above
// their parents), skipping hidden and disabled windows and letting windows
// that take no input pass the point through when they say so.
#include "screen/rects.h"
#include "tavix.h"
#include "wm/builtin_classes.h"
#include "wm/wm_internal.h"

namespace tavix::wm {
namespace {

constexpr LRESULT kPassThrough = 2;
constexpr LRESULT kDlgcStatic = 0x100;

using screen::Contains;

bool OnBorder(const RECT& r, int row, int col) {
    return col == r.left || col == r.right || row == r.top || row == r.bottom;
}

// The window rectangle clipped by the client rectangles of every ancestor
// below the desktop.
bool ContainsClipped(const WindowRecord* w, int row, int col) {
    if (!Contains(w->rcWindow, row, col)) return false;
    for (const WindowRecord* a = w->pParent; a && a != DesktopRecord(); a = a->pParent) {
        if (!Contains(a->rcClient, row, col)) return false;
    }
    return true;
}

}  // namespace
}  // namespace tavix::wm

using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

extern "C" {

BOOL IsNoTabControl(HWND hwnd) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 0;
    if (SendMessage(hwnd, WM_GETDLGCODE, 0, 0) & tavix::wm::kDlgcStatic) return 1;
    w = Resolve(hwnd);
    if (!w) return 0;
    return tavix::wm::IsNoTabClass(tavix::wm::RootClassOf(w)) ? 1 : 0;
}

HWND WindowFromPoint(LPARAM pt) {
    if (Resolve(GetCapture())) return GetCapture();
    int col = static_cast<int16_t>(LOWORD(pt));
    int row = static_cast<int16_t>(HIWORD(pt));
    for (WindowRecord* w = tavix::wm::ZOrderHead(); w;) {
        WindowRecord* next = w->pNextZ;
        HWND hwnd = w->hwnd;
        if ((w->style & WS_HIDDEN) || w->disableCount > 0) {
            w = next;
            continue;
        }
        if (WindowRecord* menu = Resolve(w->hMenu)) {
            if (!(menu->style & WS_HIDDEN) && tavix::screen::Contains(menu->rcWindow, row, col)) {
                return menu->hwnd;
            }
        }
        if (!tavix::screen::Contains(w->rcWindow, row, col)) {
            w = next;
            continue;
        }
        if (w->state & WF_MENU) return hwnd;
        if (w->classIndex != tavix::wm::kScrollBarClass && IsNoTabControl(hwnd)) {
            LRESULT r = SendMessage(hwnd, WM_SETCURSOR, 0, pt);
            w = Resolve(hwnd);
            if (!w) return 0;  // the procedure destroyed windows; nothing safe to walk
            if (r == tavix::wm::kPassThrough) {
                w = w->pNextZ;
                continue;
            }
        }
        if (w->classIndex == tavix::wm::kFrameClass && tavix::wm::OnBorder(w->rcWindow, row, col)) {
            return hwnd;
        }
        if (w->classIndex == tavix::wm::kComboBoxClass) {
            if (col == w->rcWindow.right && row == w->rcWindow.top) return hwnd;
            w = w->pNextZ;
            continue;
        }
        if (w->classIndex == tavix::wm::kScrollBarClass) return hwnd;
        if (tavix::wm::ContainsClipped(w, row, col)) return hwnd;
        w = w->pNextZ;
    }
    return 0;
}

}  // extern "C"
