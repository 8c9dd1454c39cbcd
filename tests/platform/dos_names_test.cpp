// Host file names in code page 437: names it shows travel as their glyphs,
// the others show a replacement character, unique in their directory, and
// still open, enter and list their files, on a rooted and an unrooted file
// system.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos_names.h"
#include "platform/posix_dos.h"
#include "support/window_system_fixture.h"

namespace {

namespace fs = std::filesystem;
using tavix::platform::FindData;
using tavix::platform::HostNameToDos;
using tavix::platform::PosixDos;

TEST(DosNames, HostNamesInCodePage437) {
    struct Case {
        const char* host;
        const char* shown;
        bool exact;
    };
    const Case cases[] = {
        {"plain.txt", "plain.txt", true},
        {"caf\xC3\xA9", "caf\x82", true},                          // é
        {"\xC3\xB1o\xC3\xB1o \xC2\xBD", "\xA4o\xA4o \xAB", true},  // ñoño ½
        {"\xE6\x97\xA5\xE6\x9C\xAC.txt", "??.txt", false},         // CJK
        {"\xFF\xFE.bin", "??.bin", false},                         // not UTF-8
        {"\xC0\xAF", "??", false},                                 // an overlong '/'
        {"cafe\xCC\x81", "cafe?", false},                          // a combining accent
        {"tab\there", "tab?here", false},                          // a control character
        {"\xE2\x8C\x82", "?", false},                              // the house glyph of byte 127
        {"\xF0\x9F\x98\x80!", "?!", false},                        // outside the basic plane
    };
    for (const Case& c : cases) {
        bool exact = !c.exact;
        EXPECT_EQ(HostNameToDos(c.host, exact), c.shown) << c.host;
        EXPECT_EQ(exact, c.exact) << c.host;
    }
}

// A tree with a name code page 437 shows, names it cannot show (three of
// which look alike, and a real file that looks like them too) and a
// directory with such a name.
class Tree {
  public:
    Tree() : root(fs::temp_directory_path() / ("tavix-names-" + std::to_string(getpid()))) {
        fs::create_directories(root / "\xE6\x95\xB0\xE6\x8D\xAE");  // 数据
        write("caf\xC3\xA9.txt", "cafe");
        write("\xE4\xB8\xAD\xE5\x9B\xBD.txt", "zhongguo");  // 中国
        write("\xE6\x97\xA5\xE6\x9C\xAC.txt", "nihon");     // 日本
        write("\xFF\xFE.txt", "bytes");
        write("??.txt", "questions");
        write("\xE6\x95\xB0\xE6\x8D\xAE/in.txt", "inside");
    }
    ~Tree() { fs::remove_all(root); }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(root / name) << text;
    }
    fs::path root;
};

std::vector<std::string> Names(tavix::platform::Machine& m, const char* pattern) {
    std::vector<std::string> names;
    FindData found;
    for (bool more = m.findFirst(pattern, tavix::platform::kAttrDirectory, found); more;
         more = m.findNext(found)) {
        names.emplace_back(found.name);
    }
    return names;
}

std::string Contents(tavix::platform::Machine& m, const std::string& path) {
    const int fd = m.openFile(path.c_str());
    if (fd < 0) return "(cannot open)";
    char buffer[32] = {};
    const long n = m.readFile(fd, buffer, sizeof buffer - 1);
    m.closeFile(fd);
    return std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

TEST(DosNames, ShownNamesOpenAndEnterTheirFiles) {
    Tree tree;
    tavix::vm::VirtualMachine vm({.dosRoot = tree.root.string()});
    // The real "??.txt" keeps its name; the look-alikes are numbered in the
    // order of their bytes.
    EXPECT_EQ(Names(vm, "*.*"), (std::vector<std::string>{".", "..", "??", "??.txt", "??~1.txt",
                                                          "??~2.txt", "??~3.txt", "caf\x82.txt"}));
    EXPECT_EQ(Contents(vm, "caf\x82.txt"), "cafe");
    EXPECT_EQ(Contents(vm, "??.txt"), "questions");
    EXPECT_EQ(Contents(vm, "??~1.txt"), "zhongguo");
    EXPECT_EQ(Contents(vm, "/??~2.txt"), "nihon");
    EXPECT_EQ(Contents(vm, "C:??~3.txt"), "bytes");
    EXPECT_TRUE(vm.fileExists("?\?/in.txt"));
    // Patterns match the shown names.
    EXPECT_EQ(Names(vm, "caf\x82.*"), std::vector<std::string>{"caf\x82.txt"});
    EXPECT_EQ(Names(vm, "?\?/*.txt"), std::vector<std::string>{"in.txt"});

    ASSERT_TRUE(vm.setCurrentDirectory("??"));
    EXPECT_EQ(vm.currentDirectory(), "??");
    EXPECT_EQ(Contents(vm, "in.txt"), "inside");
    EXPECT_EQ(Contents(vm, "../caf\x82.txt"), "cafe");
}

TEST(DosNames, TheRealFileSystemShowsItsPathsTheSameWay) {
    Tree tree;
    const fs::path before = fs::current_path();
    fs::current_path(tree.root / "\xE6\x95\xB0\xE6\x8D\xAE");
    PosixDos dos;
    // The working directory's last name is shown like its listing shows it.
    const std::string shown = dos.currentDirectory();
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "/??");
    EXPECT_EQ(dos.shownPath((tree.root / "caf\xC3\xA9.txt").string()),
              tree.root.string() + "/caf\x82.txt");
    // A path built from the shown names opens the file, from anywhere.
    EXPECT_GE(dos.openFile(("/" + shown + "/in.txt").c_str()), 0);
    ASSERT_TRUE(dos.setCurrentDirectory(".."));
    ASSERT_TRUE(dos.setCurrentDirectory("??"));
    EXPECT_EQ(fs::current_path(), tree.root / "\xE6\x95\xB0\xE6\x8D\xAE");
    ASSERT_TRUE(dos.setCurrentDirectory(".."));
    FindData found;
    ASSERT_TRUE(dos.findFirst("??~1.*", 0, found));
    EXPECT_STREQ(found.name, "??~1.txt");
    dos.findClose(found);
    const int fd = dos.openFile("??~1.txt");
    ASSERT_GE(fd, 0);
    char buffer[16] = {};
    EXPECT_EQ(dos.readFile(fd, buffer, sizeof buffer), 8);
    EXPECT_STREQ(buffer, "zhongguo");
    dos.closeFile(fd);
    fs::current_path(before);
}

}  // namespace
