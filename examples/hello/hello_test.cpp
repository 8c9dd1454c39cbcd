// examples/hello on the virtual machine: the test an application's author
// writes for their own program with tavix::testing. The program runs as it
// would in a terminal; each time it waits for input, the next step of the
// script looks at the screen and feeds the next keys or ticks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hello.h"
#include "tavix/testing.h"

namespace {

constexpr uint16_t kF1 = 0x3B00;
constexpr uint16_t kEnter = 0x1C0D;
constexpr uint16_t kAltX = 0x2D00;
constexpr uint16_t kAltHeld = 0x08;

// Runs HelloMain on a fresh machine; step i runs at the program's i-th wait
// for input.
using Step = std::function<void(tavix::vm::VirtualMachine&)>;
int RunHello(std::vector<Step> steps) {
    tavix::testing::Session session({.rows = 25, .columns = 80, .programPath = HELLO_PROGRAM});
    size_t next = 0;
    session.machine().setWaitHandler([&](tavix::vm::VirtualMachine& vm, auto) {
        if (next < steps.size()) steps[next++](vm);
    });
    return HelloMain();
}

bool Shows(const tavix::vm::VirtualMachine& vm, const std::string& text) {
    for (int row = 0; row < vm.rows(); ++row) {
        if (vm.textRow(row).find(text) != std::string::npos) return true;
    }
    return false;
}

TEST(Hello, CountsSecondsShowsAboutAndQuits) {
    std::string firstScreen;
    const int status = RunHello({
        [&](auto& vm) {
            firstScreen = vm.dump();
            tavix::testing::KeepPicture(vm, "hello");
            EXPECT_TRUE(Shows(vm, "Hello, world!"));
            EXPECT_TRUE(Shows(vm, "Running for 0 s."));
            EXPECT_TRUE(Shows(vm, "File"));  // the menu bar from hello.rc
            vm.advanceTicks(18);
        },
        [](auto& vm) { vm.advanceTicks(18); },
        [](auto& vm) {
            EXPECT_TRUE(Shows(vm, "Running for 2 s."));
            vm.pushKey(kF1);
        },
        [](auto& vm) {
            EXPECT_TRUE(Shows(vm, "Hello, a tavix program."));
            tavix::testing::KeepPicture(vm, "hello-about");
            vm.pushKey(kEnter);
        },
        [](auto& vm) {
            EXPECT_FALSE(Shows(vm, "Hello, a tavix program."));
            vm.pushKey(kAltX, kAltHeld);
        },
    });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(firstScreen.empty());
}

// Sessions run one after the other in one process, each on a fresh
// machine: the shutdown at the end of one leaves nothing for the next.
TEST(Hello, ASecondSessionInTheSameProcessStartsAsTheFirstDid) {
    std::string screens[2];
    for (std::string& screen : screens) {
        EXPECT_EQ(RunHello({[&](auto& vm) {
                      screen = vm.dump();
                      vm.pushKey(kAltX, kAltHeld);
                  }}),
                  0);
    }
    EXPECT_TRUE(screens[0].find("Running for 0 s.") != std::string::npos);
    EXPECT_EQ(screens[1], screens[0]);
}

}  // namespace
