// Icons: the five built-in icons, icons loaded from resources, malformed
// icon records, and DrawIcon on the screen.
#include <cerrno>
#include <string>

#include "res/res_support.h"

namespace {

using tavix::testing::BlockBuilder;
using tavix::testing::Bytes;
using tavix::testing::FakeElf;
using tavix::testing::Put16;
using tavix::testing::Put32;
using tavix::testing::ResourceTest;

// An IconRecord: the 22-byte header and the cells.
Bytes IconRecord(uint16_t width, uint16_t height, int16_t number, const std::string& chars,
                 uint8_t attr) {
    Bytes r;
    Put16(r, 0x0103);
    Put32(r, 0);
    Put16(r, width);
    Put16(r, height);
    Put32(r, 0);
    Put16(r, static_cast<uint16_t>(number));
    Put16(r, 0);
    Put32(r, 0);
    for (char c : chars) {
        r.push_back(static_cast<uint8_t>(c));
        r.push_back(attr);
    }
    return r;
}

class Icons : public ResourceTest {
  protected:
    // Proves that the fault set earlier is still pending, consuming it.
    void ExpectFaultPending() {
        dir.write("probe", Bytes{1});
        EXPECT_EQ(vm.openFile("/probe"), -1) << "a file call was made";
    }
};

TEST_F(Icons, TheBuiltInIconsTakeHandlesOneToFiveWithoutTheFile) {
    dir.write("bin/app", FakeElf(Bytes{}));
    vm.failNextFileCall(EIO);
    EXPECT_EQ(LoadIcon(0, MAKEINTRESOURCE(-3)), 3);
    ExpectFaultPending();
    for (int number = -1; number >= -5; --number) {
        EXPECT_EQ(LoadIcon(0, MAKEINTRESOURCE(number)), -number) << number;
    }
}

TEST_F(Icons, TheDemonstrationsApplicationIconIsNotThere) {
    // Neither built in (numbers -1 to -5) nor a resource of the program.
    BlockBuilder b;
    b.add(RT_MENU, -1, {0, 0});
    dir.write("bin/app", FakeElf(b.withNames({{-1, "MdiMenuInit"}})));
    EXPECT_EQ(LoadIcon(0, MAKEINTRESOURCE(0x7F00)), 0);
    EXPECT_EQ(LoadIcon(0, "MdiMenuInit"), 0);  // a name of another type
}

TEST_F(Icons, AnIconResourceGetsTheNextHandleAndIsFoundByNumberAfterwards) {
    BlockBuilder b;
    b.add(RT_ICON, 7, IconRecord(2, 1, 7, "ab", 0x1E));
    b.add(RT_ICON, -9, IconRecord(1, 1, -9, "z", 0x07));
    dir.write("icons.res", b.withNames({{-9, "Zed"}}));
    WORD h = OpenResourceFile("icons");
    ASSERT_NE(h, 0);
    EXPECT_EQ(LoadIcon(h, MAKEINTRESOURCE(7)), 6);
    vm.failNextFileCall(EIO);
    EXPECT_EQ(LoadIcon(h, MAKEINTRESOURCE(7)), 6);  // already loaded: no file call
    ExpectFaultPending();
    // A string name loads the icon again under a new handle.
    EXPECT_EQ(LoadIcon(h, "zed"), 7);
    EXPECT_EQ(LoadIcon(h, "Zed"), 8);
    EXPECT_EQ(LoadIcon(h, MAKEINTRESOURCE(-9)), 8);  // the newest first
    EXPECT_EQ(LoadIcon(h, MAKEINTRESOURCE(8)), 0);
    CloseResourceFile(h);
}

TEST_F(Icons, MalformedIconRecordsAreRefused) {
    Bytes good = IconRecord(2, 2, 1, "abcd", 0x07);
    struct Row {
        const char* what;
        Bytes record;
    } rows[] = {
        {"header cut", Bytes(good.begin(), good.begin() + 21)},
        {"cells cut", Bytes(good.begin(), good.end() - 1)},
        {"no width", IconRecord(0, 2, 1, "", 0x07)},
        {"no height", IconRecord(2, 0, 1, "", 0x07)},
        {"huge", IconRecord(0xFFFF, 0xFFFF, 1, "abcd", 0x07)},
    };
    for (const Row& row : rows) {
        BlockBuilder b;
        b.add(RT_ICON, 1, row.record);
        dir.write("bad.res", b.withoutNames());
        WORD h = OpenResourceFile("bad");
        ASSERT_NE(h, 0) << row.what;
        EXPECT_EQ(LoadIcon(h, MAKEINTRESOURCE(1)), 0) << row.what;
        CloseResourceFile(h);
    }
    BlockBuilder b;
    b.add(RT_ICON, 1, good);
    dir.write("good.res", b.withoutNames());
    WORD h = OpenResourceFile("good");
    EXPECT_EQ(LoadIcon(h, MAKEINTRESOURCE(1)), 6);  // the refused ones took no handle
    CloseResourceFile(h);
}

TEST_F(Icons, DrawIconCopiesTheCellsToTheScreen) {
    ClearScreen(0x07);
    EXPECT_EQ(DrawIcon(2, 1, LoadIcon(0, MAKEINTRESOURCE(-1))), 1);
    EXPECT_EQ(vm.dumpRect(0, 0, 5, 11),
              "            \n"
              "070707070707070707070707\n"
              "  █▀▀▀▀▀▀█  \n"
              "070707070707070707070707\n"
              "  █ APPL █  \n"
              "070707070707070707070707\n"
              "  █ ---- █  \n"
              "070707070707070707070707\n"
              "  █▄▄▄▄▄▄█  \n"
              "070707070707070707070707\n"
              "            \n"
              "070707070707070707070707\n");
    EXPECT_EQ(DrawIcon(0, 0, 0), 0);
    EXPECT_EQ(DrawIcon(0, 0, 99), 0);
}

TEST_F(Icons, DrawIconIsClippedToTheScreen) {
    BlockBuilder b;
    b.add(RT_ICON, 1, IconRecord(3, 2, 1, "abcdef", 0x1F));
    dir.write("i.res", b.withoutNames());
    WORD h = OpenResourceFile("i");
    WORD icon = LoadIcon(h, MAKEINTRESOURCE(1));
    ASSERT_NE(icon, 0);
    ClearScreen(0x07);
    // Off the top-left corner, and off the bottom-right corner.
    EXPECT_EQ(DrawIcon(-1, -1, icon), 1);
    EXPECT_EQ(DrawIcon(78, 24, icon), 1);
    EXPECT_EQ(DrawIcon(-3, 5, icon), 1);  // entirely left of the screen
    EXPECT_EQ(DrawIcon(80, 5, icon), 1);  // entirely right of it
    EXPECT_EQ(DrawIcon(5, -2, icon), 1);  // entirely above it
    EXPECT_EQ(vm.dumpRect(0, 0, 1, 2),
              "ef \n"
              "1F1F07\n"
              "   \n"
              "070707\n");
    EXPECT_EQ(vm.dumpRect(24, 77, 24, 79),
              " ab\n"
              "071F1F\n");
    std::string blankRow = std::string(80, ' ') + "\n";
    for (int i = 0; i < 80; ++i) blankRow += "07";
    EXPECT_EQ(vm.dumpRows(5, 5), blankRow + "\n");
    CloseResourceFile(h);
}

TEST_F(Icons, WithoutMemoryTheBuiltInIconsComeOnALaterCall) {
    BlockBuilder b;
    b.add(RT_ICON, 1, IconRecord(1, 1, 1, "x", 0x07));
    dir.write("i.res", b.withoutNames());
    WORD h = OpenResourceFile("i");
    ASSERT_NE(h, 0);
    AnswerLowMemory();
    vm.failNextAllocations(2);
    // No icon is loaded before the built-in ones exist.
    EXPECT_EQ(LoadIcon(h, MAKEINTRESOURCE(1)), 0);
    EXPECT_EQ(LoadIcon(h, MAKEINTRESOURCE(1)), 6);
    EXPECT_EQ(LoadIcon(0, MAKEINTRESOURCE(-2)), 2);
    CloseResourceFile(h);
}

}  // namespace
