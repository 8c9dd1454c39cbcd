// What iconised windows look like in their slots along the bottom of the
// screen, beside a window that stays open.
#include "support/golden.h"
#include "support/window_system_fixture.h"

namespace {

class IconScreen : public tavix::testing::WindowSystemTest {};

TEST_F(IconScreen, IconisedWindowsSitInTheirSlots) {
    constexpr DWORD kStyle = WS_BORDER | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX |
                             WS_CANACTIVATE | WS_MOVABLE | WS_SIZABLE;
    HWND open = CreateWindowCore("NORMAL", "Open", kStyle, 2, 1, 30, 8, 0x1F, 0, 0, 0, 0, nullptr);
    HWND icons[3];
    const char* titles[] = {"One", "Two", "Three"};
    for (int i = 0; i < 3; ++i) {
        icons[i] = CreateWindowCore("NORMAL", titles[i], kStyle, 40 + i, 3 + i, 20, 6, 0x2F, 0, 0,
                                    0, 0, nullptr);
    }
    for (HWND icon : icons) ShowWindow(icon, SW_SHOWMINIMIZED);
    RepaintScreen();
    for (HWND icon : icons) EXPECT_TRUE(IsIconic(icon));
    EXPECT_FALSE(IsIconic(open));
    EXPECT_GOLDEN("iconised_windows", vm.dump());
}

}  // namespace
