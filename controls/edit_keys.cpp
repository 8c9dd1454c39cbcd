// The edit control's keys: caret movement (extending the selection with
// Shift), deletion, insert and overwrite, the clipboard keys and typing.
#include <algorithm>

#include "controls/edit.h"
#include "msg/key_codes.h"

using tavix::wm::WindowRecord;

namespace tavix::controls {
namespace {

namespace keys = tavix::msg;

constexpr WPARAM kKeyCtrlPgUp = 132;
constexpr WPARAM kKeyF9 = 195;
constexpr WPARAM kKeyShiftF9 = 220;
constexpr WPARAM kKeyCtrlIns = 146;
constexpr WPARAM kKeyCtrlLeft = 243;
constexpr WPARAM kKeyCtrlRight = 244;
constexpr WPARAM kKeyCtrlEnd = 245;
constexpr WPARAM kKeyCtrlPgDn = 246;
constexpr WPARAM kKeyCtrlHome = 247;
constexpr WPARAM kFirstPrintable = 32;
constexpr WPARAM kLastPrintable = 126;

// The keypad's own codes for Shift with a movement key.
struct ShiftedKey {
    WPARAM code;
    WPARAM key;
};
// These codes already imply Shift, so EditKey extends the selection for them without looking at
// the shift state: 133 acts as Home with Shift.
constexpr ShiftedKey kShiftedKeys[] = {
    {133, keys::kKeyHome},  {134, keys::kKeyUp},  {137, keys::kKeyLeft},
    {139, keys::kKeyRight}, {141, keys::kKeyEnd}, {142, keys::kKeyDown},
};

// A movement key reaches MoveKey by this list or by kShiftedKeys; a new case in Move needs an
// entry here as well.
bool IsMovement(WPARAM key) {
    switch (key) {
        case kKeyCtrlPgUp:
        case kKeyCtrlHome:
        case keys::kKeyHome:
        case keys::kKeyUp:
        case keys::kKeyPgUp:
        case keys::kKeyLeft:
        case keys::kKeyRight:
        case keys::kKeyEnd:
        case keys::kKeyDown:
        case keys::kKeyPgDn:
        case kKeyCtrlLeft:
        case kKeyCtrlRight:
        case kKeyCtrlPgDn:
        case kKeyCtrlEnd:
            return true;
        default:
            return false;
    }
}

bool AtTextEnd(const EditInfo& e) {
    // With a limit the last caret position is limit - 1: a limit of 20 stops the caret at 19, even
    // if the text goes on. A limit of 0 leaves only the text's length to stop it.
    return e.caret >= TextLength(e) || (e.maxLength && e.caret + 1 >= e.maxLength);
}

// The caret to the same display column of another line, or its end.
void ToLine(EditInfo& e, int line) {
    // The column is taken before the caret moves. It counts expanded tabs, so a caret after one
    // leading tab of width 8 aims at column 8, and stops at the end of a line of 3 characters.
    const int column = ColumnOfPos(e, e.caret);
    e.curLine = line;
    e.caret = PosOfColumn(e, line, column);
}

// One movement key; false when the move was impossible.
bool Move(EditInfo& e, const WindowRecord* w, WPARAM key) {
    const bool multiline = (e.editStyle & ES_MULTILINE) != 0;
    const int rows = ClientRows(w);
    const int line = LineOfPos(e, e.caret);
    const int lines = LineCount(e);
    e.curLine = line;
    switch (key) {
        case kKeyCtrlPgUp:
        case kKeyCtrlHome:
            GoToTop(e);
            return true;
        case keys::kKeyHome:
            e.caret = LineStartOf(e, line);
            return true;
        case keys::kKeyUp:
            if (!multiline || line <= 1) return false;
            ToLine(e, line - 1);
            return true;
        case keys::kKeyDown:
            if (!multiline || line >= lines) return false;
            ToLine(e, line + 1);
            return true;
        case keys::kKeyPgUp:
            if (line <= 1) return false;
            if (e.firstLine - rows >= 1) {
                e.firstLine -= rows;
                e.curLine = std::max(line - rows, 1);
            } else {
                e.firstLine = 1;
                e.curLine = 1;
            }
            e.caret = LineStartOf(e, e.curLine);
            RequestRedraw(e, kRedrawAll);
            return true;
        case keys::kKeyPgDn:
            if (lines < e.firstLine + rows) return Move(e, w, kKeyCtrlPgDn);
            e.firstLine += rows;
            e.curLine = std::min(line + rows, lines);
            e.caret = LineStartOf(e, e.curLine);
            RequestRedraw(e, kRedrawAll);
            return true;
        case keys::kKeyLeft:
            if (e.caret == 0) return false;
            --e.caret;
            return true;
        case keys::kKeyRight:
            if (AtTextEnd(e)) return false;
            ++e.caret;
            return true;
        case keys::kKeyEnd: {
            uint32_t end = LineEndOf(e, line);
            if (e.maxLength) end = std::min(end, e.maxLength - 1);
            if (e.caret >= end) return false;
            e.caret = end;
            return true;
        }
        case kKeyCtrlLeft: {
            const uint32_t to = PreviousWordStart(e, e.caret);
            if (to == e.caret) return false;
            e.caret = to;
            return true;
        }
        case kKeyCtrlRight: {
            uint32_t to = NextWordStart(e, e.caret);
            if (e.maxLength) to = std::min(to, e.maxLength - 1);
            // The cap can put the target at or before the caret, which counts as no move.
            if (to <= e.caret) return false;
            e.caret = to;
            return true;
        }
        case kKeyCtrlPgDn:
        case kKeyCtrlEnd:
            if (AtTextEnd(e)) return false;
            e.caret = TextLength(e);
            if (e.maxLength) e.caret = std::min(e.caret, e.maxLength - 1);
            RequestRedraw(e, kRedrawAll);
            return true;
        default:
            return false;
    }
}

// A plain move drops the selection, and the mouse capture if this control holds it. A Shift move
// from offset 5 to 6 sets selAnchor to 5 and lets selEnd follow the caret to 6; a later one keeps
// the anchor.
LRESULT MoveKey(HWND hwnd, EditInfo& e, WPARAM key, bool extend) {
    const WindowRecord* w = ResolveEdit(hwnd);
    if (!extend) {
        if (e.editFlags & EF_SELECTION) {
            EndSelection(e);
            if (GetCapture() == hwnd) ReleaseCapture();
        }
        return Move(e, w, key) ? 1 : 0;
    }
    if (!(e.editFlags & EF_SELECTION)) {
        e.selAnchor = e.caret;
        e.editFlags |= EF_SELECTION;
    }
    const int line = LineOfPos(e, e.caret);
    const bool moved = Move(e, w, key);
    e.selEnd = e.caret;
    RequestRedraw(e, LineOfPos(e, e.caret) == line ? kRedrawLine : kRedrawAll);
    return moved ? 1 : 0;
}

LRESULT Type(HWND hwnd, char ch) {
    if (ReadOnly(hwnd)) return 0;
    const bool typed = InsertChars(hwnd, &ch, 1);
    // The notification comes last because the parent may destroy the control in it; nothing here
    // reads the control's data afterwards.
    EditNotify(hwnd, EN_CHANGE);
    return typed ? 1 : 0;
}

// A deletion by key; the parent hears of a change.
LRESULT Deleted(HWND hwnd, bool done) {
    if (done) EditNotify(hwnd, EN_CHANGE);
    return done ? 1 : 0;
}

}  // namespace

LRESULT EditKey(HWND hwnd, WPARAM key, WORD shift, bool* common) {
    EditInfo* info = EditOf(hwnd);
    if (!info) return 0;
    EditInfo& e = *info;
    const bool shifted = (shift & keys::kShiftEither) != 0;
    for (const ShiftedKey& s : kShiftedKeys) {
        if (key == s.code) return MoveKey(hwnd, e, s.key, true);
    }
    if (IsMovement(key)) return MoveKey(hwnd, e, key, shifted);
    switch (key) {
        case keys::kKeyBackspace:
            if (ReadOnly(hwnd)) return 0;
            if (HasSelection(e)) return Deleted(hwnd, DeleteSelection(e));
            // A Shift move that could not be made leaves EF_SELECTION set around no text; it is
            // cleared before the caret leaves selEnd.
            EndSelection(e);
            if (e.caret == 0) return 0;
            // Backspace steps left and deletes under the caret: in "abc" with the caret at 2, the
            // caret goes to 1 and b is removed.
            --e.caret;
            return Deleted(hwnd, DeleteChar(e));
        case keys::kKeyEsc:
            EditNotify(hwnd, EN_ESCAPE);
            return 1;
        case kKeyF9:
            return Deleted(hwnd, Paste(hwnd));
        case kKeyShiftF9:
        case kKeyCtrlIns: {
            const bool copied = CopySelection(hwnd);
            if (EditInfo* again = EditOf(hwnd)) EndSelection(*again);
            return copied ? 1 : 0;
        }
        case keys::kKeyIns:
            if (shifted) return Deleted(hwnd, Paste(hwnd));
            // Switches between inserting and overwriting; the next WM_SETFOCUS sets insert mode
            // again.
            e.editFlags ^= EF_INSERT;
            return 1;
        case keys::kKeyDel:
            if (shifted) return Deleted(hwnd, CutSelection(hwnd));
            if (ReadOnly(hwnd)) return 0;
            if (HasSelection(e)) return Deleted(hwnd, DeleteSelection(e));
            EndSelection(e);
            return Deleted(hwnd, DeleteChar(e));
        case keys::kKeyEnter:
            if (e.editStyle & ES_MULTILINE) return Type(hwnd, kLineFeed);
            // A single-line control leaves Enter to its parent, which may react by destroying the
            // control; the common ending is skipped either way.
            EditNotify(hwnd, EN_ENTER);
            *common = false;
            return 1;
        case keys::kKeyTab:
            return Type(hwnd, '\t');
        case KEY_HIGHCHAR:
            // The character itself is not in key; GetKey supplies it.
            return Type(hwnd, static_cast<char>(GetKey()));
        default:
            if (key >= kFirstPrintable && key <= kLastPrintable) {
                return Type(hwnd, static_cast<char>(key));
            }
            return 1;
    }
}

}  // namespace tavix::controls
