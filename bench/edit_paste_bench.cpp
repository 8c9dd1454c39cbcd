// A terminal paste into edit controls on the virtual machine: 60,000
// characters into a control that scrolls both ways, as short lines and as
// one long line (the part that fits goes in at once: ten times the text
// costs about ten times the time), and 3,000 characters typed one after
// another into a word-wrapping control, the path of a control that does not
// scroll across.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/bench_window.h"
#include "tavix.h"

namespace {

using tavix::bench::BenchParent;

std::string Lines(size_t length, size_t lineLength) {
    std::string text;
    while (text.size() < length) {
        text += std::string(lineLength - 1, 'x');
        text += '\r';
    }
    text.resize(length);
    return text;
}

void Paste(benchmark::State& state, DWORD style, const std::string& text) {
    for (auto _ : state) {
        HWND edit = CreateWindowCore("EDIT", "", style, 1, 1, 78, 22, 0x1F, 1, BenchParent(), 0, 0,
                                     nullptr);
        SendMessage(edit, EM_LIMITTEXT, 0xFFFE, 0);
        SendMessage(edit, WM_PASTETEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        benchmark::DoNotOptimize(SendMessage(edit, WM_GETTEXTLENGTH, 0, 0));
        DestroyWindow(edit);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

constexpr DWORD kScrolling = ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL;

void BM_PasteLines(benchmark::State& state) {
    Paste(state, kScrolling, Lines(static_cast<size_t>(state.range(0)), 60));
}
BENCHMARK(BM_PasteLines)->Arg(6000)->Arg(60000);

void BM_PasteOneLine(benchmark::State& state) {
    Paste(state, kScrolling, std::string(static_cast<size_t>(state.range(0)), 'x'));
}
BENCHMARK(BM_PasteOneLine)->Arg(6000)->Arg(60000);

void BM_PasteTypedWrapping(benchmark::State& state) {
    std::string words;
    while (words.size() < 3000) words += "word ";
    Paste(state, ES_MULTILINE | ES_AUTOVSCROLL, words);
}
BENCHMARK(BM_PasteTypedWrapping);

}  // namespace
