// Repainting part of the screen: what a full repaint would leave in an
// area, at the cost of the windows that lie over it, and the record that
// finds the areas a change of geometry (a move, a size) needs repainted.
#pragma once

#include <vector>

#include "tavix.h"

namespace tavix::wm {
struct WindowRecord;
}  // namespace tavix::wm

namespace tavix::screen {

// Repaints the cells of area exactly as RepaintScreen would, leaving every
// other cell as it is: the desktop and the windows that may draw into the
// area paint, clipped to it, into the off-screen buffer, and only the area
// is copied to the screen. The screen outside the area must already show
// what a full repaint would. Where that cannot be done exactly (inside
// another repaint, or without the off-screen buffer) the whole screen is
// repainted.
void RepaintScreenArea(const RECT& area);

// The cells a window with this window rectangle may draw on while it
// paints: the rectangle and the shadow beside it, on whichever side the
// shadow falls.
RECT PaintedExtent(const RECT& window);

// Where every window lies and how it is drawn, taken before a change of
// geometry; repaint() afterwards repaints the painted extents, old and new,
// of the windows that changed (or whose focus or activation changed), and
// the whole screen when windows came, went or changed their order, or the
// record could not be kept.
class GeometryRecord {
  public:
    GeometryRecord();
    // An area to repaint whatever changed (something drawn over the
    // windows meanwhile, say).
    void include(const RECT& area) { included_.push_back(area); }
    void repaint() const;

  private:
    struct Entry {
        HWND hwnd;
        RECT window;
        RECT client;
        DWORD style;
        DWORD state;
        WORD attr;
        WNDPROC proc;
        bool operator==(const Entry&) const;
    };
    static Entry EntryOf(const wm::WindowRecord* w);
    bool taken_ = false;
    HWND focus_ = 0;
    HWND active_ = 0;
    std::vector<Entry> entries_;  // the z-order list, front first
    std::vector<RECT> included_;
};

}  // namespace tavix::screen
