// Running out of memory on the terminal machine: examples/windows runs in a
// pty with every allocation after the first N failing (calloc alone, the
// window system's heap, or every allocation of the C++ run-time too), for N
// from 0 to 80. However far it got, the program never aborts: it either
// stops with "Out of Memory!!!" on the normal screen, where the message
// stays visible while it waits for a key, or says in one line that it
// cannot start, or runs; the terminal is restored once and exactly.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "tests/platform/pty_terminal.h"

namespace {

using tavix::testing::ProgramStatus;
using tavix::testing::PtyProgram;
using tavix::testing::SameModes;
using tavix::testing::VirtualTerminal;

constexpr int kLastN = 80;
constexpr int kNsPerCase = 9;
constexpr char kMessage[] = "Out of Memory!!!";

size_t Count(const std::string& bytes, const std::string& wanted) {
    size_t count = 0;
    for (size_t at = bytes.find(wanted); at != std::string::npos; at = bytes.find(wanted, at + 1)) {
        ++count;
    }
    return count;
}

void RunWithAllocationsFailingAfter(const std::string& mode, int n) {
    SCOPED_TRACE(mode + " failing after " + std::to_string(n));
    VirtualTerminal terminal(25, 80);
    PtyProgram pty(terminal, 25, 80);
    terminal.feed("shell$ ");
    const termios before = pty.slaveModes();
    ASSERT_TRUE(pty.start(TAVIX_WINDOWS_EXAMPLE, {},
                          {std::string("LD_PRELOAD=") + TAVIX_ALLOC_FAIL_SHIM,
                           "TAVIX_FAIL_AFTER=" + std::to_string(n), "TAVIX_FAIL_MODE=" + mode,
                           "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0:handle_segv=0:"
                           "handle_sigbus=0:handle_sigfpe=0"}));
    // The message on the normal screen, or the program running.
    pty.pumpUntil(
        [&] {
            return (!terminal.altScreen && terminal.contains(kMessage)) ||
                   terminal.contains("Tab next window");
        },
        5000);
    pty.type("\x1b");  // the key the stop waits for, or the program's quit
    const ProgramStatus status = pty.wait();
    ASSERT_FALSE(status.timedOut);
    ASSERT_TRUE(status.exited) << "signal " << status.signal;
    EXPECT_TRUE(SameModes(pty.slaveModes(), before)) << "termios differ";
    EXPECT_FALSE(terminal.altScreen);
    const std::string& bytes = terminal.bytes();
    const size_t message = bytes.find(kMessage);
    if (message != std::string::npos) {
        EXPECT_EQ(status.exitCode, 1);
        EXPECT_EQ(bytes.find("\x1b[?1049h", message), std::string::npos)
            << "the alternate screen came back over the message";
    } else if (status.exitCode != 0) {
        EXPECT_EQ(status.exitCode, 1);
        EXPECT_NE(bytes.find("windows: out of memory"), std::string::npos);
    }
    if (bytes.find("\x1b[?1049h") != std::string::npos) {
        EXPECT_EQ(Count(bytes, "\x1b[?1049l"), 1u) << "the terminal was not restored once";
    }
}

class AllocationsFailing : public ::testing::TestWithParam<std::tuple<const char*, int>> {};

TEST_P(AllocationsFailing, TheProgramStopsWithTheMessageOrStartsButNeverAborts) {
    const auto [mode, first] = GetParam();
    for (int n = first; n < first + kNsPerCase && n <= kLastN; ++n) {
        RunWithAllocationsFailingAfter(mode, n);
        if (HasFatalFailure()) return;
    }
}

std::string CaseName(const ::testing::TestParamInfo<AllocationsFailing::ParamType>& info) {
    return std::string(std::get<0>(info.param)) + "From" + std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(All, AllocationsFailing,
                         ::testing::Combine(::testing::Values("calloc", "all"),
                                            ::testing::Range(0, kLastN + 1, kNsPerCase)),
                         CaseName);

}  // namespace
