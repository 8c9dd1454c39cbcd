// Iconising and restoring from an icon. While a window is iconised the
// start of its controlData holds what it had before: its rectangle, its menu
// bar and its two frame scroll bars (bit 15 set on a bar that was visible
// and has been hidden). Icons fill slots of 4 rows by 11 columns upwards
// from the bottom-right corner of the parent's client area, then one slot
// column further left.
#include <cstring>
#include <string_view>

#include "tavix.h"
#include "wm/geometry_internal.h"
#include "wm/menu_seam.h"

using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

namespace tavix::wm {
namespace {

constexpr WORD kHiddenByIconising = 0x8000;
constexpr int kSlotRows = 4;
constexpr int kSlotColumns = 11;
constexpr int kIconRows = 3;

struct IconState {
    RECT rect;
    HMENU menu;
    WORD horizontalBar;
    WORD verticalBar;
};
static_assert(sizeof(IconState) == 14 && sizeof(IconState) <= kControlDataBytes);

IconState LoadState(const WindowRecord* w) {
    IconState s;
    std::memcpy(&s, w->controlData, sizeof s);
    return s;
}

void StoreState(WindowRecord* w, const IconState& s) {
    std::memcpy(w->controlData, &s, sizeof s);
}

// Hides a visible frame scroll bar and returns its handle marked for
// showing again. A handle that has bit 15 itself cannot carry the mark, so
// such a bar is left as it is.
WORD HideBar(HWND bar) {
    WindowRecord* b = Resolve(bar);
    if (!b || (bar & kHiddenByIconising) || (b->style & WS_HIDDEN)) return bar;
    b->style |= WS_HIDDEN;
    return static_cast<WORD>(bar | kHiddenByIconising);
}

void ShowBarAgain(const WindowRecord* w, WORD saved) {
    if (!(saved & kHiddenByIconising)) return;
    WindowRecord* b = Resolve(static_cast<HWND>(saved & ~kHiddenByIconising));
    if (b && b->pParent == w) b->style &= ~WS_HIDDEN;
}

// The controlData of the other built-in classes, of menus and of dialog
// boxes holds their own instance data, which the saved state would
// overwrite (and restoring would read theirs as a saved state): only plain
// windows are iconised and restored.
bool CanIconise(const WindowRecord* w) {
    return RootClassOf(w) == kNormalClass && !(w->state & (WF_MENU | WF_DIALOG));
}

RECT IconRectangle(const WindowRecord* w) {
    const WindowRecord* p = w->pParent ? w->pParent : DesktopRecord();
    const RECT client = p ? p->rcClient : screen::ScreenRect();
    int n = 0;
    if (p) {
        for (const WindowRecord* c = p->pFirstChild; c; c = c->pNextSibling) {
            if (c != w && (c->style & WS_MINIMIZE)) ++n;
        }
    }
    // A client area under four rows high holds no full slot; its icons then
    // take one slot per column along the bottom, right to left, rather than
    // dividing by zero.
    int perColumn = screen::Height(client) / kSlotRows;
    if (perColumn <= 0) perColumn = 1;
    const int col = client.right - (n / perColumn) * kSlotColumns - kSlotColumns;
    const int row = client.bottom - (n % perColumn) * kSlotRows - 2;
    const int width = w->title ? static_cast<int>(std::string_view(w->title).size()) + 5 : 6;
    return RECT{static_cast<int16_t>(col), static_cast<int16_t>(row),
                static_cast<int16_t>(col + width - 1), static_cast<int16_t>(row + kIconRows - 1)};
}

BOOL RestoreFromIcon(HWND hwnd, HWND focus) {
    if (SendMessage(hwnd, WM_QUERYOPEN, 0, 0) == 0) return 0;
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 0;
    const IconState s = LoadState(w);
    w->style &= ~WS_MINIMIZE;
    PlaceWindow(hwnd, s.rect);
    // The saved bar may have been destroyed and its handle given to another
    // window meanwhile.
    if (WindowRecord* menu = Resolve(s.menu); menu && (menu->state & WF_MENU)) {
        Menus().setMenu(hwnd, s.menu);
    }
    // The bars are shown before the repaint, so that it draws them.
    if ((w = Resolve(hwnd)) != nullptr) {
        ShowBarAgain(w, s.horizontalBar);
        ShowBarAgain(w, s.verticalBar);
    }
    tavix::wm::UpperFloors().repaintScreen();
    UpdateSystemMenuItems(hwnd, StateChange::kRestoredFromIconised);
    if (focus && IsDescendant(hwnd, focus)) {
        SendMessage(focus, WM_SETFOCUS, 0, 0);
        ActivateTopLevel(focus);
    }
    return 1;
}

BOOL Iconise(HWND hwnd, HWND focus) {
    if (focus) {
        if (IsDescendant(hwnd, focus)) {
            SendMessage(focus, WM_KILLFOCUS, 0, 0);
        } else {
            SetFocus(hwnd);
        }
    }
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 0;
    IconState s = {w->rcWindow, w->hMenu, 0, 0};
    w->style |= WS_MINIMIZE;
    const FrameScrollBars bars = GetFrameScrollBars(w);
    s.horizontalBar = HideBar(bars.horizontal);
    s.verticalBar = HideBar(bars.vertical);
    StoreState(w, s);
    const RECT icon = AskLimits(hwnd, LimitsSlot::kMinimized, IconRectangle(w));
    Menus().setMenu(hwnd, 0);
    PlaceWindow(hwnd, icon);
    RaiseWindow(hwnd);
    tavix::wm::UpperFloors().repaintScreen();
    UpdateSystemMenuItems(hwnd, StateChange::kIconised);
    return 1;
}

}  // namespace
}  // namespace tavix::wm

extern "C" BOOL ToggleMinimize(HWND hwnd) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 0;
    if (!tavix::wm::CanIconise(w)) return 0;
    const HWND focus = GetFocus();
    if (w->style & WS_MINIMIZE) return tavix::wm::RestoreFromIcon(hwnd, focus);
    return tavix::wm::Iconise(hwnd, focus);
}
