// The record of window geometry that a move or a size compares against, to
// repaint only the areas of the windows that changed. Areas that touch are
// joined; when they would cover most of the screen, or anything else about
// the windows changed, the whole screen is repainted instead.
#include "screen/partial_repaint.h"

#include <new>

#include "screen/rects.h"
#include "tavix.h"
#include "wm/wm_internal.h"

namespace tavix::screen {
namespace {

using wm::WindowRecord;

// Joins r into the list of areas, merging every area it meets or touches.
void AddArea(std::vector<RECT>& areas, RECT r) {
    if (!Intersect(r, r, ScreenRect())) return;
    for (size_t i = 0; i < areas.size();) {
        const RECT& a = areas[i];
        const bool touches = a.left <= r.right + 1 && r.left <= a.right + 1 &&
                             a.top <= r.bottom + 1 && r.top <= a.bottom + 1;
        if (!touches) {
            ++i;
            continue;
        }
        UnionRect(&r, &r, &a);
        areas.erase(areas.begin() + static_cast<ptrdiff_t>(i));
        i = 0;  // the larger area may now meet one passed over
    }
    areas.push_back(r);
}

long Cells(const RECT& r) {
    return static_cast<long>(Width(r)) * Height(r);
}

}  // namespace

bool GeometryRecord::Entry::operator==(const Entry& o) const {
    return hwnd == o.hwnd && EqualRect(&window, &o.window) && EqualRect(&client, &o.client) &&
           style == o.style && state == o.state && attr == o.attr && proc == o.proc;
}

GeometryRecord::Entry GeometryRecord::EntryOf(const WindowRecord* w) {
    return {w->hwnd, w->rcWindow, w->rcClient, w->style, w->state, w->attr, w->wndProc};
}

GeometryRecord::GeometryRecord() {
    focus_ = GetFocus();
    active_ = GetActiveWindow();
    try {
        for (const WindowRecord* w = wm::ZOrderHead(); w; w = w->pNextZ) {
            entries_.push_back(EntryOf(w));
        }
        taken_ = true;
    } catch (const std::bad_alloc&) {
        entries_.clear();
    }
}

void GeometryRecord::repaint() const {
    std::vector<RECT> areas;
    bool whole = !taken_;
    try {
        for (const RECT& r : included_) AddArea(areas, r);
        size_t i = 0;
        const WindowRecord* w = wm::ZOrderHead();
        for (; w && !whole; w = w->pNextZ, ++i) {
            if (i == entries_.size() || entries_[i].hwnd != w->hwnd) {
                whole = true;  // windows came, went or changed their order
                break;
            }
            const Entry now = EntryOf(w);
            if (now == entries_[i]) continue;
            AddArea(areas, PaintedExtent(entries_[i].window));
            AddArea(areas, PaintedExtent(w->rcWindow));
        }
        if (!whole && (w || i != entries_.size())) whole = true;
        // A caption shows focus and activation: the windows that lost or
        // gained either are repainted whole.
        for (HWND hwnd : {focus_, GetFocus(), active_, GetActiveWindow()}) {
            if (whole || (focus_ == GetFocus() && active_ == GetActiveWindow())) break;
            if (const WindowRecord* changed = wm::Resolve(hwnd)) {
                AddArea(areas, PaintedExtent(changed->rcWindow));
            }
        }
    } catch (const std::bad_alloc&) {
        whole = true;
    }
    long cells = 0;
    for (const RECT& a : areas) cells += Cells(a);
    // Past half the screen the areas cost about what the whole does.
    if (whole || cells * 2 > Cells(ScreenRect())) {
        RepaintScreen();
        return;
    }
    for (const RECT& a : areas) RepaintScreenArea(a);
}

}  // namespace tavix::screen
