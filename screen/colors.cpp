// The default colour of a window: what the attribute 255 stands for. A
// class may name its own colour; otherwise the built-in class the window
// descends from takes one of the system colours.
#include "screen/paint_internal.h"
#include "tavix.h"
#include "wm/wm_internal.h"

namespace tavix::screen {
namespace {

constexpr BYTE kNoColour = 0;
constexpr BYTE kDefaultColour = 255;
// Enough steps for any chain of registered classes; a longer walk can only
// be a loop in broken class records.
constexpr int kMaxChain = 1024;

int SystemColourOfBuiltin(WORD classIndex, bool menu) {
    switch (classIndex) {
        case wm::kButtonClass:
        case wm::kPushButtonClass:
            return 21;
        case wm::kEditClass:
            return 25;
        case wm::kListBoxClass:
            return 24;
        case wm::kScrollBarClass:
            return 10;
        case wm::kStaticClass:
        case wm::kTextClass:
        case wm::kFrameClass:
        case wm::kBoxClass:
        case wm::kIconClass:
            return 7;
        case wm::kCheckBoxClass:
        case wm::kRadioButtonClass:
            return 23;
        default:  // NORMAL, COMBOBOX and any other built-in index
            return menu ? 3 : 9;
    }
}

}  // namespace

uint8_t DefaultAttrOf(const wm::WindowRecord* w) {
    // Without a window the colour of a plain window is the best guess.
    if (!w) return GetSysColor(0, SystemColourOfBuiltin(wm::kNormalClass, false));
    const bool menu = wm::IsMenuWindow(w);
    WORD index = w->classIndex;
    for (int step = 0; step < kMaxChain; ++step) {
        const ClassRecord* c = GetClassRecord(index);
        if (c && c->hbrBackground != kNoColour && c->hbrBackground != kDefaultColour) {
            return static_cast<uint8_t>(c->hbrBackground);
        }
        if (index < wm::kApplicationIndexOffset) break;
        if (!c || c->baseIndex == index) {
            index = wm::kNormalClass;
            break;
        }
        index = c->baseIndex;
    }
    return GetSysColor(0, SystemColourOfBuiltin(index, menu));
}

uint8_t ResolveAttr(const wm::WindowRecord* w, uint8_t attr) {
    return attr == kDefaultColour ? DefaultAttrOf(w) : attr;
}

}  // namespace tavix::screen

extern "C" BYTE GetWindowDefaultAttr(HWND hwnd) {
    const tavix::wm::WindowRecord* w = tavix::wm::Resolve(hwnd);
    return w ? tavix::screen::DefaultAttrOf(w) : 0;
}
