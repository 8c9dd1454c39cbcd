// The terminal machine in a real terminal emulator: programs run in a pty at
// 80x25, 200x60 and wider than the machine accepts; libvterm shows what they
// wrote. The tests check the cells shown (characters and colours) and that
// the terminal's modes after the program equal those before it: the pty's
// termios, the alternate screen left, the cursor shown with its shape as
// before, the rendition reset, on a key, on the terminating signals, on the
// fatal ones and across a stop and continue.
//
// The mode tests run every program of ProgramsUnderTest(): the probe
// (tests/platform/terminal_probe), which drives the terminal machine
// directly, and examples/cells, which runs the window system on it. Another
// program joins the list with its path (a compile definition in
// tests/terminal_vterm_test.cmake) and a text it shows once it waits for a
// key; it must end on any key.
#include <gtest/gtest.h>
#include <signal.h>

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

TEST(TerminalMachine, KeysArriveAsTheBytesTypedWithNothingTakenByTheTerminal) {
    struct KeyRow {
        const char* typed;
        int key;
    };
    const KeyRow rows[] = {
        {"q", 'q'},    {"\x03", 3},  // Ctrl-C: no SIGINT
        {"\x1a", 26},                // Ctrl-Z: no SIGTSTP
        {"\x1c", 28},                // Ctrl-\: no SIGQUIT
        {"\r", 13},                  // Enter: no translation to a line feed
        {"\x11", 17},                // Ctrl-Q: no flow control
        {"\x16", 22},                // Ctrl-V: no literal-next
        {"\x7f", 127},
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

TEST(TerminalMachine, AWiderTerminalShowsItsFirst512Columns) {
    Session run({30, 600});
    ASSERT_TRUE(run.start());
    EXPECT_EQ(run.terminal.text(0, 0, 19), "probe 512x30 mode 3");
    EXPECT_EQ(run.terminal.text(29, 511, 1), "#");
    EXPECT_EQ(run.terminal.text(29, 512, 88), std::string(88, ' '));
    EXPECT_EQ(IndexOf(run.terminal.cell(0, 512).bg), -1);
    run.pty.type("x");
    EXPECT_EQ(run.pty.wait().exitCode, 'x');
    run.expectRestored();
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
    EXPECT_EQ(run.terminal.cell(1, 1).attrs.underline, 1u);                   // foreground 1
    EXPECT_EQ(run.terminal.cell(1, 0).chars[0], static_cast<uint32_t>(' '));  // black on black
    EXPECT_TRUE(run.terminal.cell(2, 8).attrs.blink);
    EXPECT_TRUE(run.terminal.cell(2, 9).attrs.reverse);
    EXPECT_FALSE(run.terminal.cell(1, 7).attrs.reverse);
    EXPECT_EQ(run.terminal.cursor.shape, VTERM_PROP_CURSORSHAPE_UNDERLINE);
    run.pty.type("q");
    EXPECT_EQ(run.pty.wait().exitCode, 'q');
    run.expectRestored();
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

TEST(TerminalMachine, TerminatingSignalsLeaveThroughTheExitPath) {
    for (const Program& program : ProgramsUnderTest()) {
        for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
            SCOPED_TRACE(std::string(program.name) + " signal " + std::to_string(sig));
            Session run({25, 80}, program);
            ASSERT_TRUE(run.start());
            run.pty.signal(sig);
            const ProgramStatus status = run.pty.wait();
            ASSERT_TRUE(status.exited) << "signal " << status.signal;
            EXPECT_EQ(status.exitCode, 128 + sig);
            run.expectRestored();
        }
    }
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

TEST(TerminalMachine, ATerminalThatHangsUpEndsTheProgramThroughTheExitPath) {
    Session run({25, 80});
    ASSERT_TRUE(run.start());
    run.pty.hangUp();
    const ProgramStatus status = run.pty.wait();
    ASSERT_TRUE(status.exited);
    EXPECT_EQ(status.exitCode, 128 + SIGHUP);
}

TEST(TerminalMachine, AResizeIsRecordedForTheWindowSystem) {
    Session run({25, 80});
    ASSERT_TRUE(run.start());
    run.pty.resize(30, 90);
    EXPECT_TRUE(run.pty.pumpUntil([&] { return run.terminal.text(5, 0, 7) == "resized"; }));
    run.pty.type("q");
    ASSERT_TRUE(run.pty.wait().exited);
    run.expectRestored();
}

}  // namespace
