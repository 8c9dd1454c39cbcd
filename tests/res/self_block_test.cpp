// The running program's own resources: the build appended a block to this
// test executable, and handle 0 finds it behind the ELF image.
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

#include "platform/virtual_machine.h"
#include "support/window_system_fixture.h"

namespace {

std::string OwnPath() {
    char path[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

class SelfBlock : public tavix::testing::WindowSystemTest {
  protected:
    // The host's file system, and this executable as the program.
    SelfBlock() : WindowSystemTest({.programPath = OwnPath()}) {}
};

TEST_F(SelfBlock, TheExecutableCarriesItsBlock) {
    WORD h = OpenResourceFile(nullptr);
    ASSERT_NE(h, 0) << OwnPath();
    EXPECT_EQ(h & 0x8000, 0x8000);
    EXPECT_EQ(LookupResourceName("selfmenu"), -1);
    CloseResourceFile(h);
}

TEST_F(SelfBlock, MenusStringsAndIconsComeThroughHandleZero) {
    void* menu = LoadResourceData(0, RT_MENU, "SelfMenu");
    ASSERT_NE(menu, nullptr);
    const uint8_t expected[] = {1, 0, 0x40, 0, 0, 0, 0,  0, 5, 0, '&', 'F', 'i', 'l', 'e',
                                1, 0, 0x80, 0, 0, 0, 13, 0, 5, 0, 'E', '&', 'x', 'i', 't'};
    EXPECT_EQ(std::memcmp(menu, expected, sizeof expected), 0);
    myfree(menu);

    char text[40];
    EXPECT_EQ(LoadString(0, 0x21, text, 39), 19);
    EXPECT_STREQ(text, "from the executable");

    WORD icon = LoadIcon(0, "Frame");
    ASSERT_EQ(icon, 6);
    ClearScreen(0x07);
    EXPECT_EQ(DrawIcon(1, 1, icon), 1);
    EXPECT_EQ(vm.dumpRect(1, 1, 2, 2),
              "╔╗\n"
              "1F1F\n"
              "╚╝\n"
              "1F1F\n");
}

}  // namespace
