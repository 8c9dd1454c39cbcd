// Temporary definitions for entry points whose modules are being written;
// each goes away when its real definition lands.
#include "tavix.h"
#include "wm/wm_internal.h"

extern "C" {

BOOL PaintWindowTree(HWND) {
    return 0;
}
void RepaintScreen(void) {}

BOOL IsCellVisible(HWND hwnd, int row, int col) {
    tavix::wm::WindowRecord* w = tavix::wm::Resolve(hwnd);
    if (!w) return 0;
    int r = w->rcClient.top + row, c = w->rcClient.left + col;
    return r >= w->rcClient.top && r <= w->rcClient.bottom && c >= w->rcClient.left &&
           c <= w->rcClient.right && r >= 0 && c >= 0 && r < GetScreenRows() && c < GetScreenCols();
}

}  // extern "C"
