// Speed of the MDI arrangements on the virtual machine at 80x25: tiling
// and cascading 10 and 100 children, each with the full repaint that ends
// it, and activating each of 10 and 100 cascaded children in turn (the
// lowest one each time, so every activation raises, redraws and moves the
// check mark).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/machine.h"
#include "platform/virtual_machine.h"
#include "tavix.h"

namespace {

// Times three MDI messages sent to a client window with n children; each benchmark builds its own
// Session first, so only the message loop is measured. The Session constructor stores the new
// client window in this global, because FrameProc is a plain callback with no Session to ask, and
// the benchmarks send their messages to the same handle. Only one Session can therefore be in use
// at a time.
HWND client = 0;

LRESULT FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefFrameProc(hwnd, client, message, wParam, lParam);
}

struct Session {
    HWND frame = 0;
    std::vector<HWND> children;

    explicit Session(int n) {
        static auto* vm = new tavix::vm::VirtualMachine;
        // Google Benchmark may call a benchmark function several times while it settles the
        // iteration count, so Sessions come and go. The static initializer keeps the machine, the
        // window system and both class registrations to one setup per process.
        static bool once = [] {
            tavix::platform::UseMachine(vm);
            InitWindowSystem();
            InitMDI();
            WNDCLASS frameClass = {};
            frameClass.lpszClassName = "BenchFrame";
            frameClass.lpfnWndProc = FrameProc;
            RegisterClass(&frameClass);
            WNDCLASS childClass = {};
            childClass.lpszClassName = "BenchChild";
            childClass.lpfnWndProc = DefMDIChildProc;
            RegisterClass(&childClass);
            return true;
        }();
        (void)once;
        const HMENU windowMenu = CreatePopupMenu();
        AppendMenu(windowMenu, MF_STRING, 30, "&Cascade");
        const HMENU bar = CreateMenu();
        AppendMenu(bar, MF_POPUP, windowMenu, "&Window");
        frame = CreateWindow("BenchFrame", "Frame", WS_BORDER | WS_CANACTIVATE, 0, 0, 80, 25, 0,
                             bar, 0, nullptr);
        // Child ids count up from 100, clear of the menu command 30.
        CLIENTCREATESTRUCT ccs = {windowMenu, 100};
        client = CreateWindow("MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0, 0, frame,
                              1, 0, &ccs);
        for (int i = 0; i < n; ++i) {
            MDICREATESTRUCT mcs = {
                "BenchChild",  "Child", 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                CW_USEDEFAULT, 0,       0};
            children.push_back(static_cast<HWND>(
                SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs))));
        }
    }
    ~Session() { DestroyWindow(frame); }
};

void BM_Tile(benchmark::State& state) {
    Session session(static_cast<int>(state.range(0)));
    for (auto _ : state) SendMessage(client, WM_MDITILE, 0, 0);
}
BENCHMARK(BM_Tile)->Arg(10)->Arg(100);

void BM_Cascade(benchmark::State& state) {
    Session session(static_cast<int>(state.range(0)));
    for (auto _ : state) SendMessage(client, WM_MDICASCADE, 0, 0);
}
BENCHMARK(BM_Cascade)->Arg(10)->Arg(100);

void BM_ActivateEachInTurn(benchmark::State& state) {
    Session session(static_cast<int>(state.range(0)));
    SendMessage(client, WM_MDICASCADE, 0, 0);
    for (auto _ : state) {
        for (size_t i = 0; i < session.children.size(); ++i) {
            // children[0] is only a way into the sibling list. Raising the lowest child makes
            // another one the lowest, so one timed iteration over 10 children stands for 10
            // activations.
            SendMessage(client, WM_MDIACTIVATE, GetWindow(session.children[0], GW_HWNDLAST), 0);
        }
    }
}
BENCHMARK(BM_ActivateEachInTurn)->Arg(10)->Arg(100);

}  // namespace
