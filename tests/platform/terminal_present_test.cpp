// The terminal machine presents only what changed: a presentation with no
// row written and the cursor and mouse pointer where they were compares no
// row and writes nothing; a written row is the only row compared. On top of
// the window system, message rounds that draw nothing cost no presentation
// at all. The machine runs in this process on a pty, whose other side counts
// the bytes.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>

#include "platform/terminal_machine.h"
#include "tavix.h"

namespace {

using tavix::platform::MakeCell;
using tavix::platform::TerminalMachine;

constexpr int kRows = 25;
constexpr int kColumns = 80;

class Pty {
  public:
    Pty() {
        winsize size = {};
        size.ws_row = kRows;
        size.ws_col = kColumns;
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) master_ = slave_ = -1;
        if (master_ >= 0) fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~Pty() {
        if (master_ >= 0) close(master_);
        if (slave_ >= 0) close(slave_);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    int slave() const { return slave_; }
    // The bytes the terminal side received since the last call.
    size_t drain() const {
        size_t total = 0;
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) return total;
            total += static_cast<size_t>(n);
        }
    }

  private:
    int master_ = -1;
    int slave_ = -1;
};

TEST(TerminalPresent, OnlyWrittenRowsAreComparedAndNothingWrittenWritesNothing) {
    Pty pty;
    ASSERT_GE(pty.slave(), 0);
    std::unique_ptr<TerminalMachine> machine = TerminalMachine::Create(pty.slave(), pty.slave());
    ASSERT_TRUE(machine);
    // The first presentation clears an unknown screen: every row.
    machine->present();
    EXPECT_EQ(machine->rowsScanned(), static_cast<uint64_t>(kRows));
    EXPECT_GT(pty.drain(), 0u);
    uint64_t writes = machine->writes();

    machine->present();
    EXPECT_EQ(machine->rowsScanned(), static_cast<uint64_t>(kRows));
    EXPECT_EQ(machine->writes(), writes);
    EXPECT_EQ(pty.drain(), 0u);

    machine->videoMemory()[5 * kColumns + 3] = MakeCell('x', 0x1F);
    machine->writtenRows().add(5, 5);
    machine->present();
    EXPECT_EQ(machine->rowsScanned(), static_cast<uint64_t>(kRows + 1));
    EXPECT_EQ(machine->writes(), ++writes);
    EXPECT_GT(pty.drain(), 0u);

    // The cursor alone moves without a row compared.
    machine->setCursorPosition(10, 10);
    machine->present();
    EXPECT_EQ(machine->rowsScanned(), static_cast<uint64_t>(kRows + 1));
    EXPECT_EQ(machine->writes(), ++writes);
    EXPECT_GT(pty.drain(), 0u);

    // The machine's own scroll records its rows.
    machine->scrollArea(1, 0x07, 2, 0, 6, kColumns - 1);
    machine->present();
    EXPECT_EQ(machine->rowsScanned(), static_cast<uint64_t>(kRows + 1 + 5));
    EXPECT_EQ(machine->writes(), ++writes);
    EXPECT_GT(pty.drain(), 0u);

    machine->present();
    EXPECT_EQ(machine->rowsScanned(), static_cast<uint64_t>(kRows + 1 + 5));
    EXPECT_EQ(machine->writes(), writes);
    EXPECT_EQ(pty.drain(), 0u);
}

LRESULT Quiet(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER || message == WM_TIMER) return 0;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST(TerminalPresent, MessageRoundsThatDrawNothingPresentNothing) {
    Pty pty;
    ASSERT_GE(pty.slave(), 0);
    // The window system keeps its machine until the exit handlers have run.
    TerminalMachine* machine = TerminalMachine::Create(pty.slave(), pty.slave()).release();
    ASSERT_TRUE(machine);
    tavix::platform::UseMachine(machine);
    InitWindowSystem();
    HWND hwnd = CreateWindow("NORMAL", "quiet", WS_BORDER, 2, 2, 30, 6, 0, 0, 0, nullptr);
    SetWindowProc(hwnd, Quiet);
    RepaintScreen();
    SetTimer(hwnd, 1, 10, nullptr);  // one tick
    auto round = [&] {
        PostMessage(hwnd, WM_USER, 0, 0);
        MSG m = {};
        for (UINT wanted : {static_cast<UINT>(WM_USER), static_cast<UINT>(WM_TIMER)}) {
            ASSERT_EQ(GetMessage(&m, 0, 0, 0), 1);
            EXPECT_EQ(m.message, wanted);
            DispatchMessage(&m);
        }
    };
    round();  // its wait presents the repaint
    pty.drain();
    const uint64_t scanned = machine->rowsScanned();
    const uint64_t writes = machine->writes();
    EXPECT_GT(writes, 0u);
    for (int i = 0; i < 3; ++i) round();
    EXPECT_EQ(machine->rowsScanned(), scanned);
    EXPECT_EQ(machine->writes(), writes);
    EXPECT_EQ(pty.drain(), 0u);
}

}  // namespace
