// LoadString: copying at most n characters, the cache of one group of 16
// strings, switching files, and malformed directories and groups.
#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "res/res_support.h"

namespace {

using tavix::testing::BlockBuilder;
using tavix::testing::Bytes;
using tavix::testing::FakeElf;
using tavix::testing::Patch32;
using tavix::testing::Put16;
using tavix::testing::Put32;
using tavix::testing::PutText;
using tavix::testing::ResourceTest;

using Strings = std::map<uint16_t, std::string>;

// A block whose groups lie in a resource of their own (type 99) before
// the string directory, which points at them with block offsets.
Bytes StringBlock(const Strings& strings) {
    std::map<uint16_t, Bytes> groups;
    for (const auto& [id, text] : strings) {
        Bytes& g = groups[id & ~0xF];
        Put16(g, id);
        PutText(g, text);
    }
    Bytes all;
    std::vector<std::pair<uint16_t, std::pair<uint32_t, uint32_t>>> records;
    const uint32_t dataStart = 12 + 13;
    for (const auto& [key, g] : groups) {
        uint32_t start = dataStart + static_cast<uint32_t>(all.size());
        all.insert(all.end(), g.begin(), g.end());
        records.push_back({key, {start, start + static_cast<uint32_t>(g.size())}});
    }
    Bytes dir;
    Put16(dir, static_cast<uint16_t>(records.size()));
    for (const auto& [key, range] : records) {
        Put16(dir, key);
        Put16(dir, 0);
        Put32(dir, range.first);
        Put32(dir, range.second);
    }
    BlockBuilder b;
    b.add(99, 1, all);
    b.add(RT_STRINGDIR, 0, dir);
    return b.withoutNames();
}

const Strings kStrings = {
    {0x21, "Hello, World!"}, {0x2F, "last of the group"}, {0x30, "thirty"}, {0x45, "forty-five"}};

class LoadStringTest : public ResourceTest {
  protected:
    WORD Open(const std::string& name, const Bytes& block) {
        dir.write(name + ".res", block);
        return OpenResourceFile(name.c_str());
    }
    // The string and the count, or "0" for none.
    std::string Get(WORD h, WORD id, int n = 200) {
        std::vector<char> buffer(static_cast<size_t>(n) + 2, '#');
        int count = LoadString(h, id, buffer.data(), n);
        EXPECT_EQ(buffer[static_cast<size_t>(n) + 1], '#') << "wrote past n + 1 bytes";
        if (count == 0) return "0";
        EXPECT_EQ(std::strlen(buffer.data()), static_cast<size_t>(count));
        return std::string(buffer.data());
    }
    // Proves that the fault set earlier is still pending, consuming it.
    void ExpectFaultPending() {
        dir.write("probe", Bytes{1});
        EXPECT_EQ(vm.openFile("/probe"), -1) << "a file call was made";
    }
};

TEST_F(LoadStringTest, CopiesAtMostNCharactersAndANul) {
    WORD h = Open("s", StringBlock(kStrings));
    ASSERT_NE(h, 0);
    struct Row {
        int n;
        std::string expected;
    } rows[] = {{200, "Hello, World!"},
                {13, "Hello, World!"},
                {12, "Hello, World"},
                {5, "Hello"},
                {1, "H"},
                {0, "0"}};
    for (const Row& row : rows) EXPECT_EQ(Get(h, 0x21, row.n), row.expected) << "n " << row.n;
    char buffer[4] = "abc";
    EXPECT_EQ(LoadString(h, 0x21, buffer, 0), 0);
    EXPECT_EQ(buffer[0], '\0');  // n = 0 still stores the NUL
    EXPECT_EQ(LoadString(h, 0x21, nullptr, 5), 0);
    EXPECT_EQ(LoadString(h, 0x21, buffer, -1), 0);
    CloseResourceFile(h);
}

TEST_F(LoadStringTest, AGroupIsReadOnceAndTheNextGroupReplacesIt) {
    WORD h = Open("s", StringBlock(kStrings));
    ASSERT_NE(h, 0);
    EXPECT_EQ(Get(h, 0x21), "Hello, World!");
    vm.failNextFileCall(EIO);
    EXPECT_EQ(Get(h, 0x2F), "last of the group");  // from the cache
    EXPECT_EQ(Get(h, 0x22), "0");                  // in the group, but none
    // The fault is still pending: 0x30 is in the next group, which must be
    // read, and the read meets the fault.
    EXPECT_EQ(Get(h, 0x30), "0");
    EXPECT_EQ(Get(h, 0x30), "thirty");  // read again, not cached as empty
    // The first group's texts were dropped: reading 0x21 needs the file.
    vm.failNextFileCall(EIO);
    EXPECT_EQ(Get(h, 0x21), "0");
    EXPECT_EQ(Get(h, 0x21), "Hello, World!");
    EXPECT_EQ(Get(h, 0x45), "forty-five");
    EXPECT_EQ(Get(h, 0x55), "0");  // a group the directory does not have
    CloseResourceFile(h);
}

TEST_F(LoadStringTest, TheRunningProgramsStringsComeThroughHandleZero) {
    dir.write("bin/app", FakeElf(StringBlock(kStrings)));
    EXPECT_EQ(Get(0, 0x2F, 4), "last");
    vm.failNextFileCall(EIO);
    EXPECT_EQ(Get(0, 0x21), "Hello, World!");
    ExpectFaultPending();
    EXPECT_EQ(Get(0, 0x30), "thirty");
    EXPECT_EQ(Get(0, 0x45), "forty-five");
}

TEST_F(LoadStringTest, EachFileHasItsOwnStrings) {
    WORD a = Open("a", StringBlock({{0x21, "from a"}}));
    WORD b = Open("b", StringBlock({{0x21, "from b"}, {0x22, "b only"}}));
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_EQ(Get(a, 0x21), "from a");
    EXPECT_EQ(Get(b, 0x21), "from b");
    EXPECT_EQ(Get(a, 0x22), "0");
    EXPECT_EQ(Get(b, 0x22), "b only");
    // The executable's strings are not the cached file's.
    dir.write("bin/app", FakeElf(StringBlock({{0x21, "from the program"}})));
    EXPECT_EQ(Get(0, 0x21), "from the program");
    EXPECT_EQ(Get(a, 0x21), "from a");
    EXPECT_EQ(Get(0, 0x21), "from the program");
    CloseResourceFile(a);
    CloseResourceFile(b);
}

TEST_F(LoadStringTest, AClosedHandleTakesItsCachedStringsAlong) {
    WORD a = Open("a", StringBlock({{0x21, "from a"}}));
    ASSERT_NE(a, 0);
    EXPECT_EQ(Get(a, 0x21), "from a");
    CloseResourceFile(a);
    WORD c = Open("c", StringBlock({{0x21, "from c"}}));
    ASSERT_EQ(c, a);  // the descriptor is reused
    EXPECT_EQ(Get(c, 0x21), "from c");
    CloseResourceFile(c);
    EXPECT_EQ(Get(c, 0x21), "0");
}

TEST_F(LoadStringTest, MalformedDirectoriesAndGroupsGiveNothing) {
    const Bytes good = StringBlock({{0x21, "abc"}, {0x22, "de"}});
    // Layout: header 12, entry 13, groups (7 + 6 bytes), entry 13,
    // directory count at 51, record at 53 (start at 57, end at 61).
    const size_t record = 12 + 13 + 13 + 13 + 2;
    struct Row {
        const char* what;
        Bytes block;
    } rows[] = {
        {"a text runs past its group",
         [&] {
             Bytes b = good;
             b[12 + 13 + 2] = 50;
             return b;
         }()},
        {"the group ends inside a record",
         [&] {
             Bytes b = good;
             Patch32(b, record + 8, 12 + 13 + 10);
             return b;
         }()},
        {"the group lies past the end of the file",
         [&] {
             Bytes b = good;
             Patch32(b, record + 4, 5000);
             Patch32(b, record + 8, 5013);
             return b;
         }()},
        {"the group is empty",
         [&] {
             Bytes b = good;
             Patch32(b, record + 8, 12 + 13);
             return b;
         }()},
    };
    for (const Row& row : rows) {
        WORD h = Open("bad", row.block);
        ASSERT_NE(h, 0) << row.what;
        EXPECT_EQ(Get(h, 0x21), "0") << row.what;
        EXPECT_EQ(Get(h, 0x22), "0") << row.what;
        CloseResourceFile(h);
    }
    WORD h = Open("good", good);
    EXPECT_EQ(Get(h, 0x22), "de");
    CloseResourceFile(h);
}

TEST_F(LoadStringTest, OnlyTheLow16BitsOfAGroupsSizeCount) {
    Bytes block = StringBlock({{0x21, "abc"}});
    const size_t record = 12 + 13 + 7 + 13 + 2;
    Patch32(block, record + 8, 12 + 13 + 7 + 0x10000);
    WORD h = Open("wide", block);
    ASSERT_NE(h, 0);
    EXPECT_EQ(Get(h, 0x21), "abc");
    CloseResourceFile(h);
}

TEST_F(LoadStringTest, AFileWithoutStringsGivesNothing) {
    BlockBuilder b;
    b.add(RT_MENU, 1, {0, 0});
    WORD h = Open("menus", b.withoutNames());
    ASSERT_NE(h, 0);
    EXPECT_EQ(Get(h, 0x21), "0");
    EXPECT_EQ(Get(h, 0x21), "0");
    CloseResourceFile(h);
    EXPECT_EQ(Get(0, 0x21), "0");  // no executable at all
}

}  // namespace
