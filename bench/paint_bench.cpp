// Speed of painting on the virtual machine: a full-screen repaint with 1, 10
// and 100 overlapping bordered windows at 80x25 and 200x60; a window
// whose WM_PAINT writes text into every row of its client area, alone and
// under ten windows that its text must be clipped against; and moving or
// sizing the topmost window, large or small, with the keyboard among 3, 10
// and 100 windows.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/virtual_machine.h"
#include "tavix.h"

namespace {

constexpr DWORD kFramed =
    WS_BORDER | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPSIBLINGS | WS_SHADOW;

// One machine for the whole run; each benchmark gives it its screen size
// and starts the window system on it again.
tavix::vm::VirtualMachine& Screen(int rows, int cols) {
    static auto* vm = new tavix::vm::VirtualMachine;
    vm->resize(rows, cols);
    tavix::platform::UseMachine(vm);
    InitWindowSystem();
    SendMessage(GetDesktopWindow(), WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("SCREEN"));
    return *vm;
}

// What the default window procedure does for painting: the frame and the
// shadow, then the client area in the window's colour.
LRESULT FramedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCPAINT:
            DrawFrame(hwnd, GetActiveWindow() == hwnd ? 1 : 0);
            DrawShadow(hwnd);
            return 1;
        case WM_PAINT: {
            RECT r;
            GetClientRect(hwnd, &r);
            FillScreenRect(hwnd, &r, ' ', 255);
            return 1;
        }
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

std::string textLine;

LRESULT TextProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return FramedProc(hwnd, message, wParam, lParam);
    FramedProc(hwnd, message, wParam, lParam);
    RECT r;
    GetClientRect(hwnd, &r);
    for (int row = 0; row <= r.bottom - r.top; ++row) {
        WindowTextOut(hwnd, row, 0, textLine.c_str(), 255);
    }
    return 1;
}

// n windows cascading over the screen, each overlapping the one before.
std::vector<HWND> Cascade(int n, int rows, int cols, DWORD extraStyle = 0) {
    const int width = cols * 3 / 8;
    const int height = rows * 2 / 5;
    std::vector<HWND> windows;
    for (int i = 0; i < n; ++i) {
        int x = (i * 3) % (cols - width - 2);
        int y = i % (rows - height - 1);
        HWND hwnd = CreateWindow("NORMAL", "Window title", kFramed | extraStyle, x, y, width,
                                 height, 0, 0, 0, nullptr);
        SetWindowProc(hwnd, FramedProc);
        windows.push_back(hwnd);
    }
    if (!windows.empty()) SetActiveWindowHandle(windows.back());
    return windows;
}

void DestroyAll(const std::vector<HWND>& windows) {
    SetActiveWindowHandle(0);
    for (HWND hwnd : windows) DestroyWindow(hwnd);
}

void BM_RepaintScreen(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const int cols = static_cast<int>(state.range(1));
    const int n = static_cast<int>(state.range(2));
    tavix::vm::VirtualMachine& vm = Screen(rows, cols);
    std::vector<HWND> windows = Cascade(n, rows, cols);
    for (auto _ : state) {
        RepaintScreen();
        benchmark::DoNotOptimize(vm.videoMemory());
    }
    state.SetItemsProcessed(state.iterations() * n);
    DestroyAll(windows);
}
BENCHMARK(BM_RepaintScreen)
    ->ArgNames({"rows", "cols", "windows"})
    ->Args({25, 80, 1})
    ->Args({25, 80, 10})
    ->Args({25, 80, 100})
    ->Args({60, 200, 1})
    ->Args({60, 200, 10})
    ->Args({60, 200, 100});

// A full-screen window painting text into every row, outside a full repaint
// (as UpdateWindow and a window-tree paint do), with windowsAbove windows
// over it that the text is clipped against.
void BM_TextHeavyPaint(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const int cols = static_cast<int>(state.range(1));
    const int above = static_cast<int>(state.range(2));
    tavix::vm::VirtualMachine& vm = Screen(rows, cols);
    textLine.clear();
    while (static_cast<int>(textLine.size()) < cols) textLine += "The quick brown fox jumps. ";
    HWND text = CreateWindow("NORMAL", "Text", kFramed, 0, 0, cols, rows, 0, 0, 0, nullptr);
    SetWindowProc(text, TextProc);
    std::vector<HWND> windows = Cascade(above, rows, cols);
    for (auto _ : state) {
        PaintWindowTree(text);
        benchmark::DoNotOptimize(vm.videoMemory());
    }
    state.SetItemsProcessed(state.iterations() * (rows - 2));
    DestroyAll(windows);
    DestroyWindow(text);
}
BENCHMARK(BM_TextHeavyPaint)
    ->ArgNames({"rows", "cols", "above"})
    ->Args({25, 80, 0})
    ->Args({25, 80, 10})
    ->Args({60, 200, 0})
    ->Args({60, 200, 10});

// Keyboard moves or sizes of one window, one cell there and back on
// alternate iterations, as Ctrl+F7 or Ctrl+F8, an arrow and Enter do: the
// outline, then the window at its new place and what it left.
void MoveOrSizeWithKeys(benchmark::State& state, tavix::vm::VirtualMachine& vm, HWND hwnd) {
    const WPARAM command = state.range(3) ? SC_SIZE : SC_MOVE;
    constexpr uint16_t kRight = 0x4D00;
    constexpr uint16_t kLeft = 0x4B00;
    constexpr uint16_t kEnter = 0x1C0D;
    bool back = false;
    for (auto _ : state) {
        vm.pushKeys({back ? kLeft : kRight, kEnter});
        back = !back;
        SendMessage(hwnd, WM_SYSCOMMAND, command, 0);
        benchmark::DoNotOptimize(vm.videoMemory());
    }
}

// The topmost window of the cascade.
void BM_MoveOrSize(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const int cols = static_cast<int>(state.range(1));
    const int n = static_cast<int>(state.range(2));
    tavix::vm::VirtualMachine& vm = Screen(rows, cols);
    std::vector<HWND> windows = Cascade(n, rows, cols, WS_MOVABLE | WS_SIZABLE);
    MoveOrSizeWithKeys(state, vm, windows.back());
    DestroyAll(windows);
}
BENCHMARK(BM_MoveOrSize)
    ->ArgNames({"rows", "cols", "windows", "size"})
    ->ArgsProduct({{25}, {80}, {3, 10, 100}, {0, 1}})
    ->ArgsProduct({{60}, {200}, {3, 10, 100}, {0, 1}});

// n - 1 windows in a grid over the whole screen, each overlapping its
// neighbours by a few cells, so that a small area meets only a few of them.
std::vector<HWND> Grid(int n, int rows, int cols) {
    int across = 1;
    while (across * across < n) ++across;
    const int down = (n + across - 1) / across;
    std::vector<HWND> windows;
    for (int i = 0; i < n; ++i) {
        const int x = (i % across) * cols / across;
        const int y = (i / across) * rows / down;
        HWND hwnd = CreateWindow("NORMAL", "Window title", kFramed, x, y, cols / across + 4,
                                 rows / down + 2, 0, 0, 0, nullptr);
        SetWindowProc(hwnd, FramedProc);
        windows.push_back(hwnd);
    }
    return windows;
}

// A small window (16 by 5 cells) in front of the others, moved or sized one
// cell there and back: the repaint covers its old and new places only, so
// the cost follows the windows under them, which the cascade piles up (all
// of them) and the grid spreads out (a few).
void BM_MoveOrSizeSmall(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const int cols = static_cast<int>(state.range(1));
    const int n = static_cast<int>(state.range(2));
    tavix::vm::VirtualMachine& vm = Screen(rows, cols);
    std::vector<HWND> windows =
        state.range(4) ? Grid(n - 1, rows, cols) : Cascade(n - 1, rows, cols);
    HWND small = CreateWindow("NORMAL", "Small", kFramed | WS_MOVABLE | WS_SIZABLE, cols / 3,
                              rows / 3, 16, 5, 0, 0, 0, nullptr);
    SetWindowProc(small, FramedProc);
    windows.push_back(small);
    SetActiveWindowHandle(small);
    RepaintScreen();
    MoveOrSizeWithKeys(state, vm, small);
    DestroyAll(windows);
}
BENCHMARK(BM_MoveOrSizeSmall)
    ->ArgNames({"rows", "cols", "windows", "size", "grid"})
    ->ArgsProduct({{25}, {80}, {3, 10, 100}, {0, 1}, {0, 1}})
    ->ArgsProduct({{60}, {200}, {3, 10, 100}, {0, 1}, {0, 1}});

}  // namespace
