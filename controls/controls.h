// The control classes' one entry for start-up: it installs the procedures
// and creation routines of the controls into the window manager.
#pragma once

#include "screen/screen_internal.h"
#include "tavix.h"
#include "wm/wm_internal.h"

namespace tavix::controls {

// The hot-key prefix is '~' while a control draws, whatever it was before.
class HotkeyPrefixScope {
  public:
    HotkeyPrefixScope() : saved_(static_cast<char>(screen::HotkeyPrefix())) {
        SetHotkeyPrefix('~');
    }
    ~HotkeyPrefixScope() { SetHotkeyPrefix(saved_); }
    HotkeyPrefixScope(const HotkeyPrefixScope&) = delete;
    HotkeyPrefixScope& operator=(const HotkeyPrefixScope&) = delete;

  private:
    char saved_;
};

void InstallControls();
// Frees what the controls keep for their windows (a list box's items) and
// sets their shared state as at load, without a message; ShutdownWindowSystem
// calls it before the windows go. A control that keeps a global or data
// outside its window record adds its own Reset… to it.
void ResetControls();

// Foreground and background swapped, the blink bit cleared: how a pushed
// button and a focused check box or combo-box display are drawn.
inline BYTE Reversed(BYTE attr) {
    return static_cast<BYTE>(((attr << 4) | (attr >> 4)) & 0x7F);
}

// The record of a static control of any kind, or null.
wm::WindowRecord* ResolveStatic(HWND hwnd);

// Puts a control's frame scroll bars back on its border after a change of
// size.
void FitFrameScrollBars(HWND hwnd);

// Each control's own part of it.
void InstallButtons();
void InstallStatics();
void InstallScrollBars();
void InstallListBoxes();
void InstallEdits();
void InstallComboBoxes();
void ResetButtons();
void ResetScrollBars();
void ResetListBoxes();
void ResetEdits();

}  // namespace tavix::controls
