// The list box: a bordered window of text items, one per row (or flowing
// into columns), with a scroll bar. Applications fill it with LB_ messages;
// the user moves the current item, or selects several with the multiple-
// selection style, by keys, mouse and scroll bar, and the parent hears of
// it through WM_COMMAND notifications.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "controls/controls.h"
#include "controls/list_box.h"
#include "msg/key_codes.h"
#include "tavix.h"
#include "wm/builtin_classes.h"
#include "wm/builtin_hooks.h"
#include "wm/wm_internal.h"

using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

namespace tavix::controls {
namespace {

// Messages enter through ListBoxWndProc, which sends the LB_ range to ControlMessage and turns
// keys, scroll codes and mouse events into moves of the current item. Key, SetCurSel and the thumb
// code store the new position, Update scrolls and redraws around it, and NotifyParent posts the
// news to the parent. Each window has its own ListBoxInfo in controlData, pointing to an item
// store that CreateListBox attaches; without that store the window procedure answers -1. The mouse
// tracking state is shared between the windows. Records are looked up again after several calls
// during which a window might disappear.
constexpr DWORD kCreationStyle = WS_BORDER | WS_CLIPSIBLINGS | WS_TABSTOP | WS_GROUP;
// Style bit tested by kStyleQuery: the answer is 0 when it is set and LB_ERR when it is not.
constexpr DWORD kAnswersZeroStyle = 0x800;
// The wParam of WM_SYSCOLORCHANGE that makes the list repaint; a change of another colour is
// ignored.
constexpr int kListColour = 24;
// Messages from this one to kLastPassedOn, both included, are kept away from ControlMessage and
// end in DefWindowProc.
constexpr UINT kFirstPassedOn = 0x40D;
constexpr UINT kLastPassedOn = 0x40F;
constexpr UINT kAlwaysZero = 0x412;
constexpr UINT kStyleQuery = 0x417;

// The mouse tracking shared by every list box: set while a button pressed
// in a list box is held, and the client row of the last mouse selection.
struct Tracking {
    // Set by ButtonDown once an item is hit and cleared by WM_LBUTTONUP; Track ignores mouse
    // movement without it.
    bool active = false;
    // Counted from the top of the client area; -1 matches no client row.
    int lastRow = -1;
};
Tracking tracking;

// Narrows an answer to a signed 16-bit value, so 40000 comes back as -25536.
LRESULT Result16(int value) {
    return static_cast<int16_t>(value);
}

bool MultipleSel(const WindowRecord* w) {
    return (w->style & LBS_MULTIPLESEL) != 0;
}

bool MultiColumn(const WindowRecord* w) {
    return (w->style & LBS_MULTICOLUMN) != 0;
}

// With LBS_NOREDRAW set nothing is drawn, which lets ListBoxDir add many items and paint once at
// the end.
void Redraw(HWND hwnd) {
    WindowRecord* w = ResolveListBox(hwnd);
    if (w && !(w->style & LBS_NOREDRAW)) PaintListItems(hwnd);
}

// The right edge belongs to the client area, hence the 1: columns 10 to 19 are 10 cells.
int ClientWidth(const WindowRecord* w) {
    return w->rcClient.right - w->rcClient.left + 1;
}

// The first item from start whose text begins with prefix, letters folded
// to lower case on both sides.
int FindPrefix(ListBoxInfo& info, const char* prefix, int start) {
    // Callers pass the index after the one they were given, so -1 searches from item 0 and 5
    // searches from item 6. The search ends at the last item and does not wrap to the top.
    if (start < 0) start = 0;
    if (start >= info.itemCount) return LB_ERR;
    const size_t length = std::strlen(prefix);
    for (int i = start; i < info.itemCount; ++i) {
        const char* text = ListItems::Text(info.items->at(i));
        size_t k = 0;
        while (k < length && text[k] &&
               std::tolower(static_cast<unsigned char>(text[k])) ==
                   std::tolower(static_cast<unsigned char>(prefix[k]))) {
            ++k;
        }
        // The whole prefix must have matched; a text shorter than the prefix fails, and an empty
        // prefix matches the first item looked at.
        if (k == length) return i;
    }
    return LB_ERR;
}

// Stores the select flag in one item's selection byte, or in every item's.
LRESULT SetSel(WindowRecord* w, BYTE flag, int index) {
    if (!MultipleSel(w)) return LB_ERR;
    ListBoxInfo& info = InfoOf(w);
    // Index -1 addresses the whole list. The flag is only stored here; drawing is left to the
    // caller.
    if (index == -1) {
        for (int i = 0; i < info.itemCount; ++i) info.items->at(i)[0] = flag;
        return 1;
    }
    char* item = info.items->at(index);
    if (!item) return LB_ERR;
    item[0] = flag;
    return 1;
}

// mode 0 only checks, 1 makes the item current (and selects it in a
// multiple-selection list), -1 makes it current and toggles its selection.
int SetCurSel(WindowRecord* w, int index, int mode) {
    ListBoxInfo& info = InfoOf(w);
    // The range check comes before anything is stored, so a bad index leaves the current item and
    // the flags as they were.
    if (index < 0 || index >= info.itemCount) return LB_ERR;
    if (mode) info.curSel = static_cast<int16_t>(index);
    if (!MultipleSel(w)) return index;
    const char* item = info.items->at(index);
    // The toggle reads the flag byte that Insert places in front of the text, so 0 becomes 1 and
    // anything else becomes 0.
    if (mode == -1) SetSel(w, item[0] ? 0 : 1, index);
    if (mode == 1) SetSel(w, 1, index);
    return index;
}

// After the current item may have moved: keeps it in view (on the row it
// was on when the list scrolls), then draws what changed.
void Update(HWND hwnd, int oldTop, int oldSel) {
    WindowRecord* w = ResolveListBox(hwnd);
    if (!w) return;
    ListBoxInfo& info = InfoOf(w);
    const int rows = Rows(w);
    const int oldFirstColumn = info.firstColumn;
    // The row the old item was on. With 5 rows, top 10 and old item 14 the offset is 4; moving to
    // 15 leaves the view 10 to 14, so the top becomes 15 - 4 = 11 and the item stays on the last
    // row. With no old item the offset is 0.
    const int offset = std::max(oldSel - oldTop, 0);
    if (!FlowsInColumns(w)) {
        if (info.curSel < info.topIndex || info.curSel >= info.topIndex + rows) {
            info.topIndex = static_cast<int16_t>(std::max(info.curSel - offset, 0));
        }
    } else if (info.curSel >= 0) {
        // Items fill a column from top to bottom before the next one starts. With 10 rows, item 23
        // is in column 2; at 20 cells per column and a 40-cell client showing column 0 first, 2 *
        // 20 reaches the width and the view moves on by one column.
        const int column = info.curSel / rows;
        if ((column - info.firstColumn) * info.columnWidth >= ClientWidth(w)) {
            ++info.firstColumn;
        } else if (column < info.firstColumn && info.firstColumn > 0) {
            --info.firstColumn;
        }
    }
    // A multiple-selection list goes on even when the current item stayed put, because its
    // selection flag may have been toggled.
    if (info.curSel == oldSel && !MultipleSel(w)) return;
    // Once the view has shifted each row shows something else, so two items would not be enough.
    if (info.topIndex != oldTop || info.firstColumn != oldFirstColumn) {
        PaintListItems(hwnd);
        return;
    }
    // With no previous item, the item at topIndex is drawn instead.
    DrawListItem(hwnd, oldSel >= 0 ? oldSel : info.topIndex);
    DrawListItem(hwnd, info.curSel);
    UpdateListScrollBars(hwnd);
}

// A key's move of the current item; true when it counts as a change.
bool Key(HWND hwnd, WPARAM key) {
    WindowRecord* w = ResolveListBox(hwnd);
    if (!w) return false;
    ListBoxInfo& info = InfoOf(w);
    const int rows = Rows(w);
    // The position before the move is kept because Update compares against it to decide what to
    // scroll and redraw.
    const int oldTop = info.topIndex;
    const int oldSel = info.curSel;
    const int count = info.itemCount;
    const bool columns = MultiColumn(w);
    bool changed = true;
    int sel = info.curSel;
    switch (key) {
        case msg::kKeyTab:
        case msg::kKeyRight:
            if (!columns) return false;
            // The same row in the next column is one column height further on. With 10 rows and 25
            // items, 12 goes to 22, but 17 stays because there is no item 27.
            if (sel + rows < count) sel += rows;
            break;
        case msg::kKeyShiftTab:
        case msg::kKeyLeft:
            if (!columns) return false;
            if (sel >= rows) sel -= rows;
            break;
        case msg::kKeyUp:
            if (sel > 0) --sel;
            break;
        case msg::kKeyDown:
            if (sel < count - 1) {
                // When the current item is on the last row the top moves with it. With 5 rows, top
                // 0 and item 4, the result is top 1 and item 5, again on the last row; Update then
                // sees the changed top and repaints.
                if (!columns && oldSel - info.topIndex == rows - 1) ++info.topIndex;
                ++sel;
            }
            break;
        case msg::kKeyPgUp:
            if (columns) return false;
            if (sel > 0) sel = std::max(sel - rows, 0);
            break;
        case msg::kKeyPgDn:
            if (columns) return false;
            // Stops at the last item: with 20 items and 8 rows, 15 goes to 19 rather than 23.
            sel = std::min(count - 1, sel + rows);
            break;
        case msg::kKeyHome:
            sel = 0;
            break;
        case msg::kKeyEnd:
            sel = count - 1;
            break;
        case msg::kKeySpace:
            // Space makes the current item definite and, in a multiple-selection list, toggles its
            // flag. It returns false, so WM_CHAR posts no LBN_SELCHANGE for it.
            changed = false;
            if (count == 0) break;
            if (sel < 0) sel = 0;
            info.curSel = static_cast<int16_t>(sel);
            if (MultipleSel(w)) SetCurSel(w, sel, -1);
            break;
        default: {
            // Other keys count only as visible ASCII characters. The bounds come first so that
            // isgraph gets a value it is defined for.
            if (key <= ' ' || key >= 127 || !std::isgraph(static_cast<int>(key))) return false;
            int start = sel + 1;
            // The search normally starts below the current item, so repeating a letter steps
            // through its matches. In a sorted list a letter that comes before the current item's
            // first letter can only be found above: on "Mango", typing c starts again from item 0,
            // while typing s goes on downward.
            if (w->style & LBS_SORT) {
                const char* current = info.items->at(sel >= 0 ? sel : 0);
                const int first =
                    current ? std::toupper(static_cast<unsigned char>(ListItems::Text(current)[0]))
                            : 0;
                if (std::toupper(static_cast<int>(key)) < first) start = 0;
            }
            const char prefix[2] = {static_cast<char>(key), 0};
            const int found = FindPrefix(info, prefix, start);
            if (found >= 0) SetCurSel(w, found, 1);
            // SetCurSel has already stored a match, so the value is read back; without a match it
            // is still the old item.
            sel = info.curSel;
            break;
        }
    }
    // Home on an empty list has set 0 by now, which would name an item that does not exist.
    if (count == 0) {
        sel = -1;
    } else if (sel < -1) {
        sel = -1;
    }
    info.curSel = static_cast<int16_t>(sel);
    Update(hwnd, oldTop, oldSel);
    return changed;
}

// Adds a copy of the text and answers 1, or 0 after posting LBN_ERRSPACE when memory runs out, or
// -1 when the window is not there. An index of an existing item puts the new one before it; any
// other index appends, except that LB_ADDSTRING on a sorted list looks for the place.
LRESULT Insert(HWND hwnd, const char* text, int index, UINT message) {
    WindowRecord* w = ResolveListBox(hwnd);
    if (!w) return -1;
    if (!text) text = "";
    const size_t length = std::strlen(text);
    // One byte for the selection flag, the text, and its NUL: "abc" takes 5 bytes.
    char* item = static_cast<char*>(emalloc(length + 2));
    if ((w = ResolveListBox(hwnd)) == nullptr) {
        myfree(item);
        return -1;
    }
    if (!item) {
        NotifyParent(hwnd, LBN_ERRSPACE);
        return 0;
    }
    item[0] = 0;
    std::memcpy(item + 1, text, length + 1);
    ListBoxInfo& info = InfoOf(w);
    int place = info.itemCount;
    if (index >= 0 && index < info.itemCount) {
        place = index;
    } else if ((w->style & LBS_SORT) && message == LB_ADDSTRING) {
        // Texts arriving in order (a directory search) append at once.
        const char* last = info.items->at(info.itemCount - 1);
        // An equal or smaller text gets its place from lowerBound. The comparison distinguishes
        // upper and lower case, unlike FindPrefix. An empty list has no last item, so the place
        // stays 0.
        if (last && std::strcmp(ListItems::Text(last), text) >= 0) {
            place = info.items->lowerBound(text);
        }
    }
    info.items->insert(place, item);
    // The count is kept beside the store by hand, so whatever adds or removes items must change
    // both.
    ++info.itemCount;
    Redraw(hwnd);
    return 1;
}

LRESULT Delete(HWND hwnd, int index) {
    WindowRecord* w = ResolveListBox(hwnd);
    ListBoxInfo& info = InfoOf(w);
    // A negative index deletes the first item.
    if (index < 0) index = 0;
    char* item = info.items->remove(index);
    if (!item) return 0;
    // The store has given up the block, so it is freed here.
    myfree(item);
    --info.itemCount;
    // Items behind the deleted one move up, so the current item follows: deleting 3 turns 5 into
    // 4. Deleting the current item itself makes the one before it current, or none when it was
    // item 0.
    if (info.curSel >= index) --info.curSel;
    Redraw(hwnd);
    return 1;
}

// Empties the list and returns to the starting position, but keeps the column width. Nothing is
// drawn here.
void Reset(WindowRecord* w) {
    ListBoxInfo& info = InfoOf(w);
    info.items->clear();
    info.itemCount = 0;
    info.curSel = -1;
    info.topIndex = 0;
    info.firstColumn = 0;
}

LRESULT ControlMessage(HWND hwnd, WindowRecord* w, UINT message, WPARAM wParam, LPARAM lParam) {
    ListBoxInfo& info = InfoOf(w);
    // The low word is read as signed, so 0xFFFF means -1.
    const int index = static_cast<int16_t>(wParam);
    const char* text = reinterpret_cast<const char*>(lParam);
    switch (message) {
        case LB_ADDSTRING:
            // Adding a string returns the view to the top, makes item 0 current and clears the
            // selection flags before the item goes in. ListBoxDir sets the current item back to
            // none after its additions for this reason.
            info.topIndex = 0;
            info.curSel = 0;
            if (MultipleSel(w)) SetSel(w, 0, -1);
            return Insert(hwnd, text, -1, message);
        case LB_INSERTSTRING:
            return Insert(hwnd, text, index, message);
        case LB_DELETESTRING:
            return Delete(hwnd, index);
        case LB_SELECTSTRING: {
            if (MultipleSel(w) || !text) return LB_ERR;
            const int found = FindPrefix(info, text, index + 1);
            if (found < 0) return LB_ERR;
            SetCurSel(w, found, 1);
            return Result16(found);
        }
        case LB_FINDSTRING:
            return text ? Result16(FindPrefix(info, text, index + 1)) : LB_ERR;
        case LB_SETCURSEL: {
            // Both values must be read before SetCurSel overwrites the current item, since Update
            // works from the difference.
            const int oldTop = info.topIndex;
            const int oldSel = info.curSel;
            if (SetCurSel(w, index, 1) < 0) return LB_ERR;
            Update(hwnd, oldTop, oldSel);
            NotifyParent(hwnd, LBN_SELCHANGE);
            return 1;
        }
        case LB_SETSEL:
            // The item index travels in the low word of lParam here, and wParam carries the flag;
            // index -1 sets the whole list.
            return SetSel(w, wParam ? 1 : 0, static_cast<int16_t>(LOWORD(lParam)));
        case LB_GETCOUNT:
            return info.itemCount;
        case LB_GETCURSEL:
            // A multiple-selection list has no single selected item to report, so it answers
            // LB_ERR even though it has a current item.
            return MultipleSel(w) || info.curSel < 0 ? LB_ERR : info.curSel;
        case LB_GETSEL: {
            if (!MultipleSel(w)) return index == info.curSel ? 1 : 0;
            const char* item = info.items->at(index);
            return item && item[0] ? 1 : 0;
        }
        case LB_GETTEXT: {
            // Unlike the signed index above, this one is taken as 0 to 65535.
            const char* item = info.items->at(static_cast<int>(wParam & 0xFFFF));
            char* buffer = reinterpret_cast<char*>(lParam);
            if (!item || !buffer) return LB_ERR;
            // No buffer size is passed, so the caller must provide the length LB_GETTEXTLEN
            // reports plus one byte for the NUL.
            std::strcpy(buffer, ListItems::Text(item));
            return 1;
        }
        case LB_GETTEXTLEN: {
            const char* item = info.items->at(static_cast<int>(wParam & 0xFFFF));
            return item ? Result16(static_cast<int>(std::strlen(ListItems::Text(item)))) : LB_ERR;
        }
        case LB_DIR:
            return ListBoxDir(hwnd, text, static_cast<WORD>(wParam));
        case LB_RESETCONTENT:
            Reset(w);
            Redraw(hwnd);
            return 1;
        case LB_SETCOLUMNWIDTH:
            // A width of 0 is refused because it stands for a width not set yet, and ButtonDown
            // divides by the width.
            if (!MultiColumn(w) || index == 0) return LB_ERR;
            info.columnWidth = static_cast<int16_t>(index);
            PaintListItems(hwnd);
            return 1;
        case kAlwaysZero:
            return 0;
        case LB_GETSELCOUNT: {
            if (!MultipleSel(w)) return LB_ERR;
            int selected = 0;
            for (int i = 0; i < info.itemCount; ++i) selected += info.items->at(i)[0] ? 1 : 0;
            return selected;
        }
        case LB_GETSELITEMS: {
            if (!MultipleSel(w)) return LB_ERR;
            WORD* out = reinterpret_cast<WORD*>(lParam);
            int stored = 0;
            // wParam is the room in the array, counted in entries: with five items selected and
            // room for three, the first three in display order are stored and 3 is returned. A
            // null array gives 0.
            for (int i = 0; out && i < info.itemCount && stored < static_cast<int>(wParam); ++i) {
                if (info.items->at(i)[0]) out[stored++] = static_cast<WORD>(i);
            }
            return stored;
        }
        case LB_GETTOPINDEX:
            return info.topIndex;
        case LB_SETTOPINDEX:
            // The top must be an existing item, so an empty list refuses any value.
            if ((wParam & 0xFFFF) >= static_cast<WPARAM>(info.itemCount)) return LB_ERR;
            info.topIndex = static_cast<int16_t>(wParam);
            Redraw(hwnd);
            return info.topIndex;
        case kStyleQuery:
            return (w->style & kAnswersZeroStyle) ? 0 : LB_ERR;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

void ScrollMessage(HWND hwnd, UINT message, WPARAM code, LPARAM lParam) {
    const bool vertical = message == WM_VSCROLL;
    // Line and page codes are translated into keys, so the bar moves the current item just as the
    // keyboard does. A horizontal page is the same single-column step as a horizontal line.
    WPARAM key = 0;
    switch (code) {
        case SB_LINEDOWN:
            key = vertical ? msg::kKeyDown : msg::kKeyRight;
            break;
        case SB_LINEUP:
            key = vertical ? msg::kKeyUp : msg::kKeyLeft;
            break;
        case SB_PAGEDOWN:
            key = vertical ? msg::kKeyPgDn : msg::kKeyRight;
            break;
        case SB_PAGEUP:
            key = vertical ? msg::kKeyPgUp : msg::kKeyLeft;
            break;
        case SB_THUMBTRACK: {
            WindowRecord* w = ResolveListBox(hwnd);
            const HWND bar = HIWORD(lParam);
            int lo = 0, hi = 0;
            if (GetScrollRange(bar, SB_CTL, &lo, &hi) < 0) return;
            // The position is held within the bar's own range before it is turned into an item or
            // column.
            const int pos = std::clamp<int>(static_cast<int16_t>(LOWORD(lParam)), lo, hi);
            SetScrollPos(bar, SB_CTL, pos, 0);
            if ((w = ResolveListBox(hwnd)) == nullptr) return;
            ListBoxInfo& info = InfoOf(w);
            const int oldTop = info.topIndex;
            const int oldSel = info.curSel;
            if (vertical) {
                // Bar positions count from 1 and items from 0, so position 4 is item 3; a position
                // beyond the list gives the last item.
                info.curSel = static_cast<int16_t>(std::min<int>(pos - 1, info.itemCount - 1));
            } else {
                // The horizontal bar counts columns: its position names the
                // first column shown, and the current item keeps its row.
                const int rows = Rows(w);
                info.firstColumn = static_cast<int16_t>(pos - 1);
                const int row = info.curSel >= 0 ? info.curSel % rows : 0;
                // With 10 rows, bar position 3 and current item 14, the first column becomes 2 and
                // row 4 is kept, giving item 24; a list of 22 items stops at 21.
                const int sel = std::min<int>(info.firstColumn * rows + row, info.itemCount - 1);
                info.curSel = static_cast<int16_t>(sel);
                // Update would not notice this scroll, because it reads firstColumn on entry and
                // finds the new value already there, so the full repaint has to be done here.
                PaintListItems(hwnd);
            }
            Update(hwnd, oldTop, oldSel);
            NotifyParent(hwnd, LBN_SELCHANGE);
            return;
        }
        default:
            return;
    }
    Key(hwnd, key);
    // Key's answer is not used: the parent is notified even when the item could not move further.
    NotifyParent(hwnd, LBN_SELCHANGE);
}

void ButtonDown(HWND hwnd, int x, int y) {
    WindowRecord* w = ResolveListBox(hwnd);
    const RECT& c = w->rcClient;
    if (x < c.left || x > c.right || y < c.top || y > c.bottom) return;
    ListBoxInfo& info = InfoOf(w);
    const int r = y - c.top;
    const int k = x - c.left;
    // Until a multi-column list has a column width its clicks are ignored.
    if (MultiColumn(w) && info.columnWidth == 0) return;
    // With 10 rows, first column 1 and width 12, a click on row 3 at cell 15 falls in the second
    // visible column: 3 + (1 + 1) * 10 = item 23.
    const int index = MultiColumn(w) ? r + (info.firstColumn + k / info.columnWidth) * Rows(w)
                                     : r + info.topIndex;
    // A click on the blank area behind the last item changes nothing and starts no tracking.
    if (index >= info.itemCount) return;
    tracking.lastRow = r;
    // In a multiple-selection list a click toggles the item; otherwise it makes the item current.
    SetCurSel(w, index, MultipleSel(w) ? -1 : 1);
    PaintListItems(hwnd);
    // With the capture, mouse messages keep coming while the pointer is outside the window, which
    // Track needs for scrolling.
    SetCapture(hwnd);
    tracking.active = true;
    NotifyParent(hwnd, LBN_SELCHANGE);
}

void Track(HWND hwnd, UINT message, int x, int y) {
    if (!tracking.active || !IsLeftButtonDown()) return;
    WindowRecord* w = ResolveListBox(hwnd);
    ListBoxInfo& info = InfoOf(w);
    const int oldSel = info.curSel;
    const int rows = Rows(w);
    const int r = y - w->rcClient.top;
    const int k = x - w->rcClient.left;
    // A pointer held outside the client area acts like an arrow key once per message, so
    // WM_MOUSEREPEAT keeps the list moving while the mouse is still.
    if (r < 0) {
        if (info.topIndex > 0) Key(hwnd, msg::kKeyUp);
    } else if (r >= rows) {
        if (info.topIndex + r < info.itemCount) Key(hwnd, msg::kKeyDown);
    } else if (k < 0) {
        if (info.firstColumn > 0) Key(hwnd, msg::kKeyLeft);
    } else if (k >= ClientWidth(w)) {
        Key(hwnd, msg::kKeyRight);
    } else if (message != WM_MOUSEREPEAT && r != tracking.lastRow) {
        if (SetCurSel(w, info.topIndex + r, 1) >= 0) {
            PaintListItems(hwnd);
            tracking.lastRow = r;
        }
    }
    // The window is looked up again after the calls above, and the parent hears of it only if the
    // current item really changed.
    if ((w = ResolveListBox(hwnd)) != nullptr && InfoOf(w).curSel != oldSel) {
        NotifyParent(hwnd, LBN_SELCHANGE);
    }
}

HWND CreateFromWindow(HWND hwndParent, int top, int left, int bottom, int right, const char* text,
                      WORD attr, DWORD style, WORD id) {
    return CreateListBox(hwndParent, top, left, bottom, right, text, attr, style, id);
}

}  // namespace

WindowRecord* ResolveListBox(HWND hwnd) {
    WindowRecord* w = Resolve(hwnd);
    return w && wm::RootClassOf(w) == wm::kListBoxClass ? w : nullptr;
}

// The record must be a list box's, as from ResolveListBox, since controlData is simply read as
// ListBoxInfo.
ListBoxInfo& InfoOf(WindowRecord* w) {
    return *reinterpret_cast<ListBoxInfo*>(w->controlData);
}

// Both edges belong to the client area: rows 5 to 14 make 10.
int Rows(const WindowRecord* w) {
    return w->rcClient.bottom - w->rcClient.top + 1;
}

bool FlowsInColumns(const WindowRecord* w) {
    return MultiColumn(w) && reinterpret_cast<const ListBoxInfo*>(w->controlData)->columnWidth > 0;
}

// The message is posted, so the parent handles it later from its queue. The low word of lParam is
// the list box handle and the high word the notification code.
void NotifyParent(HWND hwnd, WORD code) {
    WindowRecord* w = ResolveListBox(hwnd);
    if (!w || !w->pParent || !(w->style & LBS_NOTIFY)) return;
    PostMessage(w->pParent->hwnd, WM_COMMAND, w->id, MAKELONG(hwnd, code));
}

void InstallListBoxes() {
    wm::InstallBuiltinProcedure(wm::kListBoxClass, ListBoxWndProc);
    wm::InstallBuiltinCreator(wm::kListBoxClass, CreateFromWindow);
}

void ResetListBoxes() {
    wm::ForEachWindowRecord([](WindowRecord* w) {
        if (wm::RootClassOf(w) != wm::kListBoxClass) return;
        delete InfoOf(w).items;
        // A null store makes ListBoxWndProc answer -1 from now on, and a later delete of it does
        // nothing.
        InfoOf(w).items = nullptr;
        InfoOf(w).itemCount = 0;
    });
    tracking = Tracking{};
}

}  // namespace tavix::controls

extern "C" {

HWND CreateListBox(HWND hwndParent, int top, int left, int bottom, int right, const char* text,
                   WORD attr, DWORD style, WORD id) {
    using namespace tavix::controls;
    // The layout decides which bar the list gets; scroll bar styles passed by the caller are
    // dropped below.
    const DWORD bar = (style & LBS_MULTICOLUMN) ? WS_HSCROLL : WS_VSCROLL;
    auto* items = new ListItems;
    HWND hwnd = tavix::wm::CreateGenericWindow(
        hwndParent, top, left, bottom, right, text, attr,
        (style & ~(WS_VSCROLL | WS_HSCROLL)) | kCreationStyle | bar, tavix::wm::kListBoxClass, id);
    WindowRecord* w = Resolve(hwnd);
    // Without a window nothing owns the store yet, so it is deleted here.
    if (!w) {
        delete items;
        return 0;
    }
    ListBoxInfo& info = InfoOf(w);
    info = ListBoxInfo{};
    // Zero would make the first item current, so none has to be set explicitly.
    info.curSel = -1;
    info.items = items;
    info.hwndSelf = hwnd;
    w->id = id;
    return hwnd;
}

LRESULT ListBoxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    using namespace tavix::controls;
    WindowRecord* w = ResolveListBox(hwnd);
    if (!w || !InfoOf(w).items) return -1;
    // The coordinates are read as signed, so a captured pointer to the left of or above the screen
    // origin stays negative.
    const int x = static_cast<int16_t>(LOWORD(lParam));
    const int y = static_cast<int16_t>(HIWORD(lParam));
    if (message >= LB_ADDSTRING && message <= kStyleQuery &&
        !(message >= kFirstPassedOn && message <= kLastPassedOn)) {
        return ControlMessage(hwnd, w, message, wParam, lParam);
    }
    switch (message) {
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            DrawFrame(hwnd, message == WM_SETFOCUS ? 1 : 0);
            if ((w = ResolveListBox(hwnd)) != nullptr && w->pFirstChild) {
                SendMessage(w->pFirstChild->hwnd, WM_PAINT, 0, 0);
            }
            return 1;
        case WM_PAINT:
            PaintListBox(hwnd, 1);
            return 1;
        case WM_SIZE:
            // The bar follows its border.
            FitFrameScrollBars(hwnd);
            return 1;
        case WM_SYSCOLORCHANGE:
            if (wParam == kListColour) SendMessage(hwnd, WM_PAINT, 0, 0);
            return 1;
        case WM_SETREDRAW:
            if (wParam) {
                w->style &= ~LBS_NOREDRAW;
            } else {
                w->style |= LBS_NOREDRAW;
            }
            return 1;
        case WM_DESTROY:
            delete InfoOf(w).items;
            InfoOf(w).items = nullptr;
            InfoOf(w).itemCount = 0;
            return 1;
        case WM_CHAR:
            // Enter reports the current item to the parent as a double click would.
            if (wParam == tavix::msg::kKeyEnter) {
                NotifyParent(hwnd, LBN_DBLCLK);
            } else if (Key(hwnd, wParam)) {
                NotifyParent(hwnd, LBN_SELCHANGE);
            }
            return 1;
        case WM_HSCROLL:
        case WM_VSCROLL:
            ScrollMessage(hwnd, message, wParam, lParam);
            return 1;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;
        case WM_LBUTTONDOWN:
            ButtonDown(hwnd, x, y);
            return 1;
        case WM_MOUSEMOVE:
        case WM_MOUSEREPEAT:
            Track(hwnd, message, x, y);
            return 1;
        case WM_LBUTTONUP:
            // The capture is released only if this window holds it, but tracking ends in either
            // case.
            if (GetCapture() == hwnd) ReleaseCapture();
            tracking = {};
            return 1;
        case WM_LBUTTONDBLCLK:
            if (w->pParent && (w->style & LBS_NOTIFY)) {
                NotifyParent(hwnd, LBN_DBLCLK);
            } else {
                // When no notification can go to the parent, the double click comes back to the
                // list box as an Enter key.
                PostMessage(hwnd, WM_CHAR, tavix::msg::kKeyEnter, 0);
            }
            return 1;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // extern "C"
