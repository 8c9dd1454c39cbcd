// examples/files in a real terminal emulator: the file chooser runs on the
// terminal machine in a pty over a directory tree built by the test, and
// the test browses it as a person would, by keys, clicks, double clicks,
// the mouse wheel and the list's scroll bar.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/platform/pty_terminal.h"

namespace {

namespace fs = std::filesystem;
using tavix::testing::PtyProgram;
using tavix::testing::SameModes;
using tavix::testing::VirtualTerminal;

// The list's items are rows 7 to 18 from column 11; its scroll bar is
// column 53, with its arrows on rows 7 and 18. The current directory shows
// on row 3.
constexpr int kFirstItemRow = 7;
constexpr int kItemColumn = 11;
constexpr int kBarColumn = 53;
constexpr int kBarDownRow = 18;
constexpr int kPathRow = 3;

class FilesExample : public ::testing::Test {
  protected:
    FilesExample() : terminal(25, 80), pty(terminal, 25, 80) {
        root = fs::temp_directory_path() / ("tavix-files-" + std::to_string(getpid()));
        fs::create_directories(root / "beta");
        std::ofstream(root / "alpha.txt") << "a";
        std::ofstream(root / "caf\xC3\xA9.txt") << "c";
        for (int i = 0; i < 40; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "f%02d.txt", i);
            std::ofstream(root / "beta" / name) << "f";
        }
        before = pty.slaveModes();
        start = fs::current_path();
        fs::current_path(root);  // the program starts here
    }
    ~FilesExample() override {
        fs::current_path(start);
        fs::remove_all(root);
    }

    bool Shows(int row, int col, const std::string& text) {
        int cells = 0;  // one per UTF-8 lead byte
        for (unsigned char c : text) cells += (c & 0xC0) != 0x80;
        return pty.pumpUntil(
            [&] { return terminal.updateComplete() && terminal.text(row, col, cells) == text; });
    }
    bool PathEndsWith(const std::string& tail) {
        return pty.pumpUntil([&] {
            std::string path = terminal.text(kPathRow, 10, 60);
            path.erase(path.find_last_not_of(' ') + 1);
            return terminal.updateComplete() && path.size() >= tail.size() &&
                   path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
        });
    }
    std::string Row(int row) { return terminal.text(row, kItemColumn, 8); }
    static std::string Report(int button, int col, int row, bool release = false) {
        return "\x1b[<" + std::to_string(button) + ";" + std::to_string(col + 1) + ";" +
               std::to_string(row + 1) + (release ? "m" : "M");
    }
    void Click(int row, int col) { pty.type(Report(0, col, row) + Report(0, col, row, true)); }

    fs::path root;
    fs::path start;
    VirtualTerminal terminal;
    PtyProgram pty;
    termios before;
};

TEST_F(FilesExample, BrowsesByKeysAndMouseAndScrollsByWheelAndScrollBar) {
    ASSERT_TRUE(pty.start(TAVIX_FILES_EXAMPLE, {}));
    // Sorted: the drive, the parent, the subdirectory, then the files; the
    // name with an accent shows its glyph.
    ASSERT_TRUE(Shows(kFirstItemRow, kItemColumn, "[-C-]"));
    EXPECT_TRUE(Shows(kFirstItemRow + 2, kItemColumn, "[beta]"));
    EXPECT_TRUE(Shows(kFirstItemRow + 4, kItemColumn, "café.txt"));
    EXPECT_TRUE(PathEndsWith(root.filename().string()));

    // Keys: Down three times reaches [beta]; Enter enters it.
    pty.type("\x1b[B\x1b[B\x1b[B\r");
    ASSERT_TRUE(PathEndsWith("/beta")) << "Enter did not enter the directory";
    ASSERT_TRUE(Shows(kFirstItemRow + 2, kItemColumn, "f00.txt"));

    // The wheel: fifteen notches down move the current item past the last
    // row, and the list scrolls three items.
    std::string notches;
    for (int i = 0; i < 15; ++i) notches += Report(65, kItemColumn, kFirstItemRow + 3);
    pty.type(notches);
    ASSERT_TRUE(Shows(kFirstItemRow, kItemColumn, "f01.txt")) << "the wheel did not scroll";

    // The scroll bar's down arrow scrolls one more.
    Click(kBarDownRow, kBarColumn);
    ASSERT_TRUE(pty.pumpUntil([&] {
        return terminal.updateComplete() && Row(kFirstItemRow).rfind("f0", 0) == 0 &&
               Row(kFirstItemRow) != "f01.txt ";
    })) << "the scroll bar did not scroll: "
        << Row(kFirstItemRow);

    // Home shows the top again; a double click on [..] goes back up.
    pty.type("\x1b[H");
    ASSERT_TRUE(Shows(kFirstItemRow + 1, kItemColumn, "[..]"));
    Click(kFirstItemRow + 1, kItemColumn);
    Click(kFirstItemRow + 1, kItemColumn);
    ASSERT_TRUE(PathEndsWith(root.filename().string())) << "the double click did not go up";

    // A double click on a file chooses it.
    ASSERT_TRUE(Shows(kFirstItemRow + 3, kItemColumn, "alpha.txt"));
    Click(kFirstItemRow + 3, kItemColumn);
    Click(kFirstItemRow + 3, kItemColumn);
    ASSERT_TRUE(pty.pumpUntil([&] {
        return terminal.updateComplete() && terminal.contains("Chosen:") &&
               terminal.contains("/alpha.txt");
    })) << "the file was not chosen";
    pty.type("\r");
    const auto status = pty.wait();
    EXPECT_TRUE(status.exited);
    EXPECT_EQ(status.exitCode, 0);
    EXPECT_TRUE(SameModes(pty.slaveModes(), before));
}

TEST_F(FilesExample, EscapeChoosesNothing) {
    ASSERT_TRUE(pty.start(TAVIX_FILES_EXAMPLE, {}));
    ASSERT_TRUE(Shows(kFirstItemRow, kItemColumn, "[-C-]"));
    pty.type("\x1b");
    ASSERT_TRUE(pty.pumpUntil(
        [&] { return terminal.updateComplete() && terminal.contains("No file was chosen."); }));
    pty.type("\r");
    EXPECT_TRUE(pty.wait().exited);
}

}  // namespace
