// SetWindowPos, the combined raise, move, size and show with one repaint at
// the end, and SendWindowToBottom, which puts a window below its siblings.
#include "tavix.h"
#include "wm/geometry_internal.h"

using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

namespace tavix::wm {
namespace {

bool IsOnlyChild(const WindowRecord* w) {
    const WindowRecord* parent = w->pParent;
    return parent->pFirstChild == w && !w->pNextSibling;
}

bool IsInChildList(const WindowRecord* w) {
    for (const WindowRecord* c = w->pParent->pFirstChild; c; c = c->pNextSibling) {
        if (c == w) return true;
    }
    return false;
}

// Moves the window's block of the z-order list (its descendants that lie
// above it, down to the window) directly in front of its parent. A parent
// that is not on the list (the desktop) takes the block at the list's end.
void MoveBlockAboveParent(WindowRecord* w) {
    WindowRecord* parent = w->pParent;
    if (w->pNextZ == parent) return;
    WindowRecord* beforeStart = nullptr;
    WindowRecord* start = nullptr;
    for (WindowRecord *prev = nullptr, *z = ZOrderHead(); z; prev = z, z = z->pNextZ) {
        if (!start && (z == w || IsInSubtree(w, z))) {
            start = z;
            beforeStart = prev;
        }
        // A parent inside the block would have to move in front of itself.
        if (start && z == parent) return;
        if (z == w) break;
    }
    if (!start) return;  // not on the list

    WindowRecord* after = w->pNextZ;
    if (beforeStart) {
        beforeStart->pNextZ = after;
    } else {
        SetZOrderHead(after);
    }
    WindowRecord* last = beforeStart;
    for (WindowRecord* z = after; z && z != parent; z = z->pNextZ) last = z;
    if (last) {
        w->pNextZ = last->pNextZ;
        last->pNextZ = start;
    } else {
        w->pNextZ = ZOrderHead();
        SetZOrderHead(start);
    }
}

void AppendToList(WindowRecord** head, WindowRecord* w, WindowRecord* WindowRecord::*next) {
    WindowRecord** link = head;
    while (*link) link = &((*link)->*next);
    *link = w;
    w->*next = nullptr;
}

}  // namespace
}  // namespace tavix::wm

extern "C" {

LRESULT SetWindowPos(HWND hwnd, HWND hwndInsertAfter, int x, int y, int cx, int cy, UINT flags) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 0;
    if (hwndInsertAfter != 0 && !Resolve(hwndInsertAfter)) return 0;
    bool acted = false;
    if (!(flags & SWP_NOZORDER) && hwndInsertAfter == 0) {
        RaiseWindow(hwnd);
        acted = true;
    }
    if (!(flags & SWP_NOMOVE)) {
        if ((w = Resolve(hwnd)) == nullptr) return 0;
        if (const WindowRecord* parent = w->pParent) {
            x += parent->rcClient.left;
            y += parent->rcClient.top;
        }
        MoveWindowTo(hwnd, y, x);
        acted = true;
    }
    if (!(flags & SWP_NOSIZE)) {
        SizeWindow(hwnd, cy, cx);
        acted = true;
    }
    if (flags & SWP_HIDEWINDOW) {
        tavix::wm::ShowWindowTree(hwnd, false);
        acted = true;
    }
    if (flags & SWP_SHOWWINDOW) {
        tavix::wm::ShowWindowTree(hwnd, true);
        acted = true;
    }
    if ((w = Resolve(hwnd)) == nullptr) return 0;
    if (acted && !(flags & SWP_NOREDRAW)) {
        if (w->pParent) {
            tavix::wm::UpperFloors().paintWindowTree(w->pParent->hwnd);
        } else {
            tavix::wm::UpperFloors().repaintScreen();
        }
    }
    if (flags & SWP_DRAWFRAME) return SendMessage(hwnd, WM_NCPAINT, 0, 0);
    return 1;
}

BOOL SendWindowToBottom(HWND hwnd) {
    WindowRecord* w = Resolve(hwnd);
    if (!w || !w->pParent) return 1;
    // Menu windows name their owner as parent without being its children.
    if (!tavix::wm::IsInChildList(w) || tavix::wm::IsOnlyChild(w)) return 1;
    tavix::wm::MoveBlockAboveParent(w);
    WindowRecord* parent = w->pParent;
    tavix::wm::UnlinkFromParent(w);
    tavix::wm::AppendToList(&parent->pFirstChild, w, &WindowRecord::pNextSibling);
    tavix::wm::AppendToList(&parent->pFirstCreated, w, &WindowRecord::pNextCreated);
    return 1;
}

}  // extern "C"
