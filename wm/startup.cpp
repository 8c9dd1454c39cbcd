// Bringing the window system up and taking it down again. InitWindowSystem
// runs its one-time part on the first call only; every call takes over the
// screen, keyboard, mouse and break handling again. Two exit handlers undo it
// all when the process ends through exit(). ShutdownWindowSystem also puts
// every module's state back as the process found it, so that the next
// InitWindowSystem (on the same machine or a fresh one) starts a window
// system as new: many sessions can run in one process.
//
// This is the top of the window system: the one place that knows every
// floor, and wires each lower one to the higher ones it must reach (the
// hooks of the allocator, the video driver, the window manager and the
// queue).
#include "wm/startup.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "controls/controls.h"
#include "controls/scroll_bar_info.h"
#include "dialog/dialog.h"
#include "input/input_internal.h"
#include "mdi/mdi_internal.h"
#include "msg/input_poller.h"
#include "msg/msg_internal.h"
#include "platform/machine.h"
#include "res/res_internal.h"
#include "rt/rt_internal.h"
#include "screen/paint_internal.h"
#include "screen/screen_internal.h"
#include "tavix.h"
#include "wm/menu_seam.h"
#include "wm/wm_internal.h"

namespace tavix::wm {
namespace {

constexpr size_t kStartDirectoryBytes = 80;
constexpr int kDesktopColorIndex = 30;

struct StartupState {
    WORD initCount = 0;
    // Between InitWindowSystem and ShutdownWindowSystem: a second shutdown
    // (the exit handler after the program's own) touches no machine.
    bool running = false;
    bool savedBreakState = false;
    char startDirectory[kStartDirectoryBytes] = {};
    int startDrive = 0;
    bool restoreDirectory = true;
    WORD screenClearCount = 0;
};

StartupState startup;
// The exit handlers are registered once per process, whatever the number
// of starts.
bool exitHandlersRegistered = false;

void SaveStartDirectory() {
    auto& machine = platform::CurrentMachine();
    std::string dir = machine.currentDirectory();
    // The directory is kept as a rooted path so that restoring it does not
    // depend on where the program has moved to since.
    std::string rooted = "/" + dir;
    if (rooted.size() < kStartDirectoryBytes) {
        std::memcpy(startup.startDirectory, rooted.c_str(), rooted.size() + 1);
    } else {
        // A path too long for the record cannot be restored faithfully.
        startup.restoreDirectory = false;
    }
    startup.startDrive = machine.currentDrive();
}

LRESULT AskWindowsForMemory(WPARAM ratio) {
    return SendMessage(HWND_BROADCAST, WM_COMPACTING, ratio, 0);
}

void InitWindowSystemOnce() {
    startup.screenClearCount = 1;
    input::InitKeyStack();
    msg::CreateMessageQueue();
    // Once only: an idle hook the program installs later stays.
    msg::InstallInputPoller();
    menu::InstallMenus();
    RegisterBuiltinClasses();
    controls::InstallControls();
    dialog::InstallDialogs();
    SaveStartDirectory();
    if (!exitHandlersRegistered) {
        std::atexit(ShutdownWindowSystem);
        std::atexit(RestoreStartDirectory);
        exitHandlersRegistered = true;
    }
}

void CreateDesktopWindow() {
    HWND hwnd = CreateWindowCore("Normal", nullptr, 0, 0, 0, GetScreenCols(), GetScreenRows(),
                                 GetSysColor(0, kDesktopColorIndex), 0, 0, 0, 0, nullptr);
    SetDesktopWindow(hwnd);
    SetZOrderHead(nullptr);
    if (WindowRecord* desktop = DesktopRecord()) desktop->pNextZ = nullptr;
    SetWindowProc(hwnd, DesktopWndProc);
}

// Every module's state as the process found it, upper floors first: the
// modules that keep data for their windows (menus, controls) free it while
// the records and classes still exist, then the windows go, then what the
// lower floors keep. No message is sent: the program's window procedures
// may no longer be callable. A module that adds a global adds its Reset…
// here. What only lives within one call (paint nesting, the repaint
// coverage, the allocator's recovery state) needs none, nor does the wiring
// the next start installs again alike (the hooks of ConnectFloors, the
// menu and dialog seams and the control procedures of the one-time part).
void ResetEveryModule() {
    dialog::ResetDialogs();
    mdi::ResetMDI();
    controls::ResetControls();
    menu::ResetMenus();

    msg::ResetTimers();
    msg::ResetAcceleratorTables();
    msg::ResetQueue();

    screen::ResetInterfaceChars();
    screen::ResetOffscreenBuffer();
    screen::ResetVideoState();
    screen::ResetSystemColors();

    input::ResetKeyStack();
    input::ResetKeyboard();
    input::ResetKeyboardHook();
    input::ResetMouse();
    input::ResetBreakHandlers();
    input::ResetCriticalError();

    ResetWindowTable();
    ResetDesktop();
    ResetFocus();
    ResetMaximizedWindow();
    ResetClasses();
    ResetSystemColorsFlag();

    res::ResetProperties();
    res::ResetAtoms();
    res::ResetIcons();
    res::ResetStringCache();
    res::ResetResourceFiles();

    rt::ResetClipboard();

    startup = StartupState{};
}

}  // namespace

void ConnectFloors() {
    rt::InstallOutOfMemoryHooks({
        .askWindowsForMemory = AskWindowsForMemory,
        .shutDown = ShutdownWindowSystem,
    });
    screen::InstallVideoHooks({
        .mousePresent = input::MousePresent,
        .mouseCursorHidden = input::MouseHiddenForPainting,
        .mouseTextRow = input::MouseTextRow,
        .hideMouseCursor = input::HideMouseCursor,
        .showMouseCursor = input::ShowMouseCursor,
        .resetMouse = input::InitMouse,
        .screenChanged = NotifyScreenChange,
        .sysColorChanged = NotifySysColorChange,
        .repaintScreen = RepaintScreen,
    });
    InstallUpperFloorHooks({
        .repaintScreen = RepaintScreen,
        .paintWindowTree = PaintWindowTree,
        .isCellVisible = IsCellVisible,
        .defaultWindowProc = DefWindowProc,
        .killWindowTimers = KillWindowTimers,
        .scrollRangeIsEmpty = controls::ScrollRangeIsEmpty,
    });
    msg::SetInputDeadlineHook(input::NextInputDeadline);
}

WORD InitialisationCount() {
    return startup.initCount;
}

}  // namespace tavix::wm

using tavix::wm::startup;

extern "C" {

WORD InitWindowSystem(void) {
    tavix::wm::ConnectFloors();
    if (startup.initCount == 0) tavix::wm::InitWindowSystemOnce();
    auto& machine = tavix::platform::CurrentMachine();
    InitVideo();
    for (WORD i = 0; i < startup.screenClearCount; ++i) {
        ClearScreen(GetSysColor(0, tavix::wm::kDesktopColorIndex));
    }
    HideTextCursor();
    tavix::input::InitMouse();
    tavix::input::InitKeyboard();
    // Only the state found before the first call is worth restoring: later
    // calls would find checking already switched off by this one.
    if (startup.initCount == 0) startup.savedBreakState = machine.breakChecking();
    machine.setBreakChecking(false);
    tavix::input::InstallBreakHandlers();
    tavix::input::InstallCriticalErrorHandler();
    if (!tavix::wm::DesktopRecord()) tavix::wm::CreateDesktopWindow();
    ++startup.initCount;
    startup.running = true;
    return 1;
}

void RestoreStartDirectory(void) {
    if (!startup.restoreDirectory || !startup.startDirectory[0]) return;
    // A program (or test) that has put its machine away has nothing left
    // to restore the directory on.
    if (!tavix::platform::MachineChosen()) return;
    auto& machine = tavix::platform::CurrentMachine();
    machine.setCurrentDrive(startup.startDrive);
    machine.setCurrentDirectory(startup.startDirectory);
}

void ShutdownWindowSystem(void) {
    if (!startup.running) return;
    startup.running = false;
    auto& machine = tavix::platform::CurrentMachine();
    tavix::input::RemoveKeyboardHook();
    if (startup.savedBreakState) machine.setBreakChecking(true);
    tavix::input::RestoreBreakHandlers();
    tavix::input::ShutdownMouse();
    ShowTextCursor(0);
    SetCursorPosition(0, 0);
    ClearScreen(0x07);
    // The record of the start directory goes with the rest; the directory
    // is restored now, as the exit handler would.
    RestoreStartDirectory();
    tavix::wm::ResetEveryModule();
}

}  // extern "C"
