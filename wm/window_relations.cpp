// Relations between windows: the parent's child list and creation list, the
// queries that walk them, and re-parenting. Menu windows name their owner as
// parent but are never linked into its lists.
#include "tavix.h"
#include "wm/wm_internal.h"

namespace tavix::wm {
namespace {

// Unlinks record from a singly linked list; next names the member that chains it, so one routine
// serves both the child list and the creation list. link points at the pointer that leads to the
// current record, which makes removing the head the same as removing any other. A record that is
// not in the list changes nothing.
void RemoveFromList(WindowRecord** head, WindowRecord* record, WindowRecord* WindowRecord::*next) {
    for (WindowRecord** link = head; *link; link = &((*link)->*next)) {
        if (*link == record) {
            *link = record->*next;
            record->*next = nullptr;
            return;
        }
    }
}

// A window's own frame scroll bars lie outside its parent's client area;
// keyboard navigation passes over them.
bool IsSkippedByNavigation(const WindowRecord* w) {
    RECT overlap;
    return w->classIndex == 4 && w->pParent &&
           !IntersectRect(&overlap, &w->rcWindow, &w->pParent->rcClient);
}

}  // namespace

// Searches the child lists depth first. The root does not count as part of its own subtree, so
// LinkChild and SetParent compare the two records separately.
bool IsInSubtree(const WindowRecord* root, const WindowRecord* record) {
    for (const WindowRecord* c = root->pFirstChild; c; c = c->pNextSibling) {
        if (c == record || IsInSubtree(c, record)) return true;
    }
    return false;
}

void UnlinkFromParent(WindowRecord* record) {
    WindowRecord* parent = record->pParent;
    if (!parent) return;
    RemoveFromList(&parent->pFirstChild, record, &WindowRecord::pNextSibling);
    RemoveFromList(&parent->pFirstCreated, record, &WindowRecord::pNextCreated);
    // RemoveFromList clears a link only when it finds the record; these lines cover one that the
    // parent's lists do not hold. pParent stays set, for the caller to change.
    record->pNextSibling = nullptr;
    record->pNextCreated = nullptr;
}

BOOL LinkChild(HWND hwndParent, HWND hwndChild, BOOL atCreation) {
    WindowRecord* parent = Resolve(hwndParent);
    WindowRecord* child = Resolve(hwndChild);
    if (!parent || !child) return 1;
    // A window already anywhere below parent stays where it is, and the result is still 1.
    if (!atCreation && (child == parent || IsInSubtree(parent, child))) return 1;
    child->pParent = parent;
    child->pNextSibling = parent->pFirstChild;
    parent->pFirstChild = child;
    // The child gets a hidden bit of its own, so clearing the parent's bit alone does not make it
    // visible.
    if (parent->style & WS_HIDDEN) child->style |= WS_HIDDEN;
    if (atCreation) {
        child->pNextCreated = parent->pFirstCreated;
        parent->pFirstCreated = child;
    } else {
        RaiseWindow(hwndChild);
    }
    return 1;
}

}  // namespace tavix::wm

using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

extern "C" {

BOOL IsWindow(HWND hwnd) {
    return Resolve(hwnd) != nullptr;
}

HWND GetParent(HWND hwnd) {
    WindowRecord* w = Resolve(hwnd);
    return (w && w->pParent) ? w->pParent->hwnd : 0;
}

HWND FindWindow(const char* lpClassName, const char* lpWindowName) {
    if (!lpClassName || !lpWindowName) return 0;
    // The walk starts at the top of the z-order, so of several windows with matching names the
    // topmost is returned. A window whose title is null never matches.
    for (WindowRecord* w = tavix::wm::ZOrderHead(); w; w = w->pNextZ) {
        if (!w->title) continue;
        const char* className = tavix::wm::ClassNameOfIndex(w->classIndex);
        if (!className) continue;
        if (tavix::wm::NamesEqualIgnoringCase(className, lpClassName) &&
            tavix::wm::NamesEqualIgnoringCase(w->title, lpWindowName)) {
            return w->hwnd;
        }
    }
    return 0;
}

BOOL IsChild(HWND hwndParent, HWND hwnd) {
    WindowRecord* parent = Resolve(hwndParent);
    WindowRecord* w = Resolve(hwnd);
    if (!parent || !w) return 0;
    return tavix::wm::IsInSubtree(parent, w) ? 1 : 0;
}

HWND GetWindow(HWND hwnd, UINT code) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 0;
    switch (code) {
        case GW_HWNDNEXT:
            return w->pNextZ ? w->pNextZ->hwnd : 0;
        case GW_HWNDPREV:
            // The z-order is linked downwards only, so the window above is found by searching from
            // the head; the head has none and gives 0. Like GW_HWNDNEXT, this can lead to a window
            // with another parent.
            for (WindowRecord* z = tavix::wm::ZOrderHead(); z; z = z->pNextZ) {
                if (z->pNextZ == w) return z->hwnd;
            }
            return 0;
        case GW_CHILD:
            return w->pFirstCreated ? w->pFirstCreated->hwnd : 0;
        case GW_HWNDFIRST:
            return (w->pParent && w->pParent->pFirstCreated) ? w->pParent->pFirstCreated->hwnd : 0;
        case GW_HWNDLAST: {
            if (!w->pParent) return 0;
            WindowRecord* last = w->pParent->pFirstCreated;
            while (last && last->pNextCreated) last = last->pNextCreated;
            return last ? last->hwnd : 0;
        }
        default:  // GW_OWNER included: there are no owned windows
            return 0;
    }
}

HWND GetNextWindow(HWND hwnd, UINT direction) {
    WindowRecord* w = Resolve(hwnd);
    if (!w || !w->pParent) return 0;
    WindowRecord* result = nullptr;
    // Direction 1 gives the nearest sibling before w in the child list, 2 the nearest after it,
    // without wrapping round. In a list C, B, A, starting from A, direction 1 keeps C, then
    // replaces it with B; if navigation skips B, the answer stays C. Any other direction gives 0.
    if (direction == 1) {
        for (WindowRecord* c = w->pParent->pFirstChild; c && c != w; c = c->pNextSibling) {
            if (!tavix::wm::IsSkippedByNavigation(c)) result = c;
        }
    } else if (direction == 2) {
        WindowRecord* c = w->pNextSibling;
        while (c && tavix::wm::IsSkippedByNavigation(c)) c = c->pNextSibling;
        result = c;
    }
    return (result && result != w) ? result->hwnd : 0;
}

HWND GetLastChild(HWND hwnd) {
    WindowRecord* w = Resolve(hwnd);
    if (!w || !w->pFirstChild) return 0;
    WindowRecord* last = w->pFirstChild;
    while (last->pNextSibling) last = last->pNextSibling;
    return last->hwnd;
}

HWND SetParent(HWND hwnd, HWND hwndNewParent) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 0;
    WindowRecord* parent = Resolve(hwndNewParent);
    // 0 leaves the window without parent; any other handle must name one.
    if (hwndNewParent != 0 && !parent) return 0;
    // A window under itself would make every tree walk endless: refuse it.
    if (parent && (parent == w || tavix::wm::IsInSubtree(w, parent))) return 0;
    HWND previous = w->pParent ? w->pParent->hwnd : 0;
    // Must run before pParent changes, since the old parent is what leads to the lists that hold
    // the window. All refusals come earlier, so a refused call leaves the tree as it was.
    tavix::wm::UnlinkFromParent(w);
    w->pParent = parent;
    if (parent) {
        w->pNextSibling = parent->pFirstChild;
        parent->pFirstChild = w;
        RaiseWindow(hwnd);
    }
    return previous;
}

}  // extern "C"
