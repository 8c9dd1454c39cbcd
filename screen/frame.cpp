// The frame of a bordered window: its outermost rows and columns drawn from
// one of the frame sets, the top row as the caption bar. A window procedure
// may draw its own frame by answering WM_DRAWFRAME with non-zero; frame
// scroll bars and the screen hook are handled either way.
//
// While a frame is drawn, visible rectangles start from rcWindow (the
// clip-to-window-rectangle counter) so that drawing reaches the frame
// cells; when another window overlaps, every frame cell is tested on its
// own.
#include "screen/paint_internal.h"
#include "screen/screen_internal.h"
#include "tavix.h"
#include "wm/wm_internal.h"

namespace tavix::screen {
namespace {

using wm::Resolve;
using wm::WindowRecord;

constexpr int kFrameColourActive = 13;
constexpr int kFrameColourInactive = 14;
constexpr int kPlainStyle = 2;
constexpr int kRaisedButtonStyle = 3;
constexpr WORD kCurrentScreenTag = 0;

bool Shown(HWND hwnd) {
    const WindowRecord* w = Resolve(hwnd);
    return w && !(w->style & WS_HIDDEN);
}

void RedrawScrollBars(HWND hwnd) {
    const WindowRecord* w = Resolve(hwnd);
    if (!w || (w->style & WS_MINIMIZE)) return;
    wm::FrameScrollBars bars = wm::GetFrameScrollBars(w);
    for (HWND bar : {bars.horizontal, bars.vertical}) {
        if (bar && IsWindowVisible(bar)) SendMessage(bar, WM_PAINT, 0, 0);
    }
}

void CallScreenHook(HWND hwnd, WORD tag) {
    if (SCREENHOOK hook = GetScreenHook()) hook(hwnd, tag);
}

// The frame itself, when the window leaves it to the system.
void DrawDefaultFrame(HWND hwnd, int style, bool visibleComputedHere) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return;
    // The attribute is mapped for monochrome use once, by the cell writers.
    BYTE attr = (w->style & WS_SYSCOLORS)
                    ? GetSysColor(0, style ? kFrameColourActive : kFrameColourInactive)
                    : static_cast<BYTE>(w->attr & 0xFF);
    // A repaint stored the visible client area; the frame needs the visible
    // window area for the time it is drawn.
    const bool swapVisible = RepaintRunning() && !visibleComputedHere;
    const RECT saved = w->rcVisible;
    if (swapVisible && !GetVisibleRect(hwnd, 0, &w->rcVisible)) w->rcVisible = kEmptyRect;
    if (wm::RootClassOf(w) == wm::kEditClass && w->rcWindow.top == w->rcWindow.bottom) {
        WindowCharOut(hwnd, 0, -1, InterfaceChar(IC_EDITLEFT), attr);
        WindowCharOut(hwnd, 0, w->rcWindow.right - w->rcWindow.left - 1,
                      InterfaceChar(IC_EDITRIGHT), attr);
    } else {
        DrawBorder(hwnd, attr, style);
    }
    if (swapVisible) {
        if (WindowRecord* again = Resolve(hwnd)) again->rcVisible = saved;
    }
}

}  // namespace
}  // namespace tavix::screen

using namespace tavix::screen;
namespace wm = tavix::wm;
using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

extern "C" {

BOOL DrawFrame(HWND hwnd, int style) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 0;
    SetClipToWindowRect(1);
    bool setTreeFlag = false;
    if (!(PaintFlags() & kPaintTree)) {
        if (!GetVisibleRect(hwnd, 0, &w->rcVisible)) {
            w->rcVisible = kEmptyRect;
            SetClipToWindowRect(0);
            return 0;
        }
        SetPaintFlags(kPaintTree);
        setTreeFlag = true;
    }
    if ((w->style & WS_BORDER) && IsWindowVisible(hwnd)) {
        const WORD tag = w->paintTag;
        const bool hooked = tag != kCurrentScreenTag;
        if (hooked) CallScreenHook(hwnd, tag);
        if (Resolve(hwnd) && SendMessage(hwnd, WM_DRAWFRAME, static_cast<WPARAM>(style), 0) == 0) {
            DrawDefaultFrame(hwnd, style, setTreeFlag);
        }
        RedrawScrollBars(hwnd);
        if (hooked) CallScreenHook(hwnd, kCurrentScreenTag);
    }
    // Forced to 0 even when a caller had raised it before.
    SetClipToWindowRect(0);
    if (setTreeFlag) ClearPaintFlags(kPaintTree);
    return 1;
}

BOOL DrawBorder(HWND hwnd, BYTE attr, int style) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 0;
    // During a full-screen repaint the per-cell test passes every cell of
    // the visible rectangle, so the overlap test would change nothing.
    const BOOL overlapped = !FullRepaintRunning() && IsWindowOverlapped(hwnd);
    if (!(w->style & WS_BORDER)) return 0;
    const bool pushButton = wm::RootClassOf(w) == wm::kPushButtonClass;
    if (pushButton && style == 1) style = kRaisedButtonStyle;
    const RECT win = w->rcWindow;
    const RECT client = w->rcClient;
    const int innerRows = win.bottom - win.top - 1;
    const int innerCols = win.right - win.left - 1;
    if (innerRows <= 0 || innerCols <= 0) return 0;
    attr = ResolveAttr(w, attr);
    // The frame rows are outside the client area; drawing must reach them
    // also when the border is drawn on its own, not from DrawFrame.
    ClipToWindowRectScope frameCells;
    // Called on its own (not from DrawFrame or a repaint), the stored
    // visible area may be out of date.
    if (!RepaintRunning() && !GetVisibleRect(hwnd, 0, &w->rcVisible)) w->rcVisible = kEmptyRect;

    const int top = win.top - client.top;
    const int left = client.left != win.left ? -1 : 0;
    const int right = left + (win.right - win.left);
    const int bottom = top + (win.bottom - win.top);
    auto cell = [&](int row, int col, FramePart part) {
        DrawFrameCell(hwnd, row, col, FrameChar(style, part), attr, overlapped);
    };
    cell(top, left, FramePart::kTopLeft);
    cell(top, right, FramePart::kTopRight);
    cell(bottom, left, FramePart::kBottomLeft);
    cell(bottom, right, FramePart::kBottomRight);

    bool horizontalBar = false;
    bool verticalBar = false;
    if ((w->style & (WS_VSCROLL | WS_HSCROLL)) && !(w->style & WS_MINIMIZE)) {
        wm::FrameScrollBars bars = wm::GetFrameScrollBars(w);
        horizontalBar = Shown(bars.horizontal);
        verticalBar = Shown(bars.vertical);
    }

    w = Resolve(hwnd);
    if (!w) return 1;
    if (w->style & WS_CANACTIVATE) {
        DrawCaption(hwnd, style == kPlainStyle || (w->state & WF_ACTIVECAPTION));
    } else if (pushButton) {
        WriteRepeated(w, top, left + 1, innerCols, FrameChar(style, FramePart::kTop), attr);
    } else {
        const bool active =
            !wm::IsMenuWindow(w) &&
            ((w->state & WF_ACTIVECAPTION) || GetFocus() == hwnd || GetActiveWindow() == hwnd);
        DrawCaption(hwnd, active);
    }
    w = Resolve(hwnd);
    if (!w) return 1;
    if (!horizontalBar) {
        WriteRepeated(w, bottom, left + 1, innerCols, FrameChar(style, FramePart::kBottom), attr);
    }
    for (int row = bottom - 1; row > top; --row) {
        cell(row, left, FramePart::kLeft);
        if (!verticalBar) cell(row, right, FramePart::kRight);
    }
    return 1;
}

BOOL DrawFrameCell(HWND hwnd, int row, int col, BYTE ch, BYTE attr, BOOL checkEachCell) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 0;
    const int screenRow = row + w->rcClient.top;
    const int screenCol = col + w->rcClient.left;
    const bool visible = checkEachCell ? IsCellVisible(hwnd, row, col) != 0
                                       : Contains(w->rcVisible, screenRow, screenCol);
    if (!visible) return 0;
    // A repaint of part of the screen drops the cell anyway.
    if (!InsideDrawingClip(screenRow, screenCol)) return 1;
    if (IsMonoMapEnabled()) attr = MapMonoAttr(attr);
    WriteCellAsIs(screenRow, screenCol, ch, attr);
    return 1;
}

}  // extern "C"
