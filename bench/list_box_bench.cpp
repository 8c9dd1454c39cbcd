// Speed of list boxes on the virtual machine: filling a sorted list with
// 1,000 and with 10,000 texts in random order (ten times the texts must
// cost at most twenty times the time: no quadratic insertion), and paging
// through a 10,000-item list from top to bottom with PgDn.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/support/bench_window.h"
#include "tavix.h"

namespace {

constexpr WPARAM kKeyHome = 199;
constexpr WPARAM kKeyPgDn = 209;

std::vector<std::string> Texts(int n) {
    std::vector<std::string> texts;
    std::mt19937 random(7);
    char text[32];
    for (int i = 0; i < n; ++i) {
        std::snprintf(text, sizeof text, "file%08u.txt", static_cast<unsigned>(random()));
        texts.emplace_back(text);
    }
    return texts;
}

HWND MakeList(DWORD style) {
    return CreateWindowCore("LISTBOX", "", style, 2, 2, 30, 20, 0x1E, 1,
                            tavix::bench::BenchParent(), 0, 0, nullptr);
}

void BM_AddSorted(benchmark::State& state) {
    const std::vector<std::string> texts = Texts(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        HWND lb = MakeList(LBS_SORT);
        state.ResumeTiming();
        for (const std::string& t : texts) {
            SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
        }
        state.PauseTiming();
        DestroyWindow(lb);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AddSorted)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PageThrough10000(benchmark::State& state) {
    HWND lb = MakeList(LBS_SORT);
    SendMessage(lb, WM_SETREDRAW, 0, 0);
    for (const std::string& t : Texts(10000)) {
        SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
    }
    SendMessage(lb, WM_SETREDRAW, 1, 0);
    SendMessage(lb, WM_PAINT, 0, 0);
    int pages = 0;
    for (auto _ : state) {
        SendMessage(lb, WM_CHAR, kKeyHome, 0);
        for (pages = 0; SendMessage(lb, LB_GETCURSEL, 0, 0) < 9999; ++pages) {
            SendMessage(lb, WM_CHAR, kKeyPgDn, 0);
        }
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PageThrough10000)->Unit(benchmark::kMillisecond);

}  // namespace
