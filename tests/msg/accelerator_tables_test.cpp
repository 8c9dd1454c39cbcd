// Accelerator tables: slots and handles, selection, adding and replacing
// pairs up to a full table, the lookup, and the built-in Alt-key table.
#include <gtest/gtest.h>

#include <string>

#include "msg/msg_internal.h"
#include "support/window_system_fixture.h"

namespace {

using AcceleratorTables = tavix::testing::WindowSystemTest;
using tavix::msg::CurrentAcceleratorTable;

// The pairs of the current table up to its end, as "key:command ".
std::string CurrentPairs() {
    const ACCELERATOR* pair = CurrentAcceleratorTable();
    // "none" means that no table is selected; a selected table without pairs gives an empty
    // string.
    if (!pair) return "none";
    std::string out;
    for (; pair->key != 0; ++pair) {
        out += std::to_string(pair->key) + ":" + std::to_string(pair->command) + " ";
    }
    return out;
}

// Selects the table as well, since AddAccelerator works on the current one. The checks are EXPECT
// because ASSERT cannot be used in a function that returns a value.
HACCEL SelectNewTable() {
    HACCEL table = CreateAcceleratorTable();
    EXPECT_NE(table, 0);
    EXPECT_TRUE(SelectAcceleratorTable(table));
    return table;
}

TEST_F(AcceleratorTables, AddingAKeyAgainReplacesItsCommand) {
    SelectNewTable();
    EXPECT_TRUE(AddAccelerator(100, 225));
    EXPECT_TRUE(AddAccelerator(7, 'a'));
    EXPECT_TRUE(AddAccelerator(200, 225));
    // The new command is written into the existing pair, so 225 keeps its place ahead of 97.
    EXPECT_EQ(CurrentPairs(), "225:200 97:7 ");
    EXPECT_FALSE(AddAccelerator(5, 0));  // key 0 would end the table
    EXPECT_EQ(CurrentPairs(), "225:200 97:7 ");
}

TEST_F(AcceleratorTables, AFullTableTakesNoNewKeyButStillReplaces) {
    SelectNewTable();
    // Key k lands at index k - 1 with command k, which fills the table exactly.
    for (WORD key = 1; key <= ACCEL_MAX_PAIRS; ++key) ASSERT_TRUE(AddAccelerator(key, key));
    // Key 300 is not among those added, so it would need a new pair; the next call only changes
    // the command of the last one.
    EXPECT_FALSE(AddAccelerator(1, 300));
    EXPECT_TRUE(AddAccelerator(9, ACCEL_MAX_PAIRS));
    const ACCELERATOR* pairs = CurrentAcceleratorTable();
    EXPECT_EQ(pairs[ACCEL_MAX_PAIRS - 1].command, 9);
    EXPECT_EQ(pairs[ACCEL_MAX_PAIRS].key, 0);  // the end stays inside the block
    EXPECT_EQ(FindAccelerator(pairs, 300), nullptr);
}

TEST_F(AcceleratorTables, SelectionAndDestruction) {
    EXPECT_FALSE(AddAccelerator(1, 'a'));  // no current table
    HACCEL first = SelectNewTable();
    AddAccelerator(1, 'a');
    HACCEL second = CreateAcceleratorTable();
    EXPECT_FALSE(SelectAcceleratorTable(second + 1));  // an empty slot changes nothing
    EXPECT_FALSE(SelectAcceleratorTable(ACCEL_MAX_TABLES + 1));
    // Creating the second table did not select it, and the two refused selections left the first
    // one current.
    EXPECT_EQ(CurrentPairs(), "97:1 ");
    EXPECT_TRUE(SelectAcceleratorTable(second));
    EXPECT_EQ(CurrentPairs(), "");
    EXPECT_TRUE(SelectAcceleratorTable(0));
    EXPECT_EQ(CurrentPairs(), "none");
    EXPECT_TRUE(SelectAcceleratorTable(first));
    EXPECT_TRUE(DestroyAcceleratorTable(first));
    // Destroying the current table also deselects it, so the next AddAccelerator has nothing to
    // add to.
    EXPECT_EQ(CurrentPairs(), "none");
    EXPECT_FALSE(AddAccelerator(1, 'a'));
    EXPECT_FALSE(DestroyAcceleratorTable(first));
    EXPECT_FALSE(SelectAcceleratorTable(first));
    EXPECT_EQ(CreateAcceleratorTable(), first);  // the freed slot is used again
}

TEST_F(AcceleratorTables, The65thTableIsRefusedWithoutAllocating) {
    // Handles are slot numbers counted from 1, given out in order while no slot has been freed.
    for (int i = 1; i <= ACCEL_MAX_TABLES; ++i) ASSERT_EQ(CreateAcceleratorTable(), i);
    const auto live = vm.liveAllocations();
    EXPECT_EQ(CreateAcceleratorTable(), 0);
    EXPECT_EQ(vm.liveAllocations(), live);
    EXPECT_TRUE(DestroyAcceleratorTable(ACCEL_MAX_TABLES));
    // A table is a single allocation, and destroying it gives that back.
    EXPECT_EQ(vm.liveAllocations(), live - 1);
}

TEST(AcceleratorLookup, FindsTheFirstPairForAKey) {
    const ACCELERATOR table[] = {{5, 1}, {6, 2}, {5, 3}, {0, 0}, {7, 4}};
    EXPECT_EQ(FindAccelerator(table, 5), &table[0]);
    EXPECT_EQ(FindAccelerator(table, 6), &table[1]);
    EXPECT_EQ(FindAccelerator(table, 7), nullptr);  // behind the end
    // Key 0 would match the end mark itself, yet it must not be returned as a pair.
    EXPECT_EQ(FindAccelerator(table, 0), nullptr);
    EXPECT_EQ(FindAccelerator(nullptr, 5), nullptr);
}

TEST(AcceleratorLookup, AltKeyToLetter) {
    struct Row {
        // A letter of 0 means that the key is no Alt key. The digits wrap around: '1' to '8' are
        // 248 to 255, and '9' and '0' go on at 128 and 129.
        WORD key, letter;
    } rows[] = {
        {158, 'A'}, {172, 'Z'}, {161, 'F'}, {144, 'Q'}, {248, '1'}, {255, '8'}, {128, '9'},
        {129, '0'}, {131, '+'}, {130, '-'}, {'a', 0},   {'A', 0},   {225, 0},   {0, 0},
    };
    for (const Row& row : rows) EXPECT_EQ(AltKeyToLetter(row.key), row.letter) << row.key;
}

}  // namespace
