// The terminal machine: the window system running in a real terminal
// emulator. Video memory is a cell array that the presenter shows; keys and
// mouse reports come from the terminal; the speaker is the terminal bell.
#pragma once

#include <memory>

#include "platform/machine.h"

namespace tavix::platform {

// Takes over the terminal on standard input and output (raw mode, alternate
// screen); null when they are not a terminal. Every terminal mode it changes
// is restored when the machine is destroyed, at exit and on the fatal and
// terminating signals.
std::unique_ptr<Machine> CreateTerminalMachine();

}  // namespace tavix::platform
