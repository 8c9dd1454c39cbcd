// Stand-ins for the painting calls that geometry and the default window
// procedure make, until the painting module's definitions arrive: no frames
// or shadows, raising without repainting, no repaint running, and plain
// screen-clipped cell copies and fills. This file goes away then.
#include <algorithm>

#include "screen/paint_internal.h"
#include "tavix.h"
#include "wm/wm_internal.h"

namespace {

bool ClipToScreen(RECT* r) {
    r->left = static_cast<int16_t>(std::max<int>(r->left, 0));
    r->top = static_cast<int16_t>(std::max<int>(r->top, 0));
    r->right = static_cast<int16_t>(std::min(r->right, static_cast<int16_t>(GetScreenCols() - 1)));
    r->bottom =
        static_cast<int16_t>(std::min(r->bottom, static_cast<int16_t>(GetScreenRows() - 1)));
    return r->left <= r->right && r->top <= r->bottom;
}

// Copies the rows of a screen rectangle into save, or from restore onto
// the screen.
bool CopyRows(RECT* rect, uint16_t* save, const uint16_t* restore) {
    if (!rect || (!save && !restore) || !ClipToScreen(rect)) return false;
    const size_t width = static_cast<size_t>(rect->right - rect->left + 1);
    for (int row = rect->top; row <= rect->bottom; ++row) {
        uint16_t* cells = CellAddress(POINT{rect->left, static_cast<int16_t>(row)});
        const size_t offset = static_cast<size_t>(row - rect->top) * width;
        if (restore) {
            CopyCells(cells, restore + offset, width * 2);
            MarkRowDirty(row);
        } else {
            CopyCells(save + offset, cells, width * 2);
        }
    }
    if (restore) MarkColumnsDirty(rect->left, rect->right);
    return true;
}

}  // namespace

extern "C" {

BOOL BringWindowToTop(HWND hwnd) {
    tavix::wm::WindowRecord* w = tavix::wm::Resolve(hwnd);
    if (!w || w == tavix::wm::DesktopRecord() || (w->style & WS_MINIMIZE)) return 0;
    tavix::wm::RaiseWindowRecord(w, true);
    return 1;
}

BOOL EraseBackground(HWND hwnd) {
    return SendMessage(hwnd, WM_ERASEBKGND, 0, 0) != 0;
}

BOOL DrawFrame(HWND, int) {
    return 0;
}

BOOL DrawShadow(HWND) {
    return 0;
}

BOOL FillScreenRect(HWND, RECT* rect, BYTE ch, BYTE attr) {
    if (!rect || !ClipToScreen(rect)) return 0;
    for (int row = rect->top; row <= rect->bottom; ++row) {
        FillSpan(row, rect->left, rect->right, attr, ch);
    }
    return 1;
}

BOOL SaveScreenRect(HWND, RECT* rect, void* buffer) {
    return CopyRows(rect, static_cast<uint16_t*>(buffer), nullptr);
}

BOOL RestoreScreenRect(HWND, RECT* rect, const void* buffer) {
    return CopyRows(rect, nullptr, static_cast<const uint16_t*>(buffer));
}

BOOL FillClientRect(HWND hwnd, const RECT* rect, BYTE attr) {
    tavix::wm::WindowRecord* w = tavix::wm::Resolve(hwnd);
    if (!w || !rect) return 0;
    RECT r = {static_cast<int16_t>(rect->left + w->rcClient.left),
              static_cast<int16_t>(rect->top + w->rcClient.top),
              static_cast<int16_t>(rect->right + w->rcClient.left),
              static_cast<int16_t>(rect->bottom + w->rcClient.top)};
    r.left = std::max(r.left, w->rcClient.left);
    r.top = std::max(r.top, w->rcClient.top);
    r.right = std::min(r.right, w->rcClient.right);
    r.bottom = std::min(r.bottom, w->rcClient.bottom);
    return FillScreenRect(hwnd, &r, static_cast<BYTE>(w->fillChar), attr);
}

}  // extern "C"

namespace tavix::screen {

uint8_t PaintFlags() {
    return 0;
}
bool FullRepaintRunning() {
    return false;
}

}  // namespace tavix::screen
