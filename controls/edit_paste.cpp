// The edit control's share of a paste from the terminal (WM_PASTETEXT): the
// text is typed at the caret as the keys would type it, with word wrap,
// overwrite mode and the limit, and typing stops at the first character
// refused. A multi-line control takes its line ends as Enter; a single-line
// one takes the first line only, so that a line end in a paste can never
// press a dialog's default button. One EN_CHANGE follows the whole paste.
#include "controls/edit.h"

namespace tavix::controls {

LRESULT PasteText(HWND hwnd, const char* text) {
    EditInfo* e = EditOf(hwnd);
    if (!e || !text || ReadOnly(hwnd)) return 0;
    const bool multiline = (e->editStyle & ES_MULTILINE) != 0;
    uint32_t n = 0;
    while (text[n] && (multiline || (text[n] != '\r' && text[n] != kLineFeed))) ++n;
    if (n == 0) return 0;
    const bool whole = InsertChars(hwnd, text, n);
    EditNotify(hwnd, EN_CHANGE);
    return whole ? 1 : 0;
}

}  // namespace tavix::controls
