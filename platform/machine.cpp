// The choice of machine: the one a program or test selected, else the
// terminal machine. The virtual machine is only ever chosen by a program
// that installs it; a program without a usable terminal says so and exits.
#include "platform/machine.h"

#include <errno.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "platform/terminal_machine.h"

namespace tavix::platform {
namespace {

Machine* chosen = nullptr;
std::unique_ptr<Machine> terminalMachine;

const char* RefusalText(TerminalRefusal refusal) {
    switch (refusal) {
        case TerminalRefusal::kNoCursorAddressing:
            return "tavix needs a terminal that can address the cursor (TERM is ";
        case TerminalRefusal::kOutOfMemory:
            return "out of memory";
        default:
            return "tavix needs a terminal";
    }
}

void WriteError(const char* text) {
    size_t length = 0;
    while (text[length]) ++length;
    ssize_t ignored = write(STDERR_FILENO, text, length);
    (void)ignored;
}

// One line on standard error, then exit status 1: without a terminal the
// program has nowhere to show anything. Written in pieces, as memory may be
// what is missing.
[[noreturn]] void Refuse(TerminalRefusal refusal) {
    WriteError(program_invocation_short_name);
    WriteError(": ");
    WriteError(RefusalText(refusal));
    if (refusal == TerminalRefusal::kNoCursorAddressing) {
        const char* term = std::getenv("TERM");
        WriteError(term ? term : "");
        WriteError(")");
    }
    WriteError("\n");
    std::exit(1);
}

// The default choice, made at the first use when the program chose none.
Machine& DefaultMachine() {
    if (terminalMachine) return *terminalMachine;
    TerminalRefusal refusal = TerminalRefusal::kNone;
    terminalMachine = CreateTerminalMachine(refusal);
    if (!terminalMachine) Refuse(refusal);
    return *terminalMachine;
}

}  // namespace

Machine& CurrentMachine() {
    if (!chosen) chosen = &DefaultMachine();
    return *chosen;
}

void UseMachine(Machine* machine) {
    chosen = machine;
}

bool MachineChosen() {
    return chosen != nullptr;
}

}  // namespace tavix::platform
