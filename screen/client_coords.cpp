// Conversions between screen cells and a window's client cells (relative to
// the top-left cell of rcClient). A handle that names no window converts
// like a window whose client rectangle is the empty rectangle (1, 1, 0, 0),
// so the result is shifted by one cell rather than left unchanged.
#include "screen/paint_internal.h"
#include "tavix.h"
#include "wm/wm_internal.h"

namespace {

POINT ClientOrigin(HWND hwnd) {
    const tavix::wm::WindowRecord* w = tavix::wm::Resolve(hwnd);
    const RECT& client = w ? w->rcClient : tavix::screen::kEmptyRect;
    return {client.left, client.top};
}

int16_t Add(int16_t value, int delta) {
    return static_cast<int16_t>(value + delta);
}

}  // namespace

extern "C" {

void ClientToScreen(HWND hwnd, POINT* point) {
    if (!point) return;
    POINT o = ClientOrigin(hwnd);
    point->x = Add(point->x, o.x);
    point->y = Add(point->y, o.y);
}

void ScreenToClient(HWND hwnd, POINT* point) {
    if (!point) return;
    POINT o = ClientOrigin(hwnd);
    point->x = Add(point->x, -o.x);
    point->y = Add(point->y, -o.y);
}

void ClientToScreenRect(HWND hwnd, RECT* rect) {
    if (!rect) return;
    POINT o = ClientOrigin(hwnd);
    OffsetRect(rect, o.x, o.y);
}

void ScreenToClientRect(HWND hwnd, RECT* rect) {
    if (!rect) return;
    POINT o = ClientOrigin(hwnd);
    OffsetRect(rect, -o.x, -o.y);
}

}  // extern "C"
