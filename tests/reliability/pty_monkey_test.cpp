// The monkey on the terminal machine: a program in a pty gets seeded random
// raw bytes (any byte, so broken sequences, stray escapes and control
// characters too), terminal resizes and signals (SIGWINCH, a stop and a
// continue), and is ended with SIGTERM if it has not ended itself. However
// it ends, it ends by itself or by that signal, and the terminal is left as
// it was found: the pty's modes, the normal screen, a visible cursor.
#include <gtest/gtest.h>
#include <signal.h>

#include <random>
#include <string>
#include <tuple>

#include "tests/platform/pty_terminal.h"

namespace {

using tavix::testing::ProgramStatus;
using tavix::testing::PtyProgram;
using tavix::testing::SameModes;
using tavix::testing::VirtualTerminal;

constexpr int kSteps = 250;

struct Program {
    const char* name;
    const char* path;
};

const Program kPrograms[] = {
    {"mdidemo", TAVIX_MDIDEMO},
    {"windows", TAVIX_WINDOWS_EXAMPLE},
    {"dialogs", TAVIX_DIALOGS_EXAMPLE},
};

class PtyMonkey : public ::testing::TestWithParam<std::tuple<int, unsigned>> {};

TEST_P(PtyMonkey, RandomBytesResizesAndSignalsLeaveTheTerminalAsFound) {
    const auto [which, seed] = GetParam();
    const Program& program = kPrograms[which];
    SCOPED_TRACE(std::string(program.name) + " with seed " + std::to_string(seed));
    std::mt19937 random(seed);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    VirtualTerminal terminal(25, 80);
    PtyProgram pty(terminal, 25, 80);
    terminal.feed("shell$ ");
    const termios before = pty.slaveModes();
    ASSERT_TRUE(pty.start(program.path, {}, {"ASAN_OPTIONS=detect_leaks=0"}));
    ASSERT_TRUE(pty.pumpUntil([&] { return terminal.altScreen; }, 10000));
    ProgramStatus status;
    status.timedOut = true;
    for (int step = 0; step < kSteps && status.timedOut; ++step) {
        const int kind = below(100);
        if (kind < 80) {
            std::string bytes(static_cast<size_t>(1 + below(12)), '\0');
            for (char& b : bytes) b = static_cast<char>(below(256));
            pty.type(bytes);
        } else if (kind < 92) {
            pty.resize(5 + below(56), 10 + below(191));
        } else if (kind < 96) {
            pty.signal(SIGWINCH);
        } else {
            pty.signal(SIGTSTP);
            const ProgramStatus stopped = pty.wait(true, 5000);
            ASSERT_FALSE(stopped.timedOut) << "step " << step << ": the stop was not taken";
            if (stopped.stopped) {
                pty.signal(SIGCONT);
            } else {
                status = stopped;
                break;
            }
        }
        status = pty.wait(false, 5);
    }
    if (status.timedOut) {
        pty.signal(SIGTERM);
        status = pty.wait(false, 20000);
    }
    ASSERT_FALSE(status.timedOut) << "the program did not end";
    if (status.signaled) {
        EXPECT_EQ(status.signal, SIGTERM);
    } else {
        EXPECT_TRUE(status.exited);
        EXPECT_EQ(status.exitCode, 0);
    }
    EXPECT_TRUE(SameModes(pty.slaveModes(), before)) << "termios differ";
    EXPECT_FALSE(terminal.altScreen);
    EXPECT_TRUE(terminal.cursor.visible);
}

std::string CaseName(const ::testing::TestParamInfo<PtyMonkey::ParamType>& info) {
    return std::string(kPrograms[std::get<0>(info.param)].name) + "Seed" +
           std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Programs, PtyMonkey,
                         ::testing::Combine(::testing::Range(0, 3), ::testing::Values(1u, 2u)),
                         CaseName);

}  // namespace
