// The system colour table and the monochrome colour map.
#include <gtest/gtest.h>

#include "screen/video_fixture.h"
#include "tavix.h"

namespace {

using tavix::testing::VideoScreen;

// The initial table: index, colour, mono.
struct SysColorRow {
    int index;
    BYTE colour;
    BYTE mono;
};

// The rows cover indexes 0 to 30 without a gap, so 31 is the first index past the end.
constexpr SysColorRow kInitialTable[] = {
    {0, 0x70, 0x70},  {1, 0x07, 0x07},  {2, 0x30, 0x07},  {3, 0x30, 0x07},  {4, 0x38, 0x07},
    {5, 0x34, 0x0F},  {6, 0x1F, 0x70},  {7, 0x71, 0x07},  {8, 0x71, 0x07},  {9, 0x70, 0x07},
    {10, 0x31, 0x70}, {11, 0x31, 0x70}, {12, 0x11, 0x70}, {13, 0x71, 0x07}, {14, 0x71, 0x07},
    {15, 0x71, 0x07}, {16, 0x71, 0x07}, {17, 0x71, 0x07}, {18, 0x47, 0x07}, {19, 0x71, 0x07},
    {20, 0x71, 0x07}, {21, 0x70, 0x07}, {22, 0x70, 0x07}, {23, 0x70, 0x07}, {24, 0x70, 0x07},
    {25, 0x70, 0x07}, {26, 0x07, 0x70}, {27, 0x70, 0x70}, {28, 0x11, 0x70}, {29, 0x70, 0x70},
    {30, 0x70, 0x00},
};

TEST(GetSysColor, ColourColumnInMode3) {
    VideoScreen screen({.mode = 3});
    for (const SysColorRow& row : kInitialTable) {
        EXPECT_EQ(GetSysColor(0, row.index), row.colour) << "index " << row.index;
    }
}

TEST(GetSysColor, MonoColumnInModes7And2And0) {
    for (uint8_t mode : {7, 2, 0}) {
        // A new screen for each mode, because the column is chosen by the mode the video driver
        // started in.
        VideoScreen screen({.mode = mode});
        for (const SysColorRow& row : kInitialTable) {
            EXPECT_EQ(GetSysColor(0, row.index), row.mono)
                << "mode " << int(mode) << " index " << row.index;
        }
    }
}

TEST(GetSysColor, DesktopColourByMode) {
    {
        // The inner block ends this screen before the colour one is made, so the two never exist
        // together.
        VideoScreen mono({.mode = 7});
        EXPECT_EQ(GetSysColor(0, 30), 0x00);
    }
    VideoScreen colour({.mode = 3});
    EXPECT_EQ(GetSysColor(0, 30), 0x70);
}

TEST(GetSysColor, IndexOutsideTheTableGives0) {
    VideoScreen screen;
    // The first index past the end. The 0 returned for it can't be told from a stored 0, such as
    // the mono entry of index 30.
    EXPECT_EQ(GetSysColor(0, 31), 0);
    EXPECT_EQ(GetSysColor(0, -1), 0);
    EXPECT_EQ(GetSysColor(0, 1000), 0);
}

TEST(GetSysColor, FindsTheAdapterItselfBeforeStartUp) {
    // No InitVideo yet: the start mode still has to come from the machine.
    tavix::vm::VirtualMachine vm({.mode = 7});
    // Installs the machine without starting the video driver. The colour is asked for before
    // GetStartMode, so the lookup has to find the mode by itself.
    tavix::platform::UseMachine(&vm);
    EXPECT_EQ(GetSysColor(0, 30), 0x00);
    EXPECT_EQ(GetStartMode(), 7);
    // The machine is a local variable, so the platform must let go of it before it is destroyed.
    tavix::platform::UseMachine(nullptr);
}

TEST(SetSysColor, StoresInTheColumnOfTheStartMode) {
    {
        VideoScreen colour({.mode = 3});
        // Returns the colour just stored; an index outside the table gives 0 instead.
        EXPECT_EQ(SetSysColor(0, 4, 0x5E), 0x5E);
        EXPECT_EQ(GetSysColor(0, 4), 0x5E);
    }
    // The mono entry is untouched.
    VideoScreen mono({.mode = 7});
    EXPECT_EQ(GetSysColor(0, 4), 0x07);
    EXPECT_EQ(SetSysColor(0, 4, 0x70), 0x70);
    EXPECT_EQ(GetSysColor(0, 4), 0x70);
}

TEST(SetSysColor, IndexOutsideTheTableStoresNothing) {
    VideoScreen screen;
    EXPECT_EQ(SetSysColor(0, 31, 0x4F), 0);
    EXPECT_EQ(SetSysColor(0, -1, 0x4F), 0);
    // Reads the whole table back, since a store at index 31 or -1 could have landed in some other
    // entry.
    for (const SysColorRow& row : kInitialTable) {
        EXPECT_EQ(GetSysColor(0, row.index), row.colour) << "index " << row.index;
    }
}

TEST(MapMonoAttr, InitialTable) {
    struct MapCase {
        BYTE attr;
        BYTE mapped;
    };
    // Each half of the attribute is looked up on its own, and the blink bit counts as part of the
    // background number. A colour with bit 1 set gives 7, any other gives 0: 2Ah has background 2
    // and foreground 10, so it becomes 77h. FFh is exempt; by the table it would be 77h.
    const MapCase cases[] = {
        {0x1E, 0x07},  // background 1 -> 0, foreground 14 -> 7
        {0x70, 0x70}, {0x07, 0x07}, {0x4C, 0x00},
        {0x2A, 0x77}, {0x9F, 0x07},  // blink with background 1 is background 9 -> 0
        {0xE1, 0x70},                // background 14 -> 7, foreground 1 -> 0
        {0xFF, 0xFF},                // the default colour stays
    };
    VideoScreen screen;
    for (const MapCase& c : cases) {
        EXPECT_EQ(MapMonoAttr(c.attr), c.mapped) << std::hex << "attr " << int(c.attr);
    }
}

TEST(SetMonoMapEntry, AcceptsOnlyKnownColoursAndValues) {
    struct EntryCase {
        int colour;
        // Nonzero changes the foreground entry of the colour and 0 the background entry. The two
        // are separate: setting foreground 1 to 7 leaves 10h mapped to 00h.
        int asForeground;
        int value;
        BYTE attr;
        BYTE mapped;
    };
    // Each row starts from the initial table.
    const EntryCase cases[] = {
        {1, 1, 15, 0x01, 0x0F}, {1, 0, 8, 0x10, 0x80},   {1, 1, 7, 0x10, 0x00},
        {0, 1, 8, 0x00, 0x08},  {15, 0, 0, 0xF7, 0x07},  {2, 1, 0, 0x02, 0x00},
        {1, 1, 1, 0x01, 0x00},  {1, 1, 6, 0x01, 0x00},   {1, 1, 16, 0x01, 0x00},
        {1, 1, -1, 0x01, 0x00}, {16, 1, 15, 0x01, 0x00}, {-1, 1, 15, 0x01, 0x00},
    };
    for (const EntryCase& c : cases) {
        VideoScreen screen;
        for (int colour = 0; colour < 16; ++colour) {
            // Rebuilds the initial rule, 7 for colours with bit 1 set and 0 for the rest, so that
            // no entry set by one row is seen by the next.
            const int initial = (colour & 2) ? 7 : 0;
            SetMonoMapEntry(colour, 1, initial);
            SetMonoMapEntry(colour, 0, initial);
        }
        // The values 0, 7, 8 and 15 are accepted; 1, 6, 16 and -1 are refused, as are colours 16
        // and -1. A refused call leaves the entry alone, so 01h still maps to 00h.
        SetMonoMapEntry(c.colour, c.asForeground, c.value);
        EXPECT_EQ(MapMonoAttr(c.attr), c.mapped)
            << "colour " << c.colour << " asForeground " << c.asForeground << " value " << c.value;
    }
}

TEST(EnableMonoMap, SwitchesTheMapForTheCellWriters) {
    VideoScreen screen({.rows = 1, .columns = 4});
    EXPECT_EQ(IsMonoMapEnabled(), 0);
    EnableMonoMap(1);
    EXPECT_EQ(IsMonoMapEnabled(), 1);
    RepeatCell(0, 0, 'a', 0x1E, 2);
    // The map works at the moment a cell is written. Turning it off leaves the two cells already
    // stored as 07h and lets the next two keep 1Eh.
    EnableMonoMap(0);
    EXPECT_EQ(IsMonoMapEnabled(), 0);
    RepeatCell(0, 2, 'b', 0x1E, 2);
    EXPECT_EQ(screen.vm.dump(), "aabb\n07071E1E\n");
}

}  // namespace
