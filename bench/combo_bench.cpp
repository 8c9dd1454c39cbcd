// Speed of combo boxes on the virtual machine at 80x25, with lists of 10 and
// 10000 items: opening and closing a drop-down list by Alt+Down (the save
// of the screen under it, drawing it, putting the screen back), and Down in
// the closed display (the list moves and the display shows the new item).
// Neither should grow with the number of items.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/machine.h"
#include "platform/virtual_machine.h"
#include "tavix.h"

namespace {

constexpr WPARAM kKeyAltDown = 167;
constexpr WPARAM kKeyDown = 208;
constexpr WPARAM kKeyHome = 199;
constexpr WORD kShiftAlt = 0x08;

HWND Setup(int items) {
    static auto* vm = new tavix::vm::VirtualMachine;
    tavix::platform::UseMachine(vm);
    InitWindowSystem();
    HWND parent = CreateWindow("NORMAL", "Parent", WS_BORDER, 0, 0, 80, 24, 0, 0, 0, nullptr);
    ShowWindow(parent, SW_SHOW);
    HWND combo = CreateWindowCore("COMBOBOX", "", CBS_DROPDOWNLIST, 10, 2, 30, 12, 0x1F, 7, parent,
                                  0, 0, nullptr);
    for (int i = 0; i < items; ++i) {
        const std::string text = "Item " + std::to_string(i);
        SendMessage(combo, LB_INSERTSTRING, static_cast<WPARAM>(-1),
                    reinterpret_cast<LPARAM>(text.c_str()));
    }
    SendMessage(combo, LB_SETCURSEL, 0, 0);
    PaintWindowTree(parent);
    SetFocus(combo);
    return combo;
}

void Key(WPARAM key, WORD shift = 0) {
    PostMessage(0, WM_CHAR, key, shift);
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

void BM_OpenAndCloseDropDown(benchmark::State& state) {
    const HWND combo = Setup(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Key(kKeyAltDown, kShiftAlt);  // opens the list over the screen
        Key(kKeyAltDown, kShiftAlt);  // closes it, restoring what it covered
    }
    benchmark::DoNotOptimize(combo);
}
BENCHMARK(BM_OpenAndCloseDropDown)->Arg(10)->Arg(10000);

void BM_DownInTheClosedList(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    const HWND combo = Setup(items);
    int moved = 0;
    for (auto _ : state) {
        if (++moved == items) {
            Key(kKeyHome);
            moved = 0;
        } else {
            Key(kKeyDown);
        }
    }
    benchmark::DoNotOptimize(combo);
}
BENCHMARK(BM_DownInTheClosedList)->Arg(10)->Arg(10000);

}  // namespace
