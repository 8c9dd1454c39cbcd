// The edit control's editing operations: typing with insert and overwrite
// and word wrap, inserting a whole text, deleting a character or the
// selection, and the transfers through the clipboard. Each keeps the caret,
// the flags and the pending redraw in step; none paints.
#include <algorithm>
#include <cstring>

#include "controls/edit.h"

using tavix::wm::WindowRecord;

namespace tavix::controls {
namespace {

bool Multiline(const EditInfo& e) {
    return (e.editStyle & ES_MULTILINE) != 0;
}

// A line break inserted by word wrap.
bool InsertBreak(EditInfo& e, uint32_t pos) {
    if (TextLength(e) >= TextLimit(e)) return false;
    e.editFlags |= EF_WRAPPING;
    const bool done = e.text.Insert(pos, &kLineFeed, 1);
    e.editFlags &= ~EF_WRAPPING;
    return done;
}

// After a character typed at typed in the last column of a multi-row
// control: moves the word being typed to the next line. A space found after
// the line's first column starts the next line with the word behind it; a
// word longer than the line is broken after the last column.
void WrapWord(EditInfo& e, uint32_t typed) {
    const uint32_t lineStart = LineStartOf(e, LineOfPos(e, typed));
    uint32_t breakAt = typed + 1;
    for (uint32_t p = typed + 1; p-- > lineStart + 1;) {
        if (e.text.At(p) == ' ') {
            breakAt = p;
            break;
        }
    }
    if (!InsertBreak(e, breakAt)) return;
    e.caret = typed + 2;
    RequestRedraw(e, kRedrawAll);
}

// CR LF and lone CR become LF; a single-line control keeps the first line.
// The result is an emalloc block the caller frees; null when memory runs
// out.
char* NormalisedText(const EditInfo& e, const char* text, uint32_t n, uint32_t* out) {
    char* copy = static_cast<char*>(emalloc(n + 1));
    if (!copy) return nullptr;
    uint32_t k = 0;
    for (uint32_t i = 0; i < n; ++i) {
        char ch = text[i];
        if (ch == '\r') {
            if (i + 1 < n && text[i + 1] == kLineFeed) ++i;
            ch = kLineFeed;
        }
        if (ch == kLineFeed && !Multiline(e)) break;
        copy[k++] = ch;
    }
    *out = k;
    return copy;
}

}  // namespace

void RequestRedraw(EditInfo& e, Redraw level) {
    if (e.redraw == kRedrawNone || level < e.redraw) e.redraw = level;
}

void EndSelection(EditInfo& e) {
    if (!(e.editFlags & EF_SELECTION)) return;
    e.editFlags &= ~EF_SELECTION;
    RequestRedraw(e, kRedrawAll);
}

bool ReadOnly(HWND hwnd) {
    const WindowRecord* w = ResolveEdit(hwnd);
    return w && (w->style & ES_READONLY);
}

bool InsertChars(HWND hwnd, const char* text, uint32_t n) {
    WindowRecord* w = ResolveEdit(hwnd);
    EditInfo* info = EditOf(hwnd);
    if (!w || !info) return false;
    EditInfo& e = *info;
    const int rows = ClientRows(w);
    const int columns = ClientColumns(w);
    const bool scrollsAcross = (e.editStyle & ES_AUTOHSCROLL) != 0;
    const bool scrollsDown = (e.editStyle & ES_AUTOVSCROLL) != 0;
    if (HasSelection(e)) DeleteSelection(e);
    EndSelection(e);
    for (uint32_t i = 0; i < n; ++i) {
        char ch = text[i];
        if (ch == 0) return false;
        const int line = LineOfPos(e, e.caret);
        const int viewRow = line - e.firstLine;
        const int column = ColumnOfPos(e, e.caret);
        const bool lastRow = viewRow >= rows - 1;
        if (!scrollsAcross && !scrollsDown && column >= columns && lastRow) {
            e.editFlags |= EF_MODIFIED;
            return false;
        }
        if (ch == '\r' || ch == kLineFeed) {
            if (!Multiline(e) || (!scrollsDown && lastRow)) return false;
            ch = kLineFeed;
        }
        const uint32_t length = TextLength(e);
        const bool atEnd = e.caret >= length;
        const bool insert = (e.editFlags & EF_INSERT) || atEnd || ch == kLineFeed ||
                            e.text.At(e.caret) == kLineFeed;
        if (insert) {
            if (length >= TextLimit(e) || !e.text.Insert(e.caret, &ch, 1)) return false;
        } else {
            // Overwriting frees the cell it fills, so the insertion after
            // the erasure always finds room.
            e.text.Erase(e.caret, 1);
            e.text.Insert(e.caret, &ch, 1);
        }
        e.editFlags |= EF_MODIFIED;
        const uint32_t typed = e.caret;
        if (ch == kLineFeed) {
            ++e.caret;
            RequestRedraw(e, kRedrawAll);
            continue;
        }
        if (e.caret + 1 < TextLimit(e)) ++e.caret;
        RequestRedraw(e, kRedrawLine);
        if (!scrollsAcross && rows > 1 && column >= columns - 1 && (!lastRow || scrollsDown) &&
            e.caret == typed + 1) {
            WrapWord(e, typed);
        }
    }
    return true;
}

bool InsertString(EditInfo& e, const char* text, uint32_t n) {
    uint32_t length = 0;
    char* clean = NormalisedText(e, text, n, &length);
    if (!clean) return false;
    if (HasSelection(e)) DeleteSelection(e);
    EndSelection(e);
    bool done = TextLength(e) + length <= TextLimit(e) && e.text.Insert(e.caret, clean, length);
    myfree(clean);
    if (!done) return false;
    e.caret += length;
    if (length) e.editFlags |= EF_MODIFIED;
    RequestRedraw(e, kRedrawAll);
    return true;
}

bool DeleteChar(EditInfo& e) {
    if (e.caret >= TextLength(e)) return false;
    const bool joinsLines = e.text.At(e.caret) == kLineFeed;
    e.text.Erase(e.caret, 1);
    e.editFlags |= EF_MODIFIED;
    if (joinsLines) {
        const int line = LineOfPos(e, e.caret);
        if (e.firstLine > line) e.firstLine = line;
        RequestRedraw(e, kRedrawBelow);
    } else {
        RequestRedraw(e, kRedrawLine);
    }
    return true;
}

bool DeleteSelection(EditInfo& e) {
    if (!HasSelection(e)) {
        EndSelection(e);
        return false;
    }
    const uint32_t start = SelectionStart(e);
    e.text.Erase(start, SelectionEnd(e) - start);
    e.caret = start;
    e.editFlags = static_cast<WORD>((e.editFlags & ~EF_SELECTION) | EF_MODIFIED);
    const int line = LineOfPos(e, e.caret);
    if (e.firstLine > line) e.firstLine = line;
    RequestRedraw(e, kRedrawAll);
    return true;
}

bool CopySelection(HWND hwnd) {
    EditInfo* e = EditOf(hwnd);
    const WindowRecord* w = ResolveEdit(hwnd);
    // A hidden text stays in its control.
    if (!e || !HasSelection(*e) || (w->style & ES_PASSWORD)) return false;
    if (!OpenClipboard(hwnd)) return false;
    const uint32_t start = SelectionStart(*e);
    const uint32_t n = SelectionEnd(*e) - start;
    char* copy = static_cast<char*>(emalloc(n + 1));
    bool done = false;
    if (copy) {
        e->text.CopyOut(start, n, copy);
        done = SetClipboardData(CF_TEXT, copy) != nullptr;
        myfree(copy);
    }
    CloseClipboard();
    return done;
}

bool CutSelection(HWND hwnd) {
    if (ReadOnly(hwnd) || !CopySelection(hwnd)) return false;
    EditInfo* e = EditOf(hwnd);
    return e && DeleteSelection(*e);
}

bool ClearSelection(HWND hwnd) {
    EditInfo* e = EditOf(hwnd);
    if (!e || ReadOnly(hwnd)) return false;
    return DeleteSelection(*e);
}

bool Paste(HWND hwnd) {
    if (ReadOnly(hwnd) || !EditOf(hwnd) || !OpenClipboard(hwnd)) return false;
    bool done = false;
    if (const char* text = GetClipboardData(CF_TEXT)) {
        // The text is copied before the control changes, so nothing the
        // insertion does can touch the clipboard's own copy.
        EditInfo* e = EditOf(hwnd);
        done = e && InsertString(*e, text, static_cast<uint32_t>(std::strlen(text)));
    }
    CloseClipboard();
    return done;
}

bool SetText(EditInfo& e, const char* text) {
    if (!text) text = "";
    const uint32_t limit = TextLimit(e);
    uint32_t n = 0;
    while (n < limit && text[n]) ++n;
    if (!e.text.Assign(text, n)) return false;
    GoToTop(e);
    e.editFlags &= ~(EF_SELECTION | EF_MODIFIED);
    e.selAnchor = e.selEnd = 0;
    RequestRedraw(e, kRedrawAll);
    return true;
}

void GoToTop(EditInfo& e) {
    e.caret = 0;
    e.curLine = 1;
    e.firstLine = 1;
    e.firstColumn = 0;
    e.viewRow = 0;
    e.caretColumn = 0;
    RequestRedraw(e, kRedrawAll);
}

}  // namespace tavix::controls
