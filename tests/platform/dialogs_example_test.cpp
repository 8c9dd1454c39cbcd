// examples/dialogs in a real terminal emulator: the program runs on the
// terminal machine in a pty, libvterm shows what it writes, and the test
// works the dialog and its message boxes with keys and mouse clicks.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/pty_terminal.h"

namespace {

using tavix::testing::PtyProgram;
using tavix::testing::VirtualTerminal;

class DialogsExample : public ::testing::Test {
  protected:
    DialogsExample() : terminal(25, 80), pty(terminal, 25, 80) {}

    bool Shows(const std::string& text, int timeoutMs = 10000) {
        return pty.pumpUntil([&] { return terminal.updateComplete() && terminal.contains(text); },
                             timeoutMs);
    }
    bool Gone(const std::string& text, int timeoutMs = 10000) {
        return pty.pumpUntil([&] { return terminal.updateComplete() && !terminal.contains(text); },
                             timeoutMs);
    }
    bool CursorAt(int row, int col) {
        return pty.pumpUntil([&] {
            const VTermPos at = terminal.cursorPosition();
            return at.row == row && at.col == col;
        });
    }
    // SGR mouse reports use 1-based columns and rows.
    void Click(int row, int col) {
        const std::string at = std::to_string(col + 1) + ";" + std::to_string(row + 1);
        pty.type("\x1b[<0;" + at + "M");
        pty.type("\x1b[<0;" + at + "m");
    }

    VirtualTerminal terminal;
    PtyProgram pty;
};

TEST_F(DialogsExample, KeysMnemonicsAndTheMouseDriveTheDialogAndItsMessageBoxes) {
    ASSERT_TRUE(pty.start(TAVIX_DIALOGS_EXAMPLE, {}));
    ASSERT_TRUE(Shows("No message box yet"));
    // Space checks the first focus, Tab reaches the radio group, Right
    // moves to (and checks) Right.
    pty.type(" ");
    ASSERT_TRUE(Shows("[X] Check me"));
    pty.type("\t");
    pty.type("\x1b[C");
    ASSERT_TRUE(Shows("(X) Right"));
    // A click puts the caret into the one-line edit; typed text goes in.
    // In the multi-line edit the last word wraps to the next line. Keys
    // are read before mouse reports, so each click is awaited first.
    Click(4, 36);
    ASSERT_TRUE(CursorAt(4, 35));
    pty.type("Ann Lee");
    ASSERT_TRUE(Shows("[Ann Lee"));
    Click(12, 54);
    ASSERT_TRUE(CursorAt(12, 53));
    pty.type("one two three four");
    ASSERT_TRUE(Shows("one two three "));
    ASSERT_TRUE(Shows(" four "));
    // Alt+B opens the four message boxes: Enter, Esc, Y, then a click on
    // the last box's Cancel button.
    pty.type(
        "\x1b"
        "b");
    ASSERT_TRUE(Shows("A hand: OK only."));
    pty.type("\r");
    ASSERT_TRUE(Shows("A question: OK or Cancel?"));
    pty.type("\x1b");
    ASSERT_TRUE(Shows("An exclamation: Yes or No?"));
    pty.type("y");
    ASSERT_TRUE(Shows("No is the default."));
    int row = -1, col = -1;
    for (int r = 0; r < 25 && row < 0; ++r) {
        for (int c = 0; c + 6 <= 80; ++c) {
            if (terminal.text(r, c, 6) == "CANCEL") {
                row = r;
                col = c;
                break;
            }
        }
    }
    ASSERT_GE(row, 0) << "no Cancel button shown";
    Click(row, col + 2);
    ASSERT_TRUE(Shows("Answers: 1 2 4 2"));
    // A click on the dialog's OK button ends it; Enter ends the program.
    Click(13, 30);
    ASSERT_TRUE(Shows("The dialog ended with 1, check box 1, radio Right."));
    pty.type("\r");
    auto status = pty.wait();
    EXPECT_TRUE(status.exited);
    EXPECT_EQ(status.exitCode, 0);
}

TEST_F(DialogsExample, TheCombosOpenChooseAndCloseByKeysAndByTheMouse) {
    ASSERT_TRUE(pty.start(TAVIX_DIALOGS_EXAMPLE, {}));
    ASSERT_TRUE(Shows("No message box yet"));
    pty.type(
        "\x1b"
        "m");
    ASSERT_TRUE(Shows("Nothing chosen yet"));
    // Keys: Alt+D reaches the drop-down through its label, Alt+Down opens
    // it, Down twice and Enter choose Plum and close the list.
    const std::string altDown = "\x1b[1;3B";
    pty.type(
        "\x1b"
        "d");
    pty.type(altDown);
    ASSERT_TRUE(Shows("Pear"));
    pty.type("\x1b[B");
    pty.type("\x1b[B");
    pty.type("\r");
    ASSERT_TRUE(Shows("Chose Plum"));
    ASSERT_TRUE(Gone("Pear"));
    EXPECT_TRUE(terminal.contains("[Plum"));
    // The drop-down list by keys: Alt+L, Alt+Down opens it (sorted: Huge,
    // Large, Medium), Escape closes it without a choice.
    pty.type(
        "\x1b"
        "l");
    pty.type(altDown);
    ASSERT_TRUE(Shows("Medium"));
    pty.type("\x1b");
    ASSERT_TRUE(Gone("Medium"));
    // The mouse: a click on its arrow cell (row 8, column 61) opens it and
    // keeps it open, a click on Large (row 11) chooses it; another click on
    // the arrow opens it and one more closes it.
    Click(8, 61);
    ASSERT_TRUE(Shows("Medium"));
    Click(11, 52);
    ASSERT_TRUE(Shows("Chose Large"));
    ASSERT_TRUE(Gone("Medium"));
    Click(8, 61);
    ASSERT_TRUE(Shows("Medium"));
    Click(8, 61);
    ASSERT_TRUE(Gone("Medium"));
    // The simple combo box's list is always there: a click on Blue shows
    // it in the display, Down in the display moves on to Cyan.
    Click(12, 20);
    ASSERT_TRUE(Shows("Moved to Blue"));
    pty.type(
        "\x1b"
        "s");
    pty.type("\x1b[B");
    ASSERT_TRUE(Shows("Moved to Cyan"));
    // OK ends the combos' dialog; the first dialog shows what they held.
    pty.type("\r");
    ASSERT_TRUE(Shows("Combos: Cyan, Plum, Large"));
    pty.type("\x1b");
    ASSERT_TRUE(Shows("The dialog ended with 2"));
    pty.type("\r");
    auto status = pty.wait();
    EXPECT_TRUE(status.exited);
    EXPECT_EQ(status.exitCode, 0);
}

}  // namespace
