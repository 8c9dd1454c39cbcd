// Building the record of a window of a built-in class: the last step of
// every creation routine. No message is sent to the new window here.
#include "tavix.h"
#include "wm/menu_seam.h"
#include "wm/wm_internal.h"

namespace tavix::wm {
namespace {

constexpr BYTE kDefaultFillChar = ' ';

}  // namespace

HWND CreateGenericWindow(HWND hwndParent, int top, int left, int bottom, int right,
                         const char* title, WORD attr, DWORD style, WORD classIndex, WORD id) {
    ClassRecord* cls = GetClassRecord(classIndex);
    if (!cls) return 0;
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
    // Frame scroll bars arrive with their class. A system menu that cannot
    // be built leaves the window without one.
    if ((style & WS_SYSMENU) && Resolve(hwnd)) Menus().createSystemMenu(hwnd);
    if ((w = Resolve(hwnd)) == nullptr) return 0;
    w->wndProc = cls->lpfnWndProc ? cls->lpfnWndProc : tavix::wm::UpperFloors().defaultWindowProc;
    if (cls->cbWndExtra) AllocWindowExtraBytes(hwnd, cls->cbWndExtra);
    if (WindowRecord* again = Resolve(hwnd)) again->state |= cls->style;
    return hwnd;
}

}  // namespace tavix::wm
