// The system menu: built for every WS_SYSMENU window, its items grayed and
// enabled as the window is maximised, iconised and restored, the reduced
// menu of dialog boxes, and the commands it sends.
#include <string>
#include <vector>

#include "menu/menu_fixture.h"
#include "support/rect.h"

using tavix::testing::MenuTest;

namespace {

class SystemMenu : public MenuTest {
  protected:
    // "R M S N X" with a dash for each grayed item of the standard menu.
    static std::string Enabled(HMENU menu) {
        std::string out;
        const char* letters = "RMSNX";
        const UINT commands[] = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE};
        for (int i = 0; i < 5; ++i) {
            out += (GetMenuState(menu, commands[i], 0) & MF_GRAYED) ? '-' : letters[i];
        }
        return out;
    }
};

TEST_F(SystemMenu, ItemsFollowTheWindowState) {
    HWND w = CreateWindow("NORMAL", "w", kFrameStyle, 5, 5, 30, 10, 0, 0, 0, nullptr);
    HMENU menu = GetSystemMenu(w, 0);
    ASSERT_NE(menu, 0);
    EXPECT_EQ(GetMenuItemCount(menu), 7);
    RECT r;
    GetWindowRect(menu, &r);
    EXPECT_EQ(r, (RECT{5, 6, 5 + 12 - 1, 6 + 9 - 1}));
    EXPECT_EQ(Enabled(menu), "-MSNX");
    ShowWindow(w, SW_SHOWMAXIMIZED);
    EXPECT_EQ(Enabled(menu), "R--N-");
    ShowWindow(w, SW_RESTORE);
    EXPECT_EQ(Enabled(menu), "-MSNX");
    ShowWindow(w, SW_SHOWMINIMIZED);
    EXPECT_EQ(Enabled(menu), "RM---");
    ShowWindow(w, SW_RESTORE);
    EXPECT_EQ(Enabled(menu), "-MSNX");
    EXPECT_EQ(
        GetSystemMenu(CreateWindow("NORMAL", "plain", WS_BORDER, 0, 0, 9, 5, 0, 0, 0, nullptr), 0),
        0);
}

TEST_F(SystemMenu, TheDialogMenuIsReducedAndBuiltOnce) {
    HWND fixed = CreateWindow("NORMAL", "d", WS_BORDER, 0, 0, 20, 8, 0, 0, 0, nullptr);
    HMENU menu = CreateDialogSystemMenu(fixed);
    EXPECT_EQ(GetMenuItemCount(menu), 1);
    EXPECT_EQ(GetMenuItemID(menu, 0), SC_CLOSE);
    EXPECT_EQ(CreateDialogSystemMenu(fixed), menu);
    HWND movable =
        CreateWindow("NORMAL", "d", WS_BORDER | WS_MOVABLE, 0, 0, 20, 8, 0, 0, 0, nullptr);
    EXPECT_EQ(GetMenuItemCount(CreateDialogSystemMenu(movable)), 2);
    EXPECT_TRUE(GetWindowStyle(movable) & WS_SYSMENU);
}

TEST_F(SystemMenu, AChosenItemSendsASystemCommand) {
    SetFocus(frame);
    // Alt+Space opens it and runs it on the keys queued behind.
    PostMessage(0, WM_CHAR, ' ', 0x08);
    PostMessage(0, WM_CHAR, 208, 0);  // Move
    PostMessage(0, WM_CHAR, 13, 0);
    Pump();
    EXPECT_EQ(Commands(), (std::vector<std::string>{"WM_SYSCOMMAND " + std::to_string(SC_MOVE)}));
    EXPECT_EQ(GetFocus(), frame);
}

TEST_F(SystemMenu, ADoubleClickOnTheBoxCloses) {
    RECT r;
    GetWindowRect(frame, &r);
    HMENU menu = GetSystemMenu(frame, 0);
    SetFocus(menu);
    SendMessage(menu, WM_LBUTTONDBLCLK, 0, MAKELONG(r.left, r.top));
    Pump();
    EXPECT_FALSE(IsWindow(frame));
}

}  // namespace
