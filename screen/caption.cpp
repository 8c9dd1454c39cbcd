// The caption bar: the top row of a bordered window, with the title centred
// over the client width (its hot-key letter highlighted), the system-menu
// box at the left end and the minimise and maximise boxes at the right end.
// Windows that can be activated get a filled bar; others get the frame's
// top line with the title set into it.
#include <cstring>

#include "screen/paint_internal.h"
#include "tavix.h"
#include "wm/wm_internal.h"

namespace tavix::screen {
namespace {

constexpr int kCaptionActiveColour = 28;
constexpr int kCaptionInactiveColour = 29;
constexpr int kFrameColourActive = 13;
constexpr int kFrameColourInactive = 14;
constexpr int kTitleColour = 8;
constexpr int kBoxColour = 27;
constexpr BYTE kActivatableTitleAttr = 0x07;
constexpr int kRaisedButtonStyle = 3;

}  // namespace
}  // namespace tavix::screen

using namespace tavix::screen;
using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

extern "C" BOOL DrawCaption(HWND hwnd, BOOL active) {
    WindowRecord* w = Resolve(hwnd);
    if (!w || (w->style & WS_HIDDEN)) return 0;
    const long width = static_cast<long>(w->rcWindow.right) - w->rcWindow.left + 1;
    if (width <= 0) return 0;
    const int row = w->rcWindow.top - w->rcClient.top;
    const int first = w->rcWindow.left - w->rcClient.left;
    const bool pushButton = tavix::wm::RootClassOf(w) == tavix::wm::kPushButtonClass;
    const int set = (pushButton && active) ? kRaisedButtonStyle : (active ? 1 : 0);
    ClipToWindowRectScope frameCells;

    BYTE barAttr;
    if (w->style & WS_CANACTIVATE) {
        barAttr = GetSysColor(0, active ? kCaptionActiveColour : kCaptionInactiveColour);
        WriteRepeated(w, row, first, width,
                      InterfaceChar(active ? IC_ACTIVECAPTION : IC_INACTIVECAPTION), barAttr);
    } else {
        barAttr = (w->style & WS_SYSCOLORS)
                      ? GetSysColor(0, active ? kFrameColourActive : kFrameColourInactive)
                      : static_cast<BYTE>(w->attr & 0xFF);
        WriteRepeated(w, row, first + 1, width - 2, FrameChar(set, FramePart::kTop), barAttr);
    }

    if (w->title && *w->title && !pushButton) {
        BYTE titleAttr = barAttr;
        if (w->style & WS_CANACTIVATE) {
            titleAttr = kActivatableTitleAttr;
        } else if (w->style & WS_SYSCOLORS) {
            titleAttr = GetSysColor(0, kTitleColour);
        }
        SetHotkeyPrefix('~');
        WriteCentered(hwnd, row, w->title, titleAttr);
        SetHotkeyPrefix(0);
    }

    const BYTE boxAttr = GetSysColor(0, kBoxColour);
    const int clientRight = w->rcClient.right - w->rcClient.left;
    if ((w->style & WS_MINIMIZEBOX) && !(w->style & WS_MINIMIZE)) {
        WindowCharOut(hwnd, row, clientRight, InterfaceChar(IC_MINIMIZE), boxAttr);
    }
    if (w->style & WS_MAXIMIZEBOX) {
        BYTE box = InterfaceChar((w->style & WS_MAXIMIZE) ? IC_RESTORE : IC_MAXIMIZE);
        WindowCharOut(hwnd, row, clientRight + 1, box, boxAttr);
    }
    if (w->style & WS_SYSMENU) WindowCharOut(hwnd, row, first, InterfaceChar(IC_SYSMENU), boxAttr);
    return 1;
}
