// Accessors for a window's style, state, colour, procedure, text, caret and
// system menu. Every call resolves its handle first; an invalid handle reads
// 0 and writes nothing.
#include "tavix.h"
#include "wm/wm_internal.h"

using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

extern "C" {

DWORD GetWindowStyle(HWND hwnd) {
    WindowRecord* w = Resolve(hwnd);
    return w ? w->style : 0;
}

DWORD GetWindowState(HWND hwnd) {
    WindowRecord* w = Resolve(hwnd);
    return w ? w->state : 0;
}

// The bits replace the whole state word and are not merged in: to change one flag, pass the others
// back as GetWindowState reads them. The result is the previous word.
DWORD SetWindowState(HWND hwnd, DWORD bits) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 0;
    DWORD previous = w->state;
    w->state = bits;
    return previous;
}

// Sets bits and cannot clear any. The result is the style after the change, where SetWindowState
// gives the value before it.
DWORD AddWindowStyle(HWND hwnd, DWORD bits) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 0;
    w->style |= bits;
    return w->style;
}

WORD GetWindowAttr(HWND hwnd) {
    WindowRecord* w = Resolve(hwnd);
    return w ? w->attr : 0;
}

WORD SetWindowAttr(HWND hwnd, WORD attr, BOOL redraw) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 0;
    WORD previous = w->attr;
    w->attr = attr;
    // IsWindowVisible also looks at the ancestors, so a window under a hidden parent takes the new
    // colour without being painted now.
    if (redraw && IsWindowVisible(hwnd)) tavix::wm::UpperFloors().paintWindowTree(hwnd);
    return previous;
}

WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return nullptr;
    WNDPROC previous = w->wndProc;
    w->wndProc = proc;
    return previous;
}

// These reach one window: the broadcast handle, or any other that names no
// window, gets no message.
LRESULT SetWindowText(HWND hwnd, const char* text) {
    if (!Resolve(hwnd)) return 0;
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

LRESULT GetWindowText(HWND hwnd, char* buffer, int size) {
    if (!Resolve(hwnd)) return 0;
    return SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size),
                       reinterpret_cast<LPARAM>(buffer));
}

LRESULT GetWindowTextLength(HWND hwnd) {
    if (!Resolve(hwnd)) return 0;
    return SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0);
}

BOOL SetCaretPos(HWND hwnd, int row, int col) {
    WindowRecord* w = Resolve(hwnd);
    if (!w || (w->style & WS_HIDDEN)) return 0;
    // row and col are client cells: with a client area starting at row 5, column 10, the caret at
    // 2, 3 goes to screen row 7, column 13. A cell that does not show hides the cursor instead.
    if (tavix::wm::UpperFloors().isCellVisible(hwnd, row, col)) {
        SetCursorPosition(w->rcClient.top + row, w->rcClient.left + col);
    } else {
        HideTextCursor();
    }
    // Recorded even when the cursor was hidden above, so the record holds the position last asked
    // for.
    w->caretRow = static_cast<int16_t>(row);
    w->caretCol = static_cast<int16_t>(col);
    return 1;
}

HMENU GetSystemMenu(HWND hwnd, BOOL) {
    WindowRecord* w = Resolve(hwnd);
    return w ? w->hSysMenu : 0;
}

BOOL IsCaptionActive(HWND hwnd) {
    WindowRecord* w = Resolve(hwnd);
    return (w && (w->state & WF_ACTIVECAPTION)) ? 1 : 0;
}

}  // extern "C"
