// Placeholder until the terminal machine lands: no terminal support yet.
#include "platform/terminal_machine.h"

namespace tavix::platform {

std::unique_ptr<Machine> CreateTerminalMachine() {
    return nullptr;
}

}  // namespace tavix::platform
