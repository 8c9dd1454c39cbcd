// The cost of the message machinery on the virtual machine: a sent message,
// a post/get/dispatch round trip, and creating plus destroying a bordered
// child window.
#include <benchmark/benchmark.h>

#include "platform/virtual_machine.h"
#include "tavix.h"

namespace {

LRESULT CountingProc(HWND, UINT message, WPARAM wParam, LPARAM) {
    return message == WM_USER ? wParam + 1 : 0;
}

struct WindowSystem {
    WindowSystem() {
        tavix::platform::UseMachine(&vm);
        InitWindowSystem();
        frame = CreateWindow("NORMAL", "frame", WS_BORDER, 0, 0, 80, 25, 0, 0, 0, nullptr);
        SetWindowProc(frame, CountingProc);
    }
    tavix::vm::VirtualMachine vm;
    HWND frame = 0;
};

WindowSystem& System() {
    static WindowSystem* system = new WindowSystem;  // lives until exit, for the exit handlers
    return *system;
}

void BM_SendMessage(benchmark::State& state) {
    HWND hwnd = System().frame;
    WPARAM n = 0;
    for (auto _ : state) {
        n = static_cast<WPARAM>(SendMessage(hwnd, WM_USER, n, 0));
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_SendMessage);

void BM_PostGetDispatch(benchmark::State& state) {
    HWND hwnd = System().frame;
    MSG m = {};
    for (auto _ : state) {
        PostMessage(hwnd, WM_USER, 1, 0);
        GetMessage(&m, 0, 0, 0);
        DispatchMessage(&m);
    }
}
BENCHMARK(BM_PostGetDispatch);

void BM_CreateDestroyBorderedChild(benchmark::State& state) {
    HWND parent = System().frame;
    for (auto _ : state) {
        HWND child = CreateWindow("NORMAL", "child", WS_CHILD | WS_BORDER, 10, 5, 30, 10, parent, 1,
                                  0, nullptr);
        DestroyWindow(child);
    }
}
BENCHMARK(BM_CreateDestroyBorderedChild);

}  // namespace
