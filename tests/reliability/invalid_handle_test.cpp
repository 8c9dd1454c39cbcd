// The invalid-handle sweep: every public function that takes a handle is
// called with each kind of bad handle its row lists (0, 0xFFFF, a value
// never given out, a destroyed window's or closed table's or file's handle,
// a live handle of the wrong kind), in a world of live windows, menus, a
// dialog box with its controls, an MDI frame, an accelerator table and an
// open resource file. Each call must give the row's failure result and
// change nothing: the window tree stays sound and the screen, the windows'
// records, the menus, the focus, the queue, the timers, the accelerators
// and the heap read the same before and after. A test that reads the
// public header fails when a function taking a handle has no row.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "menu/menu_internal.h"
#include "msg/msg_internal.h"
#include "reliability/invalid_handle_table.h"
#include "res/properties.h"
#include "res/res_support.h"
#include "support/window_system_fixture.h"
#include "support/window_tree_check.h"
#include "wm/wm_internal.h"

namespace tavix::testing {

LRESULT MdiFrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefFrameProc(hwnd, TheWorld().client, message, wParam, lParam);
}

LRESULT MdiChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}

void BuildWorld() {
    World& w = TheWorld();
    UseSystemColors(0, 1);
    InitMDI();
    w.popup = CreatePopupMenu();
    AppendMenu(w.popup, MF_STRING, 13, "E&xit");
    w.bar = CreateMenu();
    AppendMenu(w.bar, MF_POPUP, w.popup, "&File");
    w.frame = CreateWindow("NORMAL", "Frame", WS_BORDER | WS_CANACTIVATE | WS_SYSMENU, 0, 0, 50, 12,
                           0, w.bar, 0, nullptr);
    w.child =
        CreateWindow("NORMAL", "Child", WS_CHILD | WS_BORDER, 2, 3, 12, 4, w.frame, 0, 0, nullptr);
    SetProp(w.child, "Kept", 3);
    w.dialog = CreateDialogWindow(0, 13, 2, 22, 40, "Dialog", 255, WS_BORDER, nullptr, 1);
    w.button = CreatePushButton(w.dialog, 20, 4, 20, 11, "~OK", 255, BS_DEFPUSHBUTTON, 1);
    w.check = CreateCheckBox(w.dialog, 15, 4, "~Check", 255, WS_TABSTOP, 2);
    w.radio = CreateRadioButton(w.dialog, 16, 4, "~Radio", 255, WS_GROUP, 3);
    w.text = CreateStatic(w.dialog, 17, 4, 17, 20, "Text 12", 255, SS_TEXT, 4);
    w.scroll = CreateScrollBar(w.dialog, 14, 38, 21, 38, 255, 0, 0, 5);
    SetScrollRange(w.scroll, SB_CTL, 0, 10, 0);
    w.list = CreateListBox(w.dialog, 14, 24, 19, 34, "", 255, 0, 6);
    SendMessage(w.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
    SendMessage(w.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("two"));

    WNDCLASS frameClass = {};
    frameClass.lpszClassName = "SweepFrame";
    frameClass.lpfnWndProc = MdiFrameProc;
    RegisterClass(&frameClass);
    WNDCLASS childClass = {};
    childClass.lpszClassName = "SweepChild";
    childClass.lpfnWndProc = MdiChildProc;
    RegisterClass(&childClass);
    w.mdiFrame = CreateWindow("SweepFrame", "Mdi", WS_BORDER | WS_CANACTIVATE, 52, 0, 28, 12, 0, 0,
                              0, nullptr);
    CLIENTCREATESTRUCT ccs = {0, 100};
    w.client = CreateWindow("MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0, 0,
                            w.mdiFrame, 0, 0, &ccs);
    MDICREATESTRUCT mcs = {"SweepChild", "Doc", 0, 0, 0, 12, 5, 0, 0};
    w.mdiChild =
        static_cast<HWND>(SendMessage(w.client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));

    w.resources = OpenResourceFile(nullptr);
    w.closedResources = OpenResourceFile(nullptr);
    CloseResourceFile(w.closedResources);
    w.accel = LoadAccelerators(w.resources, "Keys");
    LoadIcon(w.resources, "Mark");  // the built-in icons are made once, at the first load
    w.destroyedAccel = CreateAcceleratorTable();
    DestroyAcceleratorTable(w.destroyedAccel);
    // The destroyed window's slot stays free: nothing is created after it.
    w.destroyed = CreateWindow("NORMAL", "Gone", 0, 0, 0, 3, 3, 0, 0, 0, nullptr);
    DestroyWindow(w.destroyed);

    SetFocus(w.child);
    RepaintScreen();
}

namespace {

// The bad value of a kind for a parameter of a type.
WORD BadHandle(HandleType type, BadKind kind) {
    const World& w = TheWorld();
    switch (kind) {
        case kZero:
            return 0;
        case kBroadcast:
            return 0xFFFF;
        case kNeverGiven:
            switch (type) {
                case HandleType::kAccelerator:
                    return ACCEL_MAX_TABLES - 1;
                case HandleType::kResourceFile:
                    return 0x8042;  // an executable's handle of a file never opened
                case HandleType::kIcon:
                    return 999;
                default:
                    return 200;  // inside the table, never used
            }
        case kDestroyed:
            switch (type) {
                case HandleType::kAccelerator:
                    return w.destroyedAccel;
                case HandleType::kResourceFile:
                    return w.closedResources;
                case HandleType::kIcon:
                    return 998;  // icons are never unloaded: another never given
                default:
                    return w.destroyed;
            }
        case kWrongKind:
            switch (type) {
                case HandleType::kMenu:
                    return w.frame;  // a window, not a menu
                case HandleType::kWindow:
                    return w.bar;  // a menu where a dialog or control is wanted
                case HandleType::kAccelerator:
                    return w.list;  // a window's number that names no table
                default:
                    return 2;  // standard error's descriptor: a file never opened as resources
            }
        default:
            return 0;
    }
}

// Everything a call with a bad handle could change, as text.
std::string Snapshot(vm::VirtualMachine& machine) {
    std::ostringstream out;
    out << machine.dump() << "cursor " << machine.cursorRow() << "," << machine.cursorCol() << ","
        << int{machine.cursorStart()} << "\n";
    out << "focus " << GetFocus() << " active " << GetActiveWindow() << " capture " << GetCapture()
        << "\n";
    out << "queue " << msg::PendingMessageCount() << " timer "
        << msg::NextTimerDeadline().value_or(0xFFFFFFFF) << " accel "
        << (msg::CurrentAcceleratorTable() != nullptr) << " target " << msg::AcceleratorTarget()
        << "\n";
    out << "heap " << machine.liveAllocations() << " properties " << res::PropertyWindows().size()
        << "\n";
    for (WORD slot = 0; slot < wm::TableSlotCount(); ++slot) {
        const wm::WindowRecord* r = wm::Resolve(static_cast<HWND>(slot + 1));
        if (!r) continue;
        out << r->hwnd << ": parent " << (r->pParent ? r->pParent->hwnd : 0) << " next "
            << (r->pNextZ ? r->pNextZ->hwnd : 0) << " rect " << r->rcWindow.left << ","
            << r->rcWindow.top << "," << r->rcWindow.right << "," << r->rcWindow.bottom
            << " client " << r->rcClient.left << "," << r->rcClient.top << "," << r->rcClient.right
            << "," << r->rcClient.bottom << " style " << r->style << " state " << r->state
            << " attr " << r->attr << " id " << r->id << " disabled " << r->disableCount
            << " menus " << r->hMenu << "," << r->hSysMenu << " title "
            << (r->title ? r->title : "-") << " proc " << reinterpret_cast<const void*>(r->wndProc)
            << " extra " << static_cast<const void*>(r->extraBytes) << "\n";
        if (const menu::MenuInfo* info = menu::Info(r->hwnd)) {
            out << "  menu count " << info->count << " sel " << info->sel;
            for (int i = 0; i < info->count; ++i) {
                const menu::MenuItem* item = menu::ItemAt(info, i);
                out << " [" << (item->text ? item->text : "-") << " " << item->id << " "
                    << item->flags << "]";
            }
            out << "\n";
        }
    }
    return out.str();
}

std::set<std::string> FunctionsTakingHandles() {
    std::ifstream file(TAVIX_PUBLIC_HEADER);
    std::stringstream text;
    text << file.rdbuf();
    std::string s = text.str();
    s = std::regex_replace(s, std::regex(R"(/\*[\s\S]*?\*/)"), "");
    s = std::regex_replace(s, std::regex(R"(#[^\n]*(\\\n[^\n]*)*)"), "");
    s = std::regex_replace(s, std::regex(R"(typedef struct \w+ \{[\s\S]*?\}\s*\w+\s*;)"), "");
    s = std::regex_replace(s, std::regex(R"(enum\s*\{[^}]*\}\s*;)"), "");
    const std::regex declaration(R"(^[\w\s\*]*?\b(\w+)\s*\(([\s\S]*)\)$)");
    const std::regex handle(R"(^(HWND|HMENU|HACCEL)\s+\w+$|^WORD\s+(hRes|hIcon)$)");
    std::set<std::string> names;
    std::stringstream chunks(s);
    std::string chunk;
    while (std::getline(chunks, chunk, ';')) {
        chunk = std::regex_replace(chunk, std::regex(R"([{}]|extern "C")"), " ");
        chunk = std::regex_replace(chunk, std::regex(R"(\s+)"), " ");
        chunk = std::regex_replace(chunk, std::regex(R"(^ | $)"), "");
        std::smatch m;
        if (chunk.find("typedef") != std::string::npos) continue;
        if (!std::regex_match(chunk, m, declaration)) continue;
        std::stringstream parameters(m[2].str());
        std::string parameter;
        while (std::getline(parameters, parameter, ',')) {
            parameter = std::regex_replace(parameter, std::regex(R"(^ | $)"), "");
            if (std::regex_match(parameter, handle)) names.insert(m[1].str());
        }
    }
    return names;
}

TEST(InvalidHandleTable, NamesEveryPublicFunctionTakingAHandle) {
    const std::set<std::string> inHeader = FunctionsTakingHandles();
    ASSERT_GT(inHeader.size(), 200u) << "the header was not read";
    std::set<std::string> inTable;
    for (const HandleRow& row : HandleRows()) inTable.insert(row.function);
    for (const std::string& name : inHeader) {
        EXPECT_TRUE(inTable.count(name)) << name << " takes a handle and has no row";
    }
    for (const std::string& name : inTable) {
        EXPECT_TRUE(inHeader.count(name)) << name << " has a row but takes no handle";
    }
    for (const HandleRow& row : HandleRows()) {
        EXPECT_TRUE(row.kinds != 0 || row.why) << row.function << " is tried with nothing";
    }
}

class InvalidHandles : public ::testing::TestWithParam<size_t> {};

TEST_P(InvalidHandles, GiveTheFailureResultAndChangeNothing) {
    const HandleRow& row = HandleRows()[GetParam()];
    if (row.kinds == 0) GTEST_SKIP() << row.why;
    vm::VirtualMachine& machine =
        InstallMachine({.rows = 25, .columns = 80, .programPath = OwnExecutablePath()});
    // A call that waits for input has opened something modal: it gets Esc,
    // and fails the row.
    static int waits = 0;
    machine.setWaitHandler([](vm::VirtualMachine& m, std::optional<uint32_t>) {
        ++waits;
        m.pushKey(0x011B);
    });
    InitWindowSystem();
    BuildWorld();
    ASSERT_EQ(WindowTreeReport(), "");
    ASSERT_NE(TheWorld().mdiChild, 0);
    ASSERT_NE(TheWorld().accel, 0);
    ASSERT_EQ(msg::AcceleratorPairs(TheWorld().list), nullptr);
    for (BadKind kind : {kZero, kBroadcast, kNeverGiven, kDestroyed, kWrongKind}) {
        if (!(row.kinds & kind)) continue;
        const WORD bad = BadHandle(row.type, kind);
        SCOPED_TRACE(std::string(row.function) + " with handle " + std::to_string(bad));
        const std::string before = Snapshot(machine);
        waits = 0;
        EXPECT_EQ(row.call(bad), row.expected);
        EXPECT_EQ(waits, 0) << "it waited for input";
        EXPECT_EQ(WindowTreeReport(), "");
        const std::string after = Snapshot(machine);
        EXPECT_EQ(after, before);
    }
}

std::string RowName(const ::testing::TestParamInfo<size_t>& info) {
    const HandleRow& row = HandleRows()[info.param];
    return std::string(row.function) + "_" + std::to_string(info.param);
}

INSTANTIATE_TEST_SUITE_P(Table, InvalidHandles, ::testing::Range<size_t>(0, HandleRows().size()),
                         RowName);

}  // namespace
}  // namespace tavix::testing
