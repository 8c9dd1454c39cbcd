// An idle program on the terminal machine sleeps: over seconds of waiting in
// GetMessage it uses next to no processor time, yet a posted message, a key
// and a timer's deadline each still get it going.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/pty_terminal.h"

namespace {

using tavix::testing::PtyProgram;
using tavix::testing::VirtualTerminal;

TEST(IdleWait, AWaitingProgramUsesNoProcessorTimeAndStillWakes) {
    VirtualTerminal terminal(25, 80);
    PtyProgram program(terminal, 25, 80);
    ASSERT_TRUE(program.start(TAVIX_IDLE_PROBE, {}));
    ASSERT_TRUE(program.pumpUntil([&] { return terminal.contains("idle probe waiting"); }));

    long before = program.cpuTicks();
    auto start = std::chrono::steady_clock::now();
    program.pumpUntil(
        [&] { return std::chrono::steady_clock::now() - start > std::chrono::seconds(3); }, 5000);
    long used = program.cpuTicks() - before;
    // Three seconds of waiting; a spinning loop would use all of them.
    EXPECT_LE(used, 5 * sysconf(_SC_CLK_TCK) / 100) << "clock ticks used while idle: " << used;

    program.type("p");
    EXPECT_TRUE(program.pumpUntil([&] { return terminal.contains("posted message handled"); }));
    program.type("t");
    // Nothing is typed after 't': only the timer's deadline can wake it.
    EXPECT_TRUE(program.pumpUntil([&] { return terminal.contains("timer fired"); }));
    program.type("q");
    auto status = program.wait();
    EXPECT_TRUE(status.exited);
    EXPECT_EQ(status.exitCode, 0);
}

}  // namespace
