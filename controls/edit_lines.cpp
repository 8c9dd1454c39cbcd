// The edit control's line and offset arithmetic: lines counted from 1 over
// the text store's index, display columns with tabs expanded, the
// selection's ends, and the word boundaries that Ctrl+arrows and a double
// click use.
#include <algorithm>

#include "controls/edit.h"
#include "wm/builtin_classes.h"

using tavix::wm::WindowRecord;

namespace tavix::controls {

// Both edges of rcClient belong to the client area, hence the + 1: top 3 and bottom 7 make 5 rows.
// The floor of 1 keeps rows - 1 a valid last row.
int ClientRows(const WindowRecord* w) {
    return std::max(w->rcClient.bottom - w->rcClient.top + 1, 1);
}

int ClientColumns(const WindowRecord* w) {
    return std::max(w->rcClient.right - w->rcClient.left + 1, 1);
}

uint32_t TextLength(const EditInfo& e) {
    return e.text.Length();
}

int LineCount(const EditInfo& e) {
    return static_cast<int>(e.text.LineCount());
}

int LineOfPos(const EditInfo& e, uint32_t pos) {
    return static_cast<int>(e.text.LineOf(std::min(pos, TextLength(e)))) + 1;
}

uint32_t LineStartOf(const EditInfo& e, int line) {
    return e.text.LineStart(static_cast<uint32_t>(std::clamp(line, 1, LineCount(e)) - 1));
}

uint32_t LineEndOf(const EditInfo& e, int line) {
    return e.text.LineEnd(static_cast<uint32_t>(std::clamp(line, 1, LineCount(e)) - 1));
}

namespace {

// Tab stops are multiples of the width: at width 8 a tab goes from column 3 to 8, and from 8 to
// 16. A password control shows one mask character for each character, so a tab counts as one
// column there.
int Advance(const EditInfo& e, int column, char ch) {
    const int tab = e.tabWidth > 0 ? e.tabWidth : 8;
    if (ch == '\t' && !(e.editStyle & ES_PASSWORD)) return (column / tab + 1) * tab;
    return column + 1;
}

}  // namespace

int ColumnOfPos(const EditInfo& e, uint32_t pos) {
    pos = std::min(pos, TextLength(e));
    int column = 0;
    for (uint32_t p = LineStartOf(e, LineOfPos(e, pos)); p < pos; ++p) {
        column = Advance(e, column, e.text.At(p));
    }
    return column;
}

// Stops before the character that would pass the column. With a tab of 8 at the line's start,
// column 5 gives the tab itself and column 8 the character after it. A column past the line gives
// the line's end.
uint32_t PosOfColumn(const EditInfo& e, int line, int column) {
    uint32_t p = LineStartOf(e, line);
    const uint32_t end = LineEndOf(e, line);
    int at = 0;
    while (p < end) {
        const int next = Advance(e, at, e.text.At(p));
        if (next > column) break;
        at = next;
        ++p;
    }
    return p;
}

uint32_t TextLimit(const EditInfo& e) {
    return e.maxLength ? std::min(e.maxLength, kEditMaxText) : kEditMaxText;
}

// The flag alone is not enough: a plain click sets it with both ends equal.
bool HasSelection(const EditInfo& e) {
    return (e.editFlags & EF_SELECTION) && e.selAnchor != e.selEnd;
}

uint32_t SelectionStart(const EditInfo& e) {
    // The anchor lies behind selEnd after a backward drag, so the smaller of the two is the start.
    // The length caps ends left over from a longer text.
    return std::min({e.selAnchor, e.selEnd, TextLength(e)});
}

uint32_t SelectionEnd(const EditInfo& e) {
    return std::min(std::max(e.selAnchor, e.selEnd), TextLength(e));
}

bool IsWordChar(char ch) {
    return ch != ' ' && ch != '\t' && ch != kLineFeed;
}

uint32_t PreviousWordStart(const EditInfo& e, uint32_t pos) {
    // Blanks go first, then the word: in "ab  cd", offset 4 leads to 0. Line feeds count as
    // blanks, so the walk crosses lines.
    pos = std::min(pos, TextLength(e));
    while (pos > 0 && !IsWordChar(e.text.At(pos - 1))) --pos;
    while (pos > 0 && IsWordChar(e.text.At(pos - 1))) --pos;
    return pos;
}

uint32_t NextWordStart(const EditInfo& e, uint32_t pos) {
    const uint32_t length = TextLength(e);
    while (pos < length && IsWordChar(e.text.At(pos))) ++pos;
    while (pos < length && !IsWordChar(e.text.At(pos))) ++pos;
    return pos;
}

}  // namespace tavix::controls
