// A fresh window system on a virtual machine for each test. Every test case
// runs in its own process, so the window system's globals start fresh; the
// machine lives until the process ends because the exit handlers use it.
#pragma once

#include <gtest/gtest.h>

#include "platform/virtual_machine.h"
#include "tavix.h"

namespace tavix::testing {

// Installs a virtual machine that stays alive until exit.
inline vm::VirtualMachine& InstallMachine(vm::Config config = {}) {
    static vm::VirtualMachine* machine = nullptr;
    machine = new vm::VirtualMachine(std::move(config));
    platform::UseMachine(machine);
    return *machine;
}

// Creates a window that answers the low-memory broadcast, so that a failed
// allocation gives null instead of stopping the program.
inline void AnswerLowMemory(DWORD style = 0) {
    WNDCLASS cls = {};
    cls.lpszClassName = "GIVESMEMORY";
    cls.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_COMPACTING) return 1;
        return DefWindowProc(hwnd, message, wParam, lParam);
    };
    RegisterClass(&cls);
    CreateWindow("GIVESMEMORY", "m", style, 0, 0, 1, 1, 0, 0, 0, nullptr);
}

class WindowSystemTest : public ::testing::Test {
  protected:
    explicit WindowSystemTest(vm::Config config = {}) : vm(InstallMachine(std::move(config))) {
        InitWindowSystem();
    }

    // A plain top-level window with a title.
    HWND MakeWindow(const char* title = "w", DWORD style = 0, int x = 0, int y = 0, int width = 10,
                    int height = 5, HWND parent = 0) {
        return CreateWindow("NORMAL", title, style, x, y, width, height, parent, 0, 0, nullptr);
    }

    vm::VirtualMachine& vm;
};

}  // namespace tavix::testing
