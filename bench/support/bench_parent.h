// A window system on a virtual machine for the benchmarks of controls: one
// shown 80x25 parent window, made on first use and kept for the process.
#pragma once

#include "platform/machine.h"
#include "platform/virtual_machine.h"
#include "tavix.h"

namespace tavix::bench {

inline HWND BenchParent() {
    static auto* vm = new tavix::vm::VirtualMachine;
    static HWND parent = 0;
    if (!parent) {
        tavix::platform::UseMachine(vm);
        InitWindowSystem();
        parent = CreateWindow("NORMAL", "p", 0, 0, 0, 80, 25, 0, 0, 0, nullptr);
        ShowWindow(parent, 1);
    }
    return parent;
}

}  // namespace tavix::bench
