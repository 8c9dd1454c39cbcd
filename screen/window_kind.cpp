// Where a window stands among its siblings, as the clipping rules ask it.
#include "screen/paint_internal.h"
#include "wm/wm_internal.h"

namespace tavix::screen {

bool StackedAmongSiblings(const wm::WindowRecord* c) {
    if (!c->pParent) return false;
    for (const wm::WindowRecord* s = c->pParent->pFirstCreated; s; s = s->pNextCreated) {
        if (s == c) return true;
    }
    return false;
}

}  // namespace tavix::screen
