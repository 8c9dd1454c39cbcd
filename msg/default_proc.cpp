// The default window procedure: what a window does with a message its own
// procedure leaves alone.
#include <cstring>

#include "tavix.h"
#include "wm/wm_internal.h"

using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

namespace {

LRESULT CopyTitle(WindowRecord* w, WPARAM size, char* buffer) {
    if (!w->title || size == 0 || !buffer) return 0;
    size_t length = std::strlen(w->title);
    size_t copied = length < size - 1u ? length : size - 1u;
    std::memcpy(buffer, w->title, copied);
    buffer[copied] = '\0';
    return static_cast<LRESULT>(copied);
}

LRESULT ReplaceTitle(HWND hwnd, const char* text) {
    char* copy = text ? estrdup(text) : nullptr;
    WindowRecord* w = Resolve(hwnd);  // the allocator may have sent messages
    if (!w) {
        myfree(copy);
        return 1;
    }
    myfree(w->title);
    w->title = copy;
    return 1;
}

}  // namespace

extern "C" LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 1;
    switch (message) {
        case WM_GETTEXT:
            return CopyTitle(w, wParam, reinterpret_cast<char*>(lParam));
        case WM_SETTEXT:
            return ReplaceTitle(hwnd, reinterpret_cast<const char*>(lParam));
        case WM_GETTEXTLENGTH:
            return w->title ? static_cast<LRESULT>(std::strlen(w->title)) : 0;
        case WM_GETID:
            return w->id;
        case WM_SETID:
            w->id = wParam;
            return wParam;
        case WM_SYSCOLORCHANGE:
            PaintWindowTree(hwnd);
            return 1;
        case WM_SETCURSOR:
            return w->disableCount > 0 ? 2 : 1;
        default:
            return 0;
    }
}
