// What the window manager, painting, the default procedure and the controls
// all know about the fourteen built-in classes: their indexes, the built-in
// class a window descends from, what kind of window a record is, and a
// window's frame scroll bars.
//
// A built-in class keeps its instance data in controlData as a typed struct
// of its own, with its size checked against kControlDataBytes at compile
// time; only the class's own module reads those bytes.
#pragma once

#include "tavix.h"
#include "wm/wm_internal.h"

namespace tavix::wm {

// ---- Class indexes, in registration order -------------------------------

inline constexpr WORD kNormalClass = 0;
inline constexpr WORD kButtonClass = 1;
inline constexpr WORD kEditClass = 2;
inline constexpr WORD kListBoxClass = 3;
inline constexpr WORD kScrollBarClass = 4;
inline constexpr WORD kStaticClass = 5;
inline constexpr WORD kPushButtonClass = 6;
inline constexpr WORD kCheckBoxClass = 7;
inline constexpr WORD kRadioButtonClass = 8;
inline constexpr WORD kTextClass = 9;
inline constexpr WORD kFrameClass = 10;
inline constexpr WORD kBoxClass = 11;
inline constexpr WORD kIconClass = 12;
inline constexpr WORD kComboBoxClass = 13;
inline constexpr WORD kBuiltinClassCount = 14;

// Once the built-in set is complete, a registered class gets the class
// counter plus this offset as its index; indexes below it are the built-in
// range.
inline constexpr WORD kApplicationIndexOffset = 20;

// ---- The built-in class a window descends from --------------------------

// The root of a class index: the built-in class a registered class is
// derived from, or the index itself when no class record has it.
inline WORD RootClassOfIndex(WORD classIndex) {
    const ClassRecord* c = GetClassRecord(classIndex);
    return c ? c->rootIndex : classIndex;
}

inline WORD RootClassOf(const WindowRecord* w) {
    return RootClassOfIndex(w->classIndex);
}

// ---- What kind of window a record is ------------------------------------

inline bool IsMenuWindow(const WindowRecord* w) {
    return (w->state & WF_MENU) != 0;
}

// A handle that names no window is no menu.
inline bool IsMenuWindow(HWND hwnd) {
    const WindowRecord* w = Resolve(hwnd);
    return w && IsMenuWindow(w);
}

// A window whose parent is the desktop, or that has no parent.
inline bool IsTopLevel(const WindowRecord* w) {
    return !w->pParent || w->pParent == DesktopRecord();
}

// The classes that take no part in dialog navigation by Tab: the scroll
// bar and the plain drawing classes.
inline bool IsNoTabClass(WORD rootClass) {
    switch (rootClass) {
        case kScrollBarClass:
        case kStaticClass:
        case kTextClass:
        case kFrameClass:
        case kBoxClass:
        case kIconClass:
            return true;
        default:
            return false;
    }
}

// ---- Frame scroll bars ----------------------------------------------------

// A window's frame scroll bars: among its scroll-bar children the last one
// with WS_VSCROLL is the vertical bar, the last other one the horizontal bar.
struct FrameScrollBars {
    HWND horizontal = 0;
    HWND vertical = 0;
};

inline FrameScrollBars GetFrameScrollBars(const WindowRecord* w) {
    FrameScrollBars bars;
    if (!w) return bars;
    for (const WindowRecord* c = w->pFirstChild; c; c = c->pNextSibling) {
        if (c->classIndex != kScrollBarClass) continue;
        (c->style & WS_VSCROLL ? bars.vertical : bars.horizontal) = c->hwnd;
    }
    return bars;
}

}  // namespace tavix::wm
