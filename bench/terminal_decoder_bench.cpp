// Speed of the terminal decoder: typed text, a mix of key sequences, a
// stream of any-motion mouse reports, kitty key events and a large paste.
// The bytes counter gives the throughput.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/terminal_decoder.h"

namespace {

using tavix::platform::terminal::DecodedEvent;
using tavix::platform::terminal::TerminalDecoder;

// The result holds whole copies of piece, so no escape sequence is cut short and the length may
// pass bytes: the 45-byte sentence asked for 4096 gives 92 copies, 4140 bytes. An empty piece
// would never end the loop.
std::string Repeat(const std::string& piece, size_t bytes) {
    std::string out;
    while (out.size() < bytes) out += piece;
    return out;
}

void Decode(benchmark::State& state, const std::string& input, bool keyEvents) {
    std::vector<DecodedEvent> out;
    out.reserve(input.size());
    for (auto _ : state) {
        // A new decoder for each pass, so no state carries over; out is cleared but keeps the room
        // reserved before the timed loop.
        TerminalDecoder decoder;
        decoder.setKeyEvents(keyEvents);
        out.clear();
        decoder.feed(reinterpret_cast<const uint8_t*>(input.data()), input.size(), 0, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
}

void BM_TypedText(benchmark::State& state) {
    Decode(state, Repeat("The quick brown fox jumps over the lazy dog. ", 4096), false);
}
BENCHMARK(BM_TypedText);

void BM_KeySequences(benchmark::State& state) {
    Decode(state,
           Repeat("\x1b[A\x1b[1;5D\x1bOP\x1b[21;2~\x1b"
                  "f\x1b[Z\xc3\xa4",
                  4096),
           false);
}
BENCHMARK(BM_KeySequences);

void BM_MouseMotion(benchmark::State& state) {
    std::string reports;
    // Column and row wrap separately, at 200 and 60, so the numbers vary in width: report 200
    // names column 1, row 21.
    for (int i = 0; reports.size() < 4096; ++i) {
        reports +=
            "\x1b[<35;" + std::to_string(1 + i % 200) + ";" + std::to_string(1 + i % 60) + "M";
    }
    Decode(state, reports, false);
}
BENCHMARK(BM_MouseMotion);

void BM_KittyEvents(benchmark::State& state) {
    // The only input decoded with key events on, since it holds releases (the :3 forms) as well as
    // presses.
    Decode(state, Repeat("\x1b[97;;97u\x1b[97;1:3u\x1b[57441;2u\x1b[98;2;66u\x1b[57441;1:3u", 4096),
           true);
}
BENCHMARK(BM_KittyEvents);

void BM_Paste(benchmark::State& state) {
    Decode(state, "\x1b[200~" + Repeat("pasted line of text\r\n", 60000) + "\x1b[201~", false);
}
BENCHMARK(BM_Paste);

}  // namespace
