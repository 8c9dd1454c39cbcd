// How the video driver reaches the modules around it: the screen-change
// notice to every window and the desktop, the system-colour notice, and the
// mouse cursor hidden around writes on its row. The neighbours are wired as
// start-up wires them and then replaced by spies at link time (see
// video_wiring_test.cmake).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/input_internal.h"
#include "platform/virtual_machine.h"
#include "screen/screen_internal.h"
#include "tavix.h"
#include "wm/startup.h"

namespace {

constexpr HWND kDesktop = 7;

struct Sent {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    std::string text;
    const void* pointer;
    int rowsSeen;
};

std::vector<Sent> sent;
std::vector<int> colourNotices;
bool mousePresent = false;

}  // namespace

extern "C" {

LRESULT __wrap_SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const char* text = reinterpret_cast<const char*>(lParam);
    sent.push_back({hwnd, message, wParam, text ? text : "", text, GetScreenRows()});
    return 1;
}

HWND __wrap_GetDesktopWindow(void) {
    return kDesktop;
}

void __wrap__ZN5tavix2wm20NotifySysColorChangeEi(int index) {
    colourNotices.push_back(index);
}

bool __wrap__ZN5tavix5input12MousePresentEv() {
    return mousePresent;
}

}  // extern "C"

namespace {

// Records the mouse cursor calls with the character at the start of the
// mouse's row at that moment, so a test sees whether the write happened
// while the cursor was hidden.
class MouseLogMachine : public tavix::vm::VirtualMachine {
  public:
    using VirtualMachine::VirtualMachine;
    void hideMouseCursor() override {
        log.push_back(std::string("hide ") + static_cast<char>(charAt(mouseState().y / 8, 0)));
        VirtualMachine::hideMouseCursor();
    }
    void showMouseCursor() override {
        log.push_back(std::string("show ") + static_cast<char>(charAt(mouseState().y / 8, 0)));
        VirtualMachine::showMouseCursor();
    }
    std::vector<std::string> log;
};

class Wiring : public ::testing::Test {
  protected:
    explicit Wiring(tavix::vm::Config config = {}) : vm(config) {
        tavix::platform::UseMachine(&vm);
        tavix::wm::ConnectFloors();
        InitVideo();
        tavix::input::InitMouse();
        vm.log.clear();
    }
    ~Wiring() override { tavix::platform::UseMachine(nullptr); }
    MouseLogMachine vm;
};

void ExpectScreenNotice(int rows) {
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].hwnd, HWND_BROADCAST);
    EXPECT_EQ(sent[1].hwnd, kDesktop);
    for (const Sent& s : sent) {
        EXPECT_EQ(s.message, WM_WININICHANGE);
        EXPECT_EQ(s.wParam, 0);
        EXPECT_EQ(s.text, "SCREEN");
        // Receivers already see the new size.
        EXPECT_EQ(s.rowsSeen, rows);
    }
    // The desktop gets its own copy of the text.
    EXPECT_NE(sent[0].pointer, sent[1].pointer);
}

TEST_F(Wiring, ToggleScreenLinesTellsEveryWindowAndThenTheDesktop) {
    ASSERT_EQ(ToggleScreenLines(), 1);
    ExpectScreenNotice(50);
    sent.clear();
    ASSERT_EQ(ToggleScreenLines(), 1);
    ExpectScreenNotice(25);
}

TEST_F(Wiring, ScreenSizeChangedSendsTheSameNotice) {
    vm.resize(30, 90);
    tavix::screen::ScreenSizeChanged();
    ExpectScreenNotice(30);
}

class WiringWithoutEga : public Wiring {
  protected:
    WiringWithoutEga() : Wiring({.ega = false, .vga = false}) {}
};

TEST_F(WiringWithoutEga, ToggleScreenLinesSendsNothing) {
    EXPECT_EQ(ToggleScreenLines(), 0);
    EXPECT_TRUE(sent.empty());
}

TEST_F(Wiring, SetSysColorNotifiesTheWindowManager) {
    SetSysColor(0, 30, 0x1F);
    SetSysColor(0, 31, 0x1F);
    SetSysColor(0, 0, 0x4E);
    EXPECT_EQ(colourNotices, (std::vector<int>{30, 0}));
}

TEST_F(Wiring, MouseCursorIsHiddenOnlyAroundWritesOnItsRow) {
    mousePresent = true;
    vm.setMouseCell(3, 2, 0);
    WriteSpan(1, 0, 79, 0x70, "other row");
    EXPECT_TRUE(vm.log.empty());
    WriteSpan(2, 0, 79, 0x70, "mouse row");
    FillSpan(2, 0, 0, 0x70, '=');
    EXPECT_EQ(vm.log, (std::vector<std::string>{"hide  ", "show m", "hide m", "show ="}));
}

TEST_F(Wiring, NoMouseMeansNoCursorCallsFromTheWriters) {
    mousePresent = false;
    vm.setMouseCell(0, 2, 0);
    WriteSpan(2, 0, 79, 0x70, "x");
    EXPECT_TRUE(vm.log.empty());
}

TEST_F(Wiring, WritesIntoTheOffscreenBufferLeaveTheCursorAlone) {
    mousePresent = true;
    vm.setMouseCell(0, 2, 0);
    BeginDeferredDrawing();
    ASSERT_TRUE(IsDeferredDrawing());
    const size_t atBegin = vm.log.size();
    WriteSpan(2, 0, 79, 0x70, "buffered");
    EXPECT_EQ(vm.log.size(), atBegin);
    EndDeferredDrawing();
    // The flush hides the cursor once for the whole copy.
    ASSERT_EQ(vm.log.size(), atBegin + 2);
    EXPECT_EQ(vm.log[atBegin], "hide  ");
    EXPECT_EQ(vm.log[atBegin + 1], "show b");
}

}  // namespace
