// The edit control's share of a paste from the terminal (WM_PASTETEXT): the
// text is typed at the caret as the keys would type it, with word wrap,
// overwrite mode and the limit, and typing stops at the first character
// refused. A multi-line control takes its line ends as Enter; a single-line
// one takes the first line only, so that a line end in a paste can never
// press a dialog's default button. One EN_CHANGE follows the whole paste.
//
// A control that scrolls both ways (or across, for a paste without line
// ends), in insert mode, can refuse a character only at its limit, so there
// the longest part that fits goes in at once: the same text as typing it,
// at a cost that grows with the paste's length and not with the square of
// the line's.
#include <algorithm>

#include "controls/edit.h"

namespace tavix::controls {
namespace {

bool IsLineEnd(char ch) {
    return ch == '\r' || ch == kLineFeed;
}

}  // namespace

LRESULT PasteText(HWND hwnd, const char* text) {
    EditInfo* e = EditOf(hwnd);
    if (!e || !text || ReadOnly(hwnd)) return 0;
    const bool multiline = (e->editStyle & ES_MULTILINE) != 0;
    uint32_t n = 0;
    while (text[n] && (multiline || !IsLineEnd(text[n]))) ++n;
    if (n == 0) return 0;
    // Only a line end can be refused above the limit when the control does
    // not scroll down.
    const bool scrolls =
        (e->editStyle & ES_AUTOHSCROLL) &&
        ((e->editStyle & ES_AUTOVSCROLL) || std::none_of(text, text + n, IsLineEnd));
    bool whole;
    if (scrolls && (e->editFlags & EF_INSERT)) {
        if (HasSelection(*e)) DeleteSelection(*e);
        EndSelection(*e);
        const uint32_t length = TextLength(*e);
        const uint32_t fits = std::min(n, TextLimit(*e) > length ? TextLimit(*e) - length : 0);
        whole = fits > 0 && InsertString(*e, text, fits) && fits == n;
    } else {
        whole = InsertChars(hwnd, text, n);
    }
    EditNotify(hwnd, EN_CHANGE);
    return whole ? 1 : 0;
}

}  // namespace tavix::controls
