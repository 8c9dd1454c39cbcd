// Walking windows for applications: every descendant of a window (each
// after its own descendants), or every window of the z-order list front to
// back. The callback may destroy windows, so each walk takes the handles of
// a list before it calls back and skips those that are gone by their turn.
#include <vector>

#include "tavix.h"
#include "wm/wm_internal.h"

namespace tavix::screen {
namespace {

using wm::WindowRecord;

bool EnumDescendants(HWND hwnd, WNDENUMPROC callback, LPARAM lParam) {
    const WindowRecord* w = wm::Resolve(hwnd);
    if (!w) return true;
    std::vector<HWND> children;
    for (const WindowRecord* c = w->pFirstChild; c; c = c->pNextSibling)
        children.push_back(c->hwnd);
    for (HWND child : children) {
        const WindowRecord* c = wm::Resolve(child);
        if (!c) continue;
        if (c->pFirstChild && !EnumDescendants(child, callback, lParam)) return false;
        if (!wm::Resolve(child)) continue;
        if (!callback(child, lParam)) return false;
    }
    return true;
}

}  // namespace
}  // namespace tavix::screen

extern "C" {

BOOL EnumChildWindows(HWND hwnd, WNDENUMPROC callback, LPARAM lParam) {
    if (!tavix::wm::Resolve(hwnd)) return 1;
    if (!callback) return 0;
    return tavix::screen::EnumDescendants(hwnd, callback, lParam) ? 1 : 0;
}

BOOL EnumWindows(WNDENUMPROC callback, LPARAM lParam) {
    if (!callback) return 0;
    std::vector<HWND> windows;
    for (const tavix::wm::WindowRecord* z = tavix::wm::ZOrderHead(); z; z = z->pNextZ) {
        windows.push_back(z->hwnd);
    }
    for (HWND hwnd : windows) {
        if (!tavix::wm::Resolve(hwnd)) continue;
        if (!callback(hwnd, lParam)) return 0;
    }
    return 1;
}

}  // extern "C"
