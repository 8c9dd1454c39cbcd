// Running a dialog box modally: the owner and every other top-level window
// are put out of reach, the screen under a fixed-position box is saved, the
// box gets its first focus and WM_INITDIALOG, and a nested loop on the one
// queue runs until EndDialog. Afterwards the box is destroyed and the
// screen, focus, activation and capture are put back as they were.
#include <vector>

#include "dialog/dialog_internal.h"
#include "tavix.h"
#include "wm/wm_internal.h"

using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

namespace tavix::dialog {
namespace {

constexpr WORD kListBoxClass = 3;
constexpr int kShadowColumns = 2;

// The cells under a dialog box that cannot move or size, with its shadow,
// kept from before it was shown until it is gone. Freed on every path.
class SavedScreen {
  public:
    SavedScreen() = default;
    ~SavedScreen() { myfree(buffer_); }
    SavedScreen(const SavedScreen&) = delete;
    SavedScreen& operator=(const SavedScreen&) = delete;

    // False when the buffer cannot be had.
    bool reserve(const WindowRecord* w) {
        rect_ = w->rcWindow;
        if (w->style & WS_SHADOW) {
            if (w->style & WS_SHADOW_BELOWLEFT) {
                rect_.bottom += 1;
                rect_.left -= kShadowColumns;
            } else if (w->style & WS_SHADOW_ABOVELEFT) {
                rect_.top -= 1;
                rect_.left -= kShadowColumns;
            } else if (w->style & WS_SHADOW_ABOVERIGHT) {
                rect_.top -= 1;
                rect_.right += kShadowColumns;
            } else {
                rect_.bottom += 1;
                rect_.right += kShadowColumns;
            }
        }
        const LONG cells = RectArea(&rect_);
        buffer_ = emalloc(static_cast<size_t>(cells > 0 ? cells : 1) * 2);
        return buffer_ != nullptr;
    }
    bool reserved() const { return buffer_ != nullptr; }
    void save() {
        saved_ = SaveScreenRect(0, &rect_, buffer_) != 0;
        rows_ = GetScreenRows();
        columns_ = GetScreenCols();
        GetCursorPosition(&cursorRow_, &cursorCol_);
    }
    // False when the cells cannot be put back because the screen changed
    // its size meanwhile (a terminal resize): they would land misplaced,
    // and the caller repaints instead.
    bool restore() {
        if (rows_ != GetScreenRows() || columns_ != GetScreenCols()) return false;
        if (saved_) RestoreScreenRect(0, &rect_, buffer_);
        SetCursorPosition(cursorRow_, cursorCol_);
        return true;
    }

  private:
    void* buffer_ = nullptr;
    RECT rect_ = {1, 1, 0, 0};
    bool saved_ = false;
    int rows_ = 0;
    int columns_ = 0;
    int cursorRow_ = 0;
    int cursorCol_ = 0;
};

void SetModalFlags(HWND hDlg, uint8_t set, uint8_t clear) {
    if (WindowRecord* w = ResolveDialog(hDlg)) {
        DialogInfo info = LoadInfo(w);
        info.dlgFlags = static_cast<uint8_t>((info.dlgFlags | set) & ~clear);
        StoreInfo(w, info);
    }
}

bool Ended(HWND hDlg) {
    WindowRecord* w = ResolveDialog(hDlg);
    return !w || (LoadInfo(w).dlgFlags & kEnded);
}

void SetInitialFocus(HWND hDlg) {
    WindowRecord* w = Resolve(hDlg);
    if (!w || !w->pFirstChild) return;
    HWND first = GetFirstDlgFocus(hDlg);
    if (first) HideTextCursor();
    SetFocusNoNotify(first ? first : hDlg);
}

void Show(HWND hDlg) {
    RaiseWindow(hDlg);
    ShowWindow(hDlg, SW_SHOW);
    HWND focus = GetFocus();
    ActivateTopLevel(focus);
    if (focus && focus != hDlg && Resolve(focus)) SendMessage(focus, WM_SETFOCUS, 0, 0);
}

void RunLoop(HWND hDlg) {
    while (!Ended(hDlg)) {
        MSG m = {};
        // Waits in the machine, as GetMessage does, while the queue is empty.
        if (!GetMessage(&m, 0, 0, 0)) {
            // A quit request ends the dialog box (the procedure may choose the
            // result) and goes no further.
            if (ResolveDialog(hDlg)) DefDlgProc(hDlg, WM_QUIT, m.wParam, m.lParam);
            return;
        }
        if (m.message == WM_REMOVED) continue;
        if (m.message == WM_CHAR && DefDlgProc(hDlg, WM_CHAR, m.wParam, m.lParam)) continue;
        DispatchMessage(&m);
    }
}

}  // namespace
}  // namespace tavix::dialog

extern "C" {

void EnableTopLevelWindows(HWND hDlg, BOOL enable) {
    tavix::wm::WindowRecord* desktop = tavix::wm::DesktopRecord();
    std::vector<HWND> windows;
    for (WindowRecord* w = tavix::wm::ZOrderHead(); w; w = w->pNextZ) {
        if (w->hwnd == hDlg || w->classIndex == tavix::dialog::kListBoxClass) continue;
        if (!w->pParent || w->pParent == desktop) windows.push_back(w->hwnd);
    }
    for (HWND hwnd : windows) EnableWindow(hwnd, enable);
}

int DialogBox(HWND hDlg) {
    using namespace tavix::dialog;
    WindowRecord* w = ResolveDialog(hDlg);
    if (!w) {
        TakeCreationParameter();
        return 0;
    }
    // The screen-save buffer is taken before anything changes, so that a
    // box that cannot save the screen leaves every window as it was.
    SavedScreen screen;
    if (!(w->style & (WS_SIZABLE | WS_MOVABLE)) && !screen.reserve(w)) {
        TakeCreationParameter();
        return -1;
    }

    SetModalFlags(hDlg, kModal, 0);
    if (w->style & WS_SYSMENU) CreateDialogSystemMenu(hDlg);
    const HWND focusBefore = GetFocus();
    const HWND captureBefore = GetCapture();
    const HWND activeBefore = GetActiveWindow();
    const HWND owner = Resolve(LoadInfo(w).hwndOwner) ? LoadInfo(w).hwndOwner : 0;

    SetParent(hDlg, 0);
    if ((w = Resolve(hDlg)) != nullptr) w->style |= WS_HIDDEN;
    // The owner stays on the screen as drawn, but is out of reach of
    // painting and the mouse until the box is gone.
    bool ownerWasHidden = false;
    if (WindowRecord* o = Resolve(owner)) {
        ownerWasHidden = (o->style & WS_HIDDEN) != 0;
        o->style |= WS_HIDDEN;
    }
    EnableTopLevelWindows(hDlg, 0);
    if (screen.reserved()) screen.save();

    SetInitialFocus(hDlg);
    if ((w = ResolveDialog(hDlg)) != nullptr) {
        const LPARAM parameter = TakeCreationParameter();
        if (WNDPROC proc = LoadInfo(w).dlgProc) proc(hDlg, WM_INITDIALOG, 0, parameter);
    }
    if (!Ended(hDlg)) {
        Show(hDlg);
        RunLoop(hDlg);
    }

    int result = 0;
    if ((w = ResolveDialog(hDlg)) != nullptr) {
        result = LoadInfo(w).result;
        // Hidden first: the saved screen, or one repaint below, puts back
        // what it covered.
        w->style |= WS_HIDDEN;
        DestroyWindow(hDlg);
    }
    if (WindowRecord* o = Resolve(owner); o && !ownerWasHidden) o->style &= ~WS_HIDDEN;
    EnableTopLevelWindows(hDlg, 1);
    if (!screen.reserved() || !screen.restore()) RepaintScreen();
    if (Resolve(activeBefore)) {
        SendMessage(activeBefore, WM_ACTIVATE, 2, MAKELONG(0, activeBefore));
        SendMessage(activeBefore, WM_NCACTIVATE, 1, 0);
    }
    if (focusBefore != activeBefore && Resolve(focusBefore)) SetFocus(focusBefore);
    SetCapture(Resolve(captureBefore) ? captureBefore : 0);
    return result;
}

int DialogBoxParam(HWND hDlg, LPARAM lParam) {
    tavix::dialog::SetCreationParameter(lParam);
    return DialogBox(hDlg);
}

}  // extern "C"
