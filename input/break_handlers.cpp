// The Ctrl-C and Ctrl-Break handlers. Ctrl-C is ignored: DOS goes on as if
// it had not been typed. Ctrl-Break only raises the break flag, which
// ReadKey turns into key code 256, and then lets the previous handler run.
#include "input/input_internal.h"
#include "platform/machine.h"

namespace tavix::input {
namespace {

struct BreakState {
    platform::BreakHandler previousCtrlC = nullptr;
    platform::BreakHandler previousCtrlBreak = nullptr;
    volatile uint8_t* flag = nullptr;
    bool installed = false;
};

BreakState breaks;

void CtrlCHandler() {}

void CtrlBreakHandler() {
    if (breaks.flag) *breaks.flag = 1;
    if (breaks.previousCtrlBreak) breaks.previousCtrlBreak();
}

void InstallBreakHandlers(volatile uint8_t* flagAddress) {
    auto& machine = platform::CurrentMachine();
    const platform::BreakHandler ctrlC = machine.setCtrlCHandler(CtrlCHandler);
    const platform::BreakHandler ctrlBreak = machine.setCtrlBreakHandler(CtrlBreakHandler);
    // Installed again by a later InitWindowSystem, the handlers must not
    // chain to themselves or lose the vectors saved the first time.
    if (ctrlC != CtrlCHandler) breaks.previousCtrlC = ctrlC;
    if (ctrlBreak != CtrlBreakHandler) breaks.previousCtrlBreak = ctrlBreak;
    breaks.flag = flagAddress;
    breaks.installed = true;
}

}  // namespace

void InstallBreakHandlers() {
    InstallBreakHandlers(BreakFlagAddress());
}

void RestoreBreakHandlers() {
    if (!breaks.installed) return;
    auto& machine = platform::CurrentMachine();
    machine.setCtrlCHandler(breaks.previousCtrlC);
    machine.setCtrlBreakHandler(breaks.previousCtrlBreak);
    breaks.installed = false;
}

void ResetBreakHandlers() {
    breaks = BreakState{};
}

}  // namespace tavix::input
