// The window system the benchmarks on the virtual machine share: started
// once per process on an 80x25 machine, with a shown top-level window
// covering the screen for the controls under test.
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
