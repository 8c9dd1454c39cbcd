// Speed of menus on the virtual machine at 80x25: opening a pop-up from a
// menu bar and closing it again (drawing it, saving the screen under it and
// its shadow, putting that back), and the same for a cascade below it.
#include <benchmark/benchmark.h>

#include "platform/machine.h"
#include "platform/virtual_machine.h"
#include "tavix.h"

namespace {

constexpr WPARAM kKeyEnter = 13;
constexpr WPARAM kKeyEsc = 27;
constexpr WPARAM kKeyRight = 205;
constexpr WPARAM kKeyDown = 208;
constexpr WPARAM kKeyF10 = 196;

struct Menus {
    HWND frame;
    HMENU bar;
    HMENU file;
    HMENU cascade;
};

Menus Setup() {
    static auto* vm = new tavix::vm::VirtualMachine;
    tavix::platform::UseMachine(vm);
    InitWindowSystem();
    Menus m = {};
    m.frame = CreateWindow("NORMAL", "Frame", WS_BORDER | WS_SYSMENU | WS_CANACTIVATE, 0, 0, 80, 24,
                           0, 0, 0, nullptr);
    m.cascade = CreatePopupMenu();
    for (UINT id = 30; id < 36; ++id) AppendMenu(m.cascade, MF_STRING, id, "Cascaded &item");
    m.file = CreatePopupMenu();
    AppendMenu(m.file, MF_POPUP, m.cascade, "&More");
    for (UINT id = 10; id < 20; ++id) AppendMenu(m.file, MF_STRING, id, "A menu &item");
    ChangeMenu(m.file, 0, nullptr, 0, MF_CHANGE | MF_BYPOSITION | MF_SHADOW);
    ChangeMenu(m.cascade, 0, nullptr, 0, MF_CHANGE | MF_BYPOSITION | MF_SHADOW);
    m.bar = CreateMenu();
    AppendMenu(m.bar, MF_POPUP, m.file, "&File");
    SetMenu(m.frame, m.bar);
    RepaintScreen();
    SetFocus(m.frame);
    return m;
}

void Key(WPARAM key) {
    PostMessage(0, WM_CHAR, key, 0);
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

void BM_OpenAndClosePopup(benchmark::State& state) {
    const Menus m = Setup();
    Key(kKeyF10);
    for (auto _ : state) {
        Key(kKeyEnter);  // opens File below the selected bar item
        Key(kKeyEsc);    // closes it and the bar
        Key(kKeyF10);
    }
    benchmark::DoNotOptimize(m.bar);
}
BENCHMARK(BM_OpenAndClosePopup);

void BM_OpenAndCloseCascade(benchmark::State& state) {
    const Menus m = Setup();
    Key(kKeyF10);
    Key(kKeyDown);
    for (auto _ : state) {
        Key(kKeyRight);  // opens the cascade of the first item
        Key(kKeyEsc);    // back to File
    }
    benchmark::DoNotOptimize(m.bar);
}
BENCHMARK(BM_OpenAndCloseCascade);

}  // namespace
