// Scripted sessions of the MDI demonstration on the virtual machine: keys
// pushed into the BIOS buffer drive the frame, its menus, the children and
// their confirmation boxes, and the tests read the windows, the menus and
// the screen that result.
#include <strings.h>

#include <cstdlib>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "app/demo.h"
#include "res/res_support.h"
#include "support/golden.h"
#include "support/window_system_fixture.h"
#include "tavix/testing.h"

namespace {

using demo::State;

// BIOS key words.
constexpr WORD kEnter = 0x1C0D;
constexpr WORD kEsc = 0x011B;
constexpr WORD kAltF = 0x2100;
constexpr WORD kAltC = 0x2E00;
constexpr WORD kAltW = 0x1100;
constexpr WORD kCtrlF4 = 0x6100;
constexpr WORD kCtrlF6 = 0x6300;
constexpr WORD kKeyH = 0x2368;
constexpr WORD kKeyR = 0x1372;
constexpr WORD kKeyX = 0x2D78;
constexpr WORD kKeyA = 0x1E61;
constexpr WORD kKeyC = 0x2E63;
constexpr WORD kKeyT = 0x1474;
// The command of "Close" in a maximised child's system menu on the bar.
constexpr WPARAM kChildMenuClose = 0x3F00;
constexpr int kTicksPerTimer = 5;

class DemoSession : public ::testing::Test {
  protected:
    explicit DemoSession(int rows = 25, int columns = 80)
        : vm(tavix::testing::InstallMachine({.rows = rows,
                                             .columns = columns,
                                             .programPath = tavix::testing::OwnExecutablePath()})) {
        InitWindowSystem();
        UseSystemColors(0, 1);
        InitMDI();
        // The boxes and menus that wait for input take the next answer.
        static DemoSession* session = nullptr;
        session = this;
        vm.setWaitHandler([](tavix::vm::VirtualMachine& m, std::optional<uint32_t>) {
            if (session->answers.empty()) {
                ADD_FAILURE() << "the demonstration waits for an answer the test did not give";
                if (++session->unanswered > 20) std::abort();
                m.pushKey(kEsc);
                return;
            }
            m.pushKey(session->answers.front());
            session->answers.pop_front();
        });
    }

    // The records of the children and the unused menus go with the frame.
    ~DemoSession() override {
        vm.setWaitHandler(nullptr);
        if (IsWindow(State().hwndFrame)) DestroyWindow(State().hwndFrame);
    }

    // Keys for the modal loops (message boxes) to read when they wait.
    void Answer(std::initializer_list<WORD> keys) { answers.insert(answers.end(), keys); }

    // WinMain's start: the warning box is answered with Enter.
    void Start() {
        Answer({kEnter});
        ASSERT_TRUE(demo::StartDemo(0, 0, "", 1));
        Pump();
    }

    // Runs the message loop until nothing is left to do.
    void Pump() {
        MSG msg;
        while (!quit && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quit = true;
                exitCode = static_cast<int>(msg.wParam);
                break;
            }
            demo::DispatchDemoMessage(&msg);
        }
    }

    void Keys(std::initializer_list<WORD> keys) {
        vm.pushKeys(keys);
        Pump();
    }

    void NewHello() { Keys({kAltF, kKeyH}); }
    void NewRect() { Keys({kAltF, kKeyR}); }

    HWND Active() { return LOWORD(SendMessage(State().hwndClient, WM_MDIGETACTIVE, 0, 0)); }

    // The MDI client's own children of a class (any class for null).
    static int CountOf(const char* className = nullptr) {
        struct Count {
            const char* className;
            int n;
        } count = {className, 0};
        EnumChildWindows(
            State().hwndClient,
            [](HWND hwnd, LPARAM lParam) -> BOOL {
                auto* c = reinterpret_cast<Count*>(lParam);
                char name[32] = "";
                GetClassName(hwnd, name, sizeof name);
                if (GetParent(hwnd) == State().hwndClient &&
                    (!c->className || strcasecmp(name, c->className) == 0)) {
                    ++c->n;
                }
                return 1;
            },
            reinterpret_cast<LPARAM>(&count));
        return count.n;
    }
    static int ChildCount() { return CountOf(); }

    bool Checked(HMENU menu, UINT id) { return (GetMenuState(menu, id, 0) & MF_CHECKED) != 0; }

    // The timer ticks of a Rectangles window, each run through the loop.
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) {
            vm.advanceTicks(kTicksPerTimer);
            Pump();
        }
    }

    tavix::vm::VirtualMachine& vm;
    std::deque<WORD> answers;
    int unanswered = 0;
    bool quit = false;
    int exitCode = -1;
};

TEST_F(DemoSession, StartsWithTheFrameAndItsWarning) {
    std::string warning;
    static std::string* shot = &warning;
    static tavix::vm::VirtualMachine* machine = &vm;
    vm.setWaitHandler([](tavix::vm::VirtualMachine& m, std::optional<uint32_t>) {
        if (shot->empty()) {
            *shot = machine->dump();
            tavix::testing::KeepPicture(m, "demo-warning");
        }
        m.pushKey(kEnter);
    });
    ASSERT_TRUE(demo::StartDemo(0, 0, "", 1));
    vm.setWaitHandler(nullptr);
    EXPECT_GOLDEN("demo_warning", warning);
    Pump();
    EXPECT_EQ(GetParent(State().hwndClient), State().hwndFrame);
    EXPECT_EQ(GetMenu(State().hwndFrame), State().hMenuInit);
    EXPECT_GOLDEN("demo_start", vm.dump());
    tavix::testing::KeepPicture(vm, "demo-start");
}

TEST_F(DemoSession, NewHelloAndRectanglesSwitchTheMenuBar) {
    Start();
    NewHello();
    EXPECT_EQ(GetMenu(State().hwndFrame), State().hMenuHello);
    EXPECT_TRUE(Checked(State().hMenuHello, demo::IDM_BLACK));
    NewRect();
    EXPECT_EQ(GetMenu(State().hwndFrame), State().hMenuRect);
    EXPECT_EQ(ChildCount(), 2);
    EXPECT_GOLDEN("demo_hello_and_rectangles", vm.dump());
}

TEST_F(DemoSession, TheCheckedColourFollowsEachHelloWindow) {
    Start();
    NewHello();
    HWND first = Active();
    Keys({kAltC, kKeyR});
    EXPECT_TRUE(Checked(State().hMenuHello, demo::IDM_RED));
    EXPECT_FALSE(Checked(State().hMenuHello, demo::IDM_BLACK));
    RECT rc;
    GetClientRect(first, &rc);
    EXPECT_EQ(vm.attrAt(rc.top, rc.left) & 0x0F, 4) << "the greeting is red";

    NewHello();
    EXPECT_TRUE(Checked(State().hMenuHello, demo::IDM_BLACK));
    EXPECT_FALSE(Checked(State().hMenuHello, demo::IDM_RED));

    Keys({kCtrlF6});
    EXPECT_EQ(Active(), first);
    EXPECT_TRUE(Checked(State().hMenuHello, demo::IDM_RED));
    EXPECT_FALSE(Checked(State().hMenuHello, demo::IDM_BLACK));
}

TEST_F(DemoSession, AColourCommandWithoutAHelloWindowChangesNothing) {
    Start();
    const std::string before = vm.dump();
    SendMessage(State().hwndFrame, WM_COMMAND, demo::IDM_RED, 0);
    Pump();
    EXPECT_EQ(vm.dump(), before);

    NewRect();
    const std::string withRect = vm.dump();
    SendMessage(State().hwndFrame, WM_COMMAND, demo::IDM_GREEN, 0);
    Pump();
    EXPECT_EQ(vm.dump(), withRect);
    EXPECT_FALSE(Checked(State().hMenuHello, demo::IDM_GREEN));
}

TEST_F(DemoSession, ARefusingHelloWindowKeepsTheFrameOpen) {
    Start();
    NewHello();
    NewRect();
    NewHello();
    // Exit asks each Hello window: the first answer closes, Esc refuses.
    Answer({kEnter, kEsc});
    Keys({kAltF, kKeyX});
    EXPECT_FALSE(quit);
    ASSERT_TRUE(IsWindow(State().hwndFrame));
    EXPECT_EQ(ChildCount(), 1);
    EXPECT_EQ(CountOf("MdiHelloChild"), 1);
    EXPECT_EQ(CountOf("MdiRectChild"), 0);

    Answer({kEnter});
    Keys({kAltF, kKeyX});
    EXPECT_TRUE(quit);
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(IsWindow(State().hwndFrame));
}

TEST_F(DemoSession, CancelKeepsItsWindowThroughCloseAll) {
    Start();
    NewRect();
    NewHello();
    NewRect();
    Answer({kEsc});
    Keys({kAltW, kKeyA});
    EXPECT_EQ(ChildCount(), 1);
    EXPECT_EQ(CountOf("MdiHelloChild"), 1);
    EXPECT_TRUE(IsWindow(State().hwndFrame));
}

TEST_F(DemoSession, CtrlF4AsksAndEscKeepsTheWindow) {
    Start();
    NewHello();
    Answer({kEsc});
    Keys({kCtrlF4});
    EXPECT_EQ(ChildCount(), 1);
    Answer({kEnter});
    Keys({kCtrlF4});
    EXPECT_EQ(ChildCount(), 0);
    EXPECT_EQ(GetMenu(State().hwndFrame), State().hMenuInit);
}

// The commands of a maximised child's menu on the frame's bar reach the
// active child once: Close closes that child and no other.
TEST_F(DemoSession, CloseOnTheBarOfAMaximisedChildClosesOnlyIt) {
    struct Case {
        bool hello;
    };
    for (Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.hello ? "Hello" : "Rectangles");
        if (!State().hwndFrame) Start();
        SendMessage(State().hwndClient, WM_MDIDESTROY, 0, 0);
        c.hello ? NewHello() : NewRect();
        c.hello ? NewHello() : NewRect();
        const int before = ChildCount();
        SendMessage(State().hwndClient, WM_MDIMAXIMIZE, Active(), 0);
        Pump();
        HWND maximised = Active();
        if (c.hello) Answer({kEnter});
        SendMessage(State().hwndFrame, WM_COMMAND, kChildMenuClose, 0);
        Pump();
        EXPECT_FALSE(IsWindow(maximised));
        EXPECT_EQ(ChildCount(), before - 1);
    }
}

TEST_F(DemoSession, TileCascadeAndArrangeFromTheWindowMenu) {
    Start();
    NewHello();
    NewRect();
    NewHello();
    Keys({kAltW, kKeyT});
    EXPECT_GOLDEN("demo_tiled", vm.dump());
    tavix::testing::KeepPicture(vm, "demo-tiled");
    Keys({kAltW, kKeyC});
    EXPECT_GOLDEN("demo_cascaded", vm.dump());
}

TEST_F(DemoSession, TheWindowMenuChecksTheActiveChildAndTheFileMenuOpensOverThem) {
    Start();
    NewHello();
    NewRect();
    NewHello();
    Keys({kAltW});
    const std::string windowMenu = vm.dump();
    EXPECT_NE(windowMenu.find("Tile    Shift+F4"), std::string::npos);
    // Only the active child's entry is checked, though the menu bar (and
    // with it the Window menu) changed with each new kind of child.
    EXPECT_NE(windowMenu.find(" 1. Hello"), std::string::npos);
    EXPECT_NE(windowMenu.find(" 2. Rectangles"), std::string::npos);
    EXPECT_NE(windowMenu.find("√3. Hello"), std::string::npos);
    tavix::testing::KeepPicture(vm, "demo-window-menu");
    Keys({kEsc, kEsc, kAltF});
    EXPECT_NE(vm.dump().find("New Rectangles"), std::string::npos);
    tavix::testing::KeepPicture(vm, "demo-file-menu");
    Keys({kEsc, kEsc});
    EXPECT_EQ(ChildCount(), 3);
}

// Everything on the screen outside a rectangle of cells, as text.
std::string DumpOutside(tavix::vm::VirtualMachine& vm, const RECT& r) {
    std::string out;
    if (r.top > 0) out += vm.dumpRows(0, r.top - 1);
    for (int row = r.top; row <= r.bottom; ++row) {
        if (r.left > 0) out += vm.dumpRect(row, 0, row, r.left - 1);
        if (r.right < 79) out += vm.dumpRect(row, r.right + 1, row, 79);
    }
    if (r.bottom < 24) out += vm.dumpRows(r.bottom + 1, 24);
    return out;
}

TEST_F(DemoSession, AResizedRectanglesWindowDrawsWithinItsNewSize) {
    Start();
    NewRect();
    HWND rect = Active();
    SizeWindow(rect, 6, 12);
    RepaintScreen();
    Pump();
    RECT inside;
    GetClientRect(rect, &inside);
    ASSERT_EQ(inside.right - inside.left + 1, 10);
    ASSERT_EQ(inside.bottom - inside.top + 1, 4);
    const std::string outside = DumpOutside(vm, inside);
    const std::string within = vm.dumpRect(inside.top, inside.left, inside.bottom, inside.right);
    Ticks(40);
    EXPECT_EQ(DumpOutside(vm, inside), outside);
    EXPECT_NE(vm.dumpRect(inside.top, inside.left, inside.bottom, inside.right), within);
}

TEST_F(DemoSession, AZeroSizeClientAreaDrawsNothing) {
    Start();
    NewRect();
    HWND rect = Active();
    for (int height : {2, 6}) {
        SizeWindow(rect, height, 2);
        RepaintScreen();
        Pump();
        RECT inside;
        GetClientRect(rect, &inside);
        ASSERT_TRUE(IsRectEmpty(&inside));
        const std::string before = vm.dump();
        Ticks(20);
        EXPECT_EQ(vm.dump(), before) << "height " << height;
    }
}

TEST_F(DemoSession, TheFrameFollowsATerminalResize) {
    Start();
    NewRect();
    SendMessage(State().hwndClient, WM_MDIMAXIMIZE, Active(), 0);
    Pump();
    for (auto [rows, cols] : {std::pair{40, 120}, std::pair{20, 60}}) {
        SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(rows));
        vm.resize(rows, cols);
        Pump();
        RECT frame, frameClient, client, clientClient, child;
        GetWindowRect(State().hwndFrame, &frame);
        GetClientRect(State().hwndFrame, &frameClient);
        GetWindowRect(State().hwndClient, &client);
        GetClientRect(State().hwndClient, &clientClient);
        EXPECT_EQ(frame.right, cols - 1);
        EXPECT_EQ(frame.bottom, rows - 1);
        EXPECT_TRUE(EqualRect(&client, &frameClient));
        // The maximised child's client area is the MDI client's.
        GetClientRect(Active(), &child);
        EXPECT_TRUE(EqualRect(&child, &clientClient));
        // Its rectangles keep to its new size.
        const std::string outside = DumpOutside(vm, child);
        Ticks(10);
        EXPECT_EQ(DumpOutside(vm, child), outside);
    }
}

// Children opened, maximised, restored and closed again and again do not
// grow the heap (the first round leaves the window system's own records of
// the children's slots, the properties among them); Exit releases the three
// menu bars and the frame.
TEST_F(DemoSession, RepeatedSessionsDoNotGrowAndExitReleasesTheMenus) {
    Start();
    long afterFirst = 0;
    for (int round = 0; round < 4; ++round) {
        NewHello();
        NewRect();
        SendMessage(State().hwndClient, WM_MDIMAXIMIZE, Active(), 0);
        Keys({kCtrlF6});
        SendMessage(State().hwndClient, WM_MDIRESTORE, Active(), 0);
        Answer({kEnter});
        Keys({kAltW, kKeyA});
        ASSERT_EQ(ChildCount(), 0);
        if (round == 0) afterFirst = vm.liveAllocations();
        EXPECT_EQ(vm.liveAllocations(), afterFirst) << "round " << round;
    }
    const HMENU menus[] = {State().hMenuInit, State().hMenuHello, State().hMenuRect};
    const HWND frame = State().hwndFrame;
    Keys({kAltF, kKeyX});
    EXPECT_TRUE(quit);
    EXPECT_FALSE(IsWindow(frame));
    for (HMENU menu : menus) EXPECT_FALSE(IsWindow(menu)) << "menu " << menu;
}

TEST(DemoCommandLine, TheArgumentsAreJoinedWithoutSeparators) {
    const std::string longArg(200, 'x');
    struct Case {
        std::vector<const char*> argv;
        std::string expected;
    };
    const Case cases[] = {
        {{"mdidemo"}, ""},
        {{"mdidemo", "one"}, "one"},
        {{"mdidemo", "one", "two", "three"}, "onetwothree"},
        {{"mdidemo", "a b", "", "c"}, "a bc"},
        {{"mdidemo", "ab", longArg.c_str()}, "ab" + std::string(125, 'x')},
    };
    for (const Case& c : cases) {
        char buffer[demo::kCommandLineSize];
        std::fill(std::begin(buffer), std::end(buffer), '#');
        demo::BuildCommandLine(static_cast<int>(c.argv.size()), c.argv.data(), buffer,
                               sizeof buffer);
        EXPECT_EQ(std::string(buffer), c.expected) << c.argv.size() << " arguments";
    }
}

// The whole process entry: the command line reaches WinMain, and Exit ends
// the program with 0.
TEST_F(DemoSession, MainRunsToExitWithTheJoinedCommandLine) {
    const char* argv[] = {"mdidemo", "-a", "b", "c d"};
    vm.pushKeys({kAltF, kKeyH, kAltF, kKeyX});
    Answer({kEnter, kEnter});
    EXPECT_EQ(DemoMain(4, argv), 0);
    EXPECT_STREQ(State().cmdLine, "-abc d");
    EXPECT_FALSE(IsWindow(State().hwndFrame));
}

}  // namespace
