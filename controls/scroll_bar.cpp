// The scroll bar: a one-row or one-column window with an arrow at each end,
// a shaded track and a thumb. It scrolls nothing itself; clicks, keys and
// drags are reported to the parent as WM_HSCROLL or WM_VSCROLL, and the
// parent moves the position with SetScrollPos. Thumb places and drag
// positions are computed in 32 bits, so any 16-bit range gives the right
// cells.
#include <cstdint>
#include <cstring>

#include "controls/controls.h"
#include "controls/scroll_bar_info.h"
#include "msg/key_codes.h"
#include "screen/paint_internal.h"
#include "tavix.h"
#include "wm/builtin_classes.h"
#include "wm/builtin_hooks.h"
#include "wm/wm_internal.h"

using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

namespace tavix::controls {
namespace {

// Handles a bar's input, its stored range and position, and its drawing. Input arrives in
// ScrollBarWndProc, is turned into a scroll code and reported to the parent; the stored position
// changes only when SetScrollPos is called. Painting runs through ShowScrollBar, which draws the
// track and the arrows and ends in DrawThumb, and the thumb cell stored there is what a later
// click is compared with. Range, position and direction are kept per window in controlData, while
// one variable shared by all bars holds the last scroll code and links a drag to its release.
constexpr int kBarColour = 11;
constexpr int kThumbColour = 12;
constexpr LRESULT kCursorResult = 2;

// The code of the last notification; SB_THUMBTRACK tells the release that
// a drag was going on.
WPARAM lastScrollCode = 0;

// Gives null for a dead handle and for a window of another class, so controlData is read as a
// ScrollBarInfo only on a real bar. Call it again after sending a message, because the receiver
// may have destroyed the window.
WindowRecord* ResolveBar(HWND hwnd) {
    WindowRecord* w = Resolve(hwnd);
    return w && w->classIndex == wm::kScrollBarClass ? w : nullptr;
}

// Overwrites the whole record. Callers load it, change their fields and store it back; a copy held
// across a message could undo a change made meanwhile.
void StoreInfo(WindowRecord* bar, const ScrollBarInfo& info) {
    std::memcpy(bar->controlData, &info, sizeof info);
}

bool IsVertical(const ScrollBarInfo& info) {
    return (info.sbFlags & SBF_VERT) != 0;
}

BYTE BarAttr(const WindowRecord* w) {
    return UsingSystemColors() ? GetSysColor(0, kBarColour) : static_cast<BYTE>(w->attr);
}

// Without system colours the thumb takes the bar's own attribute reversed, which sets it off from
// the track.
BYTE ThumbAttr(const WindowRecord* w) {
    return UsingSystemColors() ? GetSysColor(0, kThumbColour)
                               : Reversed(static_cast<BYTE>(w->attr));
}

// The cells of the bar along its direction.
int CellCount(const WindowRecord* w, const ScrollBarInfo& info) {
    // The right and bottom edges belong to the rectangle, hence the + 1: top 2 and bottom 9 make 8
    // cells.
    return IsVertical(info) ? w->rcClient.bottom - w->rcClient.top + 1
                            : w->rcClient.right - w->rcClient.left + 1;
}

// Calls the parent's procedure directly (clicks, repeats and keys) or sends
// (releases and drags); nothing without a parent.
void Notify(HWND hwnd, WPARAM code, WORD low, bool send) {
    WindowRecord* w = ResolveBar(hwnd);
    if (!w) return;
    // Recorded before the parent is looked at, so the state is kept for a bar without a parent as
    // well.
    lastScrollCode = code;
    WindowRecord* parent = w->pParent;
    if (!parent) return;
    const UINT message = (LoadScrollBarInfo(w).sbFlags & SBF_HORZ) ? WM_HSCROLL : WM_VSCROLL;
    // The low word carries the position for drags and 0 for clicks and keys; the high word is the
    // bar's handle, which tells a parent with several bars which one reports.
    const LPARAM lParam = MAKELONG(low, hwnd);
    if (send) {
        SendMessage(parent->hwnd, message, code, lParam);
    } else if (parent->wndProc) {
        parent->wndProc(parent->hwnd, message, code, lParam);
    }
}

void Click(HWND hwnd, int x, int y) {
    // The capture lets the bar follow the mouse after it leaves the bar's cells; Release gives it
    // back.
    SetCapture(hwnd);
    WindowRecord* w = ResolveBar(hwnd);
    if (!w) return;
    const ScrollBarInfo info = LoadScrollBarInfo(w);
    const bool vertical = IsVertical(info);
    const int at = vertical ? y : x;
    const int first = vertical ? w->rcWindow.top : w->rcWindow.left;
    const int last = vertical ? w->rcWindow.bottom : w->rcWindow.right;
    // thumbPos counts from the first arrow, so adding first makes it comparable with the mouse
    // position. With first 5 and thumbPos 4 the thumb is at 9: a press at 7 pages up, one at 12
    // pages down.
    const int thumb = first + info.thumbPos;
    WPARAM code = 0;
    if (at == first) {
        code = SB_LINEUP;
    } else if (at == last) {
        code = SB_LINEDOWN;
    } else if (at > thumb) {
        code = SB_PAGEDOWN;
    } else if (at < thumb) {
        code = SB_PAGEUP;
    }
    // The code is still 0 when the press landed on the thumb itself. Nothing is reported then; a
    // drag begins with the next mouse move.
    if (code) Notify(hwnd, code, 0, false);
}

// Reports the position under the mouse when it is on the bar's line.
void ReportDrag(HWND hwnd, WPARAM code, int x, int y) {
    WindowRecord* w = ResolveBar(hwnd);
    if (!w) return;
    const bool vertical = IsVertical(LoadScrollBarInfo(w));
    // A vertical bar reports only while the mouse is in its own column, a horizontal one only in
    // its own row. Moving off that line pauses the reports without ending the drag.
    if (vertical ? x != w->rcClient.left : y != w->rcClient.top) return;
    // ThumbPosFromPoint takes the row before the column, so y is passed first.
    Notify(hwnd, code, static_cast<WORD>(ThumbPosFromPoint(hwnd, y, x)), true);
}

void Release(HWND hwnd, int x, int y) {
    ReleaseCapture();
    // A drag ends with SB_THUMBPOSITION, and SB_ENDSCROLL is not sent after it. If the button is
    // released off the bar's line, ReportDrag sends nothing.
    if (lastScrollCode == SB_THUMBTRACK) {
        lastScrollCode = SB_THUMBPOSITION;
        ReportDrag(hwnd, SB_THUMBPOSITION, x, y);
        return;
    }
    WindowRecord* w = ResolveBar(hwnd);
    if (!w) return;
    lastScrollCode = SB_ENDSCROLL;
    if (!w->pParent) return;
    const UINT message = (w->style & WS_HSCROLL) ? WM_HSCROLL : WM_VSCROLL;
    SendMessage(w->pParent->hwnd, message, SB_ENDSCROLL,
                MAKELONG(static_cast<WORD>(LoadScrollBarInfo(w).nPos), hwnd));
}

// Only the arrows repeat while the button is held.
void Repeat(HWND hwnd, int x, int y) {
    WindowRecord* w = ResolveBar(hwnd);
    if (!w) return;
    const RECT& r = w->rcWindow;
    WPARAM code = 0;
    // The first arrow sits in the top left cell for both directions; only the place of the second
    // arrow depends on the direction.
    if (y == r.top && x == r.left) {
        code = SB_LINEUP;
    } else if (IsVertical(LoadScrollBarInfo(w)) ? (y == r.bottom && x == r.left)
                                                : (y == r.top && x == r.right)) {
        code = SB_LINEDOWN;
    }
    if (code) Notify(hwnd, code, 0, false);
}

// Arrow keys of both directions are accepted whichever way the bar runs. A result of 0 makes the
// window procedure pass the key on to DefWindowProc.
WPARAM CodeForKey(WPARAM key) {
    switch (key) {
        case msg::kKeyUp:
        case msg::kKeyLeft:
            return SB_LINEUP;
        case msg::kKeyRight:
        case msg::kKeyDown:
            return SB_LINEDOWN;
        case msg::kKeyPgUp:
            return SB_PAGEUP;
        case msg::kKeyPgDn:
            return SB_PAGEDOWN;
        default:
            return 0;
    }
}

// The bar a position or range call names.
HWND ResolveScrollBar(HWND hwnd, int bar) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 0;
    // With SB_CTL the handle is returned even if it is not a bar. The position and range calls
    // pass the result through ResolveBar, which turns such a handle into their -1 result.
    if (w->classIndex == wm::kScrollBarClass || bar == SB_CTL) return hwnd;
    const wm::FrameScrollBars bars = wm::GetFrameScrollBars(w);
    if (bar == SB_VERT) return bars.vertical;
    if (bar == SB_HORZ) return bars.horizontal;
    return 0;
}

// The creation routine CreateWindow and the frame scroll bars use: the
// direction bits sit in the style's low half.
HWND CreateFromWindow(HWND hwndParent, int top, int left, int bottom, int right, const char*,
                      WORD attr, DWORD style, WORD id) {
    return CreateScrollBar(hwndParent, top, left, bottom, right, attr, HIWORD(style), LOWORD(style),
                           id);
}

}  // namespace

// Forgets the last scroll code, so the next release is not taken for the end of an earlier drag.
void ResetScrollBars() {
    lastScrollCode = 0;
}

void InstallScrollBars() {
    wm::InstallBuiltinProcedure(wm::kScrollBarClass, ScrollBarWndProc);
    wm::InstallBuiltinCreator(wm::kScrollBarClass, CreateFromWindow);
}

}  // namespace tavix::controls

using tavix::controls::LoadScrollBarInfo;
using tavix::controls::ResolveBar;
using tavix::controls::ScrollBarInfo;

extern "C" {

HWND CreateScrollBar(HWND hwndParent, int top, int left, int bottom, int right, WORD attr, WORD,
                     WORD styleLow, WORD) {
    if (!Resolve(hwndParent)) return 0;
    // Without WS_HSCROLL the bar is vertical, in its style and its behaviour.
    const bool horizontal = (styleLow & WS_HSCROLL) != 0;
    // The style is built here from the direction alone; other style bits given by the caller are
    // not passed on.
    HWND hwnd = tavix::wm::CreateGenericWindow(
        hwndParent, top, left, bottom, right, nullptr, attr,
        WS_CLIPSIBLINGS | (horizontal ? WS_HSCROLL : WS_VSCROLL), tavix::wm::kScrollBarClass, 0);
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 0;
    // ShowScrollBar draws the track with this character, so changing fillChar changes the look of
    // the track.
    w->fillChar = GetInterfaceChar(IC_SCROLLTRACK);
    // The id passed in is ignored: a bar's id is its own handle.
    w->id = hwnd;
    // A new bar starts with the range 0..100 at position 0. Its thumbPos of 0 holds only until
    // DrawThumb runs, which stores at least 1.
    const ScrollBarInfo info = {0, 100, 0, 0, horizontal ? uint32_t{SBF_HORZ} : uint32_t{SBF_VERT}};
    tavix::controls::StoreInfo(w, info);
    return hwnd;
}

BOOL GetScrollBars(HWND hwnd, HWND* lphHorz, HWND* lphVert) {
    // Both results are cleared before the window is looked up, so a caller that ignores the return
    // value reads 0 and not an old handle.
    if (lphHorz) *lphHorz = 0;
    if (lphVert) *lphVert = 0;
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 0;
    const tavix::wm::FrameScrollBars bars = tavix::wm::GetFrameScrollBars(w);
    if (lphHorz) *lphHorz = bars.horizontal;
    if (lphVert) *lphVert = bars.vertical;
    return 1;
}

int GetScrollPos(HWND hwnd, int bar) {
    WindowRecord* w = ResolveBar(tavix::controls::ResolveScrollBar(hwnd, bar));
    return w ? LoadScrollBarInfo(w).nPos : -1;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    HWND hwndBar = tavix::controls::ResolveScrollBar(hwnd, bar);
    WindowRecord* w = ResolveBar(hwndBar);
    if (!w) return -1;
    ScrollBarInfo info = LoadScrollBarInfo(w);
    const int previous = info.nPos;
    // Clamped while still an int, before the narrowing below: 70000 on a range of 0..100 becomes
    // 100, where a bare cast would give 4464.
    if (pos < info.nMin) pos = info.nMin;
    if (pos > info.nMax) pos = info.nMax;
    info.nPos = static_cast<int16_t>(pos);
    tavix::controls::StoreInfo(w, info);
    // Only the low byte of redraw counts. An empty range is not painted, as SetScrollRange hides
    // such a bar.
    if ((redraw & 0xFF) && info.nMin != info.nMax) SendMessage(hwndBar, WM_PAINT, 0, 0);
    return previous;
}

int GetScrollRange(HWND hwnd, int bar, int* lpMin, int* lpMax) {
    WindowRecord* w = ResolveBar(tavix::controls::ResolveScrollBar(hwnd, bar));
    if (!w) return -1;
    const ScrollBarInfo info = LoadScrollBarInfo(w);
    if (lpMin) *lpMin = info.nMin;
    if (lpMax) *lpMax = info.nMax;
    return 1;
}

int SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw) {
    HWND hwndBar = tavix::controls::ResolveScrollBar(hwnd, bar);
    WindowRecord* w = ResolveBar(hwndBar);
    if (!w || max < min) return -1;
    ScrollBarInfo info = LoadScrollBarInfo(w);
    info.nMin = static_cast<int16_t>(min);
    info.nMax = static_cast<int16_t>(max);
    // Stored before the bar is shown, hidden or painted, because the painting code reads the range
    // back from controlData.
    tavix::controls::StoreInfo(w, info);
    // An empty range hides the bar, and the next non-empty one brings it back.
    if (info.nMin == info.nMax) {
        ShowScrollBar(hwndBar, SB_CTL, 0);
        return 1;
    }
    if (w->style & WS_HIDDEN) ShowScrollBar(hwndBar, SB_CTL, 1);
    if (redraw & 0xFF) SendMessage(hwndBar, WM_PAINT, 0, 0);
    return 1;
}

int ShowScrollBar(HWND hwnd, int, BOOL show) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return -1;
    const bool wasHidden = (w->style & WS_HIDDEN) != 0;
    HWND parent = w->pParent ? w->pParent->hwnd : 0;
    if (!show) {
        w->style |= WS_HIDDEN;
        // The parent repaints its non-client area only when the hidden state really changed, so
        // repeated calls cost no extra painting.
        if (!wasHidden && parent) SendMessage(parent, WM_NCPAINT, 0, 0);
        return 1;
    }
    w->style &= ~WS_HIDDEN;
    if (wasHidden && parent) SendMessage(parent, WM_NCPAINT, 0, 0);
    // The message to the parent may have destroyed the bar, so it is resolved again. A window that
    // is not a bar has its hidden bit changed above but is not drawn here.
    if (!IsWindowVisible(hwnd) || (w = ResolveBar(hwnd)) == nullptr) return 0;
    tavix::screen::ClipToWindowRectScope clip;
    const ScrollBarInfo info = LoadScrollBarInfo(w);
    const bool vertical = tavix::controls::IsVertical(info);
    const int cells = tavix::controls::CellCount(w, info);
    const BYTE attr = tavix::controls::BarAttr(w);
    const BYTE track = w->fillChar;
    for (int i = 0; i < cells; ++i) {
        WindowCharOut(hwnd, vertical ? i : 0, vertical ? 0 : i, track, attr);
    }
    const int last = cells - 1;
    // The arrows go over the two end cells of the track. In a bar of one cell both land on cell 0
    // and the second one stays.
    WindowCharOut(hwnd, 0, 0, GetInterfaceChar(vertical ? IC_SCROLLUP : IC_SCROLLLEFT), attr);
    WindowCharOut(hwnd, vertical ? last : 0, vertical ? 0 : last,
                  GetInterfaceChar(vertical ? IC_SCROLLDOWN : IC_SCROLLRIGHT), attr);
    // Has to follow the track, because DrawThumb writes just the new thumb cell and does not
    // restore the old one.
    DrawThumb(hwnd);
    return 1;
}

int DrawThumb(HWND hwnd) {
    WindowRecord* w = ResolveBar(hwnd);
    if (!w) return -1;
    ScrollBarInfo info = LoadScrollBarInfo(w);
    const int32_t cells = tavix::controls::CellCount(w, info);
    int32_t range = static_cast<int32_t>(info.nMax) - info.nMin;
    if (range <= 0) range = 1;
    // With 12 cells and a range of 0..100, position 50 gives 50 * 10 / 100 = 5. Position 0 gives
    // 0, which is raised to 1 to stay off the first arrow; position 100 gives 10, the last cell
    // before the second arrow.
    int32_t t = (static_cast<int32_t>(info.nPos - info.nMin) * (cells - 2)) / range;
    if (t > cells - 2) t = cells - 2;
    if (t < 1) t = 1;
    // A bar of two cells or fewer has no track for the thumb.
    if (cells > 2) {
        const bool vertical = tavix::controls::IsVertical(info);
        tavix::screen::ClipToWindowRectScope clip;
        WindowCharOut(hwnd, vertical ? t : 0, vertical ? 0 : t, GetInterfaceChar(IC_SCROLLTHUMB),
                      tavix::controls::ThumbAttr(w));
        if ((w = ResolveBar(hwnd)) == nullptr) return -1;
    }
    // Kept for Click, which decides between paging up and paging down by it.
    info.thumbPos = static_cast<int16_t>(t);
    tavix::controls::StoreInfo(w, info);
    return t;
}

int ThumbPosFromPoint(HWND hwnd, int row, int column) {
    WindowRecord* w = ResolveBar(hwnd);
    if (!w) return -1;
    const ScrollBarInfo info = LoadScrollBarInfo(w);
    const RECT& r = w->rcClient;
    const bool vertical = tavix::controls::IsVertical(info);
    const int32_t at = vertical ? row : column;
    const int32_t first = vertical ? r.top : r.left;
    const int32_t last = vertical ? r.bottom : r.right;
    const int32_t span = last - first - 2;
    // The arrows and everything beyond them have no position, so they give -1.
    if (at < first + 1 || at > last - 1) return -1;
    // The cell after the first arrow stands for the minimum. A bar of three cells or fewer has a
    // span of 0 or less and returns here too, before the division.
    if (at == first + 1 || span <= 0) return info.nMin;
    const int32_t range = static_cast<int32_t>(info.nMax) - info.nMin;
    return static_cast<int>(info.nMin + ((at - first) * range) / span);
}

LRESULT ScrollBarWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* w = ResolveBar(hwnd);
    if (!w) return 0;
    // Sign-extended from 16 bits, so a captured mouse left of or above the origin gives negative
    // coordinates and not values near 65535.
    const int x = static_cast<int16_t>(LOWORD(lParam));
    const int y = static_cast<int16_t>(HIWORD(lParam));
    switch (message) {
        case WM_SETFOCUS:
        case WM_PAINT: {
            const ScrollBarInfo info = LoadScrollBarInfo(w);
            const bool parentIconic = w->pParent && (w->pParent->style & WS_MINIMIZE);
            // ShowScrollBar also clears WS_HIDDEN, so a paint message makes a hidden bar with a
            // non-empty range visible again.
            if (info.nMin != info.nMax && !parentIconic) ShowScrollBar(hwnd, SB_CTL, 1);
            return 1;
        }
        case WM_SYSCOLORCHANGE:
            // Covers 11 and 12, the two system colours the bar is drawn with.
            if (wParam >= 10 && wParam <= 12) SendMessage(hwnd, WM_PAINT, 0, 0);
            return 1;
        case WM_SETCURSOR:
            return tavix::controls::kCursorResult;
        case WM_DESTROY:
            if (w->pParent) {
                // The parent loses the style bit of the bar's direction, so its style no longer
                // claims a bar that is gone.
                w->pParent->style &=
                    ~(tavix::controls::IsVertical(LoadScrollBarInfo(w)) ? WS_VSCROLL : WS_HSCROLL);
            }
            return 1;
        case WM_CHAR:
            if (const WPARAM code = tavix::controls::CodeForKey(wParam)) {
                tavix::controls::Notify(hwnd, code, 0, false);
                return 1;
            }
            return DefWindowProc(hwnd, message, wParam, lParam);
        case WM_LBUTTONDOWN:
            tavix::controls::Click(hwnd, x, y);
            return 1;
        case WM_MOUSEMOVE:
            if (GetCapture() == hwnd) {
                // Set even if ReportDrag then rejects the point, so that the release is still
                // treated as the end of a drag. Any move with the capture held counts, also after
                // a press on an arrow.
                tavix::controls::lastScrollCode = SB_THUMBTRACK;
                tavix::controls::ReportDrag(hwnd, SB_THUMBTRACK, x, y);
            }
            return 1;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            tavix::controls::Release(hwnd, x, y);
            return 1;
        case WM_MOUSEREPEAT:
            tavix::controls::Repeat(hwnd, x, y);
            return 1;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // extern "C"
