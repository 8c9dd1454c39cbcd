// Painting window trees back to front: a window's frame, then its client
// area, then its children, oldest (lowest) first, so that whatever is
// painted last lies on top. A tree with children is drawn into the
// off-screen buffer and copied to the screen at the end; a full repaint
// clears that buffer to the desktop colour first and copies every row.
//
// The repaint routines call window procedures directly (no SendMessage):
// WM_NCPAINT, then WM_PAINT with wParam 0 and lParam 0.
#include <vector>

#include "screen/paint_internal.h"
#include "screen/repaint_coverage.h"
#include "tavix.h"
#include "wm/menu_seam.h"
#include "wm/wm_internal.h"

namespace tavix::screen {
namespace {

using wm::Resolve;
using wm::WindowRecord;

constexpr int kDesktopColourIndex = 30;

// Incremented while child lists are walked: a tree paint started from a
// window procedure during the walk paints only its own window.
uint8_t paintNesting = 0;

class NestingScope {
  public:
    NestingScope() { ++paintNesting; }
    ~NestingScope() { --paintNesting; }
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;
};

// Deferred drawing does not nest: only the caller that switched it on
// switches it off.
class DeferredScope {
  public:
    explicit DeferredScope(bool wanted) {
        if (wanted && !IsDeferredDrawing()) {
            BeginDeferredDrawing();
            began_ = IsDeferredDrawing();
        }
    }
    ~DeferredScope() {
        if (began_) EndDeferredDrawing();
    }
    DeferredScope(const DeferredScope&) = delete;
    DeferredScope& operator=(const DeferredScope&) = delete;

  private:
    bool began_ = false;
};

// The coverage record of the windows above each cell, for the life of one
// full-screen repaint.
class CoverageScope {
  public:
    CoverageScope() { BeginRepaintCoverage(); }
    ~CoverageScope() { EndRepaintCoverage(); }
    CoverageScope(const CoverageScope&) = delete;
    CoverageScope& operator=(const CoverageScope&) = delete;
};

// A running modal dialog box has no parent, and its owner is marked hidden
// to keep it out of partial painting. A full repaint still shows both: for
// its length the owners count as shown (an owner that is itself a running
// dialog box passes it on to its own owner), and the dialog boxes are
// painted after the desktop's tree, lowest first.
class ModalDialogsShown {
  public:
    ModalDialogsShown() {
        for (WindowRecord* w = wm::ZOrderHead(); w; w = w->pNextZ) {
            if (IsRunningDialog(w)) dialogs_.push_back(w->hwnd);
        }
        for (HWND dialog : dialogs_) {
            WindowRecord* d = Resolve(dialog);
            if (!d || (d->style & WS_HIDDEN)) continue;
            for (WindowRecord* o = Resolve(wm::Dialogs().dialogOwner(dialog));
                 o && (o->style & WS_HIDDEN); o = Resolve(wm::Dialogs().dialogOwner(o->hwnd))) {
                o->style &= ~WS_HIDDEN;
                owners_.push_back(o->hwnd);
                if (!IsRunningDialog(o)) break;
            }
        }
    }
    ~ModalDialogsShown() {
        for (HWND owner : owners_) {
            if (WindowRecord* o = Resolve(owner)) o->style |= WS_HIDDEN;
        }
    }
    ModalDialogsShown(const ModalDialogsShown&) = delete;
    ModalDialogsShown& operator=(const ModalDialogsShown&) = delete;

    void paint() const {
        for (auto it = dialogs_.rbegin(); it != dialogs_.rend(); ++it) PaintWindowTree(*it);
    }

  private:
    static bool IsRunningDialog(const WindowRecord* w) {
        return !w->pParent && (w->state & WF_DIALOG) && w != wm::DesktopRecord();
    }
    std::vector<HWND> dialogs_;  // topmost first
    std::vector<HWND> owners_;
};

void ComputeVisible(WindowRecord* w) {
    if (!GetVisibleRect(w->hwnd, 0, &w->rcVisible)) w->rcVisible = kEmptyRect;
}

void ComputeMenuBarVisible(WindowRecord* w) {
    if (WindowRecord* menu = Resolve(w->hMenu)) ComputeVisible(menu);
}

// The frame and then the client area. A null procedure is not called.
// False when the window did not survive its own painting.
bool PaintOne(HWND hwnd) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return false;
    if (WNDPROC proc = w->wndProc) proc(hwnd, WM_NCPAINT, 0, 0);
    w = Resolve(hwnd);
    if (!w) return false;
    if (WNDPROC proc = w->wndProc) proc(hwnd, WM_PAINT, 0, 0);
    return Resolve(hwnd) != nullptr;
}

std::vector<HWND> CreationOrder(const WindowRecord* parent) {
    std::vector<HWND> list;
    for (const WindowRecord* c = parent->pFirstCreated; c; c = c->pNextCreated) {
        list.push_back(c->hwnd);
    }
    return list;
}

void PaintChildList(const WindowRecord* parent) {
    // The creation list runs topmost first; painting runs from its end. The
    // handles are taken first because painting may create or destroy
    // windows, and each is resolved again before it is used.
    std::vector<HWND> children = CreationOrder(parent);
    NestingScope nesting;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        WindowRecord* w = Resolve(*it);
        if (!w || (w->style & WS_HIDDEN)) continue;
        if (FullRepaintRunning()) {
            if (IsEmpty(w->rcVisible)) continue;
        } else {
            SetPaintFlags(kPaintTree);
            ComputeVisible(w);
            if (IsEmpty(w->rcVisible)) continue;
            ComputeMenuBarVisible(w);
        }
        if (!PaintOne(*it)) continue;
        w = Resolve(*it);
        if (w->pFirstCreated) PaintChildList(w);
    }
}

}  // namespace
}  // namespace tavix::screen

using namespace tavix::screen;

extern "C" {

BOOL PaintWindowTree(HWND hwnd) {
    tavix::wm::WindowRecord* w = tavix::wm::Resolve(hwnd);
    if (!w || (w->style & WS_HIDDEN)) return 1;
    if ((PaintFlags() & kPaintTree) && IsEmpty(w->rcVisible)) return 0;
    bool wantDeferred = false;
    if (!RepaintRunning()) {
        ComputeVisible(w);
        if (IsEmpty(w->rcVisible)) {
            ClearPaintFlags(kPaintTree);
            return 1;
        }
        ComputeMenuBarVisible(w);
        wantDeferred = w->pFirstCreated != nullptr;
    }
    DeferredScope deferred(wantDeferred);
    if (PaintOne(hwnd) && paintNesting == 0) {
        if (tavix::wm::WindowRecord* again = tavix::wm::Resolve(hwnd)) PaintChildList(again);
    }
    ClearPaintFlags(kPaintTree);
    return 1;
}

void RepaintScreen(void) {
    if (!tavix::wm::ZOrderHead()) return;
    ModalDialogsShown dialogs;
    SetPaintFlags(kPaintFullScreen | kPaintTree);
    for (tavix::wm::WindowRecord* w = tavix::wm::ZOrderHead(); w; w = w->pNextZ) {
        ComputeVisible(w);
    }
    if (tavix::wm::WindowRecord* desktop = tavix::wm::DesktopRecord()) ComputeVisible(desktop);
    {
        CoverageScope coverage;
        DeferredScope deferred(true);
        ClearOffscreenBuffer(GetSysColor(0, kDesktopColourIndex));
        PaintWindowTree(GetDesktopWindow());
        dialogs.paint();
    }
    ClearPaintFlags(kPaintFullScreen | kPaintTree);
}

}  // extern "C"
