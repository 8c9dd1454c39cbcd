// Hit testing: the window under a screen cell. The capture window wins every
// test; otherwise the z-order list is walked from the top (children lie above
// their parents), skipping hidden and disabled windows and letting windows
// that take no input pass the point through when they say so.
#include "tavix.h"
#include "wm/wm_internal.h"

namespace tavix::wm {
namespace {

constexpr WORD kScrollBarClass = 4;
constexpr WORD kFrameClass = 10;
constexpr WORD kComboBoxClass = 13;
constexpr LRESULT kPassThrough = 2;
constexpr LRESULT kDlgcStatic = 0x100;

bool Contains(const RECT& r, int col, int row) {
    return col >= r.left && col <= r.right && row >= r.top && row <= r.bottom;
}

bool OnBorder(const RECT& r, int col, int row) {
    return col == r.left || col == r.right || row == r.top || row == r.bottom;
}

// The window rectangle clipped by the client rectangles of every ancestor
// below the desktop.
bool ContainsClipped(const WindowRecord* w, int col, int row) {
    if (!Contains(w->rcWindow, col, row)) return false;
    for (const WindowRecord* a = w->pParent; a && a != DesktopRecord(); a = a->pParent) {
        if (!Contains(a->rcClient, col, row)) return false;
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
    ClassRecord* cls = GetClassRecord(w->classIndex);
    WORD root = cls ? cls->rootIndex : w->classIndex;
    switch (root) {
        case 4:
        case 5:
        case 9:
        case 10:
        case 11:
        case 12:
            return 1;
        default:
            return 0;
    }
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
            if (!(menu->style & WS_HIDDEN) && tavix::wm::Contains(menu->rcWindow, col, row)) {
                return menu->hwnd;
            }
        }
        if (!tavix::wm::Contains(w->rcWindow, col, row)) {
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
        if (w->classIndex == tavix::wm::kFrameClass && tavix::wm::OnBorder(w->rcWindow, col, row)) {
            return hwnd;
        }
        if (w->classIndex == tavix::wm::kComboBoxClass) {
            if (col == w->rcWindow.right && row == w->rcWindow.top) return hwnd;
            w = w->pNextZ;
            continue;
        }
        if (w->classIndex == tavix::wm::kScrollBarClass) return hwnd;
        if (tavix::wm::ContainsClipped(w, col, row)) return hwnd;
        w = w->pNextZ;
    }
    return 0;
}

}  // extern "C"
