// The terminal machine in a real terminal emulator: programs run in a pty at
// 80x25, 200x60 and wider than the machine accepts; libvterm shows what they
// wrote. The tests check the cells shown (characters and colours) and that
// the terminal's modes after the program equal those before it: the pty's
// termios, the alternate screen left, the cursor shown with its shape as
// before, the rendition reset, on a key, on the terminating signals, on the
// fatal ones, on every other signal that ends or stops the process, and
// across a stop and continue. The modes the machine turns on
// for input (mouse reports, bracketed paste, the kitty keyboard protocol
// once the terminal answers its query) are off again on every way out.
//
// The mode tests run every program of ProgramsUnderTest(): the probe
// (tests/platform/terminal_probe), which drives the terminal machine
// directly, and examples/cells, which runs the window system on it. Another
// program joins the list with its path (a compile definition in
// tests/terminal_vterm_test.cmake) and a text it shows once it waits for a
// key; it must end on any key.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <string>
#include <vector>

#include "tests/platform/pty_terminal.h"

namespace {

using tavix::testing::ProgramStatus;
using tavix::testing::PtyProgram;
using tavix::testing::SameModes;
using tavix::testing::VirtualTerminal;

struct Program {
    const char* name;
    const char* path;
    const char* readyText;
};

std::vector<Program> ProgramsUnderTest() {
    return {
        {"probe", TAVIX_TERMINAL_PROBE, "probe "},
        {"cells", TAVIX_CELLS_EXAMPLE, TAVIX_CELLS_READY},
    };
}

struct Size {
    int rows;
    int columns;
};
constexpr Size kSizes[] = {{25, 80}, {60, 200}};

// The ANSI palette index libvterm reports for each PC colour.
constexpr int kAnsiIndexOfPc[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

int IndexOf(const VTermColor& colour) {
    if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
    if (!VTERM_COLOR_IS_INDEXED(&colour)) return -2;
    return colour.indexed.idx;
}

// Every input mode turned on is turned off again, the last time after the
// last time on; every keyboard-protocol push of the last session is popped
// before the alternate screen is left.
void ExpectInputModesOff(const std::string& bytes) {
    for (const char* mode : {"1003", "1006", "2004"}) {
        const size_t on = bytes.rfind(std::string("\x1b[?") + mode + "h");
        const size_t off = bytes.rfind(std::string("\x1b[?") + mode + "l");
        EXPECT_TRUE(on == std::string::npos || (off != std::string::npos && off > on))
            << "mode " << mode << " left on";
    }
    const size_t enter = bytes.rfind("\x1b[?1049h");
    const size_t leave = bytes.rfind("\x1b[?1049l");
    if (enter == std::string::npos) return;
    int pushes = 0;
    int pops = 0;
    size_t lastPop = 0;
    // A push is CSI > flags u.
    for (size_t i = bytes.find("\x1b[>", enter); i != std::string::npos && i < leave;
         i = bytes.find("\x1b[>", i + 1)) {
        const size_t end = bytes.find_first_not_of("0123456789", i + 3);
        if (end != std::string::npos && bytes[end] == 'u') ++pushes;
    }
    for (size_t i = bytes.find("\x1b[<u", enter); i != std::string::npos && i < leave;
         i = bytes.find("\x1b[<u", i + 1)) {
        ++pops;
        lastPop = i;
    }
    EXPECT_EQ(pushes, pops) << "keyboard protocol pushes and pops";
    if (pops) {
        EXPECT_LT(lastPop, leave);
    }
}

// One program in one pty, with what the terminal was like before it.
class Session {
  public:
    Session(Size size, Program program = ProgramsUnderTest()[0])
        : program_(program),
          terminal(size.rows, size.columns),
          pty(terminal, size.rows, size.columns) {
        // Something on the normal screen, as a shell prompt would be.
        terminal.feed("shell$ ");
        before_ = pty.slaveModes();
        cursor_ = terminal.cursor;
        position_ = terminal.cursorPosition();
    }

    // Starts the program and waits until it shows its screen.
    ::testing::AssertionResult start(const std::vector<std::string>& args = {},
                                     const std::vector<std::string>& env = {}) {
        if (!pty.start(program_.path, args, env)) {
            return ::testing::AssertionFailure() << "cannot start " << program_.path;
        }
        if (!pty.pumpUntil([&] { return ready(); })) {
            return ::testing::AssertionFailure()
                   << program_.name << " never showed \"" << program_.readyText << "\"";
        }
        return ::testing::AssertionSuccess();
    }

    // The program has taken the terminal and shown a whole screen with the
    // ready text on it, written after the first newerThan bytes.
    bool ready(size_t newerThan = 0) const {
        return terminal.altScreen && terminal.updateComplete() &&
               terminal.contains(program_.readyText) &&
               terminal.bytes().find(program_.readyText, newerThan) != std::string::npos;
    }

    void expectTaken() {
        const termios modes = pty.slaveModes();
        EXPECT_EQ(modes.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
        EXPECT_EQ(modes.c_oflag & OPOST, 0u);
        EXPECT_EQ(modes.c_iflag & (ICRNL | IXON), 0u);
        EXPECT_TRUE(terminal.altScreen);
    }

    // cursorMoved: the program wrote on the normal screen after leaving.
    void expectRestored(bool cursorMoved = false) {
        EXPECT_TRUE(SameModes(pty.slaveModes(), before_)) << "termios differ";
        EXPECT_FALSE(terminal.altScreen);
        EXPECT_TRUE(terminal.cursor == cursor_);
        EXPECT_TRUE(terminal.cursorOnLeavingAltScreen == cursor_)
            << "cursor left visible " << terminal.cursorOnLeavingAltScreen.visible << " shape "
            << terminal.cursorOnLeavingAltScreen.shape << " blink "
            << terminal.cursorOnLeavingAltScreen.blink;
        EXPECT_TRUE(terminal.penIsDefault());
        EXPECT_TRUE(terminal.penDefaultOnLeavingAltScreen);
        const std::string& bytes = terminal.bytes();
        const size_t on = bytes.rfind("\x1b[?2026h");
        const size_t off = bytes.rfind("\x1b[?2026l");
        EXPECT_TRUE(on == std::string::npos || (off != std::string::npos && off > on))
            << "synchronized update left on";
        EXPECT_EQ(terminal.mouseMode, VTERM_PROP_MOUSE_NONE);
        ExpectInputModesOff(bytes);
        EXPECT_EQ(terminal.text(0, 0, 7), "shell$ ");
        if (cursorMoved) return;
        EXPECT_EQ(terminal.cursorPosition().row, position_.row);
        EXPECT_EQ(terminal.cursorPosition().col, position_.col);
    }

  private:
    Program program_;

  public:
    VirtualTerminal terminal;
    PtyProgram pty;

  private:
    termios before_;
    VirtualTerminal::CursorProps cursor_;
    VTermPos position_;
};

void ExpectProbePicture(const VirtualTerminal& terminal, int rows, int columns) {
    const std::string title =
        "probe " + std::to_string(columns) + "x" + std::to_string(rows) + " mode 3";
    EXPECT_EQ(terminal.text(0, 0, static_cast<int>(title.size())), title);
    EXPECT_EQ(IndexOf(terminal.cell(0, 0).fg), 15);
    EXPECT_EQ(IndexOf(terminal.cell(0, 0).bg), 4);
    EXPECT_EQ(IndexOf(terminal.cell(0, columns - 1).bg), 4);
    for (int pc = 0; pc < 16; ++pc) {
        const VTermScreenCell cell = terminal.cell(1, pc);
        EXPECT_EQ(cell.chars[0], static_cast<uint32_t>('A' + pc)) << "colour " << pc;
        EXPECT_EQ(IndexOf(cell.fg), kAnsiIndexOfPc[pc]) << "foreground " << pc;
        EXPECT_EQ(IndexOf(cell.bg), 0) << "foreground " << pc;
        EXPECT_FALSE(cell.attrs.bold) << "brightness comes from the colour, not bold";
    }
    for (int pc = 0; pc < 8; ++pc) {
        const VTermScreenCell cell = terminal.cell(2, pc);
        EXPECT_EQ(cell.chars[0], static_cast<uint32_t>('a' + pc)) << "background " << pc;
        EXPECT_EQ(IndexOf(cell.bg), kAnsiIndexOfPc[pc]) << "background " << pc;
        EXPECT_EQ(IndexOf(cell.fg), 15) << "background " << pc;
        EXPECT_FALSE(cell.attrs.blink);
    }
    EXPECT_TRUE(terminal.cell(2, 8).attrs.blink);
    EXPECT_EQ(IndexOf(terminal.cell(2, 9).fg), 0);
    EXPECT_EQ(IndexOf(terminal.cell(2, 9).bg), 7);
    EXPECT_EQ(terminal.text(3, 0, 16), "╔═╗║╚╝░▒▓█☺♥►▲⌂ß");
    EXPECT_EQ(terminal.text(rows - 1, 0, 1), "<");
    EXPECT_EQ(terminal.text(rows - 1, columns - 1, 1), "#");
    EXPECT_EQ(IndexOf(terminal.cell(rows - 1, columns - 1).bg), 1);
    EXPECT_EQ(IndexOf(terminal.cell(rows - 1, columns - 1).fg), 11);
    // The hardware cursor: where the probe put it, shown, underline.
    EXPECT_EQ(terminal.cursorPosition().row, 4);
    EXPECT_EQ(terminal.cursorPosition().col, 5);
    EXPECT_TRUE(terminal.cursor.visible);
    EXPECT_EQ(terminal.cursor.shape, VTERM_PROP_CURSORSHAPE_UNDERLINE);
}

TEST(TerminalMachine, ShowsTextColoursAndGlyphsAtEachSize) {
    for (const Size size : kSizes) {
        SCOPED_TRACE(std::to_string(size.columns) + "x" + std::to_string(size.rows));
        Session run(size);
        ASSERT_TRUE(run.start());
        run.expectTaken();
        ExpectProbePicture(run.terminal, size.rows, size.columns);
        run.pty.type("q");
        const ProgramStatus status = run.pty.wait();
        ASSERT_TRUE(status.exited);
        EXPECT_EQ(status.exitCode, 'q');
    }
}

TEST(TerminalMachine, KeysArriveAsTypedWithNothingTakenByTheTerminal) {
    struct KeyRow {
        const char* typed;
        int key;
    };
    const KeyRow rows[] = {
        {"q", 'q'},   {"\x03", 3},  // Ctrl-C: no SIGINT
        {"\x1a", 26},               // Ctrl-Z: no SIGTSTP
        {"\x1c", 28},               // Ctrl-\: no SIGQUIT
        {"\r", 13},                 // Enter: no translation to a line feed
        {"\x11", 17},               // Ctrl-Q: no flow control
        {"\x16", 22},               // Ctrl-V: no literal-next
        {"\x7f", 8},                // DEL is the Backspace key
    };
    for (const KeyRow& row : rows) {
        SCOPED_TRACE("key " + std::to_string(row.key));
        Session run({25, 80});
        ASSERT_TRUE(run.start());
        run.pty.type(row.typed);
        const ProgramStatus status = run.pty.wait();
        ASSERT_TRUE(status.exited);
        EXPECT_EQ(status.exitCode, row.key);
        // Nothing was echoed onto the screen.
        EXPECT_EQ(run.terminal.text(4, 0, 8), "        ");
    }
}

TEST(TerminalMachine, ThereIsOneTerminalMachineAtATime) {
    Session run({25, 80});
    ASSERT_TRUE(run.start({"second"}));
    EXPECT_TRUE(run.terminal.contains("no second machine"));
    run.pty.type("q");
    ASSERT_TRUE(run.pty.wait().exited);
    run.expectRestored();
}

std::string FileText(const std::string& path) {
    std::ifstream file(path);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

TEST(TerminalMachine, WithInputOrOutputRedirectedTheControllingTerminalShowsTheProgram) {
    const std::string file = ::testing::TempDir() + "redirected_" + std::to_string(getpid());
    struct Redirection {
        const char* name;
        tavix::testing::Launch launch;
    };
    const Redirection rows[] = {
        {"input from /dev/null", {.input = "/dev/null"}},
        {"output to a file", {.output = file}},
        {"both", {.input = "/dev/null", .output = file}},
    };
    const Program cells = ProgramsUnderTest()[1];
    for (const Redirection& row : rows) {
        SCOPED_TRACE(row.name);
        Session run({25, 80}, cells);
        ASSERT_TRUE(run.pty.start(cells.path, {}, {}, row.launch));
        ASSERT_TRUE(run.pty.pumpUntil([&] { return run.ready(); }));
        run.expectTaken();
        run.pty.type("x");
        const ProgramStatus status = run.pty.wait();
        ASSERT_TRUE(status.exited) << "signal " << status.signal;
        EXPECT_EQ(status.exitCode, 0);
        run.expectRestored();
        if (!row.launch.output.empty()) {
            EXPECT_EQ(FileText(file), "");
        }
    }
    std::remove(file.c_str());
}

TEST(TerminalMachine, WithoutATerminalTheProgramSaysSoInOneLine) {
    const std::string output = ::testing::TempDir() + "no_terminal_out_" + std::to_string(getpid());
    const std::string error = ::testing::TempDir() + "no_terminal_err_" + std::to_string(getpid());
    Session run({25, 80}, ProgramsUnderTest()[1]);
    tavix::testing::Launch launch = {
        .controllingTerminal = false, .input = "/dev/null", .output = output, .error = error};
    ASSERT_TRUE(run.pty.start(TAVIX_CELLS_EXAMPLE, {}, {}, launch));
    const ProgramStatus status = run.pty.wait();
    ASSERT_TRUE(status.exited) << "signal " << status.signal;
    EXPECT_EQ(status.exitCode, 1);
    EXPECT_EQ(FileText(error), "cells: tavix needs a terminal\n");
    EXPECT_EQ(FileText(output), "");
    EXPECT_EQ(run.terminal.bytes(), "shell$ ");
    std::remove(output.c_str());
    std::remove(error.c_str());
}

TEST(TerminalMachine, ATerminalThatCannotAddressTheCursorGetsOneLineAndNoSequences) {
    Session run({25, 80}, ProgramsUnderTest()[1]);
    ASSERT_TRUE(run.pty.start(TAVIX_CELLS_EXAMPLE, {}, {"TERM=dumb"}));
    const ProgramStatus status = run.pty.wait();
    ASSERT_TRUE(status.exited) << "signal " << status.signal;
    EXPECT_EQ(status.exitCode, 1);
    EXPECT_EQ(run.terminal.bytes(),
              "shell$ cells: tavix needs a terminal that can address the cursor (TERM is "
              "dumb)\r\n");
    EXPECT_FALSE(run.terminal.altScreen);
}

TEST(TerminalMachine, AWiderTerminalShowsItsFirst512Columns) {
    Session run({30, 600});
    ASSERT_TRUE(run.start());
    EXPECT_EQ(run.terminal.text(0, 0, 19), "probe 512x30 mode 3");
    EXPECT_EQ(run.terminal.text(29, 511, 1), "#");
    // The columns beyond stay blank (the erases of the rows run into them).
    for (int row : {0, 15, 29}) {
        EXPECT_EQ(run.terminal.text(row, 512, 88), std::string(88, ' '));
    }
    run.pty.type("x");
    EXPECT_EQ(run.pty.wait().exitCode, 'x');
    run.expectRestored();
}

TEST(TerminalMachine, SynchronizedUpdatesOnlyWhereTheTerminalSaysItHasThem) {
    for (const bool supported : {true, false}) {
        SCOPED_TRACE(supported ? "supported" : "not supported");
        Session run({25, 80});
        run.terminal.supportsSynchronizedUpdate = supported;
        ASSERT_TRUE(run.pty.start(TAVIX_TERMINAL_PROBE, {}));
        ASSERT_TRUE(run.pty.pumpUntil([&] { return run.terminal.contains("probe 80x25"); }));
        // The answers to the queries were not taken for keys.
        run.pty.type("x");
        EXPECT_EQ(run.pty.wait().exitCode, 'x');
        const std::string& bytes = run.terminal.bytes();
        const size_t query = bytes.find("\x1b[?2026$p");
        const size_t bracket = bytes.find("\x1b[?2026h");
        ASSERT_NE(query, std::string::npos);
        EXPECT_EQ(bracket != std::string::npos, supported);
        if (supported) {
            EXPECT_GT(bracket, query);
        }
    }
}

TEST(TerminalMachine, WithoutColourTheScreenIsMonochrome) {
    Session run({25, 80});
    ASSERT_TRUE(run.start({}, {"NO_COLOR=1"}));
    EXPECT_TRUE(run.terminal.contains("probe 80x25 mode 7"));
    // Blue background with bright white: a bright cell in the terminal's colours.
    const VTermScreenCell title = run.terminal.cell(0, 0);
    EXPECT_TRUE(title.attrs.bold);
    EXPECT_EQ(IndexOf(title.fg), -1);
    EXPECT_EQ(IndexOf(title.bg), -1);
    EXPECT_EQ(run.terminal.cell(1, 1).attrs.underline, 1u);  // foreground 1
    EXPECT_EQ(run.terminal.text(1, 0, 1), " ");              // black on black
    EXPECT_TRUE(run.terminal.cell(2, 8).attrs.blink);
    EXPECT_TRUE(run.terminal.cell(2, 9).attrs.reverse);
    EXPECT_FALSE(run.terminal.cell(1, 7).attrs.reverse);
    EXPECT_EQ(run.terminal.cursor.shape, VTERM_PROP_CURSORSHAPE_UNDERLINE);
    run.pty.type("q");
    EXPECT_EQ(run.pty.wait().exitCode, 'q');
    run.expectRestored();
}

TEST(TerminalMachine, WithoutAUtf8LocaleFramesUseTheLineDrawingSet) {
    for (const char* locale : {"LANG=C", "LC_ALL=POSIX"}) {
        SCOPED_TRACE(locale);
        Session run({25, 80});
        ASSERT_TRUE(run.start({}, {locale}));
        // The probe's glyph row: double frames as single lines, shades as
        // the checkerboard, the rest as ASCII stand-ins.
        EXPECT_EQ(run.terminal.text(3, 0, 16), "┌─┐│└┘▒▒▒#o+>^^s");
        EXPECT_EQ(run.terminal.bytes().find("\xe2"), std::string::npos) << "UTF-8 was sent";
        run.pty.type("q");
        ASSERT_TRUE(run.pty.wait().exited);
        run.expectRestored();
        // Text written after the program shows as text again.
        run.terminal.feed("lqk");
        EXPECT_EQ(run.terminal.text(0, 7, 3), "lqk");
    }
}

TEST(TerminalMachine, TheCellsExampleShowsItsPicture) {
    const Program cells = ProgramsUnderTest()[1];
    for (const Size size : kSizes) {
        SCOPED_TRACE(std::to_string(size.columns) + "x" + std::to_string(size.rows));
        Session run(size, cells);
        ASSERT_TRUE(run.start());
        const VirtualTerminal& t = run.terminal;
        EXPECT_EQ(t.text(0, 1, 18), "tavix cells: boxes");
        EXPECT_EQ(t.text(size.rows - 1, 1, 21), "Press any key to end.");
        // The three box styles side by side from column 1.
        EXPECT_EQ(t.text(2, 1, 2), "┌─");
        EXPECT_TRUE(t.contains("┐ ╔═"));
        EXPECT_TRUE(t.contains("╗ --"));
        EXPECT_TRUE(t.contains("single line"));
        // The glyph table in the right-hand 34 columns: row 0 starts with
        // the blank of character 0, then the smiling faces.
        const int glyphs = size.columns - 34;
        EXPECT_EQ(t.text(1, glyphs - 1, 14), " Code page 437");
        EXPECT_EQ(t.text(2, glyphs, 7), "  0 1 2");
        EXPECT_EQ(t.text(3, glyphs, 6), "0   ☺ ");
        EXPECT_EQ(t.text(3 + 0xC, glyphs, 7), "C └ ┴ ┬");
        EXPECT_EQ(t.text(3 + 0xF, glyphs, 4), "F ≡ ");
        // The menu bar's hot keys: the letter with the intensity flipped.
        int menuBars = 0;
        for (int row = 0; row < size.rows; ++row) {
            if (t.text(row, 2, 4) != "File") continue;
            ++menuBars;
            EXPECT_EQ(IndexOf(t.cell(row, 2).fg), 8);  // 78h: dark grey on light grey
            EXPECT_EQ(IndexOf(t.cell(row, 3).fg), 0);  // 70h: black on light grey
            EXPECT_EQ(IndexOf(t.cell(row, 3).bg), 7);
        }
        EXPECT_EQ(menuBars, 1);
        run.pty.type("x");
        ASSERT_TRUE(run.pty.wait().exited);
        run.expectRestored();
    }
}

TEST(TerminalMachine, TheCellsExampleShowsEveryColourPair) {
    // At 80x25 the grid has one row per background from row 10 and two
    // columns per foreground from column 1, the digit in the second.
    Session run({25, 80}, ProgramsUnderTest()[1]);
    ASSERT_TRUE(run.start());
    for (int background = 0; background < 8; ++background) {
        for (int foreground = 0; foreground < 16; ++foreground) {
            const VTermScreenCell cell = run.terminal.cell(10 + background, 2 + 2 * foreground);
            EXPECT_EQ(cell.chars[0], static_cast<uint32_t>("0123456789ABCDEF"[foreground]));
            EXPECT_EQ(IndexOf(cell.fg), kAnsiIndexOfPc[foreground])
                << "foreground " << foreground << " background " << background;
            EXPECT_EQ(IndexOf(cell.bg), kAnsiIndexOfPc[background])
                << "foreground " << foreground << " background " << background;
        }
    }
    run.pty.type("x");
    ASSERT_TRUE(run.pty.wait().exited);
}

TEST(TerminalMachine, AKeyEndsTheProgramAndTheModesComeBack) {
    for (const Program& program : ProgramsUnderTest()) {
        for (const Size size : kSizes) {
            SCOPED_TRACE(std::string(program.name) + " at " + std::to_string(size.columns) + "x" +
                         std::to_string(size.rows));
            Session run(size, program);
            ASSERT_TRUE(run.start());
            run.expectTaken();
            run.pty.type(" ");
            const ProgramStatus status = run.pty.wait();
            ASSERT_TRUE(status.exited);
            run.expectRestored();
        }
    }
}

// Sends sig to the running program, which must die by it with the terminal
// restored.
void ExpectEndsBy(Session& run, int sig) {
    run.pty.signal(sig);
    const ProgramStatus status = run.pty.wait();
    ASSERT_TRUE(status.signaled) << "exit code " << status.exitCode;
    EXPECT_EQ(status.signal, sig);
    run.expectRestored();
}

TEST(TerminalMachine, TerminatingSignalsLeaveThroughTheExitPathAndEndByTheSignal) {
    for (const Program& program : ProgramsUnderTest()) {
        for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
            SCOPED_TRACE(std::string(program.name) + " signal " + std::to_string(sig));
            Session run({25, 80}, program);
            ASSERT_TRUE(run.start());
            ExpectEndsBy(run, sig);
        }
    }
}

// Every signal whose default action ends the process, real-time ones too.
std::vector<int> EndingSignals() {
    std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT,
                                SIGBUS,  SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE,
                                SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM,
                                SIGPROF, SIGIO,   SIGPWR,    SIGSYS};
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) signals.push_back(sig);
    return signals;
}

std::string SignalName(const ::testing::TestParamInfo<int>& info) {
    if (info.param >= SIGRTMIN) return "RealTime" + std::to_string(info.param - SIGRTMIN);
    std::string name = sigabbrev_np(info.param);
    return name;
}

class EndingSignal : public ::testing::TestWithParam<int> {};

TEST_P(EndingSignal, RestoresTheTerminalAndEndsTheProgramBySignal) {
    Session run({25, 80});
    ASSERT_TRUE(run.start());
    ExpectEndsBy(run, GetParam());
}

INSTANTIATE_TEST_SUITE_P(All, EndingSignal, ::testing::ValuesIn(EndingSignals()), SignalName);

class StoppingSignal : public ::testing::TestWithParam<int> {};

// Started from a shell, as a job of its session, the program stops by the
// signal itself and takes the terminal again when continued.
TEST_P(StoppingSignal, RestoresTheTerminalStopsBySignalAndTakesItBack) {
    const int sig = GetParam();
    Session run({25, 80});
    tavix::testing::Launch job;
    job.ownSession = false;
    ASSERT_TRUE(run.pty.start(TAVIX_TERMINAL_PROBE, {}, {}, job));
    ASSERT_TRUE(run.pty.pumpUntil([&] { return run.ready(); }));
    run.pty.signal(sig);
    const ProgramStatus stopped = run.pty.wait(true);
    ASSERT_TRUE(stopped.stopped);
    EXPECT_EQ(stopped.signal, sig);
    run.expectRestored();

    const size_t seen = run.terminal.bytes().size();
    run.pty.signal(SIGCONT);
    ASSERT_TRUE(run.pty.pumpUntil([&] { return run.ready(seen); }));
    run.expectTaken();
    run.pty.type("q");
    const ProgramStatus status = run.pty.wait();
    ASSERT_TRUE(status.exited);
    EXPECT_EQ(status.exitCode, 'q');
    run.expectRestored();
}

INSTANTIATE_TEST_SUITE_P(All, StoppingSignal, ::testing::Values(SIGTSTP, SIGTTIN, SIGTTOU),
                         SignalName);

TEST(TerminalMachine, SignalsTheApplicationHandledStayItsOwn) {
    Session run({25, 80});
    ASSERT_TRUE(run.start({"own-signals"}));
    run.pty.signal(SIGHUP);  // ignored by the probe
    run.pty.signal(SIGUSR1);
    run.pty.type("q");
    const ProgramStatus status = run.pty.wait();
    ASSERT_TRUE(status.exited) << "signal " << status.signal;
    EXPECT_EQ(status.exitCode, 'u');
    run.expectRestored();
}

TEST(TerminalMachine, FatalSignalsRestoreTheTerminalAndThenKill) {
    for (const Program& program : ProgramsUnderTest()) {
        for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT}) {
            SCOPED_TRACE(std::string(program.name) + " signal " + std::to_string(sig));
            Session run({25, 80}, program);
            ASSERT_TRUE(run.start());
            run.pty.signal(sig);
            const ProgramStatus status = run.pty.wait();
            ASSERT_TRUE(status.signaled) << "exit code " << status.exitCode;
            EXPECT_EQ(status.signal, sig);
            run.expectRestored();
        }
    }
}

TEST(TerminalMachine, ACursorTheProgramHidIsShownAgain) {
    // Ends by a key, by a terminating signal and by a fatal one.
    for (int sig : {0, SIGTERM, SIGSEGV}) {
        SCOPED_TRACE("signal " + std::to_string(sig));
        Session run({25, 80});
        ASSERT_TRUE(run.start());
        run.pty.type("h");  // the probe hides its cursor
        ASSERT_TRUE(run.pty.pumpUntil([&] { return !run.terminal.cursor.visible; }));
        if (sig) {
            run.pty.signal(sig);
        } else {
            run.pty.type("q");
        }
        const ProgramStatus status = run.pty.wait();
        EXPECT_TRUE(status.exited || status.signaled);
        run.expectRestored();
    }
}

TEST(TerminalMachine, AnAbortInsideTheProgramRestoresTheTerminal) {
    Session run({25, 80});
    ASSERT_TRUE(run.start({"abort"}));
    run.pty.type("a");
    const ProgramStatus status = run.pty.wait();
    ASSERT_TRUE(status.signaled);
    EXPECT_EQ(status.signal, SIGABRT);
    run.expectRestored();
}

TEST(TerminalMachine, StopGivesTheTerminalBackAndContinueRepaints) {
    for (const Program& program : ProgramsUnderTest()) {
        SCOPED_TRACE(program.name);
        Session run({25, 80}, program);
        ASSERT_TRUE(run.start());
        run.pty.signal(SIGTSTP);
        const ProgramStatus stopped = run.pty.wait(true);
        ASSERT_TRUE(stopped.stopped);
        run.expectRestored();

        const size_t seen = run.terminal.bytes().size();
        run.pty.signal(SIGCONT);
        ASSERT_TRUE(run.pty.pumpUntil([&] { return run.ready(seen); }))
            << "no repaint after continuing";
        run.expectTaken();

        run.pty.type("q");
        ASSERT_TRUE(run.pty.wait().exited);
        run.expectRestored();
    }
}

TEST(TerminalMachine, StandardOutputIsWrittenOnTheNormalScreen) {
    Session run({25, 80});
    ASSERT_TRUE(run.start({"stdout"}));
    run.pty.type("q");
    const ProgramStatus status = run.pty.wait();
    ASSERT_TRUE(status.exited);
    EXPECT_EQ(status.exitCode, 1);
    // The line feed went through the restored output processing.
    EXPECT_EQ(run.terminal.text(0, 0, 29), "shell$ probe: standard output");
    EXPECT_EQ(run.terminal.text(1, 0, 11), "second line");
    run.expectRestored(true);
}

TEST(TerminalMachine, QuickTonesRingTheBellOnce) {
    Session run({25, 80});
    ASSERT_TRUE(run.start({"bell"}));
    EXPECT_EQ(run.terminal.bells, 0);
    run.pty.type("b");
    ASSERT_TRUE(run.pty.wait().exited);
    EXPECT_EQ(run.terminal.bells, 1);
    run.expectRestored();
}

TEST(TerminalMachine, AWaitWithADeadlineEndsAtItsTick) {
    Session run({25, 80});
    ASSERT_TRUE(run.pty.start(TAVIX_TERMINAL_PROBE, {"deadline"}));
    const ProgramStatus status = run.pty.wait();
    ASSERT_TRUE(status.exited);
    EXPECT_EQ(status.exitCode, 0);
    run.expectRestored();
}

TEST(TerminalMachine, ATerminalThatHangsUpEndsTheProgramAsSighupDoes) {
    Session run({25, 80});
    ASSERT_TRUE(run.start());
    run.pty.hangUp();
    const ProgramStatus status = run.pty.wait();
    ASSERT_TRUE(status.signaled) << "exit code " << status.exitCode;
    EXPECT_EQ(status.signal, SIGHUP);
}

TEST(TerminalMachine, AResizeGivesVideoMemoryTheNewSize) {
    Session run({25, 80});
    ASSERT_TRUE(run.start());
    run.pty.resize(30, 90);
    // The whole presentation must have arrived, not just its first rows.
    EXPECT_TRUE(run.pty.pumpUntil([&] {
        return run.terminal.updateComplete() && run.terminal.text(5, 0, 7) == "resized" &&
               run.terminal.text(29, 89, 1) == "#";
    }));
    EXPECT_EQ(run.terminal.text(0, 0, 18), "probe 90x30 mode 3");
    EXPECT_EQ(run.terminal.text(29, 89, 1), "#");
    run.pty.type("q");
    ASSERT_TRUE(run.pty.wait().exited);
    run.expectRestored();
}

// ---- Input ------------------------------------------------------------------

// The probe's "input" rows: key words, hook scan codes, the mouse.
std::string Row(const VirtualTerminal& terminal, int row) {
    std::string text = terminal.text(row, 0, 70);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(TerminalInput, SequencesArriveAsBiosKeyWordsAndALoneEscOnItsTimeout) {
    Session run({25, 80});
    ASSERT_TRUE(run.start({"input"}));
    EXPECT_EQ(run.terminal.mouseMode, VTERM_PROP_MOUSE_MOVE);
    run.pty.type(
        "\x1b[A\x1b[1;5D\x1bOP\x1b[21;2~a\x1b"
        "f\xc3\xa4\x1b[Z");
    EXPECT_TRUE(run.pty.pumpUntil([&] {
        return Row(run.terminal, 6) == "keys 48E0 73E0 3B00 5D00 1E61 2100 5684 0F00";
    })) << Row(run.terminal, 6);
    // A lone Esc: nothing follows, so the machine's wait resolves it.
    run.pty.type("\x1b");
    EXPECT_TRUE(run.pty.pumpUntil([&] { return Row(run.terminal, 6).ends_with(" 011B"); }))
        << Row(run.terminal, 6);
    run.pty.type("q");
    const ProgramStatus status = run.pty.wait();
    ASSERT_TRUE(status.exited);
    EXPECT_EQ(status.exitCode, 'q');
    run.expectRestored();
}

// The read and write system calls the program has made so far.
struct SystemCalls {
    long reads = 0;
    long writes = 0;
};
SystemCalls SystemCallsOf(pid_t pid) {
    std::istringstream io(FileText("/proc/" + std::to_string(pid) + "/io"));
    SystemCalls calls;
    std::string name;
    long value = 0;
    while (io >> name >> value) {
        if (name == "syscr:") calls.reads = value;
        if (name == "syscw:") calls.writes = value;
    }
    return calls;
}

TEST(TerminalInput, EachKeyCostsOneReadAndOneWrite) {
    Session run({25, 80});
    ASSERT_TRUE(run.start({"input"}));
    constexpr int kKeys = 12;  // the row shows 70 columns
    const SystemCalls before = SystemCallsOf(run.pty.pid());
    std::string shown = "keys";
    for (int i = 0; i < kKeys; ++i) {
        run.pty.type("a");
        shown += " 1E61";
        ASSERT_TRUE(run.pty.pumpUntil([&] { return Row(run.terminal, 6) == shown; }));
    }
    const SystemCalls after = SystemCallsOf(run.pty.pid());
    // One read takes the key; the presentation of the new row is one write.
    EXPECT_LE(after.reads - before.reads, kKeys);
    EXPECT_EQ(after.writes - before.writes, kKeys);
    run.pty.type("q");
    ASSERT_TRUE(run.pty.wait().exited);
}

TEST(TerminalInput, MouseReportsMoveTheDriversStateOneAtATime) {
    Session run({25, 80});
    ASSERT_TRUE(run.start({"input"}));
    run.pty.type("\x1b[<35;11;4M");
    EXPECT_TRUE(run.pty.pumpUntil([&] { return Row(run.terminal, 8) == "mouse 80,24 b0"; }))
        << Row(run.terminal, 8);
    // A double click in one write: each press and release is seen.
    run.pty.type("\x1b[<0;13;5M\x1b[<0;13;5m\x1b[<0;13;5M\x1b[<0;13;5m\x1b[<2;13;5M");
    EXPECT_TRUE(run.pty.pumpUntil([&] { return Row(run.terminal, 10) == "buttons 1 0 1 0 2"; }))
        << Row(run.terminal, 10);
    EXPECT_EQ(Row(run.terminal, 8), "mouse 96,32 b2");
    run.pty.type("q");
    ASSERT_TRUE(run.pty.wait().exited);
    run.expectRestored();
}

TEST(TerminalInput, ABracketedPasteArrivesWhole) {
    Session run({25, 80});
    ASSERT_TRUE(run.start({"input"}));
    run.pty.type("\x1b[200~pasted text\x1b[201~");
    EXPECT_TRUE(run.pty.pumpUntil([&] { return Row(run.terminal, 9) == "paste pasted text"; }))
        << Row(run.terminal, 9);
    EXPECT_EQ(Row(run.terminal, 6), "keys");
    run.pty.type("q");
    ASSERT_TRUE(run.pty.wait().exited);
    run.expectRestored();
}

// The terminal answers the keyboard protocol query; the machine pushes its
// flags.
bool AnswerKeyboardQuery(Session& run) {
    const size_t seen = run.terminal.bytes().size();
    run.pty.type("\x1b[?0u");
    return run.pty.pumpUntil(
        [&] { return run.terminal.bytes().find("\x1b[>31u", seen) != std::string::npos; });
}

TEST(TerminalInput, WithTheKeyboardProtocolKeyEventsReachTheHook) {
    Session run({25, 80});
    ASSERT_TRUE(run.start({"input"}));
    // Taking the terminal asked whether it speaks the protocol.
    EXPECT_NE(run.terminal.bytes().find("\x1b[?u"), std::string::npos);
    EXPECT_EQ(run.terminal.bytes().find("\x1b[>"), std::string::npos);
    ASSERT_TRUE(AnswerKeyboardQuery(run));
    // A lone Alt, then Alt+F.
    run.pty.type(
        "\x1b[57443;3u\x1b[57443;1:3u\x1b[57443;3u\x1b[102;3u\x1b[102;3:3u"
        "\x1b[57443;1:3u");
    EXPECT_TRUE(run.pty.pumpUntil([&] { return Row(run.terminal, 7) == "hook 38 B8 38 21 A1 B8"; }))
        << Row(run.terminal, 7);
    EXPECT_TRUE(run.pty.pumpUntil([&] { return Row(run.terminal, 6) == "keys 2100"; }))
        << Row(run.terminal, 6);
    run.pty.type("\x1b[113u");
    const ProgramStatus status = run.pty.wait();
    ASSERT_TRUE(status.exited);
    EXPECT_EQ(status.exitCode, 'q');
    run.expectRestored();
    EXPECT_NE(run.terminal.bytes().find("\x1b[<u"), std::string::npos);
}

TEST(TerminalInput, TheKeyboardProtocolIsPoppedOnEveryWayOut) {
    for (int sig : {0, SIGTERM, SIGHUP, SIGSEGV, SIGABRT}) {
        SCOPED_TRACE("signal " + std::to_string(sig));
        Session run({25, 80});
        ASSERT_TRUE(run.start({"input"}));
        ASSERT_TRUE(AnswerKeyboardQuery(run));
        if (sig) {
            run.pty.signal(sig);
        } else {
            run.pty.type("\x1b[113u");
        }
        const ProgramStatus status = run.pty.wait();
        EXPECT_TRUE(status.exited || status.signaled);
        run.expectRestored();
        EXPECT_NE(run.terminal.bytes().rfind("\x1b[<u"), std::string::npos);
    }
}

TEST(TerminalInput, AcrossStopAndContinueTheProtocolIsPoppedAndAskedForAgain) {
    Session run({25, 80});
    ASSERT_TRUE(run.start({"input"}));
    ASSERT_TRUE(AnswerKeyboardQuery(run));
    run.pty.signal(SIGTSTP);
    ASSERT_TRUE(run.pty.wait(true).stopped);
    run.expectRestored();
    const size_t seen = run.terminal.bytes().size();
    run.pty.signal(SIGCONT);
    ASSERT_TRUE(run.pty.pumpUntil(
        [&] { return run.terminal.bytes().find("\x1b[?u", seen) != std::string::npos; }));
    EXPECT_EQ(run.terminal.mouseMode, VTERM_PROP_MOUSE_MOVE);
    // Until the terminal answers again, keys are no key events.
    run.pty.type("\x1b[57443;3u");
    ASSERT_TRUE(AnswerKeyboardQuery(run));
    run.pty.type("\x1b[57443;1:3u");
    EXPECT_TRUE(run.pty.pumpUntil([&] { return Row(run.terminal, 7) == "hook B8"; }))
        << Row(run.terminal, 7);
    run.pty.type("\x1b[113u");
    ASSERT_TRUE(run.pty.wait().exited);
    run.expectRestored();
}

TEST(TerminalInput, AProgramThatDoesNotReadTheMouseSleepsWhileReportsWait) {
    Session run({25, 80});
    ASSERT_TRUE(run.start());  // the probe waits for a key and never reads the mouse
    run.pty.type("\x1b[<35;5;5M\x1b[<0;5;5M\x1b[<0;5;5m");
    const long before = run.pty.cpuTicks();
    const auto start = std::chrono::steady_clock::now();
    run.pty.pumpUntil(
        [&] { return std::chrono::steady_clock::now() - start > std::chrono::seconds(2); }, 4000);
    const long used = run.pty.cpuTicks() - before;
    EXPECT_LE(used, 5 * sysconf(_SC_CLK_TCK) / 100) << "clock ticks used: " << used;
    run.pty.type("q");
    const ProgramStatus status = run.pty.wait();
    ASSERT_TRUE(status.exited);
    EXPECT_EQ(status.exitCode, 'q');
}

}  // namespace
