// Speed of the video driver's hot paths on the virtual machine: one span of
// a full 80-column row, and a full-screen repaint through deferred drawing
// (clear, every row written, flush).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/machine.h"
#include "platform/virtual_machine.h"
#include "tavix.h"

namespace {

constexpr char kRow[] =
    "~File  Edit  Search  View  Options  Window  Help    The quick brown fox jumps over";

void BM_WriteSpanFullRow(benchmark::State& state) {
    tavix::vm::VirtualMachine vm;
    tavix::platform::UseMachine(&vm);
    InitVideo();
    int row = 0;
    for (auto _ : state) {
        WriteSpan(row, 0, 79, 0x70, kRow);
        row = (row + 1) % 25;
        benchmark::DoNotOptimize(vm.videoMemory());
    }
    state.SetItemsProcessed(state.iterations() * 80);
    tavix::platform::UseMachine(nullptr);
}
BENCHMARK(BM_WriteSpanFullRow);

void BM_DeferredFullScreenRepaint(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const int cols = static_cast<int>(state.range(1));
    tavix::vm::VirtualMachine vm({.rows = rows, .columns = cols});
    tavix::platform::UseMachine(&vm);
    InitVideo();
    // One string as wide as the screen, so every span fills its row.
    std::string line;
    while (static_cast<int>(line.size()) < cols) line += kRow;
    line.resize(static_cast<size_t>(cols) + 1, ' ');
    for (auto _ : state) {
        BeginDeferredDrawing();
        ClearOffscreenBuffer(0x70);
        for (int r = 0; r < rows; ++r) WriteSpan(r, 0, cols - 1, 0x1F, line.c_str());
        EndDeferredDrawing();
        benchmark::DoNotOptimize(vm.videoMemory());
    }
    state.SetItemsProcessed(state.iterations() * rows * cols);
    tavix::platform::UseMachine(nullptr);
}
BENCHMARK(BM_DeferredFullScreenRepaint)->Args({25, 80})->Args({50, 132})->Args({60, 250});

}  // namespace
