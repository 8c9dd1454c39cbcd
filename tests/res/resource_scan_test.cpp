// The general loader: the scan by type and number, names, the block
// without a name table, the rebuilt string directory, and blocks that are
// truncated, oversized or malformed.
#include <cerrno>
#include <cstring>
#include <string>

#include "res/res_support.h"

namespace {

using tavix::testing::BlockBuilder;
using tavix::testing::Bytes;
using tavix::testing::FakeElf;
using tavix::testing::Patch32;
using tavix::testing::Put16;
using tavix::testing::Put32;
using tavix::testing::ResourceTest;

class ResourceScan : public ResourceTest {
  protected:
    // Opens a block written as scan.res.
    WORD Open(const Bytes& block) {
        dir.write("scan.res", block);
        return OpenResourceFile("scan");
    }
    // The loaded data as bytes, or "null".
    std::string Load(WORD h, WORD type, const char* name, size_t size) {
        void* data = LoadResourceData(h, type, name);
        if (!data) return "null";
        std::string bytes(static_cast<const char*>(data), size);
        myfree(data);
        return bytes;
    }
};

TEST_F(ResourceScan, FindsAResourceByTypeAndNumberOrName) {
    BlockBuilder b;
    b.add(RT_MENU, 1, {'m', '1'});
    b.add(RT_DIALOG, 1, {'d', '1'});
    b.add(RT_MENU, 2, {'m', '2'});
    b.add(RT_ICON, -5, {'i'});
    WORD h = Open(b.withNames({{2, "Two"}, {-5, "Icon"}}));
    ASSERT_NE(h, 0);
    struct Row {
        WORD type;
        const char* name;
        std::string expected;
    } rows[] = {
        {RT_MENU, MAKEINTRESOURCE(1), "m1"},
        {RT_DIALOG, MAKEINTRESOURCE(1), "d1"},
        {RT_MENU, MAKEINTRESOURCE(2), "m2"},
        {RT_MENU, "two", "m2"},
        {RT_ICON, "ICON", "i"},
        {RT_ICON, MAKEINTRESOURCE(-5), "i"},
        {RT_DIALOG, MAKEINTRESOURCE(2), "null"},  // number without that type
        {RT_MENU, MAKEINTRESOURCE(3), "null"},
        {RT_MENU, "Three", "null"},  // not in the name table
        {RT_ACCELERATOR, MAKEINTRESOURCE(1), "null"},
    };
    for (const Row& row : rows) {
        size_t size = row.expected == "null" ? 0 : row.expected.size();
        EXPECT_EQ(Load(h, row.type, row.name, size), row.expected)
            << "type " << row.type << " name " << reinterpret_cast<uintptr_t>(row.name);
    }
    CloseResourceFile(h);
}

TEST_F(ResourceScan, ABlockWithoutANameTableIsScannedToTheEnd) {
    BlockBuilder b;
    b.add(RT_MENU, 1, {'a'});
    b.add(RT_MENU, 2, Bytes(300, 'b'));
    b.add(RT_ICON, 9, {'l', 'a', 's', 't'});
    WORD h = Open(b.withoutNames());
    ASSERT_NE(h, 0);
    EXPECT_EQ(Load(h, RT_ICON, MAKEINTRESOURCE(9), 4), "last");
    EXPECT_EQ(Load(h, RT_ICON, MAKEINTRESOURCE(10), 0), "null");
    // A string name needs a name table.
    EXPECT_EQ(Load(h, RT_MENU, "a", 0), "null");
    CloseResourceFile(h);
}

TEST_F(ResourceScan, TheScanStopsAtTheNameTable) {
    // A resource that lies behind the name table is not one.
    BlockBuilder b;
    b.add(RT_MENU, 1, {'a'});
    Bytes hidden = b.withNames({{1, "A"}});
    hidden.push_back(0xFF);
    Put16(hidden, RT_MENU);
    hidden.push_back(0xFF);
    Put16(hidden, 2);
    Put16(hidden, 0);
    Put32(hidden, 1);
    hidden.push_back(0);
    hidden.push_back('h');
    WORD h = Open(hidden);
    ASSERT_NE(h, 0);
    EXPECT_EQ(Load(h, RT_MENU, MAKEINTRESOURCE(1), 1), "a");
    EXPECT_EQ(Load(h, RT_MENU, MAKEINTRESOURCE(2), 0), "null");
    CloseResourceFile(h);
}

TEST_F(ResourceScan, MalformedBlocksGiveNull) {
    BlockBuilder good;
    good.add(RT_MENU, 1, {'a', 'b'});
    good.add(RT_MENU, 2, {'c'});
    const Bytes base = good.withoutNames();
    const size_t second = 12 + 13 + 2;
    struct Row {
        const char* what;
        Bytes block;
    } rows[] = {
        {"second entry cut", Bytes(base.begin(), base.begin() + second + 7)},
        {"second data missing", Bytes(base.begin(), base.end() - 1)},
        {"first size past the end",
         [&] {
             Bytes b = base;
             Patch32(b, 12 + 8, 0xFFFFFFF0);
             return b;
         }()},
        {"first size one too many",
         [&] {
             Bytes b = base;
             Patch32(b, 12 + 8, static_cast<uint32_t>(base.size() - 25 + 1));
             return b;
         }()},
        {"data runs into the name table",
         [&] {
             Bytes b = good.withNames({{2, "B"}});
             Patch32(b, second + 8, 2);
             return b;
         }()},
    };
    for (const Row& row : rows) {
        WORD h = Open(row.block);
        ASSERT_NE(h, 0) << row.what;
        EXPECT_EQ(Load(h, RT_MENU, MAKEINTRESOURCE(2), 0), "null") << row.what;
        CloseResourceFile(h);
    }
    // The whole file as the data of the last resource is fine.
    Bytes exact = base;
    WORD h = Open(exact);
    EXPECT_EQ(Load(h, RT_MENU, MAKEINTRESOURCE(2), 1), "c");
    CloseResourceFile(h);
}

TEST_F(ResourceScan, ANameTableOffsetPastTheEndDoesNotWidenTheData) {
    // A table of size 0 (in its low 16 bits) is never read, so its offset
    // may point anywhere; the data still ends with the file.
    BlockBuilder b;
    b.add(RT_MENU, 1, {'a'});
    b.add(RT_MENU, 2, {'b'});
    Bytes block = b.withoutNames();
    Patch32(block, 4, 0xFF0005FF);
    Patch32(block, 8, 0x002B0000);
    Bytes huge = block;
    Patch32(huge, 12 + 13 + 1 + 8, 0xE1720000);
    WORD h = Open(block);
    ASSERT_NE(h, 0);
    EXPECT_EQ(Load(h, RT_MENU, MAKEINTRESOURCE(2), 1), "b");
    CloseResourceFile(h);
    h = Open(huge);
    ASSERT_NE(h, 0);
    // The announced size is never tried as an allocation.
    AnswerLowMemory();
    vm.failNextAllocations(2);
    EXPECT_EQ(Load(h, RT_MENU, MAKEINTRESOURCE(2), 0), "null");
    EXPECT_EQ(vm.failedAllocations(), 0u);
    vm.failNextAllocations(0);
    CloseResourceFile(h);
}

TEST_F(ResourceScan, AMalformedNameTableFindsNoName) {
    BlockBuilder b;
    b.add(RT_MENU, 3, {'x'});
    Bytes block = b.withNames({{3, "Three"}, {4, "Four"}});
    // The second record claims more bytes than the table holds.
    const size_t second = block.size() - (4 + 5);
    block[second + 2] = 200;
    WORD h = Open(block);
    ASSERT_NE(h, 0);
    EXPECT_EQ(LookupResourceName("Three"), 3);
    EXPECT_EQ(LookupResourceName("Four"), 0);
    // A record without its NUL compares by the bytes it has.
    Bytes noNul = b.withoutNames();
    const size_t table = noNul.size();
    Put16(noNul, 3);
    Put16(noNul, 5);
    noNul.insert(noNul.end(), {'T', 'h', 'r', 'e', 'e'});
    Patch32(noNul, 4, static_cast<uint32_t>(table));
    Patch32(noNul, 8, 9);
    CloseResourceFile(h);
    h = Open(noNul);
    ASSERT_NE(h, 0);
    EXPECT_EQ(LookupResourceName("three"), 3);
    EXPECT_EQ(Load(h, RT_MENU, "Three", 1), "x");
    CloseResourceFile(h);
}

TEST_F(ResourceScan, OnlyTheLow16BitsOfTheNameTableSizeCount) {
    BlockBuilder b;
    b.add(RT_MENU, 3, {'x'});
    Bytes block = b.withNames({{3, "Three"}});
    Patch32(block, 8, 0x00010000 | 10);
    WORD h = Open(block);
    ASSERT_NE(h, 0);
    EXPECT_EQ(LookupResourceName("Three"), 3);
    CloseResourceFile(h);
}

// The string directory: count, then records of key, unused word, start and
// end (block offsets).
Bytes Directory(std::initializer_list<std::pair<uint16_t, std::pair<uint32_t, uint32_t>>> groups) {
    Bytes d;
    Put16(d, static_cast<uint16_t>(groups.size()));
    for (const auto& [key, range] : groups) {
        Put16(d, key);
        Put16(d, 0);
        Put32(d, range.first);
        Put32(d, range.second);
    }
    return d;
}

TEST_F(ResourceScan, TheStringDirectoryComesBackWithFileOffsets) {
    BlockBuilder b;
    Bytes dir = Directory({{0x20, {100, 120}}, {0x30, {120, 125}}});
    dir.insert(dir.end(), {0xAA, 0xBB});  // data behind the records is not copied
    b.add(RT_STRINGDIR, 0, dir);
    const Bytes block = b.withoutNames();

    WORD h = Open(block);
    ASSERT_NE(h, 0);
    EXPECT_EQ(Load(h, RT_STRINGDIR, nullptr, 26), std::string(dir.begin(), dir.begin() + 26));
    CloseResourceFile(h);

    // In an executable the offsets become file offsets.
    this->dir.write("bin/app", FakeElf(block));
    const uint32_t start = 328;  // where FakeElf's image ends
    Bytes expected =
        Directory({{0x20, {100 + start, 120 + start}}, {0x30, {120 + start, 125 + start}}});
    EXPECT_EQ(Load(0, RT_STRINGDIR, nullptr, 26), std::string(expected.begin(), expected.end()));

    // A count that the entry cannot hold.
    Bytes tooMany = Directory({{0x20, {100, 120}}});
    tooMany[0] = 2;
    BlockBuilder bad;
    bad.add(RT_STRINGDIR, 0, tooMany);
    h = Open(bad.withoutNames());
    ASSERT_NE(h, 0);
    EXPECT_EQ(Load(h, RT_STRINGDIR, nullptr, 0), "null");
    CloseResourceFile(h);
    BlockBuilder empty;
    empty.add(RT_STRINGDIR, 0, {7});
    h = Open(empty.withoutNames());
    EXPECT_EQ(Load(h, RT_STRINGDIR, nullptr, 0), "null");
    CloseResourceFile(h);
}

TEST_F(ResourceScan, AnEmptyResourceStillComesBackAsABlock) {
    BlockBuilder b;
    b.add(RT_MENU, 1, {});
    WORD h = Open(b.withoutNames());
    void* data = LoadResourceData(h, RT_MENU, MAKEINTRESOURCE(1));
    EXPECT_NE(data, nullptr);
    myfree(data);
    CloseResourceFile(h);
}

TEST_F(ResourceScan, AFailingReadOrAllocationGivesNull) {
    BlockBuilder b;
    b.add(RT_MENU, 1, {'a'});
    WORD h = Open(b.withoutNames());
    ASSERT_NE(h, 0);
    vm.failNextFileCall(EIO);
    EXPECT_EQ(Load(h, RT_MENU, MAKEINTRESOURCE(1), 0), "null");
    EXPECT_EQ(Load(h, RT_MENU, MAKEINTRESOURCE(1), 1), "a");

    AnswerLowMemory();
    // The header is read without allocating; the data's copy fails.
    vm.failNextAllocations(2);
    EXPECT_EQ(Load(h, RT_MENU, MAKEINTRESOURCE(1), 0), "null");
    EXPECT_EQ(Load(h, RT_MENU, MAKEINTRESOURCE(1), 1), "a");
    CloseResourceFile(h);

    // A name table that cannot be allocated fails the open.
    Bytes named = b.withNames({{1, "A"}});
    dir.write("named.res", named);
    vm.failNextAllocations(2);
    EXPECT_EQ(OpenResourceFile("named"), 0);
}

}  // namespace
