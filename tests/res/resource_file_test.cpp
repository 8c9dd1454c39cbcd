// Finding and opening resource files: the ".res" rule, the search beside
// the program and along "PATH", the executable's block behind its ELF
// image, the name table and the handles the loaders accept.
#include <cerrno>
#include <cstring>
#include <string>

#include "res/res_support.h"

namespace {

using tavix::testing::BlockBuilder;
using tavix::testing::Bytes;
using tavix::testing::FakeElf;
using tavix::testing::ResourceTest;

const Bytes kMenuData = {1, 0, 0x80, 0, 0, 0, 5, 0, 1, 0, 'X'};

Bytes NamedBlock() {
    BlockBuilder b;
    b.add(RT_MENU, -1, kMenuData);
    b.add(RT_MENU, -2, {0, 0});
    return b.withNames({{-1, "MdiMenuInit"}, {-2, "Second"}});
}

class ResourceFile : public ResourceTest {};

TEST_F(ResourceFile, ResIsAppendedOnlyToNamesWithoutADot) {
    dir.write("demo.res", NamedBlock());
    dir.write("demo.bin", NamedBlock());
    dir.write("v1.2/demo.res", NamedBlock());
    struct Row {
        const char* name;
        bool opens;
    } rows[] = {
        {"demo", true},       // becomes demo.res
        {"demo.res", true},   // has a dot: unchanged
        {"demo.bin", true},   // has a dot: unchanged, not demo.bin.res
        {"demo.", false},     // has a dot: "demo." does not exist
        {"v1.2/demo", true},  // the directory's dot does not count
        {"/v1.2/demo", true}, {"missing", false},
    };
    for (const Row& row : rows) {
        WORD h = OpenResourceFile(row.name);
        EXPECT_EQ(h != 0, row.opens) << row.name;
        if (h) {
            EXPECT_EQ(h & 0x8000, 0) << row.name;  // a .res file is no executable
            EXPECT_EQ(LookupResourceName("MdiMenuInit"), -1) << row.name;
        }
        CloseResourceFile(h);
    }
    // "demo.bin" was opened as it is: no "demo.bin.res" was looked for.
    dir.write("demo.bin.res", Bytes{});
    WORD h = OpenResourceFile("demo.bin");
    EXPECT_NE(h, 0);
    CloseResourceFile(h);
}

TEST_F(ResourceFile, AFileFoundThroughTheThirdPathElementIsFoundAgain) {
    dir.write("three/menus.res", NamedBlock());
    const std::string path = "/one:/two/:/three";
    vm.setEnvironment("PATH", path);
    char found[RESOURCE_PATH_SIZE];
    EXPECT_EQ(SearchFileOnPath("path", "menus.res", found), found);  // the name is upper-cased
    EXPECT_STREQ(found, "/three/menus.res");

    WORD first = OpenResourceFile("menus");
    ASSERT_NE(first, 0);
    WORD second = OpenResourceFile("menus");
    ASSERT_NE(second, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(vm.environment("PATH"), path);  // the search leaves PATH alone
    void* data = LoadResourceData(second, RT_MENU, "MdiMenuInit");
    EXPECT_NE(data, nullptr);
    myfree(data);
    CloseResourceFile(first);
    CloseResourceFile(second);
}

TEST_F(ResourceFile, TheSearchOrderIsAsGivenThenBesideTheProgramThenPath) {
    vm.setEnvironment("PATH", "/p");
    char found[RESOURCE_PATH_SIZE];
    dir.write("p/a.res", Bytes{1});
    EXPECT_STREQ(SearchFileOnPath("PATH", "a.res", found), "/p/a.res");
    dir.write("bin/a.res", Bytes{1});  // beside the program /bin/app
    EXPECT_STREQ(SearchFileOnPath("PATH", "a.res", found), "/bin/a.res");
    dir.write("a.res", Bytes{1});  // in the current directory
    EXPECT_STREQ(SearchFileOnPath("PATH", "a.res", found), "a.res");
    // The result buffer may be the file name's own buffer.
    char same[RESOURCE_PATH_SIZE] = "sub/b.res";
    dir.write("p/sub/b.res", Bytes{1});
    EXPECT_STREQ(SearchFileOnPath("PATH", same, same), "/p/sub/b.res");
}

TEST_F(ResourceFile, WithoutTheVariableOnlyTheFirstTwoPlacesAreSearched) {
    dir.write("p/c.res", Bytes{1});
    char found[RESOURCE_PATH_SIZE] = "untouched";
    EXPECT_EQ(SearchFileOnPath("PATH", "c.res", found), nullptr);
    EXPECT_STREQ(found, "untouched");
    EXPECT_EQ(SearchFileOnPath(nullptr, "c.res", found), nullptr);
    EXPECT_EQ(SearchFileOnPath("PATH", "", found), nullptr);
    EXPECT_EQ(SearchFileOnPath("PATH", nullptr, found), nullptr);
}

TEST_F(ResourceFile, NamesAndPathsLongerThanTheBufferFail) {
    // 252 characters and ".res" need 257 bytes with the NUL: one too many,
    // though the file exists.
    const std::string tooLong = "d/" + std::string(250, 'n');
    dir.write(tooLong + ".res", NamedBlock());
    EXPECT_EQ(OpenResourceFile(tooLong.c_str()), 0);
    const std::string fits = "d/" + std::string(249, 'n');  // 255 characters with ".res"
    dir.write(fits + ".res", NamedBlock());
    WORD h = OpenResourceFile(fits.c_str());
    EXPECT_NE(h, 0);
    CloseResourceFile(h);

    // A PATH element that would make the path too long is skipped.
    const std::string deep = "/" + std::string(200, 'd');
    dir.write(deep.substr(1) + "/" + std::string(60, 'f') + ".res", NamedBlock());
    dir.write("short/" + std::string(60, 'f') + ".res", NamedBlock());
    vm.setEnvironment("PATH", deep + ":/short");
    char found[RESOURCE_PATH_SIZE];
    EXPECT_STREQ(SearchFileOnPath("PATH", (std::string(60, 'f') + ".res").c_str(), found),
                 ("/short/" + std::string(60, 'f') + ".res").c_str());
}

TEST_F(ResourceFile, NamesCompareWithoutRegardToCase) {
    dir.write("demo.res", NamedBlock());
    WORD h = OpenResourceFile("demo");
    ASSERT_NE(h, 0);
    const char* spellings[] = {"MdiMenuInit", "mdimenuinit", "MDIMENUINIT", "mDImENUiNIT"};
    for (const char* s : spellings) EXPECT_EQ(LookupResourceName(s), -1) << s;
    EXPECT_EQ(LookupResourceName("second"), -2);
    EXPECT_EQ(LookupResourceName("MdiMenuIni"), 0);
    EXPECT_EQ(LookupResourceName("MdiMenuInitX"), 0);
    EXPECT_EQ(LookupResourceName(""), 0);
    EXPECT_EQ(LookupResourceName(MAKEINTRESOURCE(5)), 0);  // a number is no name

    void* lower = LoadResourceData(h, RT_MENU, "mdimenuinit");
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(std::memcmp(lower, kMenuData.data(), kMenuData.size()), 0);
    myfree(lower);
    CloseResourceFile(h);
}

TEST_F(ResourceFile, TheRunningProgramsBlockStartsWhereItsElfImageEnds) {
    // Sections end at 328 in the first, the segment at 400 in the second.
    struct Row {
        uint64_t sections, segment;
    } rows[] = {{200, 180}, {200, 400}};
    for (const Row& row : rows) {
        dir.write("bin/app", FakeElf(NamedBlock(), row.sections, row.segment));
        WORD h = OpenResourceFile(nullptr);
        ASSERT_NE(h, 0) << row.segment;
        EXPECT_EQ(h & 0x8000, 0x8000);
        EXPECT_EQ(LookupResourceName("Second"), -2);
        void* data = LoadResourceData(h, RT_MENU, MAKEINTRESOURCE(-1));
        ASSERT_NE(data, nullptr) << row.segment;
        EXPECT_EQ(std::memcmp(data, kMenuData.data(), kMenuData.size()), 0);
        myfree(data);
        CloseResourceFile(h);
    }
    // Handle 0 opens the executable for one call.
    void* data = LoadResourceData(0, RT_MENU, "MdiMenuInit");
    ASSERT_NE(data, nullptr);
    myfree(data);
}

TEST_F(ResourceFile, AnExecutableWithoutABlockOrElfHeaderOpensNothing) {
    dir.write("bin/app", FakeElf(Bytes{}));
    EXPECT_EQ(OpenResourceFile(nullptr), 0);
    EXPECT_EQ(LoadResourceData(0, RT_MENU, MAKEINTRESOURCE(-1)), nullptr);
    Bytes notElf = NamedBlock();
    dir.write("bin/app", notElf);
    EXPECT_EQ(OpenResourceFile(nullptr), 0);
    // A segment that claims to end past the file.
    Bytes elf = FakeElf(NamedBlock());
    elf[64 + 32] = 0xFF;
    elf[64 + 33] = 0xFF;
    elf[64 + 34] = 0xFF;
    dir.write("bin/app", elf);
    EXPECT_EQ(OpenResourceFile(nullptr), 0);
    // Truncated inside the ELF header.
    dir.write("bin/app", Bytes(elf.begin(), elf.begin() + 40));
    EXPECT_EQ(OpenResourceFile(nullptr), 0);
}

TEST_F(ResourceFile, TheExecutableIsFoundAlongPathWhenNotWhereTheMachineSays) {
    vm.setEnvironment("PATH", "/tools");
    dir.write("tools/bin/app", FakeElf(NamedBlock()));
    WORD h = OpenResourceFile(nullptr);
    EXPECT_NE(h, 0);
    CloseResourceFile(h);
}

class OldDos : public tavix::vm::VirtualMachine {
  public:
    using VirtualMachine::VirtualMachine;
    int dosVersion() override { return 2; }
};

TEST(ResourceFileOnDos2, TheProgramPathIsNotAvailable) {
    tavix::testing::TempDir dir;
    dir.write("bin/app", FakeElf(NamedBlock()));
    dir.write("bin/menus.res", NamedBlock());
    OldDos vm({.dosRoot = dir.path(), .programPath = "/bin/app"});
    tavix::platform::UseMachine(&vm);
    EXPECT_EQ(OpenResourceFile(nullptr), 0);
    EXPECT_EQ(LoadResourceData(0, RT_MENU, MAKEINTRESOURCE(-1)), nullptr);
    // Nor is the program's directory searched.
    EXPECT_EQ(OpenResourceFile("menus"), 0);
    tavix::platform::UseMachine(nullptr);
}

TEST_F(ResourceFile, OnlyOpenHandlesAreAcceptedAndClosed) {
    dir.write("demo.res", NamedBlock());
    WORD h = OpenResourceFile("demo");
    ASSERT_NE(h, 0);
    // The handle with bit 15 set names no open executable; other high bits
    // name nothing.
    EXPECT_EQ(LoadResourceData(h | 0x8000, RT_MENU, MAKEINTRESOURCE(-1)), nullptr);
    EXPECT_EQ(LoadResourceData(h | 0x0100, RT_MENU, MAKEINTRESOURCE(-1)), nullptr);
    CloseResourceFile(h | 0x0100);  // closes nothing
    void* data = LoadResourceData(h, RT_MENU, MAKEINTRESOURCE(-1));
    EXPECT_NE(data, nullptr);
    myfree(data);
    CloseResourceFile(h);
    EXPECT_EQ(LoadResourceData(h, RT_MENU, MAKEINTRESOURCE(-1)), nullptr);
    // Standard input is no resource file.
    EXPECT_EQ(LoadResourceData(1, RT_MENU, MAKEINTRESOURCE(-1)), nullptr);
    CloseResourceFile(0);
}

TEST_F(ResourceFile, AFailingFileCallFailsTheOpen) {
    dir.write("demo.res", NamedBlock());
    vm.failNextFileCall(EIO);
    EXPECT_EQ(OpenResourceFile("demo"), 0);
    WORD h = OpenResourceFile("demo");
    EXPECT_NE(h, 0);
    CloseResourceFile(h);
}

TEST_F(ResourceFile, ATruncatedHeaderOrNameTableFailsTheOpen) {
    const Bytes good = NamedBlock();
    struct Row {
        const char* what;
        Bytes bytes;
    } rows[] = {
        {"empty file", {}},
        {"header cut", Bytes(good.begin(), good.begin() + 11)},
        {"name table cut", Bytes(good.begin(), good.end() - 1)},
    };
    for (const Row& row : rows) {
        dir.write("bad.res", row.bytes);
        EXPECT_EQ(OpenResourceFile("bad"), 0) << row.what;
        // The table of the failed open is gone.
        EXPECT_EQ(LookupResourceName("Second"), 0) << row.what;
    }
    Bytes overlapping = good;
    tavix::testing::Patch32(overlapping, 4, 4);  // name table inside the header
    dir.write("bad.res", overlapping);
    EXPECT_EQ(OpenResourceFile("bad"), 0);
}

TEST_F(ResourceFile, TheNameTableBelongsToTheFileReadLast) {
    BlockBuilder other;
    other.add(RT_MENU, -7, {0, 0});
    dir.write("a.res", NamedBlock());
    dir.write("b.res", other.withNames({{-7, "MdiMenuInit"}}));
    WORD a = OpenResourceFile("a");
    WORD b = OpenResourceFile("b");
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_EQ(LookupResourceName("MdiMenuInit"), -7);
    // A load reads the names of the file it loads from.
    void* data = LoadResourceData(a, RT_MENU, "MdiMenuInit");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::memcmp(data, kMenuData.data(), kMenuData.size()), 0);
    myfree(data);
    EXPECT_EQ(LookupResourceName("MdiMenuInit"), -1);
    CloseResourceFile(a);
    CloseResourceFile(b);
}

}  // namespace
