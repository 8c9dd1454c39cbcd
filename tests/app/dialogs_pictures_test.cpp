// examples/dialogs on the virtual machine, run as its own program with its
// resources behind this test: the dialog with every control, the first of
// its message boxes, the combo boxes' dialog with a list dropped down, and
// the box that says how the dialog ended. With
// TAVIX_PICTURES set the screens are kept for tools/make-pictures.
#include <gtest/gtest.h>

#include <string>

#include "dialogs_example.h"
#include "res/res_support.h"
#include "tavix/testing.h"

namespace {

constexpr WORD kEsc = 0x011B;
constexpr WORD kEnter = 0x1C0D;
constexpr WORD kAltB = 0x3000;
constexpr WORD kAltM = 0x3200;
constexpr WORD kAltL = 0x2600;
constexpr WORD kAltDown = 0xA000;
constexpr WORD kAltHeld = 0x08;

bool Shows(const tavix::vm::VirtualMachine& vm, const char* text) {
    return vm.dump().find(text) != std::string::npos;
}

TEST(DialogsExample, ShowsTheDialogAMessageBoxAndHowItEnded) {
    tavix::testing::Session session(
        {.rows = 25, .columns = 80, .programPath = tavix::testing::OwnExecutablePath()});
    int step = 0;
    session.machine().setWaitHandler([&](tavix::vm::VirtualMachine& vm, auto) {
        switch (step++) {
            case 0:
                tavix::testing::KeepPicture(vm, "dialogs");
                vm.pushKey(kAltB, kAltHeld);  // Boxes
                break;
            case 1:
                EXPECT_TRUE(Shows(vm, "A hand: OK only."));
                tavix::testing::KeepPicture(vm, "dialogs-message-box");
                vm.pushKey(kEnter);
                break;
            case 2:
            case 3:
            case 4:
                vm.pushKey(kEsc);  // the other three boxes
                break;
            case 5:
                vm.pushKey(kAltM, kAltHeld);  // Combos
                break;
            case 6:
                vm.pushKey(kAltL, kAltHeld);  // the drop-down list
                break;
            case 7:
                vm.pushKey(kAltDown, kAltHeld);
                break;
            case 8:
                EXPECT_TRUE(Shows(vm, "Medium"));
                tavix::testing::KeepPicture(vm, "dialogs-combos");
                vm.pushKey(kEsc);  // closes the list
                break;
            case 9:
                vm.pushKey(kEnter);  // OK ends the combo boxes' dialog
                break;
            case 10:
                EXPECT_TRUE(Shows(vm, "Combos: Red, Apple, Huge"));
                vm.pushKey(kEsc);  // the dialog ends with Cancel
                break;
            case 11:
                EXPECT_TRUE(Shows(vm, "The dialog ended with 2"));
                vm.pushKey(kEnter);
                break;
            default:
                ADD_FAILURE() << "the example waits after its last box";
                vm.pushKey(kEsc);
        }
    });
    EXPECT_EQ(DialogsMain(), 0);
    EXPECT_EQ(step, 12);
}

}  // namespace
