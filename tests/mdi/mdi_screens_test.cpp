// MDI screens against golden dumps: cascade and tile of 1, 2, 3, 5 and 12
// children, icons arranged (also beside tiled windows), a maximised child
// with the frame's joined title and its item on the bar, and the screen
// after restoring it.
#include <string>
#include <vector>

#include "mdi/mdi_fixture.h"
#include "support/golden.h"

namespace {

using tavix::testing::MdiTest;

// The frame gets a border, so its title row shows, and fills the screen.
class MdiScreens : public MdiTest {
  protected:
    MdiScreens() {
        AddWindowStyle(frame, WS_BORDER);
        SetWindowPos(frame, 0, 0, 0, 80, 25, SWP_NOREDRAW);
        RECT r;
        GetClientRect(frame, &r);
        SetWindowPos(client, 0, 0, 0, r.right - r.left + 1, r.bottom - r.top + 1, 0);
        RepaintScreen();
    }
    std::vector<HWND> Children(int n) {
        std::vector<HWND> children;
        for (int i = 1; i <= n; ++i)
            children.push_back(NewChild(("Doc " + std::to_string(i)).c_str()));
        return children;
    }
};

TEST_F(MdiScreens, CascadeAndTile) {
    for (int n : {1, 2, 3, 5, 12}) {
        for (const char* how : {"cascade", "tile"}) {
            for (HWND child = Active(); child; child = Active()) {
                SendMessage(client, WM_MDIDESTROY, child, 0);
            }
            Children(n);
            SendMessage(client, how[0] == 't' ? WM_MDITILE : WM_MDICASCADE, 0, 0);
            EXPECT_GOLDEN(std::string("mdi_") + how + "_" + std::to_string(n), vm.dump());
        }
    }
}

TEST_F(MdiScreens, ArrangeIconsAndTileBesideThem) {
    const std::vector<HWND> docs = Children(5);
    for (int i = 0; i < 3; ++i)
        SendMessage(docs[static_cast<size_t>(i)], WM_SYSCOMMAND, SC_MINIMIZE, 0);
    SendMessage(client, WM_MDIICONARRANGE, 0, 0);
    EXPECT_GOLDEN("mdi_arrange_icons", vm.dump());
    SendMessage(client, WM_MDITILE, 0, 0);
    EXPECT_GOLDEN("mdi_tile_with_icons", vm.dump());
}

TEST_F(MdiScreens, MaximisedAndRestored) {
    Children(3);
    const std::string before = vm.dump();
    SendMessage(client, WM_MDIMAXIMIZE, Active(), 0);
    EXPECT_GOLDEN("mdi_maximised", vm.dump());
    SendMessage(client, WM_MDIRESTORE, Active(), 0);
    EXPECT_GOLDEN("mdi_restored", vm.dump());
    EXPECT_EQ(vm.dump(), before);
}

}  // namespace
