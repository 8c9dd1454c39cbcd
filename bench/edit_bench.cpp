// Speed of edit controls on the virtual machine: typing 10,000 characters
// into a multi-line edit (the caret line redrawn after each), and typing
// one character and pasting a line in the middle of a 4 KiB and of a 64 KiB
// text (the cost of an edit must not grow with the text).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/bench_window.h"
#include "tavix.h"

namespace {

HWND MakeEdit() {
    HWND edit = CreateWindowCore("EDIT", "", WS_BORDER | WS_VSCROLL | ES_AUTOVSCROLL, 1, 1, 70, 20,
                                 0x1E, 1, tavix::bench::BenchParent(), 0, 0, nullptr);
    SendMessage(edit, EM_LIMITTEXT, 0, 0);
    SetFocus(edit);
    return edit;
}

// Lines of words, as typed text wraps them.
std::string Prose(size_t bytes) {
    std::string text;
    const char* const words[] = {"the ",  "quick ", "brown ", "fox ", "jumps ",
                                 "over ", "a ",     "lazy ",  "dog; "};
    size_t column = 0;
    for (size_t i = 0; text.size() < bytes; ++i) {
        const std::string word = words[i % 9];
        if (column + word.size() > 60) {
            text += '\n';
            column = 0;
        }
        text += word;
        column += word.size();
    }
    text.resize(bytes);
    return text;
}

void BM_Type10000(benchmark::State& state) {
    const std::string text = Prose(10000);
    for (auto _ : state) {
        state.PauseTiming();
        HWND edit = MakeEdit();
        state.ResumeTiming();
        for (char ch : text) {
            SendMessage(edit, WM_CHAR, ch == '\n' ? 13 : static_cast<unsigned char>(ch), 0);
        }
        state.PauseTiming();
        DestroyWindow(edit);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Type10000)->Unit(benchmark::kMillisecond);

// One character typed in the middle of the text and deleted again.
void BM_TypeInMiddle(benchmark::State& state) {
    HWND edit = MakeEdit();
    const std::string text = Prose(static_cast<size_t>(state.range(0)) - 2);
    SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    const auto middle = static_cast<WORD>(text.size() / 2);
    SendMessage(edit, EM_SETSEL, 0, MAKELONG(middle, middle));
    SendMessage(edit, WM_CHAR, 205, 0);
    for (auto _ : state) {
        SendMessage(edit, WM_CHAR, 'x', 0);
        SendMessage(edit, WM_CHAR, 8, 0);
    }
    DestroyWindow(edit);
}
BENCHMARK(BM_TypeInMiddle)->Arg(4 * 1024)->Arg(64 * 1024 - 1);

// A line pasted in the middle of the text, then selected and cleared.
void BM_PasteInMiddle(benchmark::State& state) {
    HWND edit = MakeEdit();
    const std::string text = Prose(static_cast<size_t>(state.range(0)) - 64);
    SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    const auto middle = static_cast<WORD>(text.size() / 2);
    const char line[] = "an inserted line of some forty characters\n";
    const auto length = static_cast<WORD>(sizeof line - 1);
    OpenClipboard(edit);
    SetClipboardData(CF_TEXT, line);
    CloseClipboard();
    for (auto _ : state) {
        SendMessage(edit, EM_SETSEL, 0, MAKELONG(middle, middle));
        SendMessage(edit, WM_PASTE, 0, 0);
        SendMessage(edit, EM_SETSEL, 0, MAKELONG(middle, middle + length));
        SendMessage(edit, WM_CLEAR, 0, 0);
    }
    if (SendMessage(edit, WM_GETTEXTLENGTH, 0, 0) != static_cast<LRESULT>(text.size())) {
        state.SkipWithError("the text changed");
    }
    DestroyWindow(edit);
}
BENCHMARK(BM_PasteInMiddle)->Arg(4 * 1024)->Arg(64 * 1024 - 1);

}  // namespace
