// What examples/windows costs its terminal in bytes: the example runs in a
// pty with libvterm as the terminal, plays scripted sessions (start-up, 50
// keyboard moves of a window's outline, a title drag of 50 cells; the
// demonstration's File menu opened and closed 50 times; 50 characters typed
// into examples/editor) at 80x25 and 200x60, and each benchmark
// reports the bytes written, the cells that changed, the floor (terminal_floor.h: the fewest bytes
// a careful renderer could have sent for the same changes) and bytes / floor. The input is paced
// like the shared terminal benchmark's: after each event, the first output byte (or half a second)
// and then 40 ms of silence, so every event gets a presentation of its own and the figures agree
// with that benchmark.
//
// The terminal answers the queries as a plain xterm does: synchronized
// updates unknown, and the example is not told of REP (no XTERM_VERSION).
#include <benchmark/benchmark.h>
#include <vterm.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/terminal_floor.h"
#include "tests/platform/pty_terminal.h"

namespace {

using tavix::bench::FloorAttr;
using tavix::bench::FloorCell;
using tavix::bench::FloorPosition;
using tavix::bench::FloorScreen;
using tavix::bench::FloorStart;
using tavix::bench::PriceFloor;
using tavix::testing::PtyProgram;
using tavix::testing::VirtualTerminal;

constexpr int kStartupQuietMs = 300;
constexpr int kStartupLimitMs = 30000;
constexpr int kFirstByteMs = 500;
constexpr int kQuietMs = 40;
constexpr int kSettleLimitMs = 3000;

int ColourOf(const VTermColor& colour) {
    if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
        return tavix::bench::kFloorDefaultColour;
    }
    if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
    return 16 + colour.rgb.red % 216;  // not sent by the example; any palette colour
}

FloorAttr AttrOf(const VTermColor& fg, const VTermColor& bg, bool bold, bool underline, bool italic,
                 bool blink, bool reverse, bool strike) {
    using namespace tavix::bench;
    FloorAttr attr{ColourOf(fg), ColourOf(bg), 0};
    if (bold) attr.flags |= kFloorBold;
    if (underline) attr.flags |= kFloorUnderline;
    if (italic) attr.flags |= kFloorItalic;
    if (blink) attr.flags |= kFloorBlink;
    if (reverse) attr.flags |= kFloorReverse;
    if (strike) attr.flags |= kFloorStrike;
    return attr;
}

// The screen and the terminal's state after one presentation.
struct Frame {
    FloorScreen screen;
    std::optional<FloorStart> start;  // nullopt while the cursor waits to wrap
    bool cursorVisible = false;
    FloorPosition cursor;
};

// examples/windows in a pty at one size.
class Session {
  public:
    Session(int rows, int columns)
        : rows_(rows), columns_(columns), terminal_(rows, columns), pty_(terminal_, rows, columns) {
        terminal_.trackWrap = true;
        terminal_.supportsSynchronizedUpdate = false;
    }

    bool start(const char* program) {
        const std::vector<std::string> env = {
            "TERM=xterm-256color", "LANG=C.UTF-8",  "LC_ALL=C.UTF-8",
            "COLORTERM=",          "TMUX=",         "STY=",
            "VTE_VERSION=",        "TERM_PROGRAM=", "XTERM_VERSION=",
            "KITTY_WINDOW_ID="};
        if (!pty_.start(program, {}, env)) return false;
        if (!pty_.pumpUntil([&] { return !terminal_.bytes().empty(); }, kStartupLimitMs)) {
            return false;
        }
        quiet(kStartupQuietMs, kStartupLimitMs);
        return true;
    }

    // Sends one input event and waits until its presentation has arrived.
    void event(const std::string& bytes) {
        const size_t before = terminal_.bytes().size();
        pty_.type(bytes);
        pty_.pumpUntil([&] { return terminal_.bytes().size() != before; }, kFirstByteMs);
        quiet(kQuietMs, kSettleLimitMs);
    }

    Frame frame() const {
        Frame f;
        f.screen.rows = rows_;
        f.screen.columns = columns_;
        f.screen.cells.resize(static_cast<size_t>(rows_) * columns_);
        for (int r = 0; r < rows_; ++r) {
            for (int c = 0; c < columns_; ++c) {
                const VTermScreenCell cell = terminal_.cell(r, c);
                FloorCell& out = f.screen.cells[static_cast<size_t>(r) * columns_ + c];
                out.continuation = cell.chars[0] == static_cast<uint32_t>(-1);
                out.ch = (cell.chars[0] && !out.continuation) ? cell.chars[0] : U' ';
                out.attr = AttrOf(cell.fg, cell.bg, cell.attrs.bold, cell.attrs.underline != 0,
                                  cell.attrs.italic, cell.attrs.blink, cell.attrs.reverse,
                                  cell.attrs.strike);
            }
        }
        const VTermPos pos = terminal_.cursorPosition();
        f.cursor = {pos.row, pos.col};
        f.cursorVisible = terminal_.cursor.visible;
        if (!terminal_.wrapPending()) f.start = FloorStart{pos.row, pos.col, penOf()};
        return f;
    }

    // The 1-based position of a text on the screen, as a mouse report names it.
    std::optional<FloorPosition> find(const std::u32string& text) const {
        for (int r = 0; r < rows_; ++r) {
            for (int c = 0; c + static_cast<int>(text.size()) <= columns_; ++c) {
                bool match = true;
                for (size_t i = 0; i < text.size() && match; ++i) {
                    match = terminal_.cell(r, c + static_cast<int>(i)).chars[0] == text[i];
                }
                if (match) return FloorPosition{r + 1, c + 1};
            }
        }
        return std::nullopt;
    }

    size_t bytes() const { return terminal_.bytes().size(); }

  private:
    // Pumps until nothing has arrived for quietMs (at most limitMs in all).
    void quiet(int quietMs, int limitMs) {
        for (int waited = 0; waited < limitMs; waited += quietMs) {
            const size_t seen = terminal_.bytes().size();
            if (!pty_.pumpUntil([&] { return terminal_.bytes().size() != seen; }, quietMs)) return;
        }
    }

    FloorAttr penOf() const {
        VTermValue fg, bg, bold, underline, italic, blink, reverse, strike;
        VTermState* state = terminal_.state();
        vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &fg);
        vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &bg);
        vterm_state_get_penattr(state, VTERM_ATTR_BOLD, &bold);
        vterm_state_get_penattr(state, VTERM_ATTR_UNDERLINE, &underline);
        vterm_state_get_penattr(state, VTERM_ATTR_ITALIC, &italic);
        vterm_state_get_penattr(state, VTERM_ATTR_BLINK, &blink);
        vterm_state_get_penattr(state, VTERM_ATTR_REVERSE, &reverse);
        vterm_state_get_penattr(state, VTERM_ATTR_STRIKE, &strike);
        return AttrOf(fg.color, bg.color, bold.boolean, underline.number != 0, italic.boolean,
                      blink.boolean, reverse.boolean, strike.boolean);
    }

    int rows_;
    int columns_;
    VirtualTerminal terminal_;
    PtyProgram pty_;
};

// The measured part of a scenario: the bytes, and the floor of every
// presentation from one input event to the next.
class Measure {
  public:
    explicit Measure(Session& session) : session_(session), bytes_(session.bytes()) {
        frames_.push_back(session.frame());
    }
    void event(const std::string& bytes) {
        session_.event(bytes);
        frames_.push_back(session_.frame());
    }
    void report(benchmark::State& state) const {
        long cells = 0;
        long floor = 0;
        for (size_t i = 1; i < frames_.size(); ++i) {
            const Frame& before = frames_[i - 1];
            const Frame& after = frames_[i];
            const auto end =
                after.cursorVisible ? std::optional<FloorPosition>(after.cursor) : std::nullopt;
            const auto cost = PriceFloor(before.screen, after.screen, false, before.start, end);
            // Showing or hiding the cursor (CSI ?25h or l).
            const long visibility = before.cursorVisible != after.cursorVisible ? 6 : 0;
            cells += cost.changedCells;
            floor += cost.bytes + visibility;
        }
        Report(state, static_cast<long>(session_.bytes() - bytes_), cells, floor);
        state.counters["bytes/event"] = static_cast<double>(session_.bytes() - bytes_) /
                                        static_cast<double>(frames_.size() - 1);
        state.counters["floor/event"] =
            static_cast<double>(floor) / static_cast<double>(frames_.size() - 1);
    }
    static void Report(benchmark::State& state, long bytes, long cells, long floor) {
        state.counters["bytes"] = static_cast<double>(bytes);
        state.counters["cells"] = static_cast<double>(cells);
        state.counters["floor"] = static_cast<double>(floor);
        state.counters["bytes/floor"] = floor ? static_cast<double>(bytes) / floor : 0.0;
    }

  private:
    Session& session_;
    size_t bytes_;
    std::vector<Frame> frames_;
};

// xterm's encodings of the keys and mouse reports the scenarios use.
constexpr char kTab[] = "\t";
constexpr char kEnter[] = "\r";
constexpr char kCtrlF7[] = "\x1b[18;5~";
constexpr char kRight[] = "\x1b[C";
constexpr char kLeft[] = "\x1b[D";
constexpr char kQuit[] = "\x1bx";  // Alt+X
constexpr char kAltF[] =
    "\x1b"
    "f";
constexpr char kEsc[] = "\x1b";

std::string Mouse(int code, FloorPosition at, char final) {
    return "\x1b[<" + std::to_string(code) + ";" + std::to_string(at.col) + ";" +
           std::to_string(at.row) + final;
}

// The program a session runs and the events that end it.
struct Program {
    const char* path;
    std::vector<std::string> quit;
};
const Program kWindows = {TAVIX_WINDOWS_EXAMPLE, {kQuit}};
// The demonstration ends by File, Exit.
const Program kDemo = {TAVIX_MDIDEMO, {kAltF, "x"}};
// The editor asks whether to save what was typed: No.
const Program kEditor = {TAVIX_EDITOR_EXAMPLE, {kQuit, "n"}};

// A scenario: what leads up to it (not measured), its measured events, and
// what puts the program back.
struct Scenario {
    const char* name;
    std::function<void(Session&)> setup;
    std::function<void(Session&, Measure&)> steps;
    std::function<void(Session&)> teardown;
    const Program* program = &kWindows;
};

void NoSetup(Session&) {}

// Tab three times makes "Keys" the active window.
void ActivateKeys(Session& session) {
    for (int i = 0; i < 3; ++i) session.event(kTab);
}

// The active window "Keys" after Ctrl+F7: 25 cells right and back; the
// outline moves, the window itself only on Enter.
void KeyboardMoves(Session&, Measure& measure) {
    for (int i = 0; i < 25; ++i) measure.event(kRight);
    for (int i = 0; i < 25; ++i) measure.event(kLeft);
}

// The title of the active window "Keys" dragged 25 cells right and back,
// one report a cell.
void TitleDrag(Session& session, Measure& measure) {
    const std::optional<FloorPosition> title = session.find(U"Keys");
    if (!title) return;
    FloorPosition at = *title;
    measure.event(Mouse(0, at, 'M'));
    for (const int step : {1, -1}) {
        for (int i = 0; i < 25; ++i) {
            at.col += step;
            measure.event(Mouse(32, at, 'M'));
        }
    }
    measure.event(Mouse(0, at, 'm'));
}

const Scenario kScenarios[] = {
    {"KeyboardMoves",
     [](Session& s) {
         ActivateKeys(s);
         s.event(kCtrlF7);
     },
     KeyboardMoves, [](Session& s) { s.event(kEnter); }},
    {"TitleDrag", ActivateKeys, TitleDrag, NoSetup},
    // The demonstration's File menu opened with Alt+F and closed with Esc,
    // 50 times; Enter first ends the start-up warning.
    {"DemoFileMenu", [](Session& s) { s.event(kEnter); },
     [](Session&, Measure& measure) {
         for (int i = 0; i < 50; ++i) {
             measure.event(kAltF);
             measure.event(kEsc);
         }
     },
     NoSetup, &kDemo},
    // Typing into the editor's empty text: each character changes one cell
    // and moves the cursor one cell on.
    {"EditorTyping", NoSetup,
     [](Session&, Measure& measure) {
         const std::string text = "The quick brown fox jumps over the lazy dog again!";
         for (const char ch : text) measure.event(std::string(1, ch));
     },
     NoSetup, &kEditor},
};

// Each benchmark is one session at each size: the events already repeat.
void AtEachSize(benchmark::internal::Benchmark* benchmark) {
    benchmark->Args({80, 25})
        ->Args({200, 60})
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

// Starts the program at the benchmark's size, runs body on it and quits.
void RunSession(benchmark::State& state, const std::function<void(Session&)>& body,
                const Program& program = kWindows) {
    const int columns = static_cast<int>(state.range(0));
    const int rows = static_cast<int>(state.range(1));
    for (auto _ : state) {
        Session session(rows, columns);
        if (!session.start(program.path)) {
            state.SkipWithError((std::string(program.path) + " did not start").c_str());
            return;
        }
        body(session);
        for (const std::string& event : program.quit) session.event(event);
    }
}

// The first screen against a blank terminal in its default colours.
void BM_StartUp(benchmark::State& state) {
    RunSession(state, [&](Session& session) {
        const Frame shown = session.frame();
        FloorScreen blank = shown.screen;
        std::fill(blank.cells.begin(), blank.cells.end(), FloorCell{});
        const auto end =
            shown.cursorVisible ? std::optional<FloorPosition>(shown.cursor) : std::nullopt;
        const auto cost = PriceFloor(blank, shown.screen, false, FloorStart{}, end);
        Measure::Report(state, static_cast<long>(session.bytes()), cost.changedCells, cost.bytes);
    });
}
BENCHMARK(BM_StartUp)->Apply(AtEachSize);

void RunScenario(benchmark::State& state, const Scenario& scenario) {
    RunSession(
        state,
        [&](Session& session) {
            scenario.setup(session);
            Measure measure(session);
            scenario.steps(session, measure);
            measure.report(state);
            scenario.teardown(session);
        },
        *scenario.program);
}

const bool kRegistered = [] {
    for (const Scenario& scenario : kScenarios) {
        benchmark::RegisterBenchmark((std::string("BM_") + scenario.name).c_str(), RunScenario,
                                     scenario)
            ->Apply(AtEachSize);
    }
    return true;
}();

}  // namespace
