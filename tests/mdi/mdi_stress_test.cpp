// A long MDI session: 200 children created, tiled, cascaded, partly
// iconised and arranged, one maximised, each activated in turn, then all
// closed. Nothing may be left behind: the allocations, the windows in the
// table and the properties are back to what they were before.
#include <vector>

#include "mdi/mdi_fixture.h"
#include "wm/wm_internal.h"

namespace {

using tavix::testing::MdiTest;

class MdiStress : public MdiTest {
  protected:
    static int LiveWindows() {
        int n = 0;
        for (int h = 1; h <= tavix::wm::TableSlotCount(); ++h) n += IsWindow(static_cast<HWND>(h));
        return n;
    }
    static int Properties() {
        int n = 0;
        for (int h = 1; h <= tavix::wm::TableSlotCount(); ++h) {
            EnumProps(static_cast<HWND>(h), [](HWND, WORD, const char*, WORD) -> int {
                ++Count();
                return 1;
            });
        }
        n = Count();
        Count() = 0;
        return n;
    }
    static int& Count() {
        static int count = 0;
        return count;
    }
};

TEST_F(MdiStress, TwoHundredChildrenLeaveNothingBehind) {
    const size_t live = vm.liveAllocations();
    const int windows = LiveWindows();
    const int properties = Properties();
    const int menuItems = GetMenuItemCount(windowMenu);

    std::vector<HWND> children;
    for (int i = 0; i < 200; ++i) {
        const HWND child = NewChild("Child");
        ASSERT_NE(child, 0) << i;
        children.push_back(child);
    }
    EXPECT_EQ(GetMenuItemCount(windowMenu), menuItems + 201);
    SendMessage(client, WM_MDITILE, 0, 0);
    SendMessage(client, WM_MDICASCADE, 0, 0);
    for (int i = 0; i < 200; i += 20)
        SendMessage(children[static_cast<size_t>(i)], WM_SYSCOMMAND, SC_MINIMIZE, 0);
    SendMessage(client, WM_MDIICONARRANGE, 0, 0);
    SendMessage(client, WM_MDITILE, 0, 0);
    SendMessage(client, WM_MDIMAXIMIZE, children[7], 0);
    EXPECT_TRUE(Zoomed());
    for (HWND child : children) SendMessage(client, WM_MDIACTIVATE, child, 0);
    EXPECT_EQ(Active(), children.back());
    EXPECT_TRUE(Zoomed());
    // Close all, the active one each time, as Ctrl+F4 does.
    for (HWND child = Active(); child; child = Active()) {
        SendMessage(child, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    for (HWND child : children) EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(Zoomed());
    EXPECT_EQ(Title(frame), "Frame");
    EXPECT_EQ(GetMenuItemCount(bar), 2);
    EXPECT_EQ(GetMenuItemCount(windowMenu), menuItems);
    EXPECT_EQ(LiveWindows(), windows);
    EXPECT_EQ(Properties(), properties);
    EXPECT_EQ(vm.liveAllocations(), live);
}

}  // namespace
