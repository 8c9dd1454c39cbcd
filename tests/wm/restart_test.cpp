// A second start in one process: ShutdownWindowSystem and InitWindowSystem
// on a fresh machine give a window system as new. The same scripted session
// (windows, a list box, a menu opened, a dialog box, an MDI child, timers, a
// message box) run twice shows the same screens, gives out the same handles,
// sends the same messages and frees every block it took; and what the first
// run leaves behind (a class, a timer, a property, a clipboard text, an
// accelerator table, changed colours and hooks) is gone in the second.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/spy.h"
#include "tavix.h"
#include "tavix/testing.h"

namespace {

using tavix::testing::Spy;
using tavix::testing::SpyLog;

constexpr WORD kAltF = 0x2100;
constexpr WORD kAltHeld = 0x08;
constexpr WORD kEsc = 0x011B;
constexpr WORD kEnter = 0x1C0D;
constexpr WORD kF2 = 0x3C00;
constexpr WORD kF3 = 0x3D00;
// The key codes of WM_CHAR: an extended key is its scan code + 128.
constexpr WORD kF2Code = 0x3C + 128;
constexpr WORD kF3Code = 0x3D + 128;
constexpr WPARAM kShowDialog = 50;
constexpr WPARAM kQuit = 51;

HWND client = 0;

LRESULT FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    SpyLog(hwnd, message, wParam, lParam);
    if (message == WM_COMMAND && wParam == kShowDialog) {
        HWND dlg = CreateDialogWindow(
            hwnd, 6, 20, 14, 60, "Choose", 0x70, WS_SHADOW,
            [](HWND hDlg, UINT m, WPARAM w, LPARAM) -> LRESULT {
                if (m == WM_COMMAND) EndDialog(hDlg, static_cast<int>(w));
                return m == WM_INITDIALOG ? 1 : 0;
            },
            0);
        CreateWindowCore("PUSHBUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 36, 11, 8, 3, 255, IDOK,
                         dlg, 0, 0, nullptr);
        const int chosen = DialogBox(dlg);
        MessageBox(hwnd, chosen == IDOK ? "OK was chosen." : "Something else.", "Session",
                   MB_OK | MB_ICONASTERISK);
        return 0;
    }
    if (message == WM_COMMAND && wParam == kQuit) {
        PostQuitMessage(0);
        return 0;
    }
    return DefFrameProc(hwnd, client, message, wParam, lParam);
}

LRESULT ChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    SpyLog(hwnd, message, wParam, lParam);
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}

// What one run shows of itself.
struct Observed {
    std::vector<std::string> screens;
    std::vector<unsigned> handles;
    std::vector<std::string> messages;
    std::vector<size_t> liveBlocks;  // at each screen
    size_t liveAfterShutdown = 0;
    int exitCode = -1;
};

Observed RunSession() {
    Spy::Get() = Spy{};
    Observed run;
    tavix::testing::Session session({.rows = 25, .columns = 80});
    auto& vm = session.machine();
    InitWindowSystem();
    UseSystemColors(0, 1);
    InitMDI();

    WNDCLASS frameClass = {};
    frameClass.lpszClassName = "SessionFrame";
    frameClass.lpfnWndProc = FrameProc;
    RegisterClass(&frameClass);
    WNDCLASS childClass = {};
    childClass.lpszClassName = "SessionChild";
    childClass.lpfnWndProc = ChildProc;
    RegisterClass(&childClass);
    WNDCLASS noteClass = {};
    noteClass.lpszClassName = "SessionNote";
    noteClass.lpfnWndProc = tavix::testing::SpyProc;
    RegisterClass(&noteClass);

    HMENU windowMenu = CreatePopupMenu();
    AppendMenu(windowMenu, MF_STRING, 30, "&Tile");
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, kShowDialog, "&Dialog...\tF2");
    AppendMenu(file, MF_STRING, kQuit, "E&xit\tF3");
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_POPUP, file, "&File");
    AppendMenu(bar, MF_POPUP, windowMenu, "&Window");
    HWND frame =
        CreateWindow("SessionFrame", "Session", WS_CANACTIVATE, 0, 0, 80, 25, 0, bar, 0, nullptr);
    CLIENTCREATESTRUCT ccs = {windowMenu, 100};
    client = CreateWindow("MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0, 0, frame, 1, 0,
                          &ccs);
    MDICREATESTRUCT mcs = {"SessionChild", "Child", 0, 2, 2, 30, 8, 0, 0};
    const HWND child =
        static_cast<HWND>(SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    HWND note =
        CreateWindow("SessionNote", "Note", WS_BORDER | WS_SHADOW, 44, 3, 30, 10, 0, 0, 0, nullptr);
    HWND list =
        CreateWindowCore("LISTBOX", nullptr, WS_BORDER, 46, 5, 20, 6, 0x1F, 7, note, 0, 0, nullptr);
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("first"));
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("second"));
    Spy::Get().names = {{frame, "frame"}, {child, "child"}, {note, "note"}};

    HACCEL keys = CreateAcceleratorTable();
    SelectAcceleratorTable(keys);
    AddAccelerator(kShowDialog, kF2Code);
    AddAccelerator(kQuit, kF3Code);
    SetTimer(frame, 1, 1000, nullptr);
    SetTimer(note, 2, 500, nullptr);
    SetProp(note, "Mark", 7);
    const ATOM atom = AddAtom("session");
    OpenClipboard(frame);
    SetClipboardData(CF_TEXT, "copied");
    CloseClipboard();
    SetFocus(frame);
    RepaintScreen();
    run.handles = {frame, client, child, note, list, windowMenu, file, bar, keys, atom};

    auto keep = [&] {
        run.screens.push_back(vm.dump());
        run.liveBlocks.push_back(vm.liveAllocations());
    };
    const std::vector<std::function<void()>> steps = {
        [&] { keep(), vm.advanceTicks(18); },  // both timers fire
        [&] { vm.pushKey(kAltF, kAltHeld); },  // the File menu opens
        [&] { keep(), vm.pushKey(kEsc); },
        [&] { vm.pushKey(kEsc); },
        [&] { vm.pushKey(kF2); },             // the dialog box
        [&] { keep(), vm.pushKey(kEnter); },  // OK, then the message box
        [&] { keep(), vm.pushKey(kEnter); },
        [&] { keep(), vm.pushKey(kF3); },  // quits
    };
    size_t next = 0;
    vm.setWaitHandler([&](auto&, auto) {
        if (next < steps.size()) steps[next++]();
    });
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        if (!TranslateMDISysAccel(client, &msg) && !TranslateAccelerator(frame, keys, &msg)) {
            DispatchMessage(&msg);
        }
    }
    run.exitCode = static_cast<int>(msg.wParam);
    EXPECT_EQ(next, steps.size());
    run.messages = Spy::Get().log;
    // Windows, menus, timers, the property, the atom, the clipboard text
    // and the table are all still there: the shutdown frees them.
    ShutdownWindowSystem();
    run.liveAfterShutdown = vm.liveAllocations();
    return run;
}

TEST(Restart, ASecondRunInOneProcessEqualsTheFirst) {
    const Observed first = RunSession();
    const Observed second = RunSession();
    EXPECT_EQ(first.exitCode, 0);
    ASSERT_EQ(first.screens.size(), 5u);
    EXPECT_NE(first.screens[1].find("Dialog..."), std::string::npos);
    EXPECT_NE(first.screens[2].find("Choose"), std::string::npos);
    EXPECT_NE(first.screens[3].find("OK was chosen."), std::string::npos);
    EXPECT_NE(std::find(first.messages.begin(), first.messages.end(), "note WM_TIMER 2 12"),
              first.messages.end());
    EXPECT_EQ(first.liveAfterShutdown, 0u);

    ASSERT_EQ(second.screens.size(), first.screens.size());
    for (size_t i = 0; i < first.screens.size(); ++i) {
        EXPECT_EQ(second.screens[i], first.screens[i]) << "screen " << i;
    }
    EXPECT_EQ(second.handles, first.handles);
    EXPECT_EQ(second.messages, first.messages);
    EXPECT_EQ(second.liveBlocks, first.liveBlocks);
    EXPECT_EQ(second.liveAfterShutdown, 0u);
    EXPECT_EQ(second.exitCode, 0);
}

BOOL QuietIdle(MSG*) {
    return 0;
}

void LeaveTracesBehind() {
    tavix::testing::Session session;
    InitWindowSystem();
    WNDCLASS cls = {};
    cls.lpszClassName = "Leftover";
    cls.lpfnWndProc = DefWindowProc;
    RegisterClass(&cls);
    HWND hwnd = CreateWindow("Leftover", "old", WS_BORDER, 0, 0, 10, 5, 0, 0, 0, nullptr);
    ASSERT_EQ(hwnd, 2);
    SetTimer(hwnd, 9, 55, nullptr);
    SetProp(hwnd, "Mark", 7);
    AddAtom("leftover");
    OpenClipboard(hwnd);
    SetClipboardData(CF_TEXT, "old text");
    SelectAcceleratorTable(CreateAcceleratorTable());
    AddAccelerator(99, kF2Code);
    SetFocus(hwnd);
    SetCapture(hwnd);
    SetSysColor(0, 30, 0x4E);
    SetInterfaceChar(IC_SYSMENU, '*');
    SetMenuDefaultAttr(0x5A);
    SetMessageBoxAttr(0x2F);
    UseSystemColors(0, 1);
    SetIdleHook(QuietIdle);
    PushKey('x');
}

TEST(Restart, NothingOfTheFirstRunIsLeftInTheSecond) {
    LeaveTracesBehind();

    tavix::testing::Session session;
    auto& vm = session.machine();
    InitWindowSystem();
    EXPECT_EQ(FindClass("LEFTOVER"), -1);
    EXPECT_EQ(GetDesktopWindow(), 1);
    EXPECT_FALSE(IsWindow(2));
    HWND hwnd = CreateWindow("NORMAL", "new", 0, 0, 0, 10, 5, 0, 0, 0, nullptr);
    ASSERT_EQ(hwnd, 2);  // the same handle as the old window's
    EXPECT_EQ(GetProp(hwnd, "Mark"), 0);
    EXPECT_EQ(FindAtom("leftover"), 0);
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_EQ(GetClipboardOwner(), 0);
    EXPECT_TRUE(OpenClipboard(hwnd));  // not left open
    EXPECT_FALSE(SelectAcceleratorTable(1));
    EXPECT_EQ(GetFocus(), 0);
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_EQ(GetSysColor(0, 30), 0x70);
    EXPECT_EQ(vm.attrAt(0, 0), 0x70);  // cleared in the desktop colour as at load
    EXPECT_EQ(GetInterfaceChar(IC_SYSMENU), 0xF0);
    EXPECT_FALSE(UsingSystemColors());
    EXPECT_EQ(SetMenuDefaultAttr(0x07), 0x07);
    EXPECT_EQ(SetMessageBoxAttr(0x70), 0x47);
    const IDLEHOOK poller = SetIdleHook(nullptr);
    EXPECT_NE(poller, nullptr);  // the input poller again, not QuietIdle
    EXPECT_NE(poller, QuietIdle);
    SetIdleHook(poller);
    vm.advanceTicks(18);
    MSG msg;
    // No timer fires and no key waits: the first run's are gone.
    vm.pushKey(kEsc);
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_CHAR);
    EXPECT_EQ(msg.wParam, 27u);
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
}

}  // namespace
