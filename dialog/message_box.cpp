// The message box: a text broken into lines, a caption, one to three push
// buttons and an optional icon, centred on the screen in a modal dialog box
// built from statics and push buttons. The result is the id of the button
// chosen (IDCANCEL also for Esc and a quit request).
#include <algorithm>
#include <cstring>
#include <string>

#include "dialog/dialog_internal.h"
#include "msg/key_codes.h"
#include "tavix.h"
#include "wm/wm_internal.h"

namespace tavix::dialog {
namespace {

constexpr BYTE kDefaultBoxAttr = 0x47;
constexpr int kBoxColourIndex = 18;
constexpr BYTE kIconAttr = 0x07;
constexpr WORD kFirstTextId = 31;
constexpr int kIconColumns = 10;
constexpr int kMarginWithIcon = 14;
constexpr int kMarginWithoutIcon = 6;
constexpr int kFrameRows = 6;
constexpr WORD kKeyBanner = 131;
constexpr UINT kButtonSetMask = 0x000F;
constexpr UINT kIconMask = 0x00F0;
constexpr UINT kDefaultFieldMask = 0xFFF0;
constexpr int kButtonSets = 4;
constexpr int kIcons = 4;

constexpr const char kBanner[] = "tavix " TAVIX_VERSION ", a text-mode window system";

struct ButtonSet {
    int count;
    int defaultButton;
    int rowWidth;
    WORD ids[3];
};

constexpr ButtonSet kButtonSetTable[kButtonSets] = {
    {1, 0, 8, {IDOK}},
    {2, 0, 17, {IDOK, IDCANCEL}},
    {2, 0, 17, {IDYES, IDNO}},
    {3, 0, 26, {IDYES, IDNO, IDCANCEL}},
};

// Indexed by button id; every text is six characters.
constexpr const char* kButtonTexts[] = {nullptr, "  OK  ", "CANCEL", "  NO  ", "  YES "};

// Indexed by the icon field minus one: the numbers of the built-in icons.
constexpr int16_t kIconNumbers[kIcons] = {-4, -5, -3, -2};

BYTE boxAttr = kDefaultBoxAttr;

BYTE BoxColour() {
    return UsingSystemColors() ? GetSysColor(0, kBoxColourIndex) : boxAttr;
}

// The line starts of the text, in a table with room for rows + 1 entries
// from the allocator; freed on every path.
class LineTable {
  public:
    explicit LineTable(int rows) : capacity_(rows + 1) {
        starts_ = static_cast<size_t*>(emalloc(sizeof(size_t) * static_cast<size_t>(capacity_)));
    }
    ~LineTable() { myfree(starts_); }
    LineTable(const LineTable&) = delete;
    LineTable& operator=(const LineTable&) = delete;

    bool ok() const { return starts_ != nullptr; }
    size_t& operator[](int i) { return starts_[i]; }
    int capacity() const { return capacity_; }

  private:
    size_t* starts_;
    int capacity_;
};

struct Layout {
    int lastLine = 0;  // index of the last line shown
    int width = 0;     // of the text area (with the icon's columns until built)
    int height = 0;    // rows of the box
};

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// Breaks the text into lines of at most limit characters. A full line
// breaks before its last space; a line without one breaks at the limit.
Layout BreakLines(const char* text, LineTable& lines, int rows, int limit, int rowWidth) {
    Layout out;
    out.height = kFrameRows;
    out.width = rowWidth + 2;
    int line = 0;
    int n = 0;
    size_t pos = 0;
    lines[0] = 0;
    const int maxLines = rows - kFrameRows;
    for (;;) {
        const char c = text[pos];
        if (c == '\0') break;
        size_t next;
        if (IsLineEnd(c)) {
            next = pos + 1;
        } else if (n < limit) {
            ++n;
            ++pos;
            continue;
        } else {
            size_t b = pos;
            while (b > lines[line] && text[b] != ' ') --b;
            next = (b > lines[line] && text[b] == ' ') ? b : pos;
        }
        out.width = std::max(out.width, n);
        if (++out.height > rows) break;
        if (++line >= maxLines || line + 1 >= lines.capacity()) {
            --line;
            break;
        }
        lines[line] = next;
        n = 0;
        pos = next;
    }
    lines[line + 1] = pos;
    out.width = std::max(out.width, n);
    out.lastLine = line;
    return out;
}

// The end of line k: its CR or LF, else the next line's start.
size_t LineEnd(const char* text, LineTable& lines, int k) {
    for (size_t p = lines[k]; p < lines[k + 1]; ++p) {
        if (IsLineEnd(text[p])) return p;
    }
    return lines[k + 1];
}

char FirstLetterOf(WORD id) {
    const char* t = kButtonTexts[id];
    while (*t == ' ') ++t;
    return *t;
}

}  // namespace

void ResetMessageBoxes() {
    boxAttr = kDefaultBoxAttr;
}

}  // namespace tavix::dialog

extern "C" {

BYTE SetMessageBoxAttr(BYTE attr) {
    const BYTE old = tavix::dialog::boxAttr;
    tavix::dialog::boxAttr = attr;
    return old;
}

int MessageBox(HWND hwndParent, const char* text, const char* caption, UINT flags) {
    using namespace tavix::dialog;
    const UINT setIndex = flags & kButtonSetMask;
    const UINT iconField = (flags & kIconMask) >> 4;
    // Undefined button sets and icons are refused rather than read past
    // their tables.
    if (!text || setIndex >= kButtonSets || iconField > kIcons) return 0;
    const ButtonSet& set = kButtonSetTable[setIndex];
    const bool icon = iconField != 0;
    const int rows = GetScreenRows();
    const int cols = GetScreenCols();
    const int limit = std::max(1, cols - (icon ? kMarginWithIcon : kMarginWithoutIcon));

    LineTable lines(rows);
    if (!lines.ok()) return 0;
    Layout layout = BreakLines(text, lines, rows, limit, set.rowWidth);
    int width = layout.width;
    if (caption && static_cast<int>(std::strlen(caption)) >= width) {
        width = static_cast<int>(std::strlen(caption));
    }
    if (icon) width += kIconColumns;
    // A box wider or taller than the screen is clipped to it, never placed
    // off the screen.
    width = std::min(width, cols - 2);
    const int height = std::min(layout.height, rows);
    const int left = ((cols - width) >> 1) - 1;
    const int right = left + width + 1;
    const int top = (rows - height) >> 1;
    const int bottom = top + height - 1;

    const BYTE colour = BoxColour();
    HWND box = CreateDialogWindow(hwndParent, top, left, bottom, right, caption, colour, 0,
                                  MessageBoxDlgProc, 0);
    if (!box) return 0;
    if (icon) width -= kIconColumns;

    int defaultButton = set.defaultButton;
    if (flags & kDefaultFieldMask) defaultButton = static_cast<int>(flags >> 8) - 1;
    int offset = std::max(1, (width - set.rowWidth) / 2) + (icon ? kIconColumns : 0);
    for (int k = 0; k < set.count; ++k) {
        const WORD id = set.ids[k];
        const char* label = kButtonTexts[id];
        CreatePushButton(box, bottom - 3, left + offset, bottom - 1, 0, label, colour,
                         k == defaultButton ? BS_DEFPUSHBUTTON : 0, id);
        AddDlgItemStyle(box, id, WS_TABSTOP | WS_GROUP);
        offset += static_cast<int>(std::strlen(label)) + 3;
    }
    for (int k = 0; k <= layout.lastLine; ++k) {
        const size_t start = lines[k];
        const size_t end = LineEnd(text, lines, k);
        const std::string line(text + start, end - start);
        const int len = static_cast<int>(line.size());
        const int x = left + 1 + (width - len) / 2 + (icon ? kIconColumns : 0);
        CreateStatic(box, top + 1 + k, x, top + 1 + k, x + len, line.c_str(), colour, SS_TEXT,
                     static_cast<WORD>(kFirstTextId + k));
    }
    if (icon) {
        const WORD number = static_cast<WORD>(kIconNumbers[iconField - 1]);
        CreateStatic(box, top + 1, left + 2, top + 4, left + 9, nullptr, kIconAttr, SS_ICON,
                     number);
    }
    const int result = DialogBox(box);
    if (result == -1) {
        // The screen could not be saved: the box never ran.
        DestroyWindow(box);
        return 0;
    }
    return result;
}

LRESULT MessageBoxDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM) {
    using namespace tavix::dialog;
    switch (message) {
        case WM_INITDIALOG: {
            int id = 0;
            if (HWND def = FindDefPushButton(hDlg, &id)) {
                if (HWND focus = GetFocus()) SendMessage(focus, WM_KILLFOCUS, 0, 0);
                SetFocusNoNotify(def);
                SendMessage(def, WM_SETFOCUS, 0, 0);
            }
            return 1;
        }
        case WM_CHAR: {
            WORD key = wParam;
            if (key == tavix::msg::kKeyEsc) {
                EndDialog(hDlg, IDCANCEL);
                return 1;
            }
            if (key == kKeyBanner) {
                MessageBox(0, kBanner, nullptr, MB_OK);
                return 1;
            }
            if (key >= 'a' && key <= 'z') key = static_cast<WORD>(key - 32);
            if (key < 'A' || key > 'Z') return 0;
            for (WORD id = IDOK; id <= IDYES; ++id) {
                if (FirstLetterOf(id) == key && GetDlgItem(hDlg, id)) {
                    EndDialog(hDlg, id);
                    break;
                }
            }
            return 1;
        }
        case WM_COMMAND:
            EndDialog(hDlg, wParam);
            return 1;
        case WM_QUIT:
            EndDialog(hDlg, IDCANCEL);
            return 1;
        default:
            return 0;
    }
}

}  // extern "C"
