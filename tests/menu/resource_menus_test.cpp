// The menu and accelerator loaders: round trips through a script that the
// build compiled and appended to this executable, and hand-made blocks that
// are truncated or malformed, which load nothing and leave nothing behind.
#include <string>

#include "menu/menu_internal.h"
#include "msg/msg_internal.h"
#include "res/res_support.h"

namespace {

using tavix::testing::AcceleratorData;
using tavix::testing::BlockBuilder;
using tavix::testing::Bytes;
using tavix::testing::Put16;
using tavix::testing::PutText;
using tavix::testing::TempDir;

// The host's file system, this executable as the program, and a temporary
// directory for hand-made blocks.
class ResourceMenus : public tavix::testing::WindowSystemTest {
  protected:
    ResourceMenus() : WindowSystemTest({.programPath = tavix::testing::OwnExecutablePath()}) {}

    // Opens a hand-made block written as a .res file.
    WORD OpenBlock(const Bytes& block) {
        dir.write("made.res", block);
        return OpenResourceFile(dir.host("made.res").c_str());
    }

    TempDir dir;
};

// A menu tree as the public queries see it: one line per item, indented
// by level, with its text (the mnemonic marked "~"), id and stored flags.
void DescribeMenu(HMENU menu, int level, std::string& out) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        char text[100] = "";
        GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        const HMENU popup = GetSubMenu(menu, i);
        char line[160];
        std::snprintf(line, sizeof line, "%*s\"%s\" %s %04X\n", level * 2, "", text,
                      popup ? "popup" : std::to_string(GetMenuItemID(menu, i)).c_str(),
                      GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION));
        out += line;
        if (popup) DescribeMenu(popup, level + 1, out);
    }
}

std::string Describe(HMENU menu) {
    if (!menu) return "no menu";
    std::string out;
    DescribeMenu(menu, 0, out);
    return out;
}

bool IsMenuBar(HMENU menu) {
    const tavix::menu::MenuInfo* info = tavix::menu::Info(menu);
    return info && (info->mflags & tavix::menu::kMenuBar);
}

// The pairs of a table up to its end, as "key:command ".
std::string PairsOf(HACCEL table) {
    const ACCELERATOR* pair = tavix::msg::AcceleratorPairs(table);
    if (!pair) return "no table";
    std::string out;
    for (; pair->key != 0; ++pair) {
        out += std::to_string(pair->key) + ":" + std::to_string(pair->command) + " ";
    }
    return out;
}

TEST_F(ResourceMenus, AMenuFromTheCompiledScript) {
    const HMENU menu = LoadMenu(0, "frame");
    EXPECT_EQ(Describe(menu),
              "\"~File\" popup 0040\n"
              "  \"~New\" 10 0080\n"
              "  \"~Open...\" 11 0480\n"
              "  \"\" 0 1000\n"
              "  \"~Recent\" popup 0040\n"
              "    \"~1 a.txt\" 21 0180\n"
              "    \"~2 b.txt\" 22 0080\n"
              "  \"E~xit\tAlt+X\" 13 0080\n"
              "\"~View\" popup 0040\n"
              "  \"~Status line\" 30 0580\n"
              "\"~Go\" 40 0080\n"
              "\"~Help\" 50 8080\n");
    EXPECT_TRUE(IsMenuBar(menu));
    EXPECT_FALSE(IsMenuBar(GetSubMenu(menu, 0)));
    EXPECT_EQ(GetParent(GetSubMenu(GetSubMenu(menu, 0), 3)), GetSubMenu(menu, 0));
    // The mnemonics the bar answers to come from the template's '&'.
    EXPECT_EQ(FindMenuBarMnemonic(menu, 175, nullptr), GetSubMenu(menu, 1));  // Alt+V
}

TEST_F(ResourceMenus, MenusByNumberAndEmptyMenus) {
    EXPECT_EQ(Describe(LoadMenu(0, MAKEINTRESOURCE(7))),
              "\"~Cut\" 60 0080\n"
              "\"\" 0 1000\n"
              "\"~Paste\" 61 0480\n"
              "\"\" 62 0080\n");
    const HMENU empty = LoadMenu(0, "Empty");
    EXPECT_NE(empty, 0);
    EXPECT_EQ(GetMenuItemCount(empty), 0);
    EXPECT_EQ(LoadMenu(0, "Keys"), 0);  // a table, not a menu
    EXPECT_EQ(LoadMenu(0, "Missing"), 0);
}

TEST_F(ResourceMenus, APopUpMenuFromTheCompiledScript) {
    const HMENU menu = LoadPopupMenu(0, "Tools");
    EXPECT_EQ(Describe(menu), Describe(LoadMenu(0, "Tools")));
    EXPECT_FALSE(IsMenuBar(menu));
    EXPECT_TRUE(GetWindowStyle(menu) & WS_BORDER);
    EXPECT_EQ(LoadPopupMenu(0, "Missing"), 0);
}

TEST_F(ResourceMenus, AcceleratorsFromTheCompiledScript) {
    const HACCEL keys = LoadAccelerators(0, "keys");
    ASSERT_NE(keys, 0);
    // Ctrl+F4, Shift+F5, ^C, and 225 again: the pairs as written, the first
    // for a key being the one the lookup finds.
    EXPECT_EQ(PairsOf(keys), "225:20480 216:31 3:60 225:20481 ");
    EXPECT_EQ(tavix::msg::CurrentAcceleratorTable(), nullptr);  // loading selects nothing
    const HACCEL none = LoadAccelerators(0, MAKEINTRESOURCE(-4));
    EXPECT_NE(none, 0);
    EXPECT_EQ(PairsOf(none), "");
    EXPECT_EQ(LoadAccelerators(0, "Frame"), 0);  // a menu, not a table
    EXPECT_EQ(LoadAccelerators(0, "Missing"), 0);
}

TEST_F(ResourceMenus, MalformedAcceleratorsTakeNoSlot) {
    const Bytes whole = AcceleratorData(2, {{225, 1}, {'a', 2}});
    std::vector<std::pair<std::string, Bytes>> rows = {
        {"a pair for key 0", AcceleratorData(2, {{225, 1}, {0, 2}})},
        {"more pairs than a table holds", AcceleratorData(256, {})},
    };
    for (size_t n = 0; n < whole.size(); ++n) {
        rows.push_back({"cut at " + std::to_string(n),
                        Bytes(whole.begin(), whole.begin() + static_cast<long>(n))});
    }
    for (const auto& [what, data] : rows) {
        BlockBuilder b;
        b.add(RT_ACCELERATOR, 1, data);
        const WORD h = OpenBlock(b.withoutNames());
        ASSERT_NE(h, 0);
        const auto live = vm.liveAllocations();
        EXPECT_EQ(LoadAccelerators(h, MAKEINTRESOURCE(1)), 0) << what;
        EXPECT_EQ(vm.liveAllocations(), live) << what;
        CloseResourceFile(h);
    }
    EXPECT_EQ(CreateAcceleratorTable(), 1);  // every slot is still free
}

// A template of a bar with a pop-up of two items.
Bytes MenuData() {
    Bytes b;
    Put16(b, 2);
    Put16(b, 0x0040);
    Put16(b, 0);
    Put16(b, 0);
    PutText(b, "&File");
    Put16(b, 2);
    for (uint16_t id : {10, 11}) {
        Put16(b, 0x0080);
        Put16(b, 0);
        Put16(b, id);
        PutText(b, "Item");
    }
    Put16(b, 0x0080);
    Put16(b, 0);
    Put16(b, 40);
    PutText(b, "&Go");
    return b;
}

TEST_F(ResourceMenus, TruncatedMenusBuildNothing) {
    const Bytes whole = MenuData();
    for (size_t n = 0; n <= whole.size(); ++n) {
        BlockBuilder b;
        b.add(RT_MENU, 1, Bytes(whole.begin(), whole.begin() + static_cast<long>(n)));
        const WORD h = OpenBlock(b.withoutNames());
        ASSERT_NE(h, 0);
        const auto live = vm.liveAllocations();
        const HMENU menu = LoadMenu(h, MAKEINTRESOURCE(1));
        const HMENU popup = LoadPopupMenu(h, MAKEINTRESOURCE(1));
        if (n == whole.size()) {
            EXPECT_EQ(Describe(menu),
                      "\"~File\" popup 0040\n"
                      "  \"Item\" 10 0080\n"
                      "  \"Item\" 11 0080\n"
                      "\"~Go\" 40 0080\n");
            EXPECT_EQ(Describe(popup), Describe(menu));
        } else {
            EXPECT_EQ(menu, 0) << n;
            EXPECT_EQ(popup, 0) << n;
            EXPECT_EQ(vm.liveAllocations(), live) << n;
        }
        CloseResourceFile(h);
    }
}

TEST_F(ResourceMenus, AMenuCallFailingHalfwayLeavesNothingBehind) {
    tavix::testing::AnswerLowMemory();
    BlockBuilder b;
    b.add(RT_MENU, 1, MenuData());
    const WORD h = OpenBlock(b.withoutNames());
    ASSERT_NE(h, 0);
    // Every allocation of the load fails in turn, from the first on, until
    // one load gets through.
    for (int after = 0;; ++after) {
        const auto live = vm.liveAllocations();
        const auto failedBefore = vm.failedAllocations();
        vm.failNextAllocations(2, after);  // the request and its retry
        const HMENU menu = LoadMenu(h, MAKEINTRESOURCE(1));
        const bool failed = vm.failedAllocations() > failedBefore;
        vm.failNextAllocations(0, 0);
        if (menu) {
            EXPECT_EQ(GetMenuItemCount(menu), 2);
            break;
        }
        EXPECT_EQ(vm.liveAllocations(), live) << after;
        ASSERT_TRUE(failed) << after;
        ASSERT_LT(after, 100);
    }
    CloseResourceFile(h);
}

}  // namespace

// A class's menu name gives each new top-level window of it that menu bar,
// read from the program's own executable, unless the creator passed one.
TEST_F(ResourceMenus, AClassMenuNameGivesEachNewWindowItsBar) {
    static ClassRecord withMenu = {
        .lpfnWndProc = DefWindowProc, .lpszClassName = "WITHMENU", .lpszMenuName = "frame"};
    static ClassRecord withMissingMenu = {.lpfnWndProc = DefWindowProc,
                                          .lpszClassName = "MISSINGMENU",
                                          .lpszMenuName = "no such menu"};
    ASSERT_TRUE(RegisterClass(&withMenu));
    ASSERT_TRUE(RegisterClass(&withMissingMenu));

    const HWND first = CreateWindow("WITHMENU", "a", WS_BORDER, 0, 0, 40, 10, 0, 0, 0, nullptr);
    const HWND second = CreateWindow("WITHMENU", "b", WS_BORDER, 5, 5, 40, 10, 0, 0, 0, nullptr);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(Describe(GetMenu(first)), Describe(LoadMenu(0, "frame")));
    EXPECT_NE(GetMenu(first), GetMenu(second));
    EXPECT_TRUE(IsMenuBar(GetMenu(second)));

    const HMENU given = CreateMenu();
    const HWND third = CreateWindow("WITHMENU", "c", WS_BORDER, 0, 0, 40, 10, 0, given, 0, nullptr);
    EXPECT_EQ(GetMenu(third), given);

    const HWND fourth = CreateWindow("MISSINGMENU", "d", WS_BORDER, 0, 0, 40, 10, 0, 0, 0, nullptr);
    ASSERT_TRUE(fourth);
    EXPECT_EQ(GetMenu(fourth), 0);
}
