// The edit control on the screen: keeping the caret in view (scrolling
// across and down), the scroll bars, the hardware cursor, and drawing the
// lines that changed with the selection in its own colour.
#include <algorithm>

#include "controls/controls.h"
#include "controls/edit.h"
#include "screen/paint_internal.h"

using tavix::wm::WindowRecord;

namespace tavix::controls {
namespace {

constexpr int kSelectionColour = 26;
// DrawLine and DrawPassword cut their columns to this, which keeps every row inside the stack
// arrays and leaves WriteRow's run space for its NUL.
constexpr int kMaxRowCells = 512;

// Swapped colours show the focus of a field that has no frame to show it.
bool ShowsFocusReversed(const WindowRecord* w) {
    return !(w->style & (WS_BORDER | ES_MULTILINE));
}

// The normal colour passed in comes from EditColour, so a swap for the focus is already in it.
BYTE SelectionColour(HWND hwnd, BYTE normal) {
    return UsingSystemColors() ? GetSysColor(hwnd, kSelectionColour) : Reversed(normal);
}

// Writes one row's cells in runs of one colour.
void WriteRow(HWND hwnd, int row, const char* chars, const BYTE* attrs, int count) {
    char run[kMaxRowCells + 1];
    int start = 0;
    // Each run is copied out because WindowTextOut is given a NUL-terminated string and one
    // colour. Five cells coloured A A B B A make three calls, at columns 0, 2 and 4; a count of 0
    // makes none.
    while (start < count) {
        int end = start;
        while (end < count && attrs[end] == attrs[start]) {
            run[end - start] = chars[end];
            ++end;
        }
        run[end - start] = 0;
        WindowTextOut(hwnd, row, start, run, attrs[start]);
        start = end;
    }
}

// One line of text on one client row, from firstColumn on.
void DrawLine(HWND hwnd, const EditInfo& e, int columns, int row, int line, BYTE normal,
              BYTE selected) {
    char chars[kMaxRowCells];
    BYTE attrs[kMaxRowCells];
    columns = std::min(columns, kMaxRowCells);
    const uint32_t end = LineEndOf(e, line);
    const bool selection = HasSelection(e);
    const uint32_t selStart = SelectionStart(e);
    const uint32_t selEnd = SelectionEnd(e);
    auto inSelection = [&](uint32_t p) { return selection && p >= selStart && p < selEnd; };
    // This and the tab step below must agree with Advance, or the caret and the mouse would land
    // on other cells than the ones drawn.
    const int tab = e.tabWidth > 0 ? e.tabWidth : 8;
    int shown = 0;
    int column = 0;
    uint32_t p = LineStartOf(e, line);
    // The walk starts at the line's start even when the view is scrolled across, since a tab's
    // width depends on the column it begins in. It ends early once the row is full.
    for (; p < end && shown < columns; ++p) {
        const char ch = e.text.At(p);
        const int next = ch == '\t' ? (column / tab + 1) * tab : column + 1;
        for (int c = column; c < next; ++c) {
            // A tab partly scrolled out still fills its remaining cells: with firstColumn 3, a tab
            // over columns 0 to 7 gives blanks in cells 0 to 4.
            const int at = c - e.firstColumn;
            if (at < 0 || at >= columns) continue;
            chars[at] = ch == '\t' ? ' ' : ch;
            attrs[at] = inSelection(p) ? selected : normal;
            shown = at + 1;
        }
        column = next;
    }
    // A selected line end shows as one selected blank.
    if (p == end && end < TextLength(e) && inSelection(end)) {
        // The last line has no line feed behind it, so it never gets this extra blank.
        const int at = column - e.firstColumn;
        if (at >= 0 && at < columns) {
            for (int c = shown; c < at; ++c) {
                chars[c] = ' ';
                attrs[c] = normal;
            }
            chars[at] = ' ';
            attrs[at] = selected;
            shown = at + 1;
        }
    }
    WriteRow(hwnd, row, chars, attrs, shown);
    // Wipes what a longer line left on this row. Only the first shown entries of the arrays were
    // filled, so nothing past them may be written.
    if (shown < columns) ClearToEndOfLine(hwnd, row, shown, normal);
}

// Every cell gets the normal colour, so a selection is not visible here. Without a passwordChar
// nothing is drawn and the whole area is cleared, which keeps even the text's length off the
// screen.
void DrawPassword(HWND hwnd, const EditInfo& e, int columns, BYTE normal) {
    char chars[kMaxRowCells];
    BYTE attrs[kMaxRowCells];
    columns = std::min(columns, kMaxRowCells);
    int shown = 0;
    if (e.passwordChar) {
        const uint32_t length = LineEndOf(e, e.firstLine) - LineStartOf(e, e.firstLine);
        // The length is capped before it becomes an int, and the clamp below turns a negative
        // result into 0. Ten characters with firstColumn 4 show six.
        const int hidden = static_cast<int>(std::min<uint32_t>(length, 0x7FFF)) - e.firstColumn;
        shown = std::clamp(hidden, 0, columns);
        std::fill(chars, chars + shown, static_cast<char>(e.passwordChar));
        std::fill(attrs, attrs + shown, normal);
    }
    WriteRow(hwnd, 0, chars, attrs, shown);
    ClearToEndOfWindow(hwnd, 0, shown, normal);
}

// Relies on the viewRow and caretColumn that UpdateCaret computed. EF_CARETSHOWN records that this
// control put the cursor up, so a control that never showed it does not hide it from another.
void PlaceCursor(HWND hwnd, EditInfo& e) {
    const WindowRecord* w = ResolveEdit(hwnd);
    const int column = e.caretColumn - e.firstColumn;
    const bool visible = e.viewRow >= 0 && e.viewRow < ClientRows(w) && column >= 0 &&
                         column < ClientColumns(w) && IsWindowVisible(hwnd);
    if ((e.editFlags & EF_FOCUS) && visible) {
        e.editFlags |= EF_CARETSHOWN;
        SetCaretPos(hwnd, e.viewRow, column);
        ShowTextCursor((e.editFlags & EF_INSERT) ? 1 : 0);
    } else if (e.editFlags & EF_CARETSHOWN) {
        e.editFlags &= ~EF_CARETSHOWN;
        HideTextCursor();
    }
}

// Moves a scroll bar only when its range or position changed.
void SetBar(HWND bar, int low, int high, int pos, bool draw) {
    if (!bar) return;
    int lo = 0, hi = 0;
    GetScrollRange(bar, SB_CTL, &lo, &hi);
    if (lo != low || hi != high) SetScrollRange(bar, SB_CTL, low, high, 0);
    // A changed range was set without drawing, so the position is set again even if it is the
    // same; that one call does the drawing.
    if (GetScrollPos(bar, SB_CTL) != pos || lo != low || hi != high) {
        SetScrollPos(bar, SB_CTL, pos, draw ? 1 : 0);
    }
}

}  // namespace

BYTE EditColour(HWND hwnd) {
    const WindowRecord* w = ResolveEdit(hwnd);
    if (!w) return 0;
    const BYTE colour = screen::ResolveAttr(w, static_cast<uint8_t>(w->attr));
    const EditInfo* e = EditOf(hwnd);
    // Only an attr of 255 takes part in the focus swap; a window with any other value keeps its
    // colour whether or not it has the focus.
    if (w->attr == 255 && e && (e->editFlags & EF_FOCUS) && ShowsFocusReversed(w)) {
        return Reversed(colour);
    }
    return colour;
}

// Run this after a change to the text or caret and before PaintEdit, which reads the curLine and
// firstLine settled here and carries out the redraw level raised here.
void UpdateCaret(HWND hwnd) {
    WindowRecord* w = ResolveEdit(hwnd);
    EditInfo* info = EditOf(hwnd);
    if (!w || !info) return;
    EditInfo& e = *info;
    const int rows = ClientRows(w);
    const int columns = ClientColumns(w);
    e.curLine = LineOfPos(e, e.caret);
    const int oldFirst = e.firstLine;
    if (e.curLine < e.firstLine) {
        e.firstLine = e.curLine;
    } else if (e.curLine >= e.firstLine + rows) {
        e.firstLine = e.curLine - rows + 1;
    }
    e.firstLine = std::clamp(e.firstLine, 1, LineCount(e));
    if (e.firstLine != oldFirst) RequestRedraw(e, kRedrawAll);
    e.caretColumn = ColumnOfPos(e, e.caret);
    e.viewRow = e.curLine - e.firstLine;
    // The same rule across: with 80 columns and firstColumn 0, a caret in column 80 makes
    // firstColumn 1. Every row shifts, hence the full redraw.
    if (e.caretColumn < e.firstColumn) {
        e.firstColumn = e.caretColumn;
        RequestRedraw(e, kRedrawAll);
    } else if (e.caretColumn >= e.firstColumn + columns) {
        e.firstColumn = e.caretColumn - columns + 1;
        RequestRedraw(e, kRedrawAll);
    }
    const bool draw = e.redraw != kRedrawNone && IsWindowVisible(hwnd);
    // The upper end is at least 2, so a text of one line still leaves the bar a range with two
    // different ends.
    SetBar(e.hwndVScroll, 1, std::max(LineCount(e), 2), e.curLine, draw);
    if (e.hwndHScroll) {
        // The horizontal bar keeps the range it already has; only its position follows the caret,
        // held within that range.
        int lo = 0, hi = 0;
        GetScrollRange(e.hwndHScroll, SB_CTL, &lo, &hi);
        SetBar(e.hwndHScroll, lo, hi, std::clamp(e.caretColumn, lo, hi), draw);
    }
    // The control is looked up again after the calls on the bars, and the cursor is left alone if
    // it no longer exists.
    if ((info = EditOf(hwnd)) != nullptr) PlaceCursor(hwnd, *info);
}

void PaintEdit(HWND hwnd) {
    EditInfo* info = EditOf(hwnd);
    const WindowRecord* w = ResolveEdit(hwnd);
    if (!info || !w) return;
    EditInfo& e = *info;
    const uint16_t level = e.redraw;
    // The level is taken and cleared before drawing, so a request raised meanwhile waits for the
    // next paint. A hidden window's request is dropped, not kept.
    e.redraw = kRedrawNone;
    if (level == kRedrawNone || !IsWindowVisible(hwnd)) return;
    const int rows = ClientRows(w);
    const int columns = ClientColumns(w);
    const BYTE normal = EditColour(hwnd);
    const BYTE selected = SelectionColour(hwnd, normal);
    if (w->style & ES_PASSWORD) {
        DrawPassword(hwnd, e, columns, normal);
    } else {
        int first = 0;
        int last = rows - 1;
        if (level != kRedrawAll) first = std::max(e.curLine - e.firstLine, 0);
        if (level == kRedrawLine) last = first;
        const int lines = LineCount(e);
        int row = first;
        for (; row <= last && e.firstLine + row <= lines; ++row) {
            DrawLine(hwnd, e, columns, row, e.firstLine + row, normal, selected);
        }
        // Clears the rows below the last line of text, where deleted lines may still show.
        if (level != kRedrawLine && row < rows) ClearToEndOfWindow(hwnd, row, 0, normal);
    }
    if ((info = EditOf(hwnd)) != nullptr && (info->editFlags & EF_CARETSHOWN)) {
        PlaceCursor(hwnd, *info);
    }
}

// The parent gets the control's id in wParam, and the handle and code as the low and high words of
// lParam. SendMessage returns only after the parent has handled it, and the handler may change or
// destroy the control, so look up the EditInfo again afterwards.
void EditNotify(HWND hwnd, WORD code) {
    const WindowRecord* w = ResolveEdit(hwnd);
    const EditInfo* e = EditOf(hwnd);
    if (!w || !e || !w->pParent) return;
    SendMessage(w->pParent->hwnd, WM_COMMAND, e->id, MAKELONG(hwnd, code));
}

}  // namespace tavix::controls
