// The few facts about a window that the clipping and drawing rules ask
// again and again: its built-in root class, whether it is a menu, whether
// it sits directly on the desktop.
#include "screen/paint_internal.h"
#include "wm/wm_internal.h"

namespace tavix::screen {

WORD RootClass(const wm::WindowRecord* w) {
    const ClassRecord* c = GetClassRecord(w->classIndex);
    return c ? c->rootIndex : w->classIndex;
}

bool IsMenuWindow(const wm::WindowRecord* w) {
    return (w->state & WF_MENU) != 0;
}

bool IsTopLevel(const wm::WindowRecord* w) {
    return !w->pParent || w->pParent == wm::DesktopRecord();
}

}  // namespace tavix::screen

namespace tavix::screen {

bool StackedAmongSiblings(const wm::WindowRecord* c) {
    if (!c->pParent) return false;
    for (const wm::WindowRecord* s = c->pParent->pFirstCreated; s; s = s->pNextCreated) {
        if (s == c) return true;
    }
    return false;
}

}  // namespace tavix::screen
