// Buttons: push buttons, check boxes and radio buttons, one window procedure
// for the four button classes. A push button is its text between two marks,
// or inside a frame when it is more than one row high; a check box or radio
// button is a three-cell box and its text. A click (the mouse pressed and
// released on the button, or an accepted key) toggles a check box or radio
// button and notifies the parent.
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "controls/controls.h"
#include "msg/key_codes.h"
#include "msg/msg_internal.h"
#include "screen/paint_internal.h"
#include "tavix.h"
#include "wm/builtin_classes.h"
#include "wm/builtin_hooks.h"
#include "wm/wm_internal.h"

using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

namespace tavix::controls {
namespace {

enum class ButtonKind { kNone, kPush, kCheck, kRadio };

// The class index a new push button is created with. KindOf must map it back to kPush, or the
// window would be painted and clicked as another kind; the same holds for the two below.
constexpr WORD kPushIndex = 6;
constexpr WORD kCheckIndex = 7;
constexpr WORD kRadioIndex = 8;
constexpr char kHotkeyPrefix = '~';
constexpr int kRaisedFrame = 3;
constexpr int kPressedFrame = 4;
constexpr int kFocusFrame = 1;
// System colours 21 to 23, both ends included, make a button redraw on WM_SYSCOLORCHANGE; a change
// of colour 20 or 24 is ignored.
constexpr WPARAM kFirstButtonColour = 21;
constexpr WPARAM kLastButtonColour = 23;

// The instance data of every button, at the start of its controlData.
struct ButtonInfo {
    // Zero is unchecked; any other value shows the mark.
    uint16_t checked;
    // The character drawn in the middle cell while checked, fetched once at creation; only its low
    // byte is drawn.
    uint16_t checkChar;
    // Makes a check box or radio button draw in reversed colours. Push buttons show focus through
    // BS_PUSHED instead.
    uint8_t hasFocus;
};
// Two 16-bit fields, one byte and one byte of padding make 6. The structure is copied whole into
// controlData, so it must not outgrow that space.
static_assert(sizeof(ButtonInfo) == 6 && sizeof(ButtonInfo) <= wm::kControlDataBytes);

// Set with a push button's pushed state and taken by that button's next
// bordered drawing, which then shows the pressed frame once. It names the
// button, so that another button drawn in between does not take it.
HWND pushedFramePending = 0;

// Returns a copy, taken with memcpy because controlData is raw storage. A change to the copy has
// no effect until StoreInfo writes it back.
ButtonInfo LoadInfo(const WindowRecord* w) {
    ButtonInfo info;
    std::memcpy(&info, w->controlData, sizeof info);
    return info;
}

void StoreInfo(WindowRecord* w, const ButtonInfo& info) {
    std::memcpy(w->controlData, &info, sizeof info);
}

ButtonKind KindOf(const WindowRecord* w) {
    ClassRecord* c = GetClassRecord(w->classIndex);
    // The root class decides, so a class rooted in one of the four button classes behaves like it.
    // Without a class record the window's own index is compared.
    switch (c ? c->rootIndex : w->classIndex) {
        case wm::kButtonClass:
        case wm::kPushButtonClass:
            return ButtonKind::kPush;
        case wm::kCheckBoxClass:
            return ButtonKind::kCheck;
        case wm::kRadioButtonClass:
            return ButtonKind::kRadio;
        default:
            return ButtonKind::kNone;
    }
}

// A disabled control keeps its background and shows its text dark grey,
// its mnemonic too.
constexpr BYTE kGrayedForeground = 0x08;

// While a disabled button is drawn, the shared mnemonic colour is replaced by the button's text
// colour, then put back on every way out of the painter. Scopes nest: PaintCheckButton holds one
// while PaintCheckMark opens another, and the inner one restores the outer one's colour.
class GrayedMnemonicScope {
  public:
    GrayedMnemonicScope(const WindowRecord* w, BYTE attr)
        : grayed_(w->disableCount > 0), saved_(screen::HotkeyAttr()) {
        if (grayed_) SetHotkeyAttr(attr);
    }
    ~GrayedMnemonicScope() {
        if (grayed_) SetHotkeyAttr(saved_);
    }
    GrayedMnemonicScope(const GrayedMnemonicScope&) = delete;
    GrayedMnemonicScope& operator=(const GrayedMnemonicScope&) = delete;

  private:
    // Kept from construction, so the destructor undoes exactly what was done even if the window is
    // enabled or destroyed during the drawing.
    bool grayed_;
    BYTE saved_;
};

BYTE NormalAttr(const WindowRecord* w) {
    const BYTE attr = screen::ResolveAttr(w, static_cast<uint8_t>(w->attr));
    if (w->disableCount <= 0) return attr;
    // The high four bits, the background, stay and the low four become 8: 0x70 turns into 0x78.
    return static_cast<BYTE>((attr & 0xF0) | kGrayedForeground);
}

// The text length a button needs room for: one hot-key prefix takes no cell.
int VisibleLength(const char* text) {
    if (!text) return 0;
    int n = static_cast<int>(std::strlen(text));
    // Only one prefix is discounted, however many there are: "~File" needs 4 cells, "~A~B" needs
    // 3.
    return std::strchr(text, kHotkeyPrefix) ? n - 1 : n;
}

char Lower(WORD ch) {
    // Folds ASCII capitals only; every other code passes through unchanged.
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch + 32) : static_cast<char>(ch);
}

// Erases the client area in attr, the window's own colour put back after.
void EraseIn(HWND hwnd, BYTE attr) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return;
    const WORD saved = w->attr;
    w->attr = attr;
    EraseBackground(hwnd);
    // The window is looked up again after the erase, so the saved colour is not written through a
    // stale pointer if the window has gone.
    if ((w = Resolve(hwnd)) != nullptr) w->attr = saved;
}

bool AcceptsKey(const WindowRecord* w, WORD key) {
    // Check boxes and radio buttons take any key; the tests below are for push buttons, of which
    // one without a mnemonic also takes any key.
    if (KindOf(w) != ButtonKind::kPush) return true;
    if (key == msg::kKeySpace || key == msg::kKeyEnter) return true;
    const char* text = w->title ? w->title : "";
    const char* prefix = std::strchr(text, kHotkeyPrefix);
    if (!prefix) return true;
    // Codes above a byte must be refused before Lower cuts them to a char, or 0x178 would pass for
    // "x".
    if (key > 0xFF) return false;
    const char k = Lower(key);
    if (prefix[1] && Lower(static_cast<uint8_t>(prefix[1])) == k) return true;
    // When the mnemonic is not the first letter, the first letter works too: "E~xit" answers to
    // both x and e, in either case.
    return text[0] != kHotkeyPrefix && Lower(static_cast<uint8_t>(text[0])) == k;
}

void Click(HWND hwnd) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return;
    // The toggle comes before the notification, so a parent that asks for the check state in its
    // handler sees the new value. Other radio buttons of a group are not cleared here.
    if (KindOf(w) != ButtonKind::kPush) ToggleButtonCheck(hwnd, 1);
    if ((w = Resolve(hwnd)) == nullptr || !w->pParent) return;
    const UINT message = (w->style & BS_KEYCOMMAND) ? WM_KEYCOMMAND : WM_COMMAND;
    // The parent gets the button's id in wParam and its handle in the low word of lParam.
    SendMessage(w->pParent->hwnd, message, w->id, MAKELONG(hwnd, 0));
}

// The mouse is followed outside the queue until the left button is let go;
// nothing else is serviced meanwhile. Without a mouse the press is its own
// release.
POINT WaitForRelease(LPARAM pressedAt) {
    // Each half of lParam is read as signed 16 bits, so 0xFFFF becomes -1 and not 65535.
    POINT at = {static_cast<int16_t>(LOWORD(pressedAt)), static_cast<int16_t>(HIWORD(pressedAt))};
    if (!IsMousePresent()) return at;
    for (;;) {
        MSG m = {};
        if (!GetMouseEvent(&m)) {
            // Sleeps until something arrives instead of spinning on an empty mouse queue.
            msg::WaitForEvents();
            continue;
        }
        // Moves and other mouse messages read before the release are dropped.
        if (m.message == WM_LBUTTONUP) {
            return {static_cast<int16_t>(LOWORD(m.lParam)), static_cast<int16_t>(HIWORD(m.lParam))};
        }
    }
}

LRESULT Press(HWND hwnd, LPARAM lParam) {
    WindowRecord* w = Resolve(hwnd);
    ButtonInfo info = LoadInfo(w);
    info.hasFocus = 1;
    StoreInfo(w, info);
    // Shows the press on a push button; for the other kinds this call and the one after the
    // release change nothing.
    SetPushButtonState(hwnd, 1);
    const POINT release = WaitForRelease(lParam);
    SetPushButtonState(hwnd, 0);
    if ((w = Resolve(hwnd)) == nullptr) return 0;
    // Letting go outside the button cancels the press: it is drawn released, but nothing is
    // toggled or sent. The window is looked up again first because it may have gone while the
    // mouse was followed.
    if (PtInRectValue(w->rcWindow, release)) Click(hwnd);
    return 0;
}

LRESULT FocusChange(HWND hwnd, bool gained) {
    WindowRecord* w = Resolve(hwnd);
    if (KindOf(w) == ButtonKind::kPush) {
        SetPushButtonState(hwnd, gained ? 1 : 0);
        if ((w = Resolve(hwnd)) != nullptr && (w->style & WS_BORDER)) {
            // Must follow SetPushButtonState, whose painting has just drawn frame 4 on gaining
            // focus; this replaces it with the focus frame, 1. On losing focus frame 3 is drawn.
            DrawFrame(hwnd, gained ? kFocusFrame : kRaisedFrame);
        }
        return 0;
    }
    ButtonInfo info = LoadInfo(w);
    info.hasFocus = gained ? 1 : 0;
    StoreInfo(w, info);
    RedrawButton(hwnd, 1);
    return 0;
}

LRESULT DialogCode(const WindowRecord* w) {
    switch (KindOf(w)) {
        case ButtonKind::kPush:
            return (w->style & BS_DEFPUSHBUTTON) ? (DLGC_BUTTON | DLGC_DEFPUSHBUTTON)
                                                 : (DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
        case ButtonKind::kRadio:
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case ButtonKind::kCheck:
            return DLGC_BUTTON;
        default:
            return 0;
    }
}

HWND CreateMarked(HWND hwndParent, int top, int left, const char* text, WORD attr, DWORD style,
                  WORD id, WORD classIndex, int markIndex) {
    // The right edge is inclusive: "~Wrap" at column 10 ends at 17, with the box in 10 to 12, a
    // blank in 13 and the text in 14 to 17.
    const int right = left + VisibleLength(text) + 3;
    HWND hwnd = wm::CreateGenericWindow(hwndParent, top, left, top, right, text, attr,
                                        style | WS_TABSTOP | WS_CLIPSIBLINGS, classIndex, id);
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 0;
    // Starts unchecked and unfocused, with the mark for this kind. PaintCheckMark depends on this
    // character being stored.
    StoreInfo(w, {0, GetInterfaceChar(markIndex), 0});
    return hwnd;
}

// Fits CreateCheckBox to the signature of the installed creators. The bottom and right edges are
// ignored, since the text sets the width and the height is one row.
HWND CreateCheckBoxRoutine(HWND parent, int top, int left, int, int, const char* text, WORD attr,
                           DWORD style, WORD id) {
    return CreateCheckBox(parent, top, left, text, attr, style, id);
}

HWND CreateRadioButtonRoutine(HWND parent, int top, int left, int, int, const char* text, WORD attr,
                              DWORD style, WORD id) {
    return CreateRadioButton(parent, top, left, text, attr, style, id);
}

}  // namespace

void ResetButtons() {
    // Forgets the waiting button, so that a later window given the same handle does not start with
    // a pressed frame.
    pushedFramePending = 0;
}

void InstallButtons() {
    for (WORD index :
         {wm::kButtonClass, wm::kPushButtonClass, wm::kCheckBoxClass, wm::kRadioButtonClass}) {
        wm::InstallBuiltinProcedure(index, ButtonWndProc);
    }
    // The general button class creates push buttons as well, and those windows carry the push
    // button's class index, not the general one.
    wm::InstallBuiltinCreator(wm::kButtonClass, CreatePushButton);
    wm::InstallBuiltinCreator(wm::kPushButtonClass, CreatePushButton);
    wm::InstallBuiltinCreator(wm::kCheckBoxClass, CreateCheckBoxRoutine);
    wm::InstallBuiltinCreator(wm::kRadioButtonClass, CreateRadioButtonRoutine);
}

}  // namespace tavix::controls

using tavix::controls::ButtonInfo;
using tavix::controls::ButtonKind;
using tavix::controls::KindOf;
using tavix::controls::LoadInfo;
using tavix::controls::StoreInfo;

extern "C" {

HWND CreatePushButton(HWND hwndParent, int top, int left, int bottom, int right, const char* text,
                      WORD attr, DWORD style, WORD id) {
    // The least width is the text and a mark on each side: "~OK" at column 10 needs 10 to 13. A
    // smaller right edge is moved out and a larger one kept.
    const int widest = left + tavix::controls::VisibleLength(text) + 1;
    if (right < widest) right = widest;
    style |= WS_TABSTOP | WS_CLIPSIBLINGS;
    // More than one row means a frame, and WS_BORDER is what makes PaintPushButton draw it in
    // place of the two marks.
    if (top < bottom) style |= WS_BORDER;
    return tavix::wm::CreateGenericWindow(hwndParent, top, left, bottom, right, text, attr, style,
                                          tavix::controls::kPushIndex, id);
}

HWND CreateCheckBox(HWND hwndParent, int top, int left, const char* text, WORD attr, DWORD style,
                    WORD id) {
    return tavix::controls::CreateMarked(hwndParent, top, left, text, attr, style, id,
                                         tavix::controls::kCheckIndex, IC_CHECKNEWCHECK);
}

HWND CreateRadioButton(HWND hwndParent, int top, int left, const char* text, WORD attr, DWORD style,
                       WORD id) {
    HWND hwnd = tavix::controls::CreateMarked(hwndParent, top, left, text, attr, style, id,
                                              tavix::controls::kRadioIndex, IC_RADIONEWCHECK);
    // Only the checked member of a radio group is a tab stop, unless the
    // creator asked for one.
    WindowRecord* w = Resolve(hwnd);
    // CreateMarked adds WS_TABSTOP to every box, so it is taken off afterwards. The test reads the
    // caller's own style, which that addition did not touch.
    if (w && !(style & WS_TABSTOP)) w->style &= ~WS_TABSTOP;
    return hwnd;
}

BOOL IsButtonChecked(HWND hwnd) {
    WindowRecord* w = Resolve(hwnd);
    return w ? (LoadInfo(w).checked & 0xFF) : 0;
}

LRESULT SetButtonCheck(HWND hwnd, WORD value, BOOL redraw) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return -1;
    ButtonInfo info = LoadInfo(w);
    info.checked = value;
    StoreInfo(w, info);
    // Repaints only the mark's cell, and only if the low byte of redraw is nonzero. The new value
    // is stored either way.
    if (redraw & 0xFF) PaintCheckMark(hwnd);
    return 1;
}

LRESULT ToggleButtonCheck(HWND hwnd, BOOL redraw) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return -1;
    // Any nonzero value goes to 0, so a checked radio button is turned off as well.
    return SetButtonCheck(hwnd, LoadInfo(w).checked == 0 ? 1 : 0, redraw);
}

LRESULT SetPushButtonState(HWND hwnd, BOOL pushed) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 0;
    // Other kinds have no pushed state; they report success and keep their style.
    if (KindOf(w) != ButtonKind::kPush) return 1;
    if (pushed) {
        w->style |= BS_PUSHED;
    } else {
        w->style &= ~BS_PUSHED;
    }
    // Set before the painting, which takes it. If the button is hidden, the painting returns early
    // and the mark waits for the next bordered drawing.
    tavix::controls::pushedFramePending = pushed ? hwnd : 0;
    PaintPushButton(hwnd, 1);
    return 1;
}

LRESULT RedrawButton(HWND hwnd, BOOL draw) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return -1;
    switch (KindOf(w)) {
        case ButtonKind::kPush:
            return PaintPushButton(hwnd, draw);
        case ButtonKind::kCheck:
        case ButtonKind::kRadio:
            return PaintCheckButton(hwnd, draw);
        default:
            return 0;
    }
}

// Returns 1 when painted, 0 when drawing was not asked for or the window is hidden, and -1 when
// the window is gone. The window is looked up again between drawing steps because w may not
// outlast them.
LRESULT PaintPushButton(HWND hwnd, BOOL draw) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return -1;
    if (!draw || !IsWindowVisible(hwnd)) return 0;
    tavix::controls::HotkeyPrefixScope prefix;
    BYTE attr = tavix::controls::NormalAttr(w);
    const tavix::controls::GrayedMnemonicScope grayed(w, attr);
    if (w->style & BS_PUSHED) attr = tavix::controls::Reversed(attr);
    tavix::controls::EraseIn(hwnd, attr);
    if ((w = Resolve(hwnd)) == nullptr) return -1;
    const bool bordered = (w->style & WS_BORDER) != 0;
    const bool isDefault = (w->style & BS_DEFPUSHBUTTON) != 0;
    if (bordered) {
        // Pressed is shown once: a second repaint of a button still pushed finds the mark taken
        // and draws the raised frame, though its colours stay reversed.
        const bool pressed = tavix::controls::pushedFramePending == hwnd;
        if (pressed) tavix::controls::pushedFramePending = 0;
        DrawFrame(hwnd, pressed ? tavix::controls::kPressedFrame : tavix::controls::kRaisedFrame);
        if ((w = Resolve(hwnd)) == nullptr) return -1;
    } else {
        WindowCharOut(hwnd, 0, 0, GetInterfaceChar(isDefault ? IC_DEFPUSHLEFT : IC_PUSHLEFT), attr);
    }
    if (w->title && *w->title) WriteCentered(hwnd, 0, w->title, attr);
    if ((w = Resolve(hwnd)) == nullptr) return -1;
    if (!bordered) {
        // The last cell of the row, as the right edge is inclusive: a button from 10 to 13 has its
        // marks in columns 0 and 3.
        WindowCharOut(hwnd, 0, w->rcWindow.right - w->rcWindow.left,
                      GetInterfaceChar(isDefault ? IC_DEFPUSHRIGHT : IC_PUSHRIGHT), attr);
    }
    return 1;
}

LRESULT PaintCheckButton(HWND hwnd, BOOL draw) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return -1;
    if (!draw || !IsWindowVisible(hwnd)) return 0;
    tavix::controls::HotkeyPrefixScope prefix;
    BYTE attr = tavix::controls::NormalAttr(w);
    const tavix::controls::GrayedMnemonicScope grayed(w, attr);
    if (LoadInfo(w).hasFocus) attr = tavix::controls::Reversed(attr);
    // Clears the whole area first, which also leaves column 3 blank between the box and the text
    // at column 4.
    tavix::controls::EraseIn(hwnd, attr);
    if ((w = Resolve(hwnd)) == nullptr) return -1;
    const bool radio = KindOf(w) == ButtonKind::kRadio;
    WindowCharOut(hwnd, 0, 0, GetInterfaceChar(radio ? IC_RADIOLEFT : IC_CHECKLEFT), attr);
    // Works out its own colours from the same state, so the mark matches the box sides drawn
    // around it.
    PaintCheckMark(hwnd);
    WindowCharOut(hwnd, 0, 2, GetInterfaceChar(radio ? IC_RADIORIGHT : IC_CHECKRIGHT), attr);
    if ((w = Resolve(hwnd)) != nullptr && w->title) WindowTextOut(hwnd, 0, 4, w->title, attr);
    return 1;
}

// Draws the middle cell alone, for PaintCheckButton and for a change of state without a full
// repaint. A hidden window gives -1, as a missing one does.
LRESULT PaintCheckMark(HWND hwnd) {
    WindowRecord* w = Resolve(hwnd);
    if (!w || !IsWindowVisible(hwnd)) return -1;
    const ButtonInfo info = LoadInfo(w);
    BYTE attr = tavix::controls::NormalAttr(w);
    const tavix::controls::GrayedMnemonicScope grayed(w, attr);
    if (info.hasFocus) attr = tavix::controls::Reversed(attr);
    WindowCharOut(hwnd, 0, 1, info.checked ? static_cast<BYTE>(info.checkChar) : ' ', attr);
    return 1;
}

// Turns messages into the calls above. Messages not listed go to DefWindowProc; a handle without a
// window gives -1 before anything is read from it.
LRESULT ButtonWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return -1;
    switch (message) {
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            return tavix::controls::FocusChange(hwnd, message == WM_SETFOCUS);
        case WM_PAINT:
            RedrawButton(hwnd, 1);
            return 0;
        case WM_SYSCOLORCHANGE:
            if (wParam >= tavix::controls::kFirstButtonColour &&
                wParam <= tavix::controls::kLastButtonColour) {
                RedrawButton(hwnd, 1);
            }
            return 0;
        case WM_GETDLGCODE:
            return tavix::controls::DialogCode(w);
        case WM_LBUTTONDOWN:
            return tavix::controls::Press(hwnd, lParam);
        case WM_CHAR:
            // A refused key also ends here with 0 and is not passed on to DefWindowProc.
            if (tavix::controls::AcceptsKey(w, wParam)) tavix::controls::Click(hwnd);
            return 0;
        case 0x520:
        case 0x522:
        case 0x524:
            return 0;
        case BM_GETSTATE:
            // Reports the pushed state only. Check boxes and radio buttons give 0 here even when
            // checked; IsButtonChecked reads their state.
            return (KindOf(w) == ButtonKind::kPush && (w->style & BS_PUSHED)) ? 1 : 0;
        case BM_SETSTATE:
            SetPushButtonState(hwnd, wParam);
            return 0;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // extern "C"
