// MDI children driven by the mouse and the keys: a click on an inactive
// child or an icon activates it and keeps it active, and the message loop's
// translation of Ctrl+F4 and Alt+Space.
#include <string>

#include "mdi/mdi_fixture.h"

namespace {

using tavix::testing::MdiTest;
using tavix::testing::Spy;

class MdiInput : public MdiTest {
  protected:
    void Click(int col, int row) {
        vm.setMouseCell(col, row, 1);
        PostMessage(0, WM_LBUTTONDOWN, 0, MAKELONG(col, row));
        Pump();
        vm.setMouseCell(col, row, 0);
        PostMessage(0, WM_LBUTTONUP, 0, MAKELONG(col, row));
        Pump();
    }
};

TEST_F(MdiInput, AClickActivatesAChildAndItStaysActive) {
    ActivateTopLevel(frame);
    const HWND one = NewChild("One");
    const HWND two = NewChild("Two");
    ASSERT_EQ(Active(), two);
    // A cell of One's client area that Two does not cover.
    const RECT r = Rect(one);
    Click(r.left + 1, r.top + 1);
    EXPECT_EQ(Active(), one);
    EXPECT_EQ(GetFocus(), one);
    EXPECT_TRUE(GetWindowStyle(one) & WS_MAXIMIZEBOX);
    EXPECT_FALSE(GetWindowStyle(two) & WS_MAXIMIZEBOX);
    EXPECT_EQ(GetWindow(one, GW_HWNDFIRST), one);
    // Its Window-menu entry is the checked one.
    EXPECT_TRUE(GetMenuState(windowMenu, kFirstId + 1, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(GetMenuState(windowMenu, kFirstId + 2, MF_BYCOMMAND) & MF_CHECKED);
}

// With the focus on the client the frame is the active window; a click on
// an icon activates that child, and the frame, which stays the active
// window, hears no deactivation that would take the activation back.
TEST_F(MdiInput, AClickOnAnIconWhileTheFrameIsActive) {
    const HWND one = NewChild("One");
    SendMessage(one, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_EQ(Active(), 0);
    ASSERT_EQ(GetFocus(), client);
    ASSERT_EQ(GetActiveWindow(), frame);
    Spy::Get().log.clear();
    const RECT r = Rect(one);
    Click(r.left + 1, r.top + 1);
    EXPECT_EQ(Active(), one);
    EXPECT_EQ(GetFocus(), one);
    EXPECT_TRUE(GetWindowStyle(one) & WS_MAXIMIZEBOX);
    EXPECT_EQ(Logged("WM_MDIACTIVATE").size(), 1u);
}

TEST_F(MdiInput, AltSpaceIsReaddressedToTheFrame) {
    NewChild("One");
    MSG m = {0, WM_CHAR, ' ', 0x08, 0, 0};
    EXPECT_EQ(TranslateMDISysAccel(client, &m), 0);
    EXPECT_EQ(m.hwnd, frame);
    MSG ctrlF4 = {0, WM_CHAR, 225, 0x04, 0, 0};
    EXPECT_EQ(TranslateMDISysAccel(client, &ctrlF4), 0);
    EXPECT_EQ(ctrlF4.hwnd, Active());
    EXPECT_EQ(ctrlF4.message, WM_SYSCOMMAND);
    EXPECT_EQ(ctrlF4.wParam, SC_CLOSE);
    // Without an active child nothing is rewritten.
    SendMessage(client, WM_MDIDESTROY, Active(), 0);
    MSG again = {0, WM_CHAR, 225, 0x04, 0, 0};
    EXPECT_EQ(TranslateMDISysAccel(client, &again), 0);
    EXPECT_EQ(again.message, WM_CHAR);
}

}  // namespace
