// examples/windows on the virtual machine, run as its own program with its
// resources behind this test: the start screen with every window, and the
// Notes window's menu open. With TAVIX_PICTURES set the screens are kept for
// tools/make-pictures.
#include <gtest/gtest.h>

#include <string>

#include "res/res_support.h"
#include "tavix/testing.h"
#include "windows_example.h"

namespace {

constexpr WORD kAltW = 0x1100;
constexpr WORD kAltHeld = 0x08;
constexpr WORD kEsc = 0x011B;

TEST(WindowsExample, StartsWithItsWindowsAndOpensTheNotesMenu) {
    tavix::testing::Session session(
        {.rows = 25, .columns = 80, .programPath = tavix::testing::OwnExecutablePath()});
    int step = 0;
    std::string start, menu;
    session.machine().setWaitHandler([&](tavix::vm::VirtualMachine& vm, auto) {
        switch (step++) {
            case 0:
                start = vm.dump();
                tavix::testing::KeepPicture(vm, "windows");
                vm.pushKey(kAltW, kAltHeld);
                break;
            case 1:
                menu = vm.dump();
                tavix::testing::KeepPicture(vm, "windows-menu");
                vm.pushKey(kEsc);
                break;
            default:
                vm.pushKey(kEsc);
        }
    });
    EXPECT_EQ(WindowsMain(), 0);
    EXPECT_NE(start.find("Notes"), std::string::npos);
    EXPECT_NE(start.find("Colours"), std::string::npos);
    EXPECT_NE(start.find("Clock"), std::string::npos);
    EXPECT_NE(menu, start);
}

}  // namespace
