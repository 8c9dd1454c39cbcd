// Device contexts: the application's way of drawing into a window, with
// (x, y) relative to the client area and a current colour. A context is a
// small record from the allocator, made by GetDC (or BeginPaint) and freed
// by ReleaseDC (or EndPaint). Its clip rectangle is a snapshot; every
// output call works out its clipping afresh.
#include <cstring>
#include <string>

#include "screen/paint_internal.h"
#include "tavix.h"
#include "wm/wm_internal.h"

namespace tavix::screen {
namespace {

constexpr WORD kForegroundMask = 0x0F;
constexpr int kBackgroundShift = 4;

wm::WindowRecord* WindowOf(HDC hdc) {
    return hdc ? wm::Resolve(hdc->hwnd) : nullptr;
}

}  // namespace
}  // namespace tavix::screen

using tavix::screen::WindowOf;
using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

extern "C" {

HDC GetDC(HWND hwnd) {
    if (!Resolve(hwnd)) return nullptr;
    auto* dc = static_cast<DeviceContext*>(emalloc(sizeof(DeviceContext)));
    // The allocator may have asked windows to free memory; the window may
    // be gone by now.
    WindowRecord* w = Resolve(hwnd);
    if (!dc || !w) {
        myfree(dc);
        return nullptr;
    }
    dc->hwnd = hwnd;
    dc->attr = tavix::screen::ResolveAttr(w, static_cast<uint8_t>(w->attr & 0xFF));
    dc->frameStyle = 0;
    if (!GetVisibleRect(hwnd, 0, &dc->rcClip)) dc->rcClip = tavix::screen::kEmptyRect;
    return dc;
}

BOOL ReleaseDC(HWND hwnd, HDC hdc) {
    if (!hdc || hdc->hwnd != hwnd) return 0;
    myfree(hdc);
    return 1;
}

// The colour is stored as given: a value above 15 reaches into the
// background nibble.
WORD SetTextColor(HDC hdc, WORD colour) {
    if (!hdc) return 0;
    WORD previous = hdc->attr & tavix::screen::kForegroundMask;
    hdc->attr = static_cast<WORD>((hdc->attr & ~tavix::screen::kForegroundMask) | colour);
    return previous;
}

WORD GetTextColor(HDC hdc) {
    return hdc ? (hdc->attr & tavix::screen::kForegroundMask) : 0;
}

WORD SetBkColor(HDC hdc, WORD colour) {
    if (!hdc) return 0;
    WORD previous = GetBkColor(hdc);
    hdc->attr = static_cast<WORD>((hdc->attr & tavix::screen::kForegroundMask) |
                                  (colour << tavix::screen::kBackgroundShift));
    return previous;
}

WORD GetBkColor(HDC hdc) {
    return hdc ? ((hdc->attr >> tavix::screen::kBackgroundShift) & 0x0F) : 0;
}

// The caller's string is never written to: the first length characters
// (fewer when it ends before) are copied.
BOOL TextOut(HDC hdc, int x, int y, const char* string, int length) {
    if (!hdc) return 0;
    if (!string || length <= 0) return 1;
    std::string text(string, strnlen(string, static_cast<size_t>(length)));
    WindowTextOut(hdc->hwnd, y, x, text.c_str(), static_cast<BYTE>(hdc->attr & 0xFF));
    return 1;
}

BOOL FillRect(HDC hdc, RECT* rect, BYTE attr) {
    if (!hdc || !rect || IsRectEmpty(rect)) return 0;
    ScreenToClientRect(hdc->hwnd, rect);
    return FillClientRect(hdc->hwnd, rect, attr);
}

// A box in the context's frame style, clipped only by the screen.
BOOL FrameRect(HDC hdc, const RECT* rect, BYTE attr) {
    WindowRecord* w = WindowOf(hdc);
    if (!w || !rect) return 0;
    const RECT& c = w->rcClient;
    return DrawBox(rect->top + c.top, rect->left + c.left, rect->bottom + c.top,
                   rect->right + c.left, tavix::screen::ResolveAttr(w, attr), hdc->frameStyle);
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
    if (!WindowOf(hdc) || !rect) return 0;
    RECT r = *rect;
    ClientToScreenRect(hdc->hwnd, &r);
    return InvertScreenRect(hdc->hwnd, &r);
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    WindowRecord* w = WindowOf(hdc);
    if (!w) return 0;
    const RECT& c = w->rcClient;
    RECT r;
    SetRect(&r, left + c.left, top + c.top, right + c.left, bottom + c.top);
    return FillScreenRect(hdc->hwnd, &r, ' ', static_cast<BYTE>(hdc->attr & 0xFF)) & 0xFF;
}

}  // extern "C"
