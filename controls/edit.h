// What the edit control's files share: its instance data (a heap record the
// first bytes of controlData point to, read by nobody outside these files)
// and the steps the window procedure, the keys, the mouse, the editing
// operations and the painting call on one another.
//
// Positions are character offsets into the text; lines count from 1 here
// as in the messages. The selection runs from the smaller of selAnchor and
// selEnd up to, not including, the larger; while EF_SELECTION is set the
// caret stands at selEnd.
#pragma once

#include <cstdint>

#include "controls/edit_text.h"
#include "tavix.h"
#include "wm/wm_internal.h"

namespace tavix::controls {

// The longest text: positions travel in the 16-bit words of EM_GETSEL.
inline constexpr uint32_t kEditMaxText = 0xFFFF;
inline constexpr char kLineFeed = '\n';

// Redraw requests; the smaller non-zero value covers more.
enum Redraw : uint16_t {
    kRedrawNone = 0,
    kRedrawAll = 1,
    kRedrawBelow = 2,  // the caret line and everything below it
    kRedrawLine = 4,   // the caret line only
};

struct EditInfo {
    WORD id;
    HWND hwndSelf;
    EditText text;
    int32_t curLine;
    int32_t firstLine;
    uint32_t caret;
    uint32_t bufferSize;
    uint32_t maxLength;  // 0 = none beyond kEditMaxText
    uint32_t selAnchor;
    uint32_t selEnd;
    int32_t firstColumn;
    int32_t viewRow;
    int32_t caretColumn;
    HWND hwndHScroll;
    HWND hwndVScroll;
    DWORD editStyle;
    WORD editFlags;
    uint16_t redraw;
    BYTE passwordChar;
    int16_t tabWidth;
};

// What controlData holds.
struct EditSlot {
    EditInfo* info;
};
static_assert(sizeof(EditSlot) <= wm::kControlDataBytes);

// ---- Records ---------------------------------------------------------------

// The edit control's record and its data; null when hwnd names no edit
// control or the control has no data.
wm::WindowRecord* ResolveEdit(HWND hwnd);
EditInfo* EditOf(HWND hwnd);

// ---- Geometry and text queries (edit_lines.cpp) ------------------------------

int ClientRows(const wm::WindowRecord* w);
int ClientColumns(const wm::WindowRecord* w);
uint32_t TextLength(const EditInfo& e);
int LineCount(const EditInfo& e);
// The 1-based line holding pos, the start and end of a 1-based line.
int LineOfPos(const EditInfo& e, uint32_t pos);
uint32_t LineStartOf(const EditInfo& e, int line);
uint32_t LineEndOf(const EditInfo& e, int line);
// The display column of pos within its line (tabs expanded; a password
// control counts characters), and the position shown at a display column
// of a line (capped at the line's end).
int ColumnOfPos(const EditInfo& e, uint32_t pos);
uint32_t PosOfColumn(const EditInfo& e, int line, int column);
// The effective text limit.
uint32_t TextLimit(const EditInfo& e);
bool HasSelection(const EditInfo& e);
uint32_t SelectionStart(const EditInfo& e);
uint32_t SelectionEnd(const EditInfo& e);
bool IsWordChar(char ch);
// The start of the word before pos and of the word after it.
uint32_t PreviousWordStart(const EditInfo& e, uint32_t pos);
uint32_t NextWordStart(const EditInfo& e, uint32_t pos);

// ---- Editing (edit_ops.cpp) ---------------------------------------------------

void RequestRedraw(EditInfo& e, Redraw level);
// Ends an active selection (with a full redraw).
void EndSelection(EditInfo& e);
// Types text at the caret as the keyboard does, wrapping words; stops at
// the first character refused. True when every character went in.
bool InsertChars(HWND hwnd, const char* text, uint32_t n);
// Inserts a whole text at the caret (the caret stays), or nothing.
bool InsertString(EditInfo& e, const char* text, uint32_t n);
// Deletes the character under the caret; false at the text end.
bool DeleteChar(EditInfo& e);
// Deletes the selected text; false without a selection.
bool DeleteSelection(EditInfo& e);
bool CopySelection(HWND hwnd);
bool CutSelection(HWND hwnd);
bool ClearSelection(HWND hwnd);
bool Paste(HWND hwnd);
// Replaces the whole text (WM_SETTEXT); false when memory runs out.
bool SetText(EditInfo& e, const char* text);
void GoToTop(EditInfo& e);
bool ReadOnly(HWND hwnd);

// ---- Keys and mouse (edit_keys.cpp, edit_mouse.cpp) -------------------------

// A WM_CHAR; sets *common to false when the message skips the common ending.
LRESULT EditKey(HWND hwnd, WPARAM key, WORD shift, bool* common);
LRESULT EditMouse(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void EndMouseTracking();

// ---- Caret, scrolling and painting (edit_paint.cpp) -------------------------

// Brings the caret into view, sets the scroll bars and places the cursor.
void UpdateCaret(HWND hwnd);
// Draws what redraw asks for, then clears it.
void PaintEdit(HWND hwnd);
// The control's colour and its selection colour.
BYTE EditColour(HWND hwnd);
// Notifies the parent with WM_COMMAND.
void EditNotify(HWND hwnd, WORD code);

}  // namespace tavix::controls
