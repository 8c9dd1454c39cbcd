// Menus on the screen, against golden dumps: an open pop-up with its
// shadow, its checked, grayed and separator rows; a cascade; the system
// menu of a normal, a maximised and an iconised window; and the screen put
// back exactly when pop-ups close.
#include <string>

#include "menu/menu_fixture.h"
#include "support/golden.h"

using tavix::testing::MenuTest;

namespace {

class MenuScreens : public MenuTest {
  protected:
    void OpenFile() {
        Key(196);
        Key(208);
    }
};

TEST_F(MenuScreens, AnOpenPopupWithItsShadowAndMarks) {
    ChangeMenu(file, 0, nullptr, 0, MF_CHANGE | MF_BYPOSITION | MF_SHADOW);
    OpenFile();
    Key(208);  // Open selected
    EXPECT_GOLDEN("menu_popup", vm.dump());
}

TEST_F(MenuScreens, ACascade) {
    Key(196);
    Key(205);
    Key(13);
    Key(208);
    Key(205);
    ASSERT_EQ(GetFocus(), more);
    EXPECT_GOLDEN("menu_cascade", vm.dump());
}

TEST_F(MenuScreens, TheScreenComesBackExactlyWhenPopupsClose) {
    ChangeMenu(edit, 0, nullptr, 0, MF_CHANGE | MF_BYPOSITION | MF_SHADOW);
    const std::string before = vm.dump();
    OpenFile();
    ASSERT_NE(vm.dump(), before);
    Key(27);
    EXPECT_EQ(vm.dump(), before);
    // A cascade and its parent close one after the other.
    Key(196);
    Key(205);
    Key(13);
    Key(208);
    Key(205);
    Key(27);
    Key(27);
    EXPECT_EQ(GetFocus(), frame);
    EXPECT_EQ(vm.dump(), before);
}

TEST_F(MenuScreens, TheSystemMenuOfANormalAMaximisedAndAnIconisedWindow) {
    struct Case {
        const char* name;
        void (*prepare)(HWND);
    };
    const Case cases[] = {
        {"menu_system_normal", [](HWND) {}},
        {"menu_system_maximised", [](HWND w) { ShowWindow(w, SW_SHOWMAXIMIZED); }},
        {"menu_system_iconised", [](HWND w) { ShowWindow(w, SW_SHOWMINIMIZED); }},
    };
    for (const Case& c : cases) {
        HWND w = CreateWindow("NORMAL", "Notes", kFrameStyle | WS_MOVABLE | WS_SIZABLE, 20, 4, 30,
                              10, 0, 0, 0, nullptr);
        c.prepare(w);
        RepaintScreen();
        SetFocus(w);
        const std::string before = vm.dump();
        // Alt+Space opens it; the dump is taken while it is open.
        std::string open;
        vm.setWaitHandler([&open](tavix::vm::VirtualMachine& machine, std::optional<uint32_t>) {
            if (open.empty()) {
                open = machine.dump();
                PostMessage(0, WM_CHAR, 27, 0);
            }
        });
        PostMessage(0, WM_CHAR, ' ', 0x08);
        Pump();
        vm.setWaitHandler(nullptr);
        EXPECT_GOLDEN(c.name, open);
        EXPECT_EQ(vm.dump(), before) << c.name;
        DestroyWindow(w);
    }
}

}  // namespace

namespace {

// A tab parts an item's name from its key, which ends right-aligned before
// the column of the cascade mark; the tab itself is never drawn.
TEST_F(MenuScreens, KeyNamesAfterATabLineUpAtTheRight) {
    AppendMenu(file, MF_STRING, 15, "&Cascade\tShift+F5");
    AppendMenu(file, MF_STRING, 16, "&Tile\tF4");
    // What lies under the pop-up must not show between a name and its key.
    vm.fillScreen(tavix::platform::MakeCell('#', 0x07));
    OpenFile();
    RECT r;
    GetWindowRect(file, &r);
    // The row's cells as ASCII, frame characters shown as '|'.
    const auto row = [&](int top) {
        std::string out;
        for (int col = r.left; col <= r.right; ++col) {
            const unsigned char ch = vm.charAt(top, col);
            out += ch < 128 ? static_cast<char>(ch) : '|';
        }
        return out;
    };
    EXPECT_EQ(row(r.top + 7), "| Cascade Shift+F5 |");
    EXPECT_EQ(row(r.top + 8), "| Tile          F4 |");
}

}  // namespace
