// The "Rectangles" MDI child: a random filled rectangle four times a second
// within its client area, and the Rectangles menu bar while it is active.
#include <algorithm>

#include "app/demo.h"

using demo::State;

namespace {

// The window's own record, reached through its extra bytes.
struct RectRecord {
    WORD cxClient;
    WORD cyClient;
};

constexpr UINT kTimerId = 1;
constexpr UINT kTimerInterval = 250;
constexpr int kColourCount = 16;

uint32_t seed = 1;

RectRecord* RecordOf(HWND hwnd) {
    return static_cast<RectRecord*>(GetWindowLongPtr(hwnd, 0));
}

LPARAM ClientSize(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    if (IsRectEmpty(&rc)) return 0;
    return MAKELONG(rc.right - rc.left + 1, rc.bottom - rc.top + 1);
}

// A client area of no width or height, or an icon, shows nothing: the tick
// draws nothing then.
void DrawRandomRectangle(HWND hwnd) {
    const RectRecord* record = RecordOf(hwnd);
    if (!record || record->cxClient == 0 || record->cyClient == 0 || IsIconic(hwnd)) return;
    const int cx = record->cxClient;
    const int cy = record->cyClient;
    const int x1 = demo::DemoRandom() % cx;
    const int x2 = demo::DemoRandom() % cx;
    const int y1 = demo::DemoRandom() % cy;
    const int y2 = demo::DemoRandom() % cy;
    const int colour = demo::DemoRandom() % kColourCount;
    HDC hdc = GetDC(hwnd);
    if (!hdc) return;
    SetBkColor(hdc, static_cast<WORD>(colour));
    Rectangle(hdc, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    ReleaseDC(hwnd, hdc);
}

void OnMdiActivate(WPARAM active) {
    const demo::Globals& g = State();
    const LPARAM menus = active ? MAKELONG(g.hMenuRect, g.hMenuRectWindow)
                                : MAKELONG(g.hMenuInit, g.hMenuInitWindow);
    SendMessage(g.hwndClient, WM_MDISETMENU, 0, menus);
    DrawMenuBar(g.hwndFrame);
}

}  // namespace

namespace demo {

int DemoRandom() {
    seed = seed * 214013u + 2531011u;
    return static_cast<int>((seed >> 16) & 0x7FFF);
}

}  // namespace demo

LRESULT RectWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            auto* record = static_cast<RectRecord*>(emalloc(sizeof(RectRecord)));
            SetWindowLongPtr(hwnd, 0, record);
            SetTimer(hwnd, kTimerId, kTimerInterval, nullptr);
            State().hwndClient = GetParent(hwnd);
            State().hwndFrame = GetParent(State().hwndClient);
            // The size as if a WM_SIZE had brought it.
            const LPARAM size = ClientSize(hwnd);
            if (record) *record = {LOWORD(size), HIWORD(size)};
            return DefMDIChildProc(hwnd, message, wParam, size);
        }
        case WM_SIZE:
            if (RectRecord* record = RecordOf(hwnd)) {
                record->cxClient = LOWORD(lParam);
                record->cyClient = HIWORD(lParam);
            }
            break;
        case WM_TIMER:
            DrawRandomRectangle(hwnd);
            return 0;
        case WM_PAINT: {
            // The whole client area is erased; the rectangles are not drawn
            // again.
            InvalidateRect(hwnd, nullptr, 1);
            PAINTSTRUCT ps;
            if (BeginPaint(hwnd, &ps)) EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_MDIACTIVATE:
            OnMdiActivate(wParam);
            return 0;
        case WM_DESTROY:
            myfree(SetWindowLongPtr(hwnd, 0, nullptr));
            KillTimer(hwnd, kTimerId);
            return 0;
        default:
            break;
    }
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}
