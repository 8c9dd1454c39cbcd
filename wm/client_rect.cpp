// The client rectangle follows from the window rectangle: a border insets
// it by one cell (a one-row edit control keeps its row), frame scroll bars
// of a borderless window take a column or a row, a menu bar takes the top
// row.
#include "tavix.h"
#include "wm/builtin_classes.h"
#include "wm/wm_internal.h"

extern "C" BOOL UpdateClientRect(HWND hwnd) {
    tavix::wm::WindowRecord* w = tavix::wm::Resolve(hwnd);
    if (!w) return 0;
    RECT r = w->rcWindow;
    if (w->style & WS_BORDER) {
        ++r.left;
        --r.right;
        bool oneRowEdit = tavix::wm::RootClassOf(w) == tavix::wm::kEditClass &&
                          w->rcWindow.top == w->rcWindow.bottom;
        if (!oneRowEdit) {
            ++r.top;
            --r.bottom;
        }
    } else if (w->classIndex != tavix::wm::kScrollBarClass) {
        if (w->style & WS_VSCROLL) --r.right;
        if (w->style & WS_HSCROLL) --r.bottom;
    }
    if (w->hMenu) ++r.top;
    w->rcClient = r;
    return 1;
}
