// The default window procedure: what a window does with a message its own
// procedure leaves alone. This file is the message table; the handlers that
// are more than a line live in the files named in default_proc_internal.h.
#include "msg/default_proc_internal.h"
#include "tavix.h"
#include "wm/wm_internal.h"

using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

extern "C" LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    using namespace tavix::msg;
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 1;
    switch (message) {
        case WM_ACTIVATE:
            return DefaultActivate(hwnd, wParam);
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            return 1;
        case WM_PAINT:
            return DefaultPaint(hwnd, wParam, lParam);
        case WM_SHOW:
            return DefaultShow(hwnd, wParam);
        case WM_GETTEXT:
            return DefaultGetText(hwnd, wParam, lParam);
        case WM_SETTEXT:
            return DefaultSetText(hwnd, lParam);
        case WM_GETTEXTLENGTH:
            return DefaultGetTextLength(hwnd);
        case WM_ERASEBKGND:
            return DefaultEraseBackground(hwnd, wParam, lParam);
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 1;
        case WM_GETID:
            return w->id;
        case WM_SETID:
            w->id = wParam;
            return wParam;
        case WM_NCPAINT:
            return DefaultNcPaint(hwnd);
        case WM_NCACTIVATE:
            return DefaultNcActivate(hwnd, wParam);
        case WM_SYSCOLORCHANGE:
            PaintWindowTree(hwnd);
            return 1;
        case WM_SETCURSOR:
            return w->disableCount > 0 ? 2 : 1;
        case WM_MOUSEACTIVATE:
            return DefaultMouseActivate(hwnd, wParam, lParam);
        case WM_KEYCOMMAND:
            // Climbs the parent chain until a procedure handles it.
            if (w->pParent) PostMessage(w->pParent->hwnd, WM_KEYCOMMAND, wParam, lParam);
            return 1;
        case WM_SYSCOMMAND:
            return DefaultSysCommand(hwnd, wParam, lParam);
        case WM_QUERYENDSESSION:
        case WM_QUERYOPEN:
            return 1;
        case WM_LBUTTONDOWN:
            return DefaultButtonDown(hwnd, lParam);
        case WM_LBUTTONDBLCLK:
            return DefaultDoubleClick(hwnd, lParam);
        default:
            return 0;
    }
}
