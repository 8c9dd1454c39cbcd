// Speed of the presenter: a presentation in which every cell changed (at
// 80x25 and 200x60, with a desktop-like mix of attributes and box-drawing
// glyphs), one in which one cell changed, and one with no change at all,
// the last two also with frames that name only the rows written.
// The bytes counter is the size of one presentation.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/presenter.h"

namespace {

using tavix::platform::Cell;
using tavix::platform::Frame;
using tavix::platform::MakeCell;
using tavix::platform::Presenter;

// A screen of windows: rows of text in a few attributes with frame glyphs,
// so that runs of one attribute alternate with colour changes.
std::vector<Cell> Picture(int rows, int columns, int variant) {
    static const uint8_t kAttrs[] = {0x70, 0x1F, 0x1E, 0x07, 0x4F, 0x30};
    static const uint8_t kGlyphs[] = {0xC4, 0xB3, 0xDA, 0xBF, 0xB0, 0xCD};
    std::vector<Cell> cells(static_cast<size_t>(rows) * columns);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int window = (c / 20 + r / 6 + variant) % 6;
            const uint8_t ch = (c % 20 == 0) ? kGlyphs[window]
                                             : static_cast<uint8_t>('a' + (r + c + variant) % 26);
            cells[static_cast<size_t>(r) * columns + c] = MakeCell(ch, kAttrs[window]);
        }
    }
    return cells;
}

Frame FrameOf(const std::vector<Cell>& cells, int rows, int columns) {
    Frame frame;
    frame.cells = cells.data();
    frame.rows = rows;
    frame.columns = columns;
    frame.cursorStart = 0x20;  // hidden, as the window system keeps it
    return frame;
}

void BM_PresentEverythingChanged(benchmark::State& state) {
    const int columns = static_cast<int>(state.range(0));
    const int rows = static_cast<int>(state.range(1));
    // Two pictures that differ in every cell, shown in turn.
    const std::vector<Cell> pictures[2] = {Picture(rows, columns, 0), Picture(rows, columns, 1)};
    Presenter presenter;
    std::string out;
    presenter.present(FrameOf(pictures[1], rows, columns), out);
    size_t bytes = 0;
    int which = 0;
    for (auto _ : state) {
        out.clear();
        presenter.present(FrameOf(pictures[which], rows, columns), out);
        bytes = out.size();
        which ^= 1;
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetItemsProcessed(state.iterations() * rows * columns);
}
BENCHMARK(BM_PresentEverythingChanged)->Args({80, 25})->Args({200, 60});

// With a third argument of 1 the frames name the rows written, as the
// terminal machine's do (the one row changed, or none), instead of every row.
Frame Named(Frame frame, bool named, int first, int last) {
    if (named) {
        frame.firstRow = first;
        frame.lastRow = last;
    }
    return frame;
}

void BM_PresentOneCellChanged(benchmark::State& state) {
    const int columns = static_cast<int>(state.range(0));
    const int rows = static_cast<int>(state.range(1));
    std::vector<Cell> cells = Picture(rows, columns, 0);
    Presenter presenter;
    std::string out;
    presenter.present(FrameOf(cells, rows, columns), out);
    const size_t middle = static_cast<size_t>(rows / 2) * columns + columns / 2;
    const Frame frame = Named(FrameOf(cells, rows, columns), state.range(2), rows / 2, rows / 2);
    size_t bytes = 0;
    for (auto _ : state) {
        cells[middle] ^= 0x0001;  // another character, same attribute
        out.clear();
        presenter.present(frame, out);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PresentOneCellChanged)
    ->Args({80, 25, 0})
    ->Args({80, 25, 1})
    ->Args({200, 60, 0})
    ->Args({200, 60, 1});

// What the terminal machine presents while idle.
void BM_PresentNothingChanged(benchmark::State& state) {
    const int columns = static_cast<int>(state.range(0));
    const int rows = static_cast<int>(state.range(1));
    const std::vector<Cell> cells = Picture(rows, columns, 0);
    Presenter presenter;
    std::string out;
    presenter.present(FrameOf(cells, rows, columns), out);
    const Frame frame =
        Named(FrameOf(cells, rows, columns), state.range(2), tavix::platform::kMaxRows, -1);
    for (auto _ : state) {
        out.clear();
        presenter.present(frame, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_PresentNothingChanged)
    ->Args({80, 25, 0})
    ->Args({80, 25, 1})
    ->Args({200, 60, 0})
    ->Args({200, 60, 1});

}  // namespace
