// Drawing a list box: the frame and every visible item, single items after
// the current one moved, and the range and position of its scroll bars.
// The current item, and the selected items of a multiple-selection list,
// are drawn with foreground and background swapped.
#include <algorithm>

#include "controls/controls.h"
#include "controls/list_box.h"
#include "screen/paint_internal.h"
#include "tavix.h"
#include "wm/builtin_classes.h"
#include "wm/wm_internal.h"

using tavix::wm::WindowRecord;

namespace tavix::controls {
namespace {

// Paints a list box from its stored state: a full paint erases, draws the frame and shadow, writes
// the items and then has the child windows paint themselves. Items go through one writer, which
// maps an index to a cell, picks the colours and returns false outside the visible area; the
// whole-list loop takes that as its signal to stop. The scroll bars then get their range and
// position from the same state. PaintListBox looks the window up again by handle after drawing
// steps instead of relying on the record it had before.
BYTE NormalAttr(const WindowRecord* w) {
    return screen::ResolveAttr(w, static_cast<uint8_t>(w->attr));
}

bool Highlighted(const WindowRecord* w, const ListBoxInfo& info, int index, const char* item) {
    // The current item is highlighted even when its own selection byte is clear in a
    // multiple-selection list.
    if (index == info.curSel) return true;
    return (w->style & LBS_MULTIPLESEL) && item[0] != 0;
}

// Clears the item's cell and writes its text there. Returns false when the
// item lies outside the visible rows and columns.
bool WriteItem(HWND hwnd, WindowRecord* w, const ListBoxInfo& info, int index) {
    const char* item = info.items->at(index);
    if (!item) return false;
    const BYTE normal = NormalAttr(w);
    const BYTE attr = Highlighted(w, info, index, item) ? Reversed(normal) : normal;
    const int rows = Rows(w);
    const char* text = ListItems::Text(item);
    if (!FlowsInColumns(w)) {
        const int row = index - info.topIndex;
        if (row < 0 || row >= rows) return false;
        ClearToEndOfLine(hwnd, row, 0, attr);
        WindowTextOut(hwnd, row, 0, text, attr);
        return true;
    }
    // With 5 rows, firstColumn 1 and columnWidth 12, item 13 lies in column 13 / 5 - 1 = 1, so it
    // is written at cell 12 of row 3.
    const int column = index / rows - info.firstColumn;
    const int col = column * info.columnWidth;
    if (column < 0 || col >= w->rcClient.right - w->rcClient.left + 1) return false;
    const int row = index % rows;
    for (int i = 0; i < info.columnWidth; ++i) WindowCharOut(hwnd, row, col + i, ' ', attr);
    WindowTextOut(hwnd, row, col, text, attr);
    return true;
}

}  // namespace

void DrawListItem(HWND hwnd, int index) {
    WindowRecord* w = ResolveListBox(hwnd);
    if (!w || !IsWindowVisible(hwnd)) return;
    WriteItem(hwnd, w, InfoOf(w), index);
}

void PaintListItems(HWND hwnd) {
    WindowRecord* w = ResolveListBox(hwnd);
    if (!w || !IsWindowVisible(hwnd)) return;
    // A copy, so the start index, the item limit and the cell mapping agree with each other for
    // the whole loop.
    const ListBoxInfo info = InfoOf(w);
    const int rows = Rows(w);
    const int width = w->rcClient.right - w->rcClient.left + 1;
    const bool columns = FlowsInColumns(w);
    // In columns the first visible item is the top of firstColumn: with 5 rows and firstColumn 2
    // the loop starts at index 10.
    int index = columns ? info.firstColumn * rows : info.topIndex;
    int row = 0;
    int columnOffset = 0;
    bool secondColumn = false;
    while (index < info.itemCount) {
        if (!WriteItem(hwnd, w, info, index)) break;
        ++index;
        if (++row < rows) continue;
        if (!columns) break;
        row = 0;
        columnOffset += info.columnWidth;
        if (columnOffset >= width) break;
        secondColumn = true;
    }
    if (!secondColumn) {
        const BYTE normal = NormalAttr(w);
        for (; row < rows; ++row) ClearToEndOfLine(hwnd, row, 0, normal);
    }
    UpdateListScrollBars(hwnd);
}

void UpdateListScrollBars(HWND hwnd) {
    WindowRecord* w = ResolveListBox(hwnd);
    if (!w) return;
    const ListBoxInfo info = InfoOf(w);
    // At least 1, because it divides the item count below.
    const int rows = std::max(Rows(w), 1);
    HWND horizontal = 0, vertical = 0;
    GetScrollBars(hwnd, &horizontal, &vertical);
    if (vertical) {
        // SetScrollRange hides a bar whose limits are equal, so the upper limit of at least 2
        // keeps the vertical bar for a list of no items or one. The range goes first and without a
        // redraw: SetScrollPos clamps to it and then asks for the repaint.
        SetScrollRange(vertical, SB_CTL, 1, std::max<int>(info.itemCount, 2), 0);
        SetScrollPos(vertical, SB_CTL, info.curSel + 1, 1);
    }
    if (horizontal) {
        // Here equal limits can occur: 4 items in 5 rows give the range 1..1, which hides the
        // horizontal bar.
        SetScrollRange(horizontal, SB_CTL, 1, info.itemCount / rows + 1, 0);
        SetScrollPos(horizontal, SB_CTL, info.firstColumn + 1, 1);
    }
}

}  // namespace tavix::controls

extern "C" LRESULT PaintListBox(HWND hwnd, BOOL draw) {
    WindowRecord* w = tavix::controls::ResolveListBox(hwnd);
    if (!w) return -1;
    if (!draw || !IsWindowVisible(hwnd)) return 0;
    EraseBackground(hwnd);
    DrawFrame(hwnd, GetFocus() == hwnd ? 1 : 0);
    if ((w = tavix::controls::ResolveListBox(hwnd)) != nullptr && (w->style & WS_SHADOW)) {
        DrawShadow(hwnd);
    }
    tavix::controls::PaintListItems(hwnd);
    if ((w = tavix::controls::ResolveListBox(hwnd)) == nullptr) return -1;
    std::vector<HWND> children;
    // The handles are collected before any message goes out, since a child's procedure could
    // change the sibling chain while it is being walked.
    for (WindowRecord* c = w->pFirstChild; c; c = c->pNextSibling) children.push_back(c->hwnd);
    for (HWND child : children) SendMessage(child, WM_PAINT, 0, 0);
    return 1;
}
