// The edit control's mouse: a click puts the caret under the pointer and
// starts a selection there, a drag or a click with Shift extends it, a
// double click selects the word under the pointer.
#include <algorithm>

#include "controls/edit.h"
#include "msg/key_codes.h"

using tavix::wm::WindowRecord;

namespace tavix::controls {
namespace {

// Set while a button pressed in an edit control is held.
bool editTracking = false;

bool InClient(const WindowRecord* w, int x, int y) {
    const RECT& c = w->rcClient;
    return x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
}

// The position shown at a screen cell of the client area.
uint32_t PosAt(const EditInfo& e, const WindowRecord* w, int x, int y) {
    const int line = std::min(e.firstLine + (y - w->rcClient.top), LineCount(e));
    return PosOfColumn(e, line, e.firstColumn + (x - w->rcClient.left));
}

// The position a drag reaches at a screen cell, inside the client area or
// one step beyond it.
uint32_t PosNear(const EditInfo& e, const WindowRecord* w, int x, int y) {
    const RECT& c = w->rcClient;
    const int row = std::clamp(y, c.top - 1, c.bottom + 1) - c.top;
    const int col = std::clamp(x, c.left - 1, c.right + 1) - c.left;
    const int line = std::clamp(e.firstLine + row, 1, LineCount(e));
    return PosOfColumn(e, line, std::max(e.firstColumn + col, 0));
}

bool Scrolls(const EditInfo& e) {
    return (e.editStyle & (ES_AUTOVSCROLL | ES_AUTOHSCROLL)) != 0;
}

}  // namespace

void EndMouseTracking() {
    editTracking = false;
}

LRESULT EditMouse(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* w = ResolveEdit(hwnd);
    EditInfo* info = EditOf(hwnd);
    if (!w || !info) return 0;
    EditInfo& e = *info;
    const int x = static_cast<int16_t>(LOWORD(lParam));
    const int y = static_cast<int16_t>(HIWORD(lParam));
    switch (message) {
        case WM_LBUTTONDOWN:
            if (!InClient(w, x, y)) return DefWindowProc(hwnd, message, wParam, lParam);
            if (wParam & msg::kShiftEither) {
                // Shift with a click extends the selection from where the
                // caret was.
                if (!(e.editFlags & EF_SELECTION)) e.selAnchor = e.caret;
                SetCapture(hwnd);
                editTracking = true;
                e.caret = e.selEnd = PosAt(e, w, x, y);
                e.editFlags |= EF_SELECTION;
                RequestRedraw(e, kRedrawAll);
                return 1;
            }
            if (e.editFlags & EF_SELECTION) {
                EndSelection(e);
                PaintEdit(hwnd);
                if ((w = ResolveEdit(hwnd)) == nullptr) return 0;
            }
            SetCapture(hwnd);
            editTracking = true;
            e.caret = PosAt(e, w, x, y);
            e.selAnchor = e.selEnd = e.caret;
            e.editFlags |= EF_SELECTION;
            return 1;
        case WM_MOUSEMOVE:
        case WM_MOUSEREPEAT: {
            if (!editTracking) return 0;
            // Beyond the client area the drag reaches the next line or
            // column there, which scrolls it into view; the repeats of a
            // held button go on scrolling.
            if (!InClient(w, x, y) && !Scrolls(e)) return 0;
            const int line = LineOfPos(e, e.caret);
            e.caret = PosNear(e, w, x, y);
            if (e.caret == e.selEnd) return 1;
            e.selEnd = e.caret;
            RequestRedraw(e, LineOfPos(e, e.caret) == line ? kRedrawLine : kRedrawAll);
            return 1;
        }
        case WM_LBUTTONUP:
            if (editTracking && e.selAnchor == e.caret) e.editFlags &= ~EF_SELECTION;
            editTracking = false;
            if (GetCapture() == hwnd) ReleaseCapture();
            return 1;
        case WM_LBUTTONDBLCLK: {
            if (!InClient(w, x, y)) return DefWindowProc(hwnd, message, wParam, lParam);
            uint32_t start = PosAt(e, w, x, y);
            uint32_t end = start;
            const uint32_t length = TextLength(e);
            if (end >= length || !IsWordChar(e.text.At(end))) return 1;
            while (start > 0 && IsWordChar(e.text.At(start - 1))) --start;
            while (end < length && IsWordChar(e.text.At(end))) ++end;
            e.selAnchor = start;
            e.selEnd = e.caret = end;
            e.editFlags |= EF_SELECTION;
            RequestRedraw(e, kRedrawLine);
            return 1;
        }
        default:
            return 0;
    }
}

}  // namespace tavix::controls
