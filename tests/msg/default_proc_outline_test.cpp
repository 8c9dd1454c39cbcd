// The outline of a move and of a size on a painted screen, compared with
// golden dumps: the plain box in the outline colour over the windows while
// the loop runs, and the screen repainted with the window in its new place
// after it.

#include <string>
#include <vector>

#include "support/golden.h"
#include "support/window_system_fixture.h"

namespace {

constexpr WPARAM kLeft = 203;
constexpr WPARAM kRight = 205;
constexpr WPARAM kDown = 208;
constexpr WPARAM kUp = 200;
constexpr WPARAM kEsc = 27;
constexpr WPARAM kEnter = 13;
constexpr DWORD kBoxes = WS_BORDER | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

class Outline : public tavix::testing::WindowSystemTest {
  protected:
    Outline() : WindowSystemTest({.rows = 20, .columns = 64}) {
        frame = CreateWindow("NORMAL", "Frame", kBoxes | WS_CANACTIVATE, 0, 0, 64, 20, 0, 0, 0,
                             nullptr);
        other = CreateWindow("NORMAL", "Other", WS_CHILD | WS_BORDER, 40, 3, 20, 8, frame, 0, 0,
                             nullptr);
        window = CreateWindow("NORMAL", "Window",
                              WS_CHILD | kBoxes | WS_MOVABLE | WS_SIZABLE | WS_CLIPSIBLINGS, 6, 4,
                              24, 9, frame, 0, 0, nullptr);
        SetFocus(window);
        RepaintScreen();
    }

    // Runs a system command whose loop gets the keys, taking one dump when
    // the loop has drawn the outline of all of them but the last.
    std::string DuringLoop(WPARAM command, std::initializer_list<WPARAM> keys) {
        std::vector<WPARAM> all(keys);
        const WPARAM last = all.back();
        all.pop_back();
        for (WPARAM key : all) PostMessage(0, WM_CHAR, key, 0);
        std::string seen;
        vm.setWaitHandler([&](tavix::vm::VirtualMachine& machine, std::optional<uint32_t>) {
            if (seen.empty()) seen = machine.dump();
            PostMessage(0, WM_CHAR, last, 0);
        });
        SendMessage(window, WM_SYSCOMMAND, command, 0);
        vm.setWaitHandler(nullptr);
        return seen;
    }

    HWND frame = 0;
    HWND other = 0;
    HWND window = 0;
};

TEST_F(Outline, TheOutlineOfAMoveAndTheScreenAfterIt) {
    EXPECT_GOLDEN("move_outline", DuringLoop(SC_MOVE, {kRight, kRight, kRight, kRight, kRight,
                                                       kDown, kDown, kDown, kLeft, kEsc}));
    EXPECT_GOLDEN("move_applied", vm.dump());
}

TEST_F(Outline, TheOutlineOfASize) {
    EXPECT_GOLDEN("size_outline",
                  DuringLoop(SC_SIZE, {kUp, kUp, kUp, kLeft, kLeft, kLeft, kLeft, kEnter}));
    EXPECT_GOLDEN("size_applied", vm.dump());
}

}  // namespace
