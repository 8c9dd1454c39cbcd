// mdidemo in a real terminal emulator: the demonstration runs on the
// terminal machine in a pty, libvterm shows what it writes, and the test
// operates it with typed keys and SGR mouse reports from the warning box to
// Exit.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/pty_terminal.h"

namespace {

using tavix::testing::PtyProgram;
using tavix::testing::SameModes;
using tavix::testing::VirtualTerminal;

// Keys as an xterm sends them.
const char kAltF[] =
    "\x1b"
    "f";
const char kAltC[] =
    "\x1b"
    "c";
const char kAltW[] =
    "\x1b"
    "w";
const char kAltMinus[] = "\x1b-";
const char kCtrlF4[] = "\x1b[1;5S";
const char kCtrlF6[] = "\x1b[17;5~";
const char kEsc[] = "\x1b";

// At 80x25 the frame's menu bar is row 1 and its client area rows 2 to 23.
constexpr int kBarRow = 1;
constexpr int kClientBottom = 23;

class DemoInATerminal : public ::testing::Test {
  protected:
    DemoInATerminal() : terminal(25, 80), pty(terminal, 25, 80) {
        terminal.feed("shell$ ");
        before = pty.slaveModes();
    }

    bool Until(const std::function<bool()>& done) {
        return pty.pumpUntil([&] { return terminal.updateComplete() && done(); });
    }
    bool Shows(const std::string& text) {
        return Until([&] { return terminal.contains(text); });
    }
    bool Gone(const std::string& text) {
        return Until([&] { return !terminal.contains(text); });
    }
    bool At(int row, int col, const std::string& text) {
        return Until([&] { return terminal.text(row, col, Length(text)) == text; });
    }
    static int Length(const std::string& text) {
        int n = 0;
        for (unsigned char ch : text) n += (ch & 0xC0) != 0x80;
        return n;
    }
    // The first cell showing text, as (row, column); (-1, -1) if none.
    std::pair<int, int> Find(const std::string& text) {
        for (int row = 0; row < terminal.rows(); ++row) {
            for (int col = 0; col + Length(text) <= terminal.columns(); ++col) {
                if (terminal.text(row, col, Length(text)) == text) return {row, col};
            }
        }
        return {-1, -1};
    }
    int Foreground(int row, int col) {
        VTermScreenCell cell = terminal.cell(row, col);
        return VTERM_COLOR_IS_INDEXED(&cell.fg) ? cell.fg.indexed.idx : -1;
    }
    int Background(int row, int col) {
        VTermScreenCell cell = terminal.cell(row, col);
        return VTERM_COLOR_IS_INDEXED(&cell.bg) ? cell.bg.indexed.idx : -1;
    }
    // SGR mouse reports use 1-based columns and rows.
    void Click(int row, int col) {
        const std::string at = std::to_string(col + 1) + ";" + std::to_string(row + 1);
        pty.type("\x1b[<0;" + at + "M");
        pty.type("\x1b[<0;" + at + "m");
    }

    VirtualTerminal terminal;
    PtyProgram pty;
    termios before;
};

TEST_F(DemoInATerminal, TheWholeDemonstrationByKeysAndMouse) {
    ASSERT_TRUE(pty.start(TAVIX_MDIDEMO, {}));
    ASSERT_TRUE(Shows("Just so you know...")) << "no warning box";
    pty.type("\r");
    ASSERT_TRUE(Gone("Just so you know..."));
    ASSERT_TRUE(At(0, 31, "MDI Demonstration"));

    // File, New Hello with the mouse: the bar item, then the pop-up's item.
    Click(kBarRow, 3);
    ASSERT_TRUE(Shows("New Hello")) << "the File pop-up did not open";
    auto [itemRow, itemCol] = Find("New Hello");
    Click(itemRow, itemCol);
    ASSERT_TRUE(Shows("Hello, World!")) << "no Hello window";
    ASSERT_TRUE(Shows("Color"));

    // Color, Red: the greeting turns red.
    pty.type(kAltC);
    ASSERT_TRUE(Shows("Green"));
    pty.type("r");
    ASSERT_TRUE(Gone("Green"));
    auto [helloRow, helloCol] = Find("Hello, World!");
    // The terminal numbers its colours in ANSI order: red is 1.
    ASSERT_TRUE(Until([&] { return Foreground(helloRow, helloCol) == 1; })) << "not red";

    // File, New Rectangles: its window appears and draws.
    pty.type(kAltF);
    ASSERT_TRUE(Shows("New Rectangles"));
    pty.type("r");
    ASSERT_TRUE(Shows("Rectangles")) << "no Rectangles window";
    ASSERT_TRUE(Gone("Color")) << "the bar keeps the Hello menu";
    auto [rectRow, rectCol] = Find("Rectangles");
    const int interior = Background(rectRow + 3, rectCol);
    ASSERT_TRUE(Until([&] {
        for (int row = rectRow + 1; row < kClientBottom; ++row) {
            for (int col = 4; col < 54; ++col) {
                if (Background(row, col) != interior) return true;
            }
        }
        return false;
    })) << "no rectangle was drawn";

    // Window, Tile: two windows side by side, their bottom corners on the
    // client's last row.
    pty.type(kAltW);
    ASSERT_TRUE(Shows("Arrange Icons"));
    pty.type("t");
    ASSERT_TRUE(Until([&] {
        const std::string left = terminal.text(kClientBottom, 1, 1);
        const std::string right = terminal.text(kClientBottom, 40, 1);
        return (left == "└" || left == "╚") && (right == "└" || right == "╚");
    })) << "not tiled";

    // Window, Cascade: the second window two rows and columns further in,
    // 14 rows high.
    pty.type(kAltW);
    ASSERT_TRUE(Shows("Arrange Icons"));
    pty.type("c");
    ASSERT_TRUE(At(17, 3, "╚")) << "not cascaded";

    // Ctrl+F6 activates the Hello window (the bar shows Color again), and
    // again the Rectangles window.
    pty.type(kCtrlF6);
    ASSERT_TRUE(Shows("Color")) << "Ctrl+F6 did not activate the Hello window";
    pty.type(kCtrlF6);
    ASSERT_TRUE(Gone("Color"));

    // The Rectangles window's system menu, Minimize; then Window, Arrange
    // Icons puts the icon in the bottom-right slot.
    pty.type(kAltMinus);
    ASSERT_TRUE(Shows("Minimize")) << "the child's system menu did not open";
    pty.type("n");
    ASSERT_TRUE(Shows("Color")) << "the Hello window is not active after the iconising";
    pty.type(kAltW);
    ASSERT_TRUE(Shows("Arrange Icons"));
    pty.type("i");
    ASSERT_TRUE(Until([&] {
        for (int row = kClientBottom - 4; row <= kClientBottom; ++row) {
            for (int col = 60; col < 79; ++col) {
                if (terminal.text(row, col, 3) == "Rec") return true;
            }
        }
        return false;
    })) << "the icon is not in the bottom-right slot";

    // Ctrl+F4 asks; Esc keeps the window.
    pty.type(kCtrlF4);
    ASSERT_TRUE(Shows("OK to close window?"));
    pty.type(kEsc);
    ASSERT_TRUE(Gone("OK to close window?"));
    ASSERT_TRUE(Shows("Hello, World!"));

    // Maximise from the child's system menu: the frame title joins the
    // child's, the child's system-menu item and its Restore are on the bar.
    pty.type(kAltMinus);
    ASSERT_TRUE(Shows("Maximize"));
    pty.type("x");
    ASSERT_TRUE(Shows("MDI Demonstration - Hello")) << "the title did not join";
    ASSERT_TRUE(Until([&] { return terminal.text(kBarRow, 0, 80).find("≡") != std::string::npos; }))
        << "no system-menu item on the bar: " << terminal.text(kBarRow, 0, 80);
    const int boxCol = static_cast<int>(
        Length(terminal.text(kBarRow, 0, 80).substr(0, terminal.text(kBarRow, 0, 80).find("≡"))));
    Click(kBarRow, boxCol);
    ASSERT_TRUE(Shows("Restore")) << "the bar's system-menu item did not open: "
                                  << terminal.text(kBarRow, 0, 80) << "\n"
                                  << terminal.text(kBarRow + 1, 0, 80) << "\n"
                                  << terminal.text(kBarRow + 2, 0, 80);
    pty.type("r");
    ASSERT_TRUE(Gone("MDI Demonstration - Hello")) << "not restored";
    ASSERT_TRUE(At(0, 31, "MDI Demonstration"));

    // Window, Close All: the Hello window asks, Enter closes it; the
    // Rectangles icon goes without asking.
    pty.type(kAltW);
    ASSERT_TRUE(Shows("Close All"));
    pty.type("a");
    ASSERT_TRUE(Shows("OK to close window?"));
    pty.type("\r");
    ASSERT_TRUE(Gone("Hello, World!"));
    ASSERT_TRUE(Gone("Window")) << "a child is left";

    // File, Exit: status 0 and the terminal as it was.
    pty.type(kAltF);
    ASSERT_TRUE(Shows("Exit"));
    pty.type("x");
    auto status = pty.wait();
    EXPECT_TRUE(status.exited);
    EXPECT_EQ(status.exitCode, 0);
    EXPECT_TRUE(SameModes(pty.slaveModes(), before));
    EXPECT_FALSE(terminal.altScreen);
    EXPECT_TRUE(terminal.cursor.visible);
}

}  // namespace
