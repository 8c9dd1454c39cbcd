// The control classes' one entry for start-up: it installs the procedures
// and creation routines of the buttons and statics into the window manager.
#pragma once

#include "screen/screen_internal.h"
#include "tavix.h"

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

// Each control's own part of it.
void InstallButtons();
void InstallStatics();

}  // namespace tavix::controls
