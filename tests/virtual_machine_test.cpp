// The virtual machine's own devices: the dump format, scrolling, the speaker
// ports, injected faults and the rooted file system.
#include "platform/virtual_machine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

using tavix::platform::MakeCell;
using tavix::vm::VirtualMachine;

// Each test builds its own VirtualMachine, drives it through device-level calls (video cells,
// ports, the heap, files, keys, the mouse) and reads the effect back through accessors such as
// dump, textRow, tones and liveAllocations. Constructor options pick the screen size, the adapter
// and the file root. Faults are armed ahead of the call they should hit and are used up by the
// calls that fail. State carries from step to step within a test, so the order of the calls
// matters.
TEST(VirtualMachine, DumpShowsGlyphsAndAttributes) {
    VirtualMachine vm({.rows = 2, .columns = 4});
    vm.videoMemory()[0] = MakeCell(0xC9, 0x1F);
    vm.videoMemory()[1] = MakeCell('A', 0x70);
    vm.videoMemory()[2] = MakeCell(0x01, 0x07);
    // Each text row is followed by its attribute row, two hex digits per cell. The cells nobody
    // wrote come out as a blank with attribute 07, which is how a new screen starts.
    EXPECT_EQ(vm.dump(), "╔A☺ \n1F700707\n    \n07070707\n");
}

TEST(VirtualMachine, ScrollUpAndDownFillWithAttribute) {
    VirtualMachine vm({.rows = 3, .columns = 2});
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) vm.videoMemory()[r * 2 + c] = MakeCell('a' + r, 7);
    // The corners are inclusive and given row before column, so (0, 0) to (2, 1) is the whole 3 by
    // 2 screen. Scrolling up by one moves "bb" from row 1 to row 0 and blanks row 2.
    vm.scrollArea(1, 0x1E, 0, 0, 2, 1);
    EXPECT_EQ(vm.textRow(0), "bb");
    EXPECT_EQ(vm.textRow(2), "  ");
    EXPECT_EQ(vm.attrAt(2, 0), 0x1E);
    // A negative count scrolls down. The rows are bb, cc, blank at this point, so bb lands on row
    // 1 and row 0 is blanked.
    vm.scrollArea(-1, 0x07, 0, 0, 2, 1);
    EXPECT_EQ(vm.textRow(0), "  ");
    EXPECT_EQ(vm.textRow(1), "bb");
    // A count of 0 blanks the whole area rather than leaving it as it is.
    vm.scrollArea(0, 0x70, 0, 0, 2, 1);
    EXPECT_EQ(vm.textRow(1), "  ");
    EXPECT_EQ(vm.attrAt(1, 1), 0x70);
}

TEST(VirtualMachine, FontAndModeChangeRows) {
    VirtualMachine vga;
    vga.loadFont8x8();
    EXPECT_EQ(vga.rows(), 50);
    // Setting the mode drops the loaded font, so the row count falls back from 50 to 25.
    vga.setVideoMode(3);
    EXPECT_EQ(vga.rows(), 25);
    VirtualMachine ega({.vga = false});
    ega.loadFont8x8();
    EXPECT_EQ(ega.rows(), 43);
    VirtualMachine cga({.ega = false, .vga = false});
    // Without either adapter there is no font row count to give, hence an empty optional instead
    // of a number.
    EXPECT_FALSE(cga.fontRowsMinusOne().has_value());
}

TEST(VirtualMachine, SpeakerRecordsToneWhileGateOpen) {
    VirtualMachine vm;
    vm.outPort(0x43, 0xB6);
    // The divisor goes through port 0x42 a byte at a time, low byte first: 0x34 then 0x12 gives
    // 0x1234.
    vm.outPort(0x42, 0x34);
    vm.outPort(0x42, 0x12);
    EXPECT_EQ(vm.pitDivisor(), 0x1234);
    // The old value is read first so that raising the two low bits disturbs no other bit, and
    // writing it back closes the gate.
    uint8_t kept = vm.inPort(0x61);
    vm.outPort(0x61, kept | 3);
    vm.delay(7);
    vm.outPort(0x61, kept);
    // This delay comes after the gate has closed, so the single tone lasts 7 units and not 9.
    vm.delay(2);
    ASSERT_EQ(vm.tones().size(), 1u);
    EXPECT_EQ(vm.tones()[0].units, 7u);
    EXPECT_EQ(vm.port61(), kept);
}

TEST(VirtualMachine, InjectedAllocationFailures) {
    VirtualMachine vm;
    vm.failNextAllocations(2);
    EXPECT_EQ(vm.allocate(8), nullptr);
    EXPECT_EQ(vm.allocate(8), nullptr);
    void* p = vm.allocate(8);
    ASSERT_NE(p, nullptr);
    // The two refused calls left nothing in the count; the one successful block is all that is
    // live.
    EXPECT_EQ(vm.liveAllocations(), 1u);
    vm.release(p);
    EXPECT_EQ(vm.liveAllocations(), 0u);
}

TEST(VirtualMachine, RootedFilesAndInjectedFileFault) {
    // The process id in the name keeps two runs at the same time out of each other's directory.
    auto root = std::filesystem::temp_directory_path() / ("tavix-vm-" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "sub");
    std::ofstream(root / "sub" / "A.TXT") << "hello";
    std::ofstream(root / ".hidden") << "x";
    VirtualMachine vm({.dosRoot = root.string()});
    EXPECT_TRUE(vm.fileExists("/sub/A.TXT"));
    // Relative names now resolve against sub, which is why the file is opened below as plain
    // A.TXT.
    EXPECT_TRUE(vm.setCurrentDirectory("sub"));
    EXPECT_EQ(vm.currentDirectory(), "sub");
    int fd = vm.openFile("A.TXT");
    ASSERT_GE(fd, 0);
    char buffer[8] = {};
    EXPECT_EQ(vm.readFile(fd, buffer, sizeof buffer), 5);
    vm.closeFile(fd);
    // ".." cannot climb out of the root.
    EXPECT_TRUE(vm.setCurrentDirectory("../../.."));
    EXPECT_EQ(vm.currentDirectory(), "");

    tavix::platform::FindData found;
    // The search runs in the root, which still lists "." and "..". The dot file is left out
    // because a leading dot makes a name hidden and hidden files were not asked for.
    ASSERT_TRUE(vm.findFirst("*.*", tavix::platform::kAttrDirectory, found));
    std::vector<std::string> names;
    // findFirst has already filled in the first match, so it is recorded before findNext
    // overwrites it.
    do names.push_back(found.name);
    while (vm.findNext(found));
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "sub"}));
    ASSERT_TRUE(vm.findFirst("*.*", tavix::platform::kAttrHidden, found));
    EXPECT_STREQ(found.name, ".hidden");
    // This search is given up after its first match, so it is closed by hand.
    vm.findClose(found);

    // The fault hits one call: the first open fails, the same open right after it succeeds.
    vm.failNextFileCall(EIO);
    EXPECT_LT(vm.openFile("/sub/A.TXT"), 0);
    EXPECT_GE(vm.openFile("/sub/A.TXT"), 0);
    std::filesystem::remove_all(root);
}

}  // namespace

namespace {

// Keys carry their own shift state from the moment they are read; keys
// without one read the state set by setShiftState.
TEST(VirtualMachine, KeysCarryTheirOwnShiftState) {
    VirtualMachine vm;
    vm.setShiftState(0x02);
    // The plain key is pushed both before and after the keys with their own state. Both times it
    // must read 0x02, so reading 0x04 and 0x08 may not overwrite the state that was set.
    vm.pushKey(0x1E61);
    vm.pushKey(0x1E01, 0x04);
    vm.pushKey(0x2D00, 0x08);
    vm.pushKey(0x1E61);
    struct Row {
        uint16_t word;
        uint16_t shift;
    };
    const Row rows[] = {{0x1E61, 0x02}, {0x1E01, 0x04}, {0x2D00, 0x08}, {0x1E61, 0x02}};
    for (const Row& row : rows) {
        // The shift state belongs to the key read, not the key waiting.
        EXPECT_EQ(vm.readKey(), row.word);
        EXPECT_EQ(vm.shiftState(), row.shift) << std::hex << row.word;
    }
    EXPECT_EQ(vm.keysWaiting(), 0u);
}

// The buttons change where the mouse is, and a move keeps them held; each
// press and release is counted where it happened.
TEST(VirtualMachine, MouseButtonsAndMovesOnTheirOwn) {
    VirtualMachine vm;
    vm.setMouseCell(3, 2, 0);
    vm.setMouseButtons(1);
    vm.moveMouseCell(10, 5);
    EXPECT_EQ(vm.mouseState().buttons, 1);
    vm.setMouseButtons(0);
    const auto press = vm.mousePresses(0);
    const auto release = vm.mouseReleases(0);
    EXPECT_EQ(press.count, 1);
    // Positions are in units of eight to a cell: the press at cell (3, 2) reads 24, 16, and the
    // release after the move to (10, 5) reads 80, 40.
    EXPECT_EQ(press.x, 24);
    EXPECT_EQ(press.y, 16);
    EXPECT_EQ(release.count, 1);
    EXPECT_EQ(release.x, 80);
    EXPECT_EQ(release.y, 40);
    EXPECT_EQ(vm.mousePresses(1).count, 0);
}

TEST(VirtualMachine, CtrlBreakRunsTheInstalledHandler) {
    VirtualMachine vm;
    vm.pressCtrlBreak();  // no handler yet: nothing happens
    // The counter is static so that a lambda without captures can reach it.
    static int breaks = 0;
    vm.setCtrlBreakHandler([] { ++breaks; });
    vm.pressCtrlBreak();
    vm.pressCtrlBreak();
    EXPECT_EQ(breaks, 2);
}

TEST(VirtualMachine, StandardOutputIsTakenOnce) {
    VirtualMachine vm;
    vm.writeStandardOutput("one ");
    vm.writeStandardOutput("two");
    EXPECT_EQ(vm.takeStandardOutput(), "one two");
    EXPECT_EQ(vm.standardOutput(), "");
}

}  // namespace
