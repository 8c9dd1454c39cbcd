// The edit control: creation (the text store sized for the control, its
// scroll bars), the window procedure with its message table, and the
// common ending after each message (caret and scrolling brought up to date,
// then whatever changed drawn).
#include <algorithm>
#include <cstring>

#include "controls/controls.h"
#include "controls/edit.h"
#include "wm/builtin_classes.h"
#include "wm/builtin_hooks.h"

using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

namespace tavix::controls {
namespace {

// EditInit sets the text limit one below the store's size: 4096 gives a limit of 4095, 256 one of
// 255.
constexpr uint32_t kMultilineBufferSize = 4096;
constexpr uint32_t kScrollingFieldBufferSize = 256;
constexpr int kHorizontalRange = 80;
constexpr UINT kAlwaysZeroFirst = 0x304;
constexpr UINT kAlwaysZeroSecond = 0x30F;
constexpr WORD kNoLine = 0xFFFF;

// The reference points into the window record itself, so assigning through it stores or clears the
// control's data pointer. The caller must already know that w is an edit control: the cast checks
// nothing.
EditInfo*& SlotOf(WindowRecord* w) {
    return reinterpret_cast<EditSlot*>(w->controlData)->info;
}

void EndSelectionNow(EditInfo& e) {
    EndSelection(e);
}

// Swaps an explicit colour's foreground and background, for the focus of a
// field without a frame.
void SwapExplicitColour(WindowRecord* w, EditInfo& e) {
    // At 255 there is no explicit colour to swap. Otherwise Reversed turns 0x17 into 0x71 when the
    // focus comes, and 0x71 back into 0x17 when it goes.
    if (w->attr == 255 || (w->style & (WS_BORDER | ES_MULTILINE))) return;
    w->attr = Reversed(static_cast<BYTE>(w->attr));
    RequestRedraw(e, kRedrawAll);
}

LRESULT SetSel(EditInfo& e, LPARAM lParam) {
    const uint32_t length = TextLength(e);
    const uint32_t start = LOWORD(lParam);
    const uint32_t end = HIWORD(lParam);
    // Both words 0xFFFF, or an end before the start, select the whole text: in 10 characters (5,
    // 2) gives 0 to 10. Otherwise each offset is capped at the length, so (3, 50) gives 3 to 10.
    if ((start == 0xFFFF && end == 0xFFFF) || end < start) {
        e.selAnchor = 0;
        e.selEnd = length;
    } else {
        e.selAnchor = std::min(start, length);
        e.selEnd = std::min(end, length);
    }
    e.caret = e.selEnd;
    e.editFlags |= EF_SELECTION;
    RequestRedraw(e, kRedrawAll);
    return 1;
}

LRESULT GetSel(const EditInfo& e) {
    if (e.editFlags & EF_SELECTION) return MAKELONG(SelectionStart(e), SelectionEnd(e));
    return MAKELONG(e.caret, e.caret);
}

bool ValidLine(const EditInfo& e, WPARAM line) {
    return line >= 1 && static_cast<int>(line) <= LineCount(e);
}

// The line a message names: -1 is the caret's line.
int LineParam(const EditInfo& e, WPARAM wParam) {
    return wParam == kNoLine ? LineOfPos(e, e.caret) : static_cast<int>(wParam);
}

// EM_GETLINE: the buffer's first word holds its size in bytes; at most
// size - 1 characters and a NUL are stored.
LRESULT GetLine(const EditInfo& e, WPARAM wParam, LPARAM lParam) {
    char* buffer = reinterpret_cast<char*>(lParam);
    const int line = LineParam(e, wParam);
    if (!buffer || !ValidLine(e, static_cast<WPARAM>(line))) return 0;
    // The size has to be read before the text is copied, since both occupy the buffer's start;
    // memcpy makes no demand on the buffer's alignment.
    WORD size = 0;
    std::memcpy(&size, buffer, sizeof size);
    if (size == 0) return 0;
    const uint32_t start = LineStartOf(e, line);
    // A size of 10 and a line of 25 characters copy 9 and put the NUL at buffer[9]. Size 0 was
    // refused above, so size - 1 cannot wrap round.
    const uint32_t n = std::min<uint32_t>(LineEndOf(e, line) - start, size - 1u);
    e.text.CopyOut(start, n, buffer);
    buffer[n] = 0;
    return static_cast<LRESULT>(n);
}

LRESULT LineScroll(HWND hwnd, EditInfo& e, LPARAM lParam) {
    const WindowRecord* w = ResolveEdit(hwnd);
    // Both counts are signed: the casts turn a word of 0xFFFF into -1, a scroll up or to the left.
    const int columns = static_cast<int16_t>(LOWORD(lParam));
    const int lines = static_cast<int16_t>(HIWORD(lParam));
    const int rows = ClientRows(w);
    if (e.editStyle & ES_AUTOVSCROLL) {
        e.firstLine = std::clamp(e.firstLine + lines, 1, LineCount(e));
    }
    if (e.editStyle & ES_AUTOHSCROLL) e.firstColumn = std::max(e.firstColumn + columns, 0);
    const int line = std::clamp(LineOfPos(e, e.caret), e.firstLine,
                                std::min(e.firstLine + rows - 1, LineCount(e)));
    const int column =
        std::clamp(ColumnOfPos(e, e.caret), e.firstColumn, e.firstColumn + ClientColumns(w) - 1);
    e.caret = PosOfColumn(e, line, column);
    RequestRedraw(e, kRedrawAll);
    return 1;
}

LRESULT SetHandle(EditInfo& e, WPARAM size, LPARAM lParam) {
    char* block = reinterpret_cast<char*>(lParam);
    if (!block || size == 0 || !e.text.Adopt(block, size)) return 0;
    e.bufferSize = size;
    e.maxLength = size - 1u;
    e.selAnchor = e.selEnd = 0;
    GoToTop(e);
    e.editFlags &= ~(EF_SELECTION | EF_MODIFIED);
    return 1;
}

LRESULT ScrollMessage(HWND hwnd, EditInfo& e, UINT message, WPARAM code, LPARAM lParam,
                      bool* common) {
    const bool vertical = message == WM_VSCROLL;
    WORD shift = 0;
    WPARAM key = 0;
    switch (code) {
        // Line and page codes become key codes and go through EditKey, so a scroll bar moves the
        // caret by the keyboard's rules. Horizontal paging has no key: it moves nothing, but the
        // parent still gets EN_HSCROLL.
        case SB_LINEDOWN:
            key = vertical ? 208 : 205;
            break;
        case SB_LINEUP:
            key = vertical ? 200 : 203;
            break;
        case SB_PAGEDOWN:
            key = vertical ? 209 : 0;
            break;
        case SB_PAGEUP:
            key = vertical ? 201 : 0;
            break;
        case SB_THUMBTRACK: {
            *common = false;
            if (!vertical || !e.hwndVScroll) return 1;
            int lo = 0, hi = 0;
            GetScrollRange(e.hwndVScroll, SB_CTL, &lo, &hi);
            const int pos = std::clamp<int>(static_cast<int16_t>(LOWORD(lParam)), lo, hi);
            SetScrollPos(e.hwndVScroll, SB_CTL, pos, 1);
            EditInfo* again = EditOf(hwnd);
            if (!again) return 1;
            again->curLine = std::clamp(pos, 1, LineCount(*again));
            again->caret = LineStartOf(*again, again->curLine);
            return 1;
        }
        default:
            return 1;
    }
    LRESULT result = 1;
    if (key) {
        bool unused = true;
        result = EditKey(hwnd, key, shift, &unused);
    }
    EditNotify(hwnd, vertical ? EN_VSCROLL : EN_HSCROLL);
    return result;
}

LRESULT EditMessage(HWND hwnd, EditInfo& e, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case EM_SETSEL:
            return SetSel(e, lParam);
        case EM_GETSEL:
            return GetSel(e);
        case EM_LIMITTEXT:
            e.maxLength = wParam;
            return 1;
        case EM_GETMODIFY:
            return (e.editFlags & EF_MODIFIED) ? 1 : 0;
        case EM_GETHANDLE: {
            char* text = e.text.Contiguous();
            e.bufferSize = std::min<uint32_t>(e.text.Capacity(), 0xFFFF);
            if (WORD* size = reinterpret_cast<WORD*>(lParam))
                *size = static_cast<WORD>(e.bufferSize);
            return reinterpret_cast<LRESULT>(text);
        }
        case EM_GETLINE:
            return GetLine(e, wParam, lParam);
        case EM_GETLINECOUNT:
            return LineCount(e);
        case EM_LINEFROMCHAR:
            // Without a character offset the answer is the selection's first line, or 0, which is
            // no line's number, when nothing is selected.
            if (wParam == kNoLine) {
                return (e.editFlags & EF_SELECTION) ? LineOfPos(e, SelectionStart(e)) : 0;
            }
            return LineOfPos(e, wParam);
        case EM_LINEINDEX: {
            // A line the text does not have answers -1, which no line's
            // offset can be.
            const int line = LineParam(e, wParam);
            if (!ValidLine(e, static_cast<WPARAM>(line))) return -1;
            return static_cast<LRESULT>(LineStartOf(e, line));
        }
        case EM_LINELENGTH: {
            const int line = LineParam(e, wParam);
            if (!ValidLine(e, static_cast<WPARAM>(line))) return 0;
            return static_cast<LRESULT>(LineEndOf(e, line) - LineStartOf(e, line));
        }
        case EM_LINESCROLL:
            return LineScroll(hwnd, e, lParam);
        case EM_REPLACESEL: {
            const char* text = reinterpret_cast<const char*>(lParam);
            if (!HasSelection(e) || ReadOnly(hwnd)) return 0;
            if (!text) text = "";
            return InsertString(e, text, static_cast<uint32_t>(std::strlen(text))) ? 1 : 0;
        }
        case EM_SETHANDLE:
            return SetHandle(e, wParam, lParam);
        case EM_SETMODIFY:
            if (wParam) {
                e.editFlags |= EF_MODIFIED;
            } else {
                e.editFlags &= ~EF_MODIFIED;
            }
            return 1;
        case EM_SETPASSWORDCHAR:
            e.passwordChar = static_cast<BYTE>(wParam);
            RequestRedraw(e, kRedrawAll);
            return 1;
        case EM_SETREADONLY:
            if (WindowRecord* w = ResolveEdit(hwnd)) {
                // The bit changes in the window's style; the copy in editStyle stays as it was, so
                // read-only has to be read from the window.
                w->style = wParam ? (w->style | ES_READONLY) : (w->style & ~ES_READONLY);
            }
            return 1;
        default:
            return 0;
    }
}

// Releases the text before the record that holds it. The cleared slot makes a second call do
// nothing and makes EditOf answer null, so EditWndProc returns 0 for later messages.
void Destroy(WindowRecord* w) {
    EditInfo*& slot = SlotOf(w);
    if (!slot) return;
    slot->text.Release();
    myfree(slot);
    slot = nullptr;
}

HWND CreateFromWindow(HWND hwndParent, int top, int left, int bottom, int right, const char* text,
                      WORD attr, DWORD style, WORD id) {
    return CreateEditWindow(hwndParent, top, left, bottom, right, text, attr, style, id);
}

// The text store sized as the control's kind asks; false when memory runs
// out (nothing is kept then).
bool EditInit(HWND hwnd, WORD id, DWORD style) {
    WindowRecord* w = Resolve(hwnd);
    auto* e = static_cast<EditInfo*>(emalloc(sizeof(EditInfo)));
    // The window record is looked up again after each allocation, and a handle that no longer
    // resolves counts as a failure like a lack of memory.
    if (!e || !(w = Resolve(hwnd))) {
        myfree(e);
        return false;
    }
    const bool multiRow = ClientRows(w) > 1;
    // A plain single-row field holds what fits in it: 20 columns give a store of 21 and a limit of
    // 20.
    uint32_t size = static_cast<uint32_t>(ClientColumns(w)) + 1;
    if (multiRow) {
        size = kMultilineBufferSize;
    } else if (style & ES_AUTOHSCROLL) {
        size = kScrollingFieldBufferSize;
    }
    if (!e->text.Reserve(size) || !(w = Resolve(hwnd))) {
        e->text.Release();
        myfree(e);
        return false;
    }
    e->id = id;
    e->hwndSelf = hwnd;
    e->curLine = 1;
    e->firstLine = 1;
    e->bufferSize = size;
    e->maxLength = size - 1;
    // More than one row makes the control multi-line whatever the caller asked; a single row loses
    // ES_AUTOVSCROLL, so LineScroll leaves its first line alone.
    e->editStyle = multiRow ? (style | ES_MULTILINE) : (style & ~ES_AUTOVSCROLL);
    e->tabWidth = 8;
    e->editFlags = EF_INSERT;
    // The slot is filled last, so a failure above leaves no pointer to freed data in the window
    // record.
    SlotOf(w) = e;
    return true;
}

}  // namespace

WindowRecord* ResolveEdit(HWND hwnd) {
    WindowRecord* w = Resolve(hwnd);
    return w && wm::RootClassOf(w) == wm::kEditClass ? w : nullptr;
}

EditInfo* EditOf(HWND hwnd) {
    WindowRecord* w = ResolveEdit(hwnd);
    return w ? SlotOf(w) : nullptr;
}

void InstallEdits() {
    // A new start of the window system finds no drag in progress.
    EndMouseTracking();
    wm::InstallBuiltinProcedure(wm::kEditClass, EditWndProc);
    wm::InstallBuiltinCreator(wm::kEditClass, CreateFromWindow);
}

// Destroy clears each slot, so a WM_DESTROY that reaches such a window afterwards finds no data
// and cannot free it twice.
void ResetEdits() {
    wm::ForEachWindowRecord([](WindowRecord* w) {
        if (wm::RootClassOf(w) == wm::kEditClass) Destroy(w);
    });
    EndMouseTracking();
}

}  // namespace tavix::controls

extern "C" {

// The window comes first, because EditInit sizes the text from its client area, and then the data,
// because the scroll bar handles are stored there. The caller gets 0 if either step fails.
// WS_CLIPSIBLINGS and WS_TABSTOP go to the window alone; EditInit sees the caller's style.
HWND CreateEditWindow(HWND hwndParent, int top, int left, int bottom, int right, const char* text,
                      WORD attr, DWORD style, WORD id) {
    using namespace tavix::controls;
    HWND hwnd = tavix::wm::CreateGenericWindow(hwndParent, top, left, bottom, right, text, attr,
                                               style | WS_CLIPSIBLINGS | WS_TABSTOP,
                                               tavix::wm::kEditClass, id);
    if (!hwnd) return 0;
    // A control without its text store would answer nothing: it goes.
    if (!EditInit(hwnd, id, style)) {
        DestroyWindow(hwnd);
        return 0;
    }
    WindowRecord* w = Resolve(hwnd);
    EditInfo* e = EditOf(hwnd);
    if (ClientRows(w) == 1) w->fillChar = GetInterfaceChar(IC_FILL);
    const tavix::wm::FrameScrollBars bars = tavix::wm::GetFrameScrollBars(w);
    e->hwndVScroll = bars.vertical;
    e->hwndHScroll = bars.horizontal;
    if (bars.vertical) SetScrollRange(bars.vertical, SB_CTL, 1, 2, 0);
    if (bars.horizontal) SetScrollRange(bars.horizontal, SB_CTL, 0, kHorizontalRange, 0);
    return hwnd;
}

// A message ends in one of two ways. Queries and messages that leave nothing to draw here return
// at once; the others break out of the switch and reach the common ending, where the redraw they
// requested is carried out, unless the handler cleared common. A handler that calls out to the
// parent may lose the control, so w and e must be looked up again before further use.
LRESULT EditWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    using namespace tavix::controls;
    WindowRecord* w = ResolveEdit(hwnd);
    EditInfo* e = EditOf(hwnd);
    if (!w || !e) return 0;
    LRESULT result = 1;
    bool common = true;
    if (message >= EM_SETSEL && message <= EM_SETREADONLY) {
        if (message == kAlwaysZeroFirst || message == kAlwaysZeroSecond) return 0;
        result = EditMessage(hwnd, *e, message, wParam, lParam);
        // These change nothing on the screen, so they skip the caret update and the painting.
        if (message == EM_GETSEL || message == EM_GETMODIFY || message == EM_GETLINE ||
            message == EM_GETLINECOUNT || message == EM_LINEFROMCHAR || message == EM_LINEINDEX ||
            message == EM_LINELENGTH || message == EM_GETHANDLE) {
            return result;
        }
    } else {
        switch (message) {
            case WM_SETFOCUS:
                // Gaining the focus also returns the control to insert mode, even if Ins had
                // switched it to overwriting.
                e->editFlags |= EF_FOCUS | EF_INSERT;
                SwapExplicitColour(w, *e);
                if (w->attr == 255 && !(w->style & (WS_BORDER | ES_MULTILINE))) {
                    RequestRedraw(*e, kRedrawAll);
                }
                UpdateCaret(hwnd);
                EditNotify(hwnd, EN_SETFOCUS);
                if ((w = ResolveEdit(hwnd)) && (w->style & WS_BORDER)) DrawFrame(hwnd, 1);
                break;
            case WM_KILLFOCUS:
                EditNotify(hwnd, EN_KILLFOCUS);
                if ((w = ResolveEdit(hwnd)) == nullptr || (e = EditOf(hwnd)) == nullptr) return 1;
                if (w->style & WS_BORDER) DrawFrame(hwnd, 0);
                SwapExplicitColour(w, *e);
                if (w->attr == 255 && !(w->style & (WS_BORDER | ES_MULTILINE))) {
                    RequestRedraw(*e, kRedrawAll);
                }
                e->editFlags &= ~EF_FOCUS;
                EndMouseTracking();
                // A selection survives when the focus goes to a menu, so that a command chosen
                // there can still cut or copy it.
                if (!tavix::wm::IsMenuWindow(static_cast<HWND>(wParam))) EndSelectionNow(*e);
                break;
            case WM_PAINT:
                RequestRedraw(*e, kRedrawAll);
                if (w->style & WS_BORDER) DrawFrame(hwnd, (e->editFlags & EF_FOCUS) ? 1 : 0);
                break;
            case WM_GETTEXT: {
                char* buffer = reinterpret_cast<char*>(lParam);
                if (!buffer || wParam == 0) return 0;
                // wParam counts the NUL: a size of 10 takes 9 characters of a longer text. The
                // test for 0 above keeps the subtraction from wrapping.
                const uint32_t n = std::min<uint32_t>(TextLength(*e), wParam - 1u);
                e->text.CopyOut(0, n, buffer);
                buffer[n] = 0;
                return static_cast<LRESULT>(n);
            }
            case WM_SETTEXT:
                result = SetText(*e, reinterpret_cast<const char*>(lParam)) ? 1 : 0;
                break;
            case WM_GETTEXTLENGTH:
                return static_cast<LRESULT>(TextLength(*e));
            case WM_GETID:
                return e->id;
            case WM_SHOWWINDOW:
                if (!wParam && (e->editFlags & EF_CARETSHOWN)) {
                    HideTextCursor();
                    e->editFlags &= ~EF_CARETSHOWN;
                }
                return 1;
            case WM_SETCURSOR:
                return 1;
            case WM_SIZE:
                FitFrameScrollBars(hwnd);
                if ((e = EditOf(hwnd)) == nullptr) return 1;
                RequestRedraw(*e, kRedrawAll);
                break;
            case WM_DESTROY:
                // The flag lives in the data that Destroy frees, so the cursor is dealt with
                // first. The direct return keeps the common ending away from the control.
                if (e->editFlags & EF_CARETSHOWN) HideTextCursor();
                Destroy(w);
                return 1;
            case WM_CHAR:
                // The low word of lParam is the shift state. EditKey clears common for Enter in a
                // single-line control.
                result = EditKey(hwnd, wParam, LOWORD(lParam), &common);
                break;
            case WM_CUT:
                result = CutSelection(hwnd) ? 1 : 0;
                break;
            case WM_PASTE:
                result = Paste(hwnd) ? 1 : 0;
                break;
            case WM_COPY:
                result = CopySelection(hwnd) ? 1 : 0;
                if ((e = EditOf(hwnd)) != nullptr) EndSelection(*e);
                break;
            case WM_CLEAR:
                result = ClearSelection(hwnd) ? 1 : 0;
                break;
            case WM_SYSCOMMAND:
            case WM_COMMAND:
                return w->pParent ? SendMessage(w->pParent->hwnd, message, wParam, lParam) : 0;
            case WM_HSCROLL:
            case WM_VSCROLL:
                result = ScrollMessage(hwnd, *e, message, wParam, lParam, &common);
                break;
            case WM_GETDLGCODE:
                // With ES_MULTILINE the control asks the dialog to leave it the arrow keys, which
                // it needs to move between lines.
                return (w->style & ES_MULTILINE) ? (DLGC_WANTARROWS | DLGC_HASSETSEL)
                                                 : DLGC_HASSETSEL;
            case WM_LBUTTONDOWN:
            case WM_MOUSEMOVE:
            case WM_MOUSEREPEAT:
            case WM_LBUTTONUP:
            case WM_LBUTTONDBLCLK:
                result = EditMouse(hwnd, message, wParam, lParam);
                break;
            case EM_GETFLAGS:
                return e->editFlags;
            case EM_SETFLAGS:
                e->editFlags = wParam;
                return 1;
            default:
                return DefWindowProc(hwnd, message, wParam, lParam);
        }
    }
    if (!common) return result;
    // The common ending: the handle is resolved again, the message may have
    // destroyed the control.
    if (!EditOf(hwnd)) return result;
    // The view must be settled before the text is drawn, so the caret comes first; e is looked up
    // again between the steps.
    UpdateCaret(hwnd);
    if ((e = EditOf(hwnd)) != nullptr && e->redraw != kRedrawNone) PaintEdit(hwnd);
    // The cursor goes last: UpdateCaret above may have placed it, and a control that has lost the
    // focus must not show one.
    if (message == WM_KILLFOCUS && (e = EditOf(hwnd)) != nullptr) {
        if (e->editFlags & EF_CARETSHOWN) e->editFlags &= ~EF_CARETSHOWN;
        HideTextCursor();
    }
    return result;
}

}  // extern "C"
