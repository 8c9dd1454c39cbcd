// What the combo box's own files share: its instance data, kept at the start
// of its controlData and read by nobody else, and the steps the combo box's
// procedure and the procedures of its parts have in common.
#pragma once

#include <cstdint>

#include "tavix.h"
#include "wm/wm_internal.h"

namespace tavix::controls {

struct ComboInfo {
    HWND hwndDisplay;       // the edit control, or the text static of a drop-down list
    HWND hwndList;          // the list box
    int16_t droppedBottom;  // the bottom row while the list is open (the one given at creation)
    uint8_t dropChar;       // drawn in the arrow cell
};
static_assert(sizeof(ComboInfo) <= 8 && sizeof(ComboInfo) <= wm::kControlDataBytes);

// The combo box record and its data; null when hwnd names no combo box.
wm::WindowRecord* ResolveCombo(HWND hwnd);
ComboInfo& ComboInfoOf(wm::WindowRecord* w);

// The combo box a part belongs to: the display's parent, or the parent of
// an open drop-down list; 0 otherwise.
HWND ComboOfPart(HWND part);

bool IsDropDown(const wm::WindowRecord* combo);
// A drop-down combo box's list is open while it is the combo box's child.
bool IsDroppedDown(HWND combo);

// Opens or closes the list of a drop-down combo box (CB_SHOWDROPDOWN).
void ShowDropDown(HWND combo, bool show);
// Opens a closed list, closes an open one.
void ToggleDropDown(HWND combo);

// Copies the text of the list's current item into the display (nothing when
// there is no current item).
void CopyCurrentToDisplay(HWND combo);

}  // namespace tavix::controls
