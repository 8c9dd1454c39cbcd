// examples/windows in a real terminal emulator: the program runs on the
// terminal machine in a pty, libvterm shows what it writes, and the test
// operates it as a person would, with SGR mouse reports and typed keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "tests/platform/pty_terminal.h"

namespace {

using tavix::testing::PtyProgram;
using tavix::testing::SameModes;
using tavix::testing::VirtualTerminal;

// The Notes window starts at columns 2..47, rows 1..12, and is active.
constexpr int kNotesLeft = 2;
constexpr int kNotesTop = 1;
constexpr int kNotesRight = 47;
constexpr int kNotesBottom = 12;

class WindowsExample : public ::testing::Test {
  protected:
    WindowsExample() : terminal(25, 80), pty(terminal, 25, 80) {
        terminal.feed("shell$ ");
        before = pty.slaveModes();
    }

    void Start() {
        ASSERT_TRUE(pty.start(TAVIX_WINDOWS_EXAMPLE, {}));
        ASSERT_TRUE(Shows(kNotesBottom, kNotesLeft, "╚"));
        ASSERT_TRUE(pty.pumpUntil([&] { return terminal.contains("Tab next window"); }));
    }

    // Waits until the cell at (row, col) shows text and the presentation is whole.
    bool Shows(int row, int col, const std::string& text, int timeoutMs = 10000) {
        return pty.pumpUntil(
            [&] { return terminal.updateComplete() && terminal.text(row, col, 1) == text; },
            timeoutMs);
    }

    // SGR mouse reports use 1-based columns and rows.
    static std::string Report(int button, int col, int row, bool release = false) {
        return "\x1b[<" + std::to_string(button) + ";" + std::to_string(col + 1) + ";" +
               std::to_string(row + 1) + (release ? "m" : "M");
    }
    void Drag(int fromRow, int fromCol, int toRow, int toCol) {
        pty.type(Report(0, fromCol, fromRow));
        pty.type(Report(32, (fromCol + toCol) / 2, (fromRow + toRow) / 2));
        pty.type(Report(32, toCol, toRow));
        pty.type(Report(0, toCol, toRow, true));
    }
    void Click(int row, int col) {
        pty.type(Report(0, col, row));
        pty.type(Report(0, col, row, true));
    }

    VirtualTerminal terminal;
    PtyProgram pty;
    termios before;
};

TEST_F(WindowsExample, TheMouseMovesSizesMaximisesIconisesAndRestores) {
    Start();
    // Drag the title row 4 rows down and 10 columns right.
    Drag(kNotesTop, 10, kNotesTop + 4, 20);
    ASSERT_TRUE(Shows(kNotesBottom + 4, kNotesLeft + 10, "╚")) << "the window did not move";
    const int top = kNotesTop + 4, left = kNotesLeft + 10;
    const int right = kNotesRight + 10, bottom = kNotesBottom + 4;
    EXPECT_TRUE(terminal.text(top, left, right - left + 1).find("Notes") != std::string::npos);

    // Drag the bottom-right corner 2 rows down and 8 columns right.
    Drag(bottom, right, bottom + 2, right + 8);
    ASSERT_TRUE(Shows(bottom + 2, right + 8, "╝")) << "the window was not sized";

    // The last cell of the top row maximises; on the maximised window it restores.
    Click(top, right + 8);
    ASSERT_TRUE(Shows(24, 0, "╚")) << "the window was not maximised";
    Click(0, 79);
    ASSERT_TRUE(Shows(bottom + 2, left, "╚")) << "the window was not restored";
    EXPECT_TRUE(Shows(bottom + 2, right + 8, "╝"));

    // The second-last cell iconises: the frame leaves its place.
    Click(top, right + 7);
    ASSERT_TRUE(pty.pumpUntil([&] {
        return terminal.updateComplete() && terminal.text(bottom + 2, left, 1) != "╚";
    })) << "the window was not iconised";

    pty.type("\x1b");
    auto status = pty.wait();
    EXPECT_TRUE(status.exited);
    EXPECT_EQ(status.exitCode, 0);
    EXPECT_TRUE(SameModes(pty.slaveModes(), before));
    EXPECT_FALSE(terminal.altScreen);
}

TEST_F(WindowsExample, KeysMoveTheActiveWindowAndCycleTheWindows) {
    Start();
    // Ctrl+F7 starts the keyboard move; three Right arrows and one Down,
    // then Enter.
    pty.type("\x1b[18;5~");
    pty.type("\x1b[C\x1b[C\x1b[C\x1b[B\r");
    ASSERT_TRUE(Shows(kNotesBottom + 1, kNotesLeft + 3, "╚")) << "the window did not move";
    // Tab makes the next window active: its frame becomes double-lined.
    pty.type("\t");
    ASSERT_TRUE(pty.pumpUntil([&] {
        return terminal.updateComplete() &&
               terminal.text(kNotesBottom + 1, kNotesLeft + 3, 1) == "└";
    })) << "Notes stayed active after Tab";
    pty.type("\x1b");
    EXPECT_TRUE(pty.wait().exited);
}

TEST_F(WindowsExample, AResizedTerminalResizesTheDesktop) {
    Start();
    pty.resize(30, 100);
    // The desktop's light grey reaches the new bottom-right cell.
    ASSERT_TRUE(pty.pumpUntil([&] {
        if (!terminal.updateComplete()) return false;
        VTermScreenCell cell = terminal.cell(29, 99);
        return VTERM_COLOR_IS_INDEXED(&cell.bg) && cell.bg.indexed.idx == 7;
    })) << "the desktop did not grow";
    pty.type("\x1b");
    EXPECT_TRUE(pty.wait().exited);
    EXPECT_TRUE(SameModes(pty.slaveModes(), before));
}

TEST_F(WindowsExample, AResizeBringsBackEveryWindowWithoutAKey) {
    Start();
    pty.resize(30, 100);
    // Each window's frame corner and a line of its text; the status line
    // along the new bottom row.
    struct Cell {
        int row, col;
        const char* text;
    };
    const Cell shown[] = {
        {kNotesBottom, kNotesLeft, "╚"},
        {kNotesTop + 2, kNotesLeft + 2, "Drag the title row"},  // below the menu bar
        {8, 6, "┌"},
        {9, 8, "A child window"},
        {11, 69, "┘"},
        {5, 48, "ve their own"},
        {20, 56, "└"},
        {16, 63, "Clock"},
        {19, 10, "└"},
        {15, 12, "Tab cycles the windows."},
        {29, 1, "Tab next window"},
    };
    auto showing = [&](const Cell& c) {
        const std::string text = c.text;
        int length = 0;
        for (unsigned char ch : text) length += (ch & 0xC0) != 0x80;
        return terminal.text(c.row, c.col, length) == text;
    };
    pty.pumpUntil([&] {
        return terminal.updateComplete() &&
               std::all_of(std::begin(shown), std::end(shown), showing);
    });
    for (const Cell& c : shown) {
        EXPECT_TRUE(showing(c)) << "row " << c.row << " col " << c.col << " shows \""
                                << terminal.text(c.row, c.col, 20) << "\", not \"" << c.text
                                << "\"";
    }
    pty.type("\x1b");
    EXPECT_TRUE(pty.wait().exited);
}

TEST_F(WindowsExample, TheStatusLineFitsTheWidthAndStaysClearOfIcons) {
    Start();
    const std::string status =
        " Tab next window  Ctrl+F7 move  Ctrl+F8 size  Ctrl+F9 iconise  Esc quit" +
        std::string(9, ' ');
    EXPECT_EQ(terminal.text(24, 0, 80), status);
    // The Notes window offers only what works.
    EXPECT_FALSE(terminal.contains("system menu"));
    // Ctrl+F9 iconises the active window into the slot above the status line.
    pty.type("\x1b[20;5~");
    ASSERT_TRUE(pty.pumpUntil([&] {
        return terminal.updateComplete() && terminal.text(kNotesBottom, kNotesLeft, 1) != "╚" &&
               terminal.text(21, 70, 5) == "Notes";
    })) << "the icon is not above the status line";
    EXPECT_EQ(terminal.text(24, 0, 80), status);
    pty.type("\x1b");
    EXPECT_TRUE(pty.wait().exited);
}

}  // namespace

// The Notes window's menu bar is its row 2, items from column 5: Window,
// View (13) and Help (19).
class WindowsExampleMenus : public WindowsExample {
  protected:
    static constexpr int kBarRow = kNotesTop + 1;
    bool StatusShows(const std::string& text) {
        return pty.pumpUntil([&] { return terminal.updateComplete() && terminal.contains(text); });
    }
    void Quit() {
        pty.type("\x1b");
        EXPECT_TRUE(pty.wait().exited);
    }
};

TEST_F(WindowsExampleMenus, F10AndTheArrowsOpenAPopupAndEnterChooses) {
    Start();
    ASSERT_TRUE(Shows(kBarRow, 5, "W"));
    pty.type("\x1b[21~");  // F10 selects the bar
    pty.type("\x1b[B");    // Down opens Window
    ASSERT_TRUE(StatusShows("Next window")) << "the pop-up did not open";
    pty.type("\x1b[B\r");  // Move is next after the separator... Down once: Move
    ASSERT_TRUE(StatusShows("Chosen: Move (command 101)"));
    pty.type("\r");  // ends the keyboard move the command started
    Quit();
}

TEST_F(WindowsExampleMenus, AltAndALetterOpensAndAMnemonicChooses) {
    Start();
    pty.type("\x1bv");  // Alt+V opens View
    ASSERT_TRUE(StatusShows("Shadows")) << "the pop-up did not open";
    pty.type("c");
    ASSERT_TRUE(StatusShows("Chosen: Clock (command 111)"));
    Quit();
}

TEST_F(WindowsExampleMenus, TheAcceleratorTableChoosesCommandsWithoutTheMenu) {
    Start();
    pty.type("\x1bOQ");  // F2
    ASSERT_TRUE(StatusShows("Chosen: Shadows (command 110)"));
    pty.type("\x1bOR");  // F3
    ASSERT_TRUE(StatusShows("Chosen: Clock (command 111)"));
    Quit();
}

TEST_F(WindowsExampleMenus, TheMouseOpensAPopupAndChoosesAnItem) {
    Start();
    Click(kBarRow, 20);  // Help
    ASSERT_TRUE(StatusShows("About")) << "the pop-up did not open";
    // The pop-up's first row lies two rows below the bar.
    Click(kBarRow + 2, 20);
    ASSERT_TRUE(StatusShows("Chosen: About (command 130)"));
    Quit();
}

TEST_F(WindowsExampleMenus, ALoneAltOpensTheBarWhereTheTerminalSpeaksTheKeyboardProtocol) {
    Start();
    ASSERT_TRUE(
        pty.pumpUntil([&] { return terminal.bytes().find("\x1b[?u") != std::string::npos; }));
    const size_t seen = terminal.bytes().size();
    pty.type("\x1b[?0u");
    ASSERT_TRUE(pty.pumpUntil(
        [&] { return terminal.bytes().find("\x1b[>31u", seen) != std::string::npos; }));
    const auto background = [&] {
        VTermScreenCell cell = terminal.cell(kBarRow, 5);
        return VTERM_COLOR_IS_INDEXED(&cell.bg) ? cell.bg.indexed.idx : -1;
    };
    const int idle = background();
    pty.type("\x1b[57443;3u\x1b[57443;1:3u");  // Alt pressed and released alone
    // The bar shows its first item selected.
    ASSERT_TRUE(pty.pumpUntil([&] { return terminal.updateComplete() && background() != idle; }))
        << "the bar was not entered";
    pty.type("\x1b[1;1:1B\x1b[1;1:3B");  // Down, pressed and released
    ASSERT_TRUE(StatusShows("Next window")) << "the bar did not open";
    pty.type("\x1b[13u");  // Enter
    ASSERT_TRUE(StatusShows("Chosen: Next window (command 100)"));
    pty.type("\x1b[27u");
    EXPECT_TRUE(pty.wait().exited);
}
