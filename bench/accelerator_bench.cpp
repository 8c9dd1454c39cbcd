// The cost of TranslateAccelerator over a full 64-pair table on the virtual
// machine: a key found at the end of the table (rewritten to WM_COMMAND and
// dispatched to a window that counts it), and a key that no pair holds,
// which every ordinary keystroke of a message loop costs.
#include <benchmark/benchmark.h>

#include "platform/virtual_machine.h"
#include "tavix.h"

namespace {

constexpr int kPairs = 64;
constexpr WORD kFirstKey = '!';

int commands = 0;

LRESULT CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        ++commands;
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

struct WindowSystem {
    WindowSystem() {
        tavix::platform::UseMachine(&vm);
        InitWindowSystem();
        frame = CreateWindow("NORMAL", "frame", WS_BORDER, 0, 0, 80, 25, 0, 0, 0, nullptr);
        SetWindowProc(frame, CountingProc);
        SetFocus(frame);
        table = CreateAcceleratorTable();
        SelectAcceleratorTable(table);
        // Keys from '!' up, commands from 1000 up.
        for (int i = 0; i < kPairs; ++i)
            AddAccelerator(static_cast<WORD>(1000 + i), static_cast<WORD>(kFirstKey + i));
    }
    tavix::vm::VirtualMachine vm;
    HWND frame = 0;
    HACCEL table = 0;
};

WindowSystem& System() {
    static WindowSystem* system = new WindowSystem;  // lives until exit, for the exit handlers
    return *system;
}

void Translate(benchmark::State& state, WORD key) {
    WindowSystem& s = System();
    for (auto _ : state) {
        MSG m = {0, WM_CHAR, key, 0, 0, 0};
        benchmark::DoNotOptimize(TranslateAccelerator(s.frame, s.table, &m));
    }
}

void BM_TranslateAcceleratorLastPair(benchmark::State& state) {
    Translate(state, kFirstKey + kPairs - 1);
    if (commands == 0) state.SkipWithError("no command was dispatched");
}
BENCHMARK(BM_TranslateAcceleratorLastPair);

void BM_TranslateAcceleratorNoPair(benchmark::State& state) {
    Translate(state, 'a');
}
BENCHMARK(BM_TranslateAcceleratorNoPair);

}  // namespace
