// The demonstration in tmux, a real terminal that programs commonly run in:
// what tmux shows after start-up is every row drawn whole, so nothing the
// presenter sends (repeats, erases, cursor moves) is lost on the way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runs a command and returns its standard output.
std::string RunCommand(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
}

// The number of characters (UTF-8 code points) in a line.
size_t Columns(const std::string& line) {
    size_t count = 0;
    for (unsigned char c : line) count += (c & 0xC0) != 0x80;
    return count;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

class TmuxDemo : public ::testing::Test {
  protected:
    // A private server, in a UTF-8 locale whatever the test's own is, so the
    // pane holds the demonstration's glyphs rather than their stand-ins.
    TmuxDemo()
        : tmux("LANG=C.UTF-8 LC_ALL=C.UTF-8 tmux -u -L tavix-test-" + std::to_string(getpid()) +
               " -f /dev/null ") {}
    ~TmuxDemo() override { RunCommand(tmux + "kill-server 2>/dev/null"); }

    std::string Capture() { return RunCommand(tmux + "capture-pane -p -t demo"); }

    // Waits until the pane shows the text, at most about five seconds.
    bool WaitFor(const std::string& text) {
        for (int i = 0; i < 100; ++i) {
            if (Capture().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    std::string tmux;
};

TEST_F(TmuxDemo, EveryRowOfTheStartScreenIsDrawnWhole) {
    ASSERT_EQ(
        std::system(
            (tmux +
             "new-session -d -s demo -x 80 -y 25 'env LANG=C.UTF-8 LC_ALL=C.UTF-8 " TAVIX_MDIDEMO
             "'")
                .c_str()),
        0);
    ASSERT_TRUE(WaitFor("Just so you know")) << Capture();
    // Let the start-up's last presentation arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::vector<std::string> lines = Lines(Capture());
    ASSERT_EQ(lines.size(), 25u);
    std::string clientRow = "║";
    for (int i = 0; i < 78; ++i) clientRow += "░";
    clientRow += "║";
    EXPECT_EQ(lines[2], clientRow);
    EXPECT_EQ(lines[24].substr(0, 3), "╚");
    EXPECT_EQ(Columns(lines[24]), 80u) << lines[24];
    // The warning box's frame rows are whole too.
    for (const std::string& line : lines) {
        if (line.find("Warning") != std::string::npos) {
            EXPECT_EQ(Columns(line), 80u) << line;
        }
    }
}

}  // namespace
