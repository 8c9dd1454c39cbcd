// The window text in the default window procedure: copying it out, its
// length, and replacing it with a redraw of the caption that shows it.
#include <cstring>

#include "msg/default_proc_internal.h"
#include "tavix.h"
#include "wm/geometry_internal.h"

using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

namespace tavix::msg {

// At most size - 1 characters and a NUL; nothing for a window without title
// or a size of 0.
LRESULT DefaultGetText(HWND hwnd, WPARAM size, LPARAM lParam) {
    WindowRecord* w = Resolve(hwnd);
    char* buffer = reinterpret_cast<char*>(lParam);
    if (!w || !w->title || size == 0 || !buffer) return 0;
    size_t length = std::strlen(w->title);
    size_t copied = length < size - 1u ? length : size - 1u;
    std::memcpy(buffer, w->title, copied);
    buffer[copied] = '\0';
    return static_cast<LRESULT>(copied);
}

LRESULT DefaultSetText(HWND hwnd, LPARAM lParam) {
    const char* text = reinterpret_cast<const char*>(lParam);
    char* copy = text ? estrdup(text) : nullptr;
    WindowRecord* w = Resolve(hwnd);  // the allocator may have sent messages
    if (!w) {
        myfree(copy);
        return 1;
    }
    myfree(w->title);
    w->title = copy;
    if (!IsWindowVisible(hwnd)) return 1;
    if (wm::RootClassOf(w) == 0) {
        DrawFrame(hwnd, GetFocus() == hwnd ? 1 : 0);
    } else {
        SendMessage(hwnd, WM_NCPAINT, 0, 0);
        SendMessage(hwnd, WM_PAINT, 0, 0);
    }
    return 1;
}

LRESULT DefaultGetTextLength(HWND hwnd) {
    WindowRecord* w = Resolve(hwnd);
    return (w && w->title) ? static_cast<LRESULT>(std::strlen(w->title)) : 0;
}

}  // namespace tavix::msg
