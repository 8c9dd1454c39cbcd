// Raising a window in the z-order: the window moves to the head of the
// global list and of its parent's creation list, its descendants in front of
// it (topmost sibling first, children in front of their parents) and its
// menu bar in front of all of them.
#include <vector>

#include "tavix.h"
#include "wm/wm_internal.h"

namespace tavix::wm {
namespace {

void MoveToZOrderHead(WindowRecord* record) {
    RemoveFromZOrder(record);
    record->pNextZ = ZOrderHead();
    SetZOrderHead(record);
}

void MoveMenuBarToHead(WindowRecord* record) {
    if (WindowRecord* menu = Resolve(record->hMenu)) MoveToZOrderHead(menu);
}

// Moves the children of one window, bottom sibling first so that the
// topmost one ends up at the head, each before its own children.
void RaiseDescendants(WindowRecord* parent) {
    std::vector<WindowRecord*> children;
    for (WindowRecord* c = parent->pFirstCreated; c; c = c->pNextCreated) children.push_back(c);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        MoveToZOrderHead(*it);
        MoveMenuBarToHead(*it);
        RaiseDescendants(*it);
    }
}

void MoveToCreationHead(WindowRecord* record) {
    WindowRecord* parent = record->pParent;
    if (!parent || parent->pFirstCreated == record) return;
    for (WindowRecord** link = &parent->pFirstCreated; *link; link = &(*link)->pNextCreated) {
        if (*link == record) {
            *link = record->pNextCreated;
            record->pNextCreated = parent->pFirstCreated;
            parent->pFirstCreated = record;
            return;
        }
    }
}

void MoveToChildListHead(WindowRecord* record) {
    WindowRecord* parent = record->pParent;
    if (!parent || parent->pFirstChild == record) return;
    for (WindowRecord** link = &parent->pFirstChild; *link; link = &(*link)->pNextSibling) {
        if (*link == record) {
            *link = record->pNextSibling;
            record->pNextSibling = parent->pFirstChild;
            parent->pFirstChild = record;
            return;
        }
    }
}

}  // namespace

BOOL RaiseWindowRecord(WindowRecord* record, bool alsoChildList) {
    if (!record || (record->style & WS_MINIMIZE)) return 0;
    WindowRecord* head = ZOrderHead();
    bool firstAmongSiblings = !record->pParent || record->pParent->pFirstCreated == record;
    bool onTop = head == record || (head && IsInSubtree(record, head));
    if (firstAmongSiblings && onTop) return 0;
    MoveToZOrderHead(record);
    if (alsoChildList && !(record->state & WF_MENU)) MoveToChildListHead(record);
    MoveToCreationHead(record);
    RaiseDescendants(record);
    MoveMenuBarToHead(record);
    return 1;
}

}  // namespace tavix::wm

extern "C" BOOL RaiseWindow(HWND hwnd) {
    return tavix::wm::RaiseWindowRecord(tavix::wm::Resolve(hwnd), false);
}
