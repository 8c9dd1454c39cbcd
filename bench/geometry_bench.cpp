// Moving a window one cell on the virtual machine: MoveWindowTo (the window,
// its children with their WM_MOVE each, its frame scroll bars) followed by
// the full-screen repaint that shows it, at 80x25 and 200x60, among 1, 10
// and 100 overlapping bordered windows. The moved window goes back and forth
// between two columns.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/virtual_machine.h"
#include "screen/screen_internal.h"
#include "tavix.h"

namespace {

struct WindowSystem {
    WindowSystem() {
        tavix::platform::UseMachine(&vm);
        InitWindowSystem();
    }
    tavix::vm::VirtualMachine vm;
};

WindowSystem& System() {
    static WindowSystem* system = new WindowSystem;  // lives until exit, for the exit handlers
    return *system;
}

// A screen of the given size with `others` overlapping bordered windows
// below a bordered window that has two children and a vertical scroll bar.
class Scene {
  public:
    Scene(int columns, int rows, int others) {
        WindowSystem& system = System();
        if (system.vm.columns() != columns || system.vm.rows() != rows) {
            system.vm.resize(rows, columns);
            tavix::screen::ScreenSizeChanged();
        }
        for (int i = 0; i < others; ++i) {
            int x = (i * 7) % (columns - 20);
            int y = (i * 3) % (rows - 8);
            windows_.push_back(CreateWindow("NORMAL", "window", WS_BORDER | WS_SHADOW, x, y, 20, 8,
                                            0, 0, 0, nullptr));
        }
        moved_ = CreateWindow("NORMAL", "moved", WS_BORDER | WS_VSCROLL | WS_CANACTIVATE, 10, 4, 40,
                              12, 0, 0, 0, nullptr);
        windows_.push_back(moved_);
        CreateWindow("NORMAL", "a", WS_CHILD | WS_BORDER, 12, 6, 15, 4, moved_, 1, 0, nullptr);
        CreateWindow("NORMAL", "b", WS_CHILD | WS_BORDER, 30, 6, 15, 4, moved_, 2, 0, nullptr);
        CreateWindow("SCROLLBAR", nullptr, WS_CHILD | WS_VSCROLL, 49, 5, 1, 10, moved_, 0, 0,
                     nullptr);
        RepaintScreen();
    }
    ~Scene() {
        for (HWND hwnd : windows_) DestroyWindow(hwnd);
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    HWND moved() const { return moved_; }

  private:
    std::vector<HWND> windows_;
    HWND moved_ = 0;
};

void BM_MoveWindowOneCell(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                static_cast<int>(state.range(2)));
    int col = 10;
    for (auto _ : state) {
        col = col == 10 ? 11 : 10;
        MoveWindowTo(scene.moved(), 4, col);
        RepaintScreen();
    }
}
BENCHMARK(BM_MoveWindowOneCell)
    ->ArgNames({"cols", "rows", "windows"})
    ->Args({80, 25, 1})
    ->Args({80, 25, 10})
    ->Args({80, 25, 100})
    ->Args({200, 60, 1})
    ->Args({200, 60, 10})
    ->Args({200, 60, 100});

// The move alone, without the repaint.
void BM_MoveWindowToOnly(benchmark::State& state) {
    Scene scene(80, 25, 10);
    int col = 10;
    for (auto _ : state) {
        col = col == 10 ? 11 : 10;
        MoveWindowTo(scene.moved(), 4, col);
    }
}
BENCHMARK(BM_MoveWindowToOnly);

}  // namespace
