// The stack of screen areas under the open pop-ups: opening a pop-up saves
// what it and its shadow will cover, closing it puts that back exactly.
// Pop-ups close in the reverse order of opening, so a stack of eight (the
// deepest chain of open pop-ups) is enough.
#include "menu/save_under.h"

#include "wm/wm_internal.h"

namespace tavix::menu {
namespace {

constexpr int kDepth = 8;

struct SavedArea {
    HWND hwnd;
    RECT rect;
    void* cells;
};

struct SaveUnderStack {
    SavedArea entries[kDepth] = {};
    int depth = 0;
};

SaveUnderStack stack;

// The window and the cells its shadow falls on, as the style places it.
RECT AreaOf(const wm::WindowRecord* w) {
    RECT r = w->rcWindow;
    if (w->style & WS_SHADOW_ABOVELEFT) {
        r.left = static_cast<int16_t>(r.left - 2);
        r.top = static_cast<int16_t>(r.top - 1);
    } else if (w->style & WS_SHADOW_BELOWLEFT) {
        r.left = static_cast<int16_t>(r.left - 2);
        r.bottom = static_cast<int16_t>(r.bottom + 1);
    } else if (w->style & WS_SHADOW_ABOVERIGHT) {
        r.right = static_cast<int16_t>(r.right + 2);
        r.top = static_cast<int16_t>(r.top - 1);
    } else {
        r.right = static_cast<int16_t>(r.right + 2);
        r.bottom = static_cast<int16_t>(r.bottom + 1);
    }
    RECT screen = {0, 0, static_cast<int16_t>(GetScreenCols() - 1),
                   static_cast<int16_t>(GetScreenRows() - 1)};
    RECT clipped;
    IntersectRect(&clipped, &r, &screen);
    return clipped;
}

}  // namespace

bool PushSaveUnder(HWND hwnd) {
    wm::WindowRecord* w = wm::Resolve(hwnd);
    if (!w || stack.depth >= kDepth) return false;
    RECT area = AreaOf(w);
    // An area wholly off the screen saves nothing, but still takes its
    // place so that pushes and pops stay paired.
    void* cells = nullptr;
    if (!IsRectEmpty(&area)) {
        const size_t bytes = static_cast<size_t>(RectArea(&area)) * 2;
        cells = emalloc(bytes);
        if (!cells) return false;
        if (!SaveScreenRect(0, &area, cells)) {
            myfree(cells);
            cells = nullptr;
        }
    }
    stack.entries[stack.depth++] = {hwnd, area, cells};
    return true;
}

bool PopSaveUnder(HWND hwnd) {
    // Only the pop-up that saved the top area may put it back: one that
    // opened on a full stack saved nothing.
    if (stack.depth == 0 || stack.entries[stack.depth - 1].hwnd != hwnd) return false;
    SavedArea& top = stack.entries[--stack.depth];
    if (top.cells) RestoreScreenRect(0, &top.rect, top.cells);
    myfree(top.cells);
    top = {};
    return true;
}

int SaveUnderDepth() {
    return stack.depth;
}

void ResetSaveUnder() {
    for (int i = 0; i < stack.depth; ++i) myfree(stack.entries[i].cells);
    stack = SaveUnderStack{};
}

}  // namespace tavix::menu
