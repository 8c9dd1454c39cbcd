// Static controls: a line of text, an outline, a filled box with an outline,
// or an icon, all under one window procedure. They take no input; the kind
// is fixed at creation in the class index and nothing else is kept beyond
// the window record (text in the title, icon in hIcon).
#include <cstring>
#include <initializer_list>

#include "controls/controls.h"
#include "screen/paint_internal.h"
#include "tavix.h"
#include "wm/builtin_classes.h"
#include "wm/builtin_hooks.h"
#include "wm/wm_internal.h"

using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

namespace tavix::controls {
namespace {

// Creates, paints and answers messages for static controls. CreateStatic makes a generic static
// window and then rewrites its class index from the style bits; from then on the painting and
// message code asks KindOf for the kind and branches on it. A window with none of the kind bits
// keeps the generic index and is treated as text. StaticWndProc resolves the window first and
// turns down any that is not a static, and both a paint message and a new text end in PaintStatic.
constexpr LRESULT kHitInside = 3;
constexpr LRESULT kHitPassThrough = 2;
constexpr int kFrameStyle = 0;

// Ties a style bit to the class index it selects and to the style the window gains with it.
struct KindBit {
    DWORD bit;
    WORD classIndex;
    DWORD addedStyle;
};

// The first kind bit present wins.
constexpr KindBit kKinds[] = {
    {SS_TEXT, wm::kTextClass, 0},
    {SS_FRAME, wm::kFrameClass, WS_BORDER},
    {SS_BOX, wm::kBoxClass, WS_BORDER},
    {SS_ICON, wm::kIconClass, 0},
};

// Works on the root class, so a window whose class derives from a static kind is painted as that
// kind. Without a class record the window's own index is used.
WORD KindOf(const WindowRecord* w) {
    ClassRecord* c = GetClassRecord(w->classIndex);
    WORD root = c ? c->rootIndex : w->classIndex;
    return root == wm::kStaticClass ? wm::kTextClass : root;
}

void PaintText(HWND hwnd) {
    EraseBackground(hwnd);
    // Resolved only after the erase, so the record used for the text is a current one.
    WindowRecord* w = Resolve(hwnd);
    if (!w) return;
    const char* text = w->title ? w->title : "";
    WindowRecord* parent = w->pParent;
    if (parent && parent->classIndex == wm::kComboBoxClass) {
        // The closed display of a combo box: the text between brackets,
        // reversed while it has the focus.
        screen::ClipToWindowRectScope clip;
        const BYTE normal = screen::ResolveAttr(w, static_cast<uint8_t>(w->attr));
        const BYTE textAttr = GetFocus() == hwnd ? Reversed(normal) : normal;
        // The offset of the last column, not the width: left 10 and right 20 put the closing
        // bracket at column 10.
        const int last = w->rcWindow.right - w->rcWindow.left;
        WindowCharOut(hwnd, 0, 0, '[', normal);
        WindowTextOut(hwnd, 0, 1, text, textAttr);
        // Drawn after the text, so a text that reaches the last column is covered by the bracket.
        WindowCharOut(hwnd, 0, last, ']', normal);
        return;
    }
    WindowTextOut(hwnd, 0, 0, text, static_cast<BYTE>(w->attr));
}

void PaintOutline(HWND hwnd) {
    DrawFrame(hwnd, kFrameStyle);
    // The record is fetched again after the frame is drawn; if the window is gone, the shadow is
    // skipped.
    WindowRecord* w = Resolve(hwnd);
    if (w && (w->style & WS_SHADOW)) DrawShadow(hwnd);
}

bool OnEdge(const RECT& r, int col, int row) {
    return col == r.left || col == r.right || row == r.top || row == r.bottom;
}

}  // namespace

// Returns null for windows of any other kind. The generic static class passes as well, because
// KindOf reports it as text.
WindowRecord* ResolveStatic(HWND hwnd) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return nullptr;
    switch (KindOf(w)) {
        case wm::kTextClass:
        case wm::kFrameClass:
        case wm::kBoxClass:
        case wm::kIconClass:
            return w;
        default:
            return nullptr;
    }
}

void InstallStatics() {
    // The five indexes share one procedure and one creator. The creator is not told which index it
    // was called for, so the kind depends on the style bits alone.
    for (WORD index :
         {wm::kStaticClass, wm::kTextClass, wm::kFrameClass, wm::kBoxClass, wm::kIconClass}) {
        wm::InstallBuiltinProcedure(index, StaticWndProc);
        wm::InstallBuiltinCreator(index, CreateStatic);
    }
}

}  // namespace tavix::controls

extern "C" {

HWND CreateStatic(HWND hwndParent, int top, int left, int bottom, int right, const char* text,
                  WORD attr, DWORD style, WORD id) {
    // WS_GROUP and WS_CLIPSIBLINGS are added whatever the caller asks for. Until the loop below
    // has run, KindOf reports the window as text.
    HWND hwnd = tavix::wm::CreateGenericWindow(hwndParent, top, left, bottom, right, text, attr,
                                               style | WS_GROUP | WS_CLIPSIBLINGS,
                                               tavix::wm::kStaticClass, id);
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 0;
    for (const tavix::controls::KindBit& kind : tavix::controls::kKinds) {
        if (!(style & kind.bit)) continue;
        w->classIndex = kind.classIndex;
        if (kind.addedStyle) {
            w->style |= kind.addedStyle;
            // The border is added after the window was created, so the client rectangle has to be
            // worked out again to account for it.
            UpdateClientRect(hwnd);
        }
        // An icon static's id is the number of its icon.
        if (kind.classIndex == tavix::wm::kIconClass) {
            const WORD icon = LoadIcon(0, MAKEINTRESOURCE(id));
            // The window is looked up again after LoadIcon and the icon is stored only if it still
            // exists.
            if ((w = Resolve(hwnd)) != nullptr) w->hIcon = icon;
        }
        break;
    }
    return hwnd;
}

// Returns -1 for a window that is not a static, 0 when it is not visible and 1 after painting.
LRESULT PaintStatic(HWND hwnd) {
    WindowRecord* w = tavix::controls::ResolveStatic(hwnd);
    if (!w) return -1;
    if (!IsWindowVisible(hwnd)) return 0;
    tavix::controls::HotkeyPrefixScope prefix;
    switch (tavix::controls::KindOf(w)) {
        case tavix::wm::kTextClass:
            tavix::controls::PaintText(hwnd);
            break;
        case tavix::wm::kFrameClass:
            tavix::controls::PaintOutline(hwnd);
            break;
        case tavix::wm::kBoxClass:
            // The erase is what sets a box apart from a frame: a frame draws its outline and
            // leaves the cells inside as they are.
            EraseBackground(hwnd);
            tavix::controls::PaintOutline(hwnd);
            break;
        case tavix::wm::kIconClass:
            if (w->hIcon) DrawIcon(w->rcWindow.left, w->rcWindow.top, w->hIcon);
            break;
        default:
            break;
    }
    return 1;
}

LRESULT StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* w = tavix::controls::ResolveStatic(hwnd);
    if (!w) return -1;
    switch (message) {
        case WM_PAINT:
            PaintStatic(hwnd);
            return 1;
        case WM_SETTEXT: {
            myfree(w->title);
            // Cleared at once, so that with a null text the record does not keep a pointer to the
            // freed block. In that case nothing is repainted either.
            w->title = nullptr;
            const char* text = reinterpret_cast<const char*>(lParam);
            if (text) w->title = estrdup(text);
            if (w->title) PaintStatic(hwnd);
            return 1;
        }
        case WM_SETCURSOR: {
            const bool frame = tavix::controls::KindOf(w) == tavix::wm::kFrameClass;
            const int col = static_cast<int16_t>(LOWORD(lParam));
            const int row = static_cast<int16_t>(HIWORD(lParam));
            // Only the interior of a frame gives kHitInside. For a frame from column 5 to 20 and
            // row 2 to 8, the cell at column 20, row 4 is on the edge and gives kHitPassThrough,
            // as does any cell of the other kinds.
            return frame && !tavix::controls::OnEdge(w->rcWindow, col, row)
                       ? tavix::controls::kHitInside
                       : tavix::controls::kHitPassThrough;
        }
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // extern "C"
