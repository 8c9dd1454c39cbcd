// LB_DIR on a directory tree built by the test: files by pattern, hidden
// and read-only files by the mask, subdirectories with "[..]", the drive
// entry, the exclusive mask, a directory that cannot be read, and names in
// code page 437 and beyond it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/window_system_fixture.h"

namespace {

namespace fs = std::filesystem;

// The process id in the name keeps test runs in parallel processes out of each other's trees. The
// returned path is the root that the emulated drive is mapped to.
fs::path BuildTree() {
    const fs::path root = fs::temp_directory_path() / ("tavix-dir-" + std::to_string(getpid()));
    fs::create_directories(root / "docs" / "inner");
    fs::create_directories(root / "sub");
    // The directories exist before this loop because an ofstream creates a file but not its
    // folder, as "docs/n.txt" needs. Each stream is a temporary, so its file is written and closed
    // by the end of the statement.
    for (const char* name : {"a.txt", "b.doc", "readme", ".hidden", "ro.txt", "docs/n.txt"}) {
        std::ofstream(root / name) << "x";
    }
    ::chmod((root / "ro.txt").c_str(), 0444);
    // These bytes are the UTF-8 form of two characters that code page 437 lacks, while the next
    // file's é exists there as 0x82.
    fs::create_directories(root / "sub" / "names" / "\xE6\x95\xB0\xE6\x8D\xAE");  // 数据
    std::ofstream(root / "sub" / "names" / "caf\xC3\xA9.txt") << "x";
    std::ofstream(root / "sub" / "names" / "\xE6\x95\xB0\xE6\x8D\xAE" / "in.txt") << "x";
    return root;
}

class ListBoxDir : public tavix::testing::WindowSystemTest {
  protected:
    // BuildTree runs while the base class's argument is being made, so the tree is on disk before
    // the window system starts. The member root isn't constructed at that point, which is why the
    // path is read back from the configuration afterwards.
    ListBoxDir() : WindowSystemTest({.dosRoot = BuildTree().string()}) {
        root = vm.config().dosRoot;
        parent = MakeWindow("parent", 0, 0, 0, 80, 25);
    }
    ~ListBoxDir() override { fs::remove_all(root); }
    HWND Make(DWORD style) {
        return CreateWindowCore("LISTBOX", "", style, 2, 2, 20, 12, 0x1E, 9, parent, 0, 0, nullptr);
    }
    static LRESULT Dir(HWND lb, WORD mask, const char* pattern) {
        return SendMessage(lb, LB_DIR, mask, reinterpret_cast<LPARAM>(pattern));
    }
    // The buffer must hold the longest name with its brackets and NUL, since LB_GETTEXT is given
    // no size.
    static std::vector<std::string> Texts(HWND lb) {
        std::vector<std::string> out;
        char buffer[300];
        for (int i = 0; i < SendMessage(lb, LB_GETCOUNT, 0, 0); ++i) {
            SendMessage(lb, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buffer));
            out.emplace_back(buffer);
        }
        return out;
    }
    fs::path root;
    HWND parent;
};

TEST_F(ListBoxDir, PatternsMasksAndEntries) {
    using Texts_ = std::vector<std::string>;
    struct Case {
        DWORD style;
        WORD mask;
        const char* pattern;
        Texts_ expected;
    };
    // Without LBS_SORT the files come first, then "[..]", then the subdirectories. With it, plain
    // character order decides: "[-C-]" precedes "[..]" because '-' is 0x2D and '.' is 0x2E, and
    // '[' sorts before the small letters. "*.*" also matches "readme", which has no dot.
    const Case cases[] = {
        {0, 0, "*.*", {"a.txt", "b.doc", "readme", "ro.txt"}},
        {0, 0, "*.txt", {"a.txt", "ro.txt"}},
        {0, DDL_HIDDEN, "*.*", {".hidden", "a.txt", "b.doc", "readme", "ro.txt"}},
        {0, DDL_EXCLUSIVE | DDL_READONLY | 0x20, "*.*", {"ro.txt"}},
        {0, DDL_DIRECTORY, "docs/*.txt", {"n.txt", "[..]", "[inner]"}},
        {LBS_SORT,
         DDL_DIRECTORY | DDL_DRIVES,
         "*.*",
         {"[-C-]", "[..]", "[docs]", "[sub]", "a.txt", "b.doc", "readme", "ro.txt"}},
    };
    // A new list box for each case keeps one case's entries out of the next.
    for (const Case& c : cases) {
        HWND lb = Make(c.style);
        EXPECT_EQ(Dir(lb, c.mask, c.pattern), 1) << c.pattern;
        EXPECT_EQ(Texts(lb), c.expected) << c.pattern << " mask " << c.mask;
        // Filled, but no item is current.
        EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), LB_ERR);
        DestroyWindow(lb);
    }
}

// The item "kept" shows that a failed LB_DIR neither empties the list nor adds part of a listing.
TEST_F(ListBoxDir, ADirectoryThatCannotBeReadLeavesTheList) {
    HWND lb = Make(0);
    SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("kept"));
    EXPECT_EQ(Dir(lb, DDL_DIRECTORY, "missing/*.*"), LB_ERR);
    // The same pattern succeeds on this directory in the other tests, so the error here comes from
    // the forced EIO alone.
    vm.failNextFileCall(EIO);
    EXPECT_EQ(Dir(lb, DDL_DIRECTORY, "*.*"), LB_ERR);
    const std::string tooLong = std::string(70, 'x') + "/*.*";
    EXPECT_EQ(Dir(lb, 0, tooLong.c_str()), LB_ERR);
    EXPECT_EQ(Dir(lb, 0, nullptr), LB_ERR);
    EXPECT_EQ(Texts(lb), std::vector<std::string>{"kept"});
    // Bit 0 stands for drive A, so 1 << 2 is C alone, matching the single "[-C-]" entry.
    EXPECT_EQ(GetDriveMask(), 1u << 2);
}

TEST_F(ListBoxDir, NamesShowInCodePage437AndEnterTheirDirectories) {
    HWND lb = Make(LBS_SORT);
    ASSERT_EQ(Dir(lb, DDL_DIRECTORY, "sub/names/*.*"), 1);
    EXPECT_EQ(Texts(lb), (std::vector<std::string>{"[..]", "[?\?]", "caf\x82.txt"}));
    // The list shows the glyph; the name it cannot show has the replacement.
    EXPECT_NE(vm.textRow(4).find("[?\?] "), std::string::npos) << vm.textRow(4);
    // The client area starts on screen row 3, below the border, so item 2 is on row 5.
    EXPECT_NE(vm.textRow(5).find("café.txt"), std::string::npos) << vm.textRow(5);
    // The listed directory name leads into the directory it stands for.
    ASSERT_TRUE(vm.setCurrentDirectory("sub/names/?\?"));
    // Emptying the list first makes the expected texts the result of the second LB_DIR alone.
    SendMessage(lb, LB_RESETCONTENT, 0, 0);
    ASSERT_EQ(Dir(lb, DDL_DIRECTORY, "*.*"), 1);
    EXPECT_EQ(Texts(lb), (std::vector<std::string>{"[..]", "in.txt"}));
}

}  // namespace
