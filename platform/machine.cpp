// The choice of machine: the one a program or test selected, else the
// terminal when standard input and output are one, else a headless virtual
// machine.
#include "platform/machine.h"

#include <unistd.h>

#include <memory>

#include "platform/terminal_machine.h"
#include "platform/virtual_machine.h"

namespace tavix::platform {
namespace {

Machine* chosen = nullptr;
std::unique_ptr<Machine> fallback;

}  // namespace

Machine& CurrentMachine() {
    if (chosen) return *chosen;
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
        fallback = CreateTerminalMachine();
    }
    if (!fallback) fallback = std::make_unique<vm::VirtualMachine>();
    chosen = fallback.get();
    return *chosen;
}

void UseMachine(Machine* machine) {
    chosen = machine;
}

bool MachineChosen() {
    return chosen != nullptr;
}

}  // namespace tavix::platform
