// The modal move and size loop. While it runs, an outline of the window's
// new place is drawn over a saved copy of the screen under the parent's
// client area; mouse moves and arrow keys change it, and the button release,
// Enter or Esc end the loop. Every message is taken straight from the queue
// and consumed here, so no other window hears input meanwhile. The last
// accepted outline is then applied: Esc applies it too.
#include <cstdint>
#include <optional>

#include "msg/default_proc_internal.h"
#include "msg/key_codes.h"
#include "screen/partial_repaint.h"
#include "tavix.h"
#include "wm/geometry_internal.h"
#include "wm/menu_seam.h"

using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

namespace tavix::msg {
namespace {

constexpr int kPlainBoxStyle = 2;
constexpr int kOutlineColorIndex = 13;
constexpr int kMinimumCells = 3;

// The screen under the bounds, saved for the outline to be drawn over and
// freed (without being put back) when the loop ends.
class SavedScreen {
  public:
    explicit SavedScreen(const RECT& bounds)
        : area_(screen::Intersection(bounds, screen::ScreenRect())) {
        if (screen::IsEmpty(area_)) return;
        const size_t cells = static_cast<size_t>(screen::Width(area_)) * screen::Height(area_);
        buffer_ = emalloc(cells * 2);
        if (!buffer_) return;
        RECT r = area_;
        SaveScreenRect(0, &r, buffer_);
    }
    ~SavedScreen() { myfree(buffer_); }
    SavedScreen(const SavedScreen&) = delete;
    SavedScreen& operator=(const SavedScreen&) = delete;

    // False when there was something to save and no memory to save it in.
    bool ok() const { return buffer_ || screen::IsEmpty(area_); }
    void restore() {
        if (!buffer_) return;
        RECT r = area_;
        RestoreScreenRect(0, &r, buffer_);
    }

  private:
    RECT area_;
    void* buffer_ = nullptr;
};

// A box needs two edges and something between them in each direction: a
// thinner rectangle is widened by one cell on each side.
void DrawOutline(RECT r, BYTE attr) {
    if (screen::IsEmpty(r)) return;
    if (r.right - r.left < 2) {
        --r.left;
        ++r.right;
    }
    if (r.bottom - r.top < 2) {
        --r.top;
        ++r.bottom;
    }
    DrawBox(r.top, r.left, r.bottom, r.right, attr, kPlainBoxStyle);
}

// A candidate in plain ints, so that a step beyond the 16-bit range is
// rejected rather than wrapped.
struct Candidate {
    int left, top, right, bottom;
};

std::optional<RECT> ToRect(const Candidate& c) {
    for (int v : {c.left, c.top, c.right, c.bottom}) {
        if (v < INT16_MIN || v > INT16_MAX) return std::nullopt;
    }
    return RECT{static_cast<int16_t>(c.left), static_cast<int16_t>(c.top),
                static_cast<int16_t>(c.right), static_cast<int16_t>(c.bottom)};
}

struct Track {
    int mode;
    RECT bounds;
    RECT current;
    RECT minimum;
    RECT last;
    int grab;
    bool hasParent;
};

// An empty candidate is rejected, and so is one that leaves the bounds
// altogether (the window would be lost off its parent). A size must keep
// the minimum and fit the bounds, and the bottom-right corner may not grow
// past the bounds' edges.
bool Acceptable(const Track& t, const RECT& c) {
    if (screen::IsEmpty(c) || screen::IsEmpty(screen::Intersection(c, t.bounds))) return false;
    if (t.mode != kTrackSize) return true;
    if (screen::Width(c) < screen::Width(t.minimum)) return false;
    if (screen::Height(c) < screen::Height(t.minimum)) return false;
    if (screen::Width(c) > screen::Width(t.bounds)) return false;
    if (screen::Height(c) > screen::Height(t.bounds)) return false;
    if (c.right > t.bounds.right && c.right > t.last.right) return false;
    if (c.bottom > t.bounds.bottom && c.bottom > t.last.bottom) return false;
    return true;
}

std::optional<RECT> FromMouse(const Track& t, LPARAM lParam) {
    const int x = static_cast<int16_t>(LOWORD(lParam));
    const int y = static_cast<int16_t>(HIWORD(lParam));
    if (t.hasParent && !screen::Contains(t.bounds, y, x)) return std::nullopt;
    const RECT& cur = t.current;
    if (t.mode == kTrackSize) return ToRect({cur.left, cur.top, x, y});
    return ToRect({x - t.grab, y, cur.right + x - cur.left - t.grab, cur.bottom + y - cur.top});
}

std::optional<RECT> FromKey(const Track& t, WPARAM key) {
    Candidate c = {t.last.left, t.last.top, t.last.right, t.last.bottom};
    const bool move = t.mode == kTrackMove;
    switch (key) {
        case kKeyUp:
            --c.bottom;
            if (move) --c.top;
            break;
        case kKeyDown:
            ++c.bottom;
            if (move) ++c.top;
            break;
        case kKeyLeft:
            --c.right;
            if (move) --c.left;
            break;
        case kKeyRight:
            ++c.right;
            if (move) ++c.left;
            break;
        default:
            return std::nullopt;
    }
    return ToRect(c);
}

// Runs the loop until the button is released or Enter or Esc is pressed;
// t.last is then the rectangle to apply.
void RunLoop(Track& t, SavedScreen& saved, BYTE attr) {
    for (;;) {
        MSG m = {};
        RemoveQueueHead(&m);
        std::optional<RECT> candidate;
        if (m.message == WM_LBUTTONUP) return;
        if (m.message == WM_MOUSEMOVE) {
            candidate = FromMouse(t, m.lParam);
        } else if (m.message == WM_CHAR) {
            if (m.wParam == kKeyEnter || m.wParam == kKeyEsc) return;
            candidate = FromKey(t, m.wParam);
        }
        if (!candidate || !Acceptable(t, *candidate)) continue;
        t.last = *candidate;
        saved.restore();
        DrawOutline(screen::Intersection(t.bounds, t.last), attr);
    }
}

// A window without parent is redrawn over its dialog owner (or the
// desktop), which may be hidden meanwhile: the owner shows for the repaint
// and then gets its own hidden bit back.
void RedrawWithoutParent(HWND hwnd, const screen::GeometryRecord& before) {
    HWND owner = wm::Dialogs().dialogOwner(hwnd);
    if (!Resolve(owner)) owner = GetDesktopWindow();
    WindowRecord* o = Resolve(owner);
    const DWORD wasHidden = o ? (o->style & WS_HIDDEN) : 0;
    if (o) o->style &= ~WS_HIDDEN;
    before.repaint();
    PaintWindowTree(hwnd);
    if ((o = Resolve(owner)) != nullptr) o->style |= wasHidden;
}

}  // namespace
}  // namespace tavix::msg

extern "C" BOOL TrackMoveSize(HWND hwnd, int mode, int row, int col) {
    using namespace tavix::msg;
    namespace wm = tavix::wm;
    namespace screen = tavix::screen;
    // A move puts the window's top row on the mouse row, so only the column
    // where the drag started matters.
    (void)row;
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 0;
    if (mode != kTrackMove && mode != kTrackSize) return 0;
    if (mode == kTrackMove && !(w->style & WS_MOVABLE)) return 0;
    if (mode == kTrackSize && !(w->style & WS_SIZABLE)) return 0;
    // What the screen shows now; the repaint at the end covers only what
    // changed since.
    screen::GeometryRecord before;

    Track t = {};
    t.mode = mode;
    t.hasParent = w->pParent != nullptr;
    t.bounds = w->pParent ? w->pParent->rcClient : screen::ScreenRect();
    t.current = w->rcWindow;
    const RECT smallest = {t.current.left, t.current.top,
                           static_cast<int16_t>(t.current.left + kMinimumCells - 1),
                           static_cast<int16_t>(t.current.top + kMinimumCells - 1)};
    t.minimum = wm::AskLimits(hwnd, wm::LimitsSlot::kMinimized, smallest);
    if ((w = Resolve(hwnd)) == nullptr) return 0;
    t.last = t.current;
    t.grab = col - t.current.left;

    HWND focus = 0;
    {
        SavedScreen saved(t.bounds);
        if (!saved.ok()) return 0;
        const BYTE attr = (w->style & WS_SYSCOLORS) ? GetSysColor(hwnd, kOutlineColorIndex)
                                                    : static_cast<BYTE>(w->attr);
        DrawOutline(screen::Intersection(t.bounds, t.current), attr);
        SetCapture(hwnd);
        focus = GetFocus();
        if (focus) SendMessage(focus, WM_KILLFOCUS, 0, 0);
        RunLoop(t, saved, attr);
    }
    // The last outline drawn is still on the screen (a thin one one cell
    // wider on each side).
    const RECT outline = screen::Intersection(t.bounds, t.last);
    before.include({static_cast<int16_t>(outline.left - 1), static_cast<int16_t>(outline.top - 1),
                    static_cast<int16_t>(outline.right + 1),
                    static_cast<int16_t>(outline.bottom + 1)});
    ReleaseCapture();

    if (!screen::IsEmpty(t.last)) {
        if (mode == kTrackMove) {
            MoveWindowTo(hwnd, t.last.top, t.last.left);
        } else {
            SizeWindow(hwnd, screen::Height(t.last), screen::Width(t.last));
        }
    }
    if ((w = Resolve(hwnd)) != nullptr) {
        if (w->pParent) {
            before.repaint();
        } else {
            RedrawWithoutParent(hwnd, before);
        }
    }
    if (focus && Resolve(focus)) {
        SendMessage(focus, WM_SETFOCUS, 0, 0);
        ActivateTopLevel(focus);
    }
    return 1;
}
