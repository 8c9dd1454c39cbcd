// What the list box's own files share: its instance data, kept at the start
// of its controlData and read by nobody else, and the steps the window
// procedure, the painting and the directory listing have in common.
#pragma once

#include <cstdint>

#include "controls/list_box_items.h"
#include "tavix.h"
#include "wm/wm_internal.h"

namespace tavix::controls {

struct ListBoxInfo {
    int16_t itemCount;    // number of items
    int16_t topIndex;     // item on the first row (single-column lists)
    int16_t curSel;       // current item; -1 = none
    int16_t firstColumn;  // first visible column (multi-column lists)
    ListItems* items;     // the items in display order
    HWND hwndSelf;
    int16_t columnWidth;  // cells per column; 0 until LB_SETCOLUMNWIDTH
};
static_assert(sizeof(ListBoxInfo) <= 30 && sizeof(ListBoxInfo) <= wm::kControlDataBytes);

// The list box record and its data; null when hwnd names no list box.
wm::WindowRecord* ResolveListBox(HWND hwnd);
ListBoxInfo& InfoOf(wm::WindowRecord* w);

// Client rows, and whether items flow into columns of a set width (a
// multi-column list whose width is still 0 is laid out as one column).
int Rows(const wm::WindowRecord* w);
bool FlowsInColumns(const wm::WindowRecord* w);

// Painting: every visible item, two items after a move of the current one,
// and the scroll bars' range and position.
void PaintListItems(HWND hwnd);
void DrawListItem(HWND hwnd, int index);
void UpdateListScrollBars(HWND hwnd);

// Posts a notification to the parent when the list box has LBS_NOTIFY.
void NotifyParent(HWND hwnd, WORD code);

// LB_DIR: fills the list from a directory; 1, or LB_ERR when the
// directory cannot be read (the list is then left as it was).
LRESULT ListBoxDir(HWND hwnd, const char* pattern, WORD mask);

}  // namespace tavix::controls
