// Building the record of a window of a built-in class: the last step of
// every creation routine. No message is sent to the new window here.
#include "tavix.h"
#include "wm/builtin_classes.h"
#include "wm/builtin_hooks.h"
#include "wm/menu_seam.h"
#include "wm/wm_internal.h"

namespace tavix::wm {
namespace {

constexpr BYTE kDefaultFillChar = ' ';
constexpr int kScrollBarColour = 10;

// Plain windows, edit controls and list boxes get scroll-bar children for
// WS_VSCROLL and WS_HSCROLL.
bool HasFrameScrollBars(WORD classIndex) {
    return classIndex == kNormalClass || classIndex == kEditClass || classIndex == kListBoxClass;
}

// The vertical bar covers the right border column beside the client rows,
// the horizontal one the bottom border row below the client columns. The
// scroll bar's creation routine is installed by the controls.
void CreateFrameScrollBars(HWND hwnd, DWORD style) {
    ControlCreator create = BuiltinCreator(kScrollBarClass);
    const WindowRecord* w = Resolve(hwnd);
    if (!create || !w) return;
    const RECT win = w->rcWindow;
    const RECT client = w->rcClient;
    const WORD attr = GetSysColor(0, kScrollBarColour);
    if (style & WS_VSCROLL) {
        create(hwnd, client.top, win.right, client.bottom, win.right, nullptr, attr, WS_VSCROLL, 0);
    }
    if ((style & WS_HSCROLL) && Resolve(hwnd)) {
        create(hwnd, win.bottom, client.left, win.bottom, client.right, nullptr, attr, WS_HSCROLL,
               0);
    }
}

}  // namespace

HWND CreateGenericWindow(HWND hwndParent, int top, int left, int bottom, int right,
                         const char* title, WORD attr, DWORD style, WORD classIndex, WORD id) {
    ClassRecord* cls = GetClassRecord(classIndex);
    if (!cls) return 0;
    // 0 is no parent; any other handle must name a window.
    if (hwndParent != 0 && !Resolve(hwndParent)) return 0;
    char* titleCopy = nullptr;
    if (title) {
        titleCopy = estrdup(title);
        if (!titleCopy) return 0;
    }
    WindowRecord* w = AllocWindowRecord();
    if (!w) {
        myfree(titleCopy);
        return 0;
    }
    HWND hwnd = w->hwnd;
    w->rcWindow = {static_cast<int16_t>(left), static_cast<int16_t>(top),
                   static_cast<int16_t>(right), static_cast<int16_t>(bottom)};
    w->rcClient = w->rcWindow;
    w->attr = attr;
    w->paintTag = 0;
    w->fillChar = kDefaultFillChar;
    w->style = style;
    w->title = titleCopy;
    w->classIndex = classIndex;
    w->hMenu = 0;
    w->disableCount = (style & WS_DISABLED) ? 1 : 0;
    w->id = id;
    UpdateClientRect(hwnd);
    w->rcUpdate = w->rcClient;
    w->state |= WF_UPDATEPENDING;
    if (hwndParent) LinkChild(hwndParent, hwnd, 1);
    if ((style & (WS_VSCROLL | WS_HSCROLL)) && HasFrameScrollBars(classIndex)) {
        CreateFrameScrollBars(hwnd, style);
    }
    // A frame scroll bar or system menu that cannot be built leaves the
    // window without it.
    if ((style & WS_SYSMENU) && Resolve(hwnd)) Menus().createSystemMenu(hwnd);
    if ((w = Resolve(hwnd)) == nullptr) return 0;
    w->wndProc = cls->lpfnWndProc ? cls->lpfnWndProc : UpperFloors().defaultWindowProc;
    if (cls->cbWndExtra) AllocWindowExtraBytes(hwnd, cls->cbWndExtra);
    if (WindowRecord* again = Resolve(hwnd)) again->state |= cls->style;
    return hwnd;
}

}  // namespace tavix::wm
