// examples/editor in a real terminal emulator: the program runs on the
// terminal machine in a pty with libvterm as the terminal, opens a file,
// takes typed text, a click of the mouse and a bracketed paste, copies to
// the terminal's clipboard with OSC 52 and saves; the file on disk then
// holds what was typed. The paste brackets are switched off again however
// the program ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "tests/platform/pty_terminal.h"

namespace {

using tavix::testing::PtyProgram;
using tavix::testing::SameModes;
using tavix::testing::VirtualTerminal;

constexpr char kPasteOn[] = "\x1b[?2004h";
constexpr char kPasteOff[] = "\x1b[?2004l";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string Base64(const std::string& bytes) {
    static const char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 2]);
        out += kDigits[v >> 18];
        out += kDigits[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[v & 63] : '=';
    }
    return out;
}

class EditorInATerminal : public ::testing::Test {
  protected:
    EditorInATerminal() : terminal(25, 80), pty(terminal, 25, 80) {
        char name[] = "/tmp/editor-vterm-XXXXXX";
        dir = mkdtemp(name);
        path = dir + "/notes.txt";
        std::ofstream(path, std::ios::binary) << "alpha\nbeta\n";
        before = pty.slaveModes();
    }
    ~EditorInATerminal() override { std::system(("rm -rf " + dir).c_str()); }

    void Start() {
        ASSERT_TRUE(pty.start(TAVIX_EDITOR_EXAMPLE, {path}, {"TAVIX_OSC52=1"}));
        ASSERT_TRUE(Showing("alpha"));
    }
    bool Showing(const std::string& text) {
        return pty.pumpUntil([&] { return terminal.updateComplete() && terminal.contains(text); });
    }
    // Where an ASCII text starts on the screen.
    std::optional<std::pair<int, int>> Find(const std::string& text) const {
        const int length = static_cast<int>(text.size());
        for (int row = 0; row < terminal.rows(); ++row) {
            for (int col = 0; col + length <= terminal.columns(); ++col) {
                if (terminal.text(row, col, length) == text) return std::make_pair(row, col);
            }
        }
        return std::nullopt;
    }
    void Click(int row, int col) {
        const std::string at = std::to_string(col + 1) + ";" + std::to_string(row + 1);
        pty.type("\x1b[<0;" + at + "M");
        pty.type("\x1b[<0;" + at + "m");
    }
    std::string Screen() const {
        std::string out;
        for (int row = 0; row < terminal.rows(); ++row) {
            out += terminal.text(row, 0, terminal.columns()) + "\n";
        }
        return out;
    }
    // The paste brackets were switched off after they were last switched on.
    bool PasteModeRestored() const {
        const std::string& bytes = terminal.bytes();
        const size_t on = bytes.rfind(kPasteOn);
        const size_t off = bytes.rfind(kPasteOff);
        return on != std::string::npos && off != std::string::npos && off > on;
    }

    VirtualTerminal terminal;
    PtyProgram pty;
    termios before;
    std::string dir;
    std::string path;
};

TEST_F(EditorInATerminal, TypingAClickAPasteAndASaveLeaveWhatWasTypedOnDisk) {
    Start();
    pty.type("X");  // at the start of the text
    ASSERT_TRUE(Showing("Xalpha"));
    const auto beta = Find("beta");
    ASSERT_TRUE(beta.has_value());
    Click(beta->first, beta->second + 2);  // between "be" and "ta"
    // Keys go before mouse reports that came with them: the click first.
    ASSERT_TRUE(pty.pumpUntil([&] {
        const VTermPos at = terminal.cursorPosition();
        return at.row == beta->first && at.col == beta->second + 2;
    })) << "the click did not move the caret";
    pty.type("Y");
    ASSERT_TRUE(Showing("beYta")) << Screen();
    // The paste's line end is a line break here; an escape sequence inside
    // is text, never a key (ESC [ A would be Up).
    pty.type("\x1b[200~P1\r\n\x1b[AP2\x1b[201~");
    ASSERT_TRUE(Showing("[AP2ta"));
    ASSERT_TRUE(Showing("beYP1"));

    // Select All and Copy reach the terminal's clipboard.
    const std::string text = "Xalpha\nbeYP1\n[AP2ta\n";
    pty.type("\x01\x03");
    ASSERT_TRUE(pty.pumpUntil([&] {
        return terminal.bytes().find("\x1b]52;c;" + Base64(text) + "\x1b\\") != std::string::npos;
    })) << "no OSC 52 write of the text";
    // Nothing ever asks the terminal for its clipboard.
    EXPECT_EQ(terminal.bytes().find("\x1b]52;c;?"), std::string::npos);

    pty.type("\x13");  // Ctrl+S
    ASSERT_TRUE(pty.pumpUntil([&] { return ReadFile(path) == text; }))
        << "the file holds \"" << ReadFile(path) << "\"";
    pty.type("\x1bx");  // Alt+X: saved, so no question
    const auto status = pty.wait();
    EXPECT_TRUE(status.exited);
    EXPECT_EQ(status.exitCode, 0);
    EXPECT_TRUE(SameModes(pty.slaveModes(), before));
    EXPECT_FALSE(terminal.altScreen);
    EXPECT_TRUE(PasteModeRestored());
}

TEST_F(EditorInATerminal, APasteSplitAcrossReadsArrivesWhole) {
    Start();
    pty.type("\x1b[200~split ");
    pty.pumpUntil([] { return false; }, 150);
    pty.type("paste\x1b[20");
    pty.pumpUntil([] { return false; }, 150);
    pty.type("1~!");
    ASSERT_TRUE(Showing("split paste!alpha"));
    pty.type("\x1bx");
    ASSERT_TRUE(Showing("Save the changes"));
    pty.type("n");
    EXPECT_TRUE(pty.wait().exited);
    EXPECT_EQ(ReadFile(path), "alpha\nbeta\n");
}

TEST_F(EditorInATerminal, ASignalLeavesThePasteBracketsOff) {
    Start();
    pty.signal(SIGTERM);
    const auto status = pty.wait();
    EXPECT_TRUE(status.signaled);
    EXPECT_EQ(status.signal, SIGTERM);
    EXPECT_TRUE(SameModes(pty.slaveModes(), before));
    EXPECT_TRUE(PasteModeRestored());
}

}  // namespace
