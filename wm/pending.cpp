// Temporary definitions for entry points whose modules are being written;
// each goes away when its real definition lands.
#include <cstdlib>
#include <cstring>

#include "platform/machine.h"
#include "tavix.h"
#include "wm/wm_internal.h"

extern "C" {

BOOL PaintWindowTree(HWND) {
    return 0;
}
BOOL IsCellVisible(HWND hwnd, int row, int col) {
    tavix::wm::WindowRecord* w = tavix::wm::Resolve(hwnd);
    if (!w) return 0;
    int r = w->rcClient.top + row, c = w->rcClient.left + col;
    return r >= w->rcClient.top && r <= w->rcClient.bottom && c >= w->rcClient.left &&
           c <= w->rcClient.right && r >= 0 && c >= 0 && r < GetScreenRows() && c < GetScreenCols();
}
// Video driver entry points used by start-up.
WORD InitVideo(void) {
    return 3;
}
void ClearScreen(BYTE) {}
void HideTextCursor(void) {}
void ShowTextCursor(BOOL) {}
void SetCursorPosition(int, int) {}
int GetScreenRows(void) {
    return 25;
}
int GetScreenCols(void) {
    return 80;
}
BYTE GetSysColor(HWND, int index) {
    return index == 30 ? 0x70 : 0;
}
}
