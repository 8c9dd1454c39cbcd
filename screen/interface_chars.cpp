// The characters the window system draws its interface with: the frame
// sets (box-drawing characters of code page 437) and the table of single
// interface characters shared by frames, menus and controls, which an
// application may change before it draws.
#include <array>

#include "screen/paint_internal.h"
#include "tavix.h"

namespace tavix::screen {
namespace {

// Top, bottom, left, right, top-left, bottom-left, top-right, bottom-right.
constexpr uint8_t kFrameSetChars[kFrameSets][8] = {
    {0xC4, 0xC4, 0xB3, 0xB3, 0xDA, 0xC0, 0xBF, 0xD9},  // inactive: single line
    {0xCD, 0xCD, 0xBA, 0xBA, 0xC9, 0xC8, 0xBB, 0xBC},  // active: double line
    {'-', '-', '|', 0xB3, '-', '-', '-', '-'},         // plain characters
    {0xC4, 0xCD, 0xB3, 0xBA, 0xDA, 0xD4, 0xB7, 0xBC},  // raised push button
    {0xCD, 0xC4, 0xBA, 0xB3, 0xC9, 0xD3, 0xB8, 0xD9},  // pressed push button
};

constexpr std::array<BYTE, IC_COUNT> kDefaultInterfaceChars = {
    ' ',   // IC_FILL: default fill character of new windows
    ' ',   // IC_ACTIVECAPTION
    0xB0,  // IC_INACTIVECAPTION
    0xF0,  // IC_SYSMENU
    0x19,  // IC_MINIMIZE
    0x18,  // IC_MAXIMIZE
    ' ',   // IC_DIALOG
    '[',   // IC_EDITLEFT
    ']',   // IC_EDITRIGHT
    0x19,  // IC_COMBODROP
    'X',   // IC_RADIONEWCHECK
    '(',   // IC_RADIOLEFT
    ')',   // IC_RADIORIGHT
    '[',   // IC_CHECKLEFT
    ']',   // IC_CHECKRIGHT
    '<',   // IC_PUSHLEFT
    '>',   // IC_PUSHRIGHT
    0xF3,  // IC_DEFPUSHLEFT
    0xF2,  // IC_DEFPUSHRIGHT
    ' ',   // IC_SCROLLTHUMB
    0x1B,  // IC_SCROLLLEFT
    0x1A,  // IC_SCROLLRIGHT
    0x18,  // IC_SCROLLUP
    0x19,  // IC_SCROLLDOWN
    0xB0,  // IC_SCROLLTRACK
    0xAF,  // IC_SUBMENU
    0xFB,  // IC_MENUCHECK
    ' ',   // IC_SHADOW
    '~',   // IC_UNUSED
    'X',   // IC_CHECKNEWCHECK
    0x12,  // IC_RESTORE
};
// The table as the application has changed it.
std::array<BYTE, IC_COUNT> interfaceChars = kDefaultInterfaceChars;

}  // namespace

uint8_t FrameChar(int set, FramePart part) {
    if (set < 0 || set >= kFrameSets) set = 0;
    return kFrameSetChars[set][static_cast<int>(part)];
}

uint8_t InterfaceChar(int index) {
    return GetInterfaceChar(index);
}

void ResetInterfaceChars() {
    interfaceChars = kDefaultInterfaceChars;
}

}  // namespace tavix::screen

extern "C" {

BYTE GetInterfaceChar(int index) {
    if (index < 0 || index >= IC_COUNT) return 0;
    return tavix::screen::interfaceChars[index];
}

BYTE SetInterfaceChar(int index, BYTE ch) {
    if (index < 0 || index >= IC_COUNT) return 0;
    BYTE previous = tavix::screen::interfaceChars[index];
    tavix::screen::interfaceChars[index] = ch;
    return previous;
}

}  // extern "C"
