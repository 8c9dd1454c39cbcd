// DlgDirList and DlgDirSelectEx on a directory tree built by the test:
// listing, entering subdirectories, the parent and a directory whose name
// code page 437 cannot show, reading entries back, and the failures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/window_system_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int kList = 100;
constexpr int kPath = 101;
// These flags add the bracketed entries, such as "[sub]" and "[-C-]", to the plain files. With 0
// only the files are listed.
constexpr UINT kListing = DDL_DIRECTORY | DDL_DRIVES;

// The process id in the name keeps test processes running at the same time apart. The tests of one
// process reuse the same path, which the fixture's destructor removes after each.
fs::path BuildTree() {
    const fs::path root = fs::temp_directory_path() / ("tavix-dlgdir-" + std::to_string(getpid()));
    fs::create_directories(root / "sub");
    fs::create_directories(root / "\xE6\x95\xB0\xE6\x8D\xAE");  // 数据
    for (const char* name : {"a.txt", "b.doc", "sub/n.txt", "\xE6\x95\xB0\xE6\x8D\xAE/in.txt"}) {
        std::ofstream(root / name) << "x";
    }
    return root;
}

class DlgDir : public tavix::testing::WindowSystemTest {
  protected:
    // The tree is built in the base class initialiser, because its path is part of the
    // configuration the base is constructed with. The member root does not exist yet at that point
    // and is filled in from that configuration afterwards.
    DlgDir() : WindowSystemTest({.dosRoot = BuildTree().string()}) {
        root = vm.config().dosRoot;
        dlg = CreateDialogWindow(0, 2, 2, 20, 60, "Files", 0x70, 0, nullptr, 0);
        CreateWindowCore("TEXT", "", 0, 4, 3, 50, 1, 255, kPath, dlg, 0, 0, nullptr);
        // LBS_SORT gives the lists a fixed order whatever order the file system reports, so the
        // tests can compare whole lists. "[" sorts before the small letters, which puts
        // directories and drives ahead of the files.
        CreateWindowCore("LISTBOX", "", LBS_SORT, 4, 5, 30, 12, 255, kList, dlg, 0, 0, nullptr);
    }
    ~DlgDir() override { fs::remove_all(root); }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        char buffer[300];
        for (int i = 0; i < SendDlgItemMessage(dlg, kList, LB_GETCOUNT, 0, 0); ++i) {
            SendDlgItemMessage(dlg, kList, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buffer));
            out.emplace_back(buffer);
        }
        return out;
    }
    std::string PathShown() const {
        char buffer[100] = {};
        GetDlgItemText(dlg, kPath, buffer, sizeof buffer);
        return buffer;
    }
    // Makes the entry with this text current and reads it back.
    std::string Select(const std::string& text, BOOL& directory) const {
        // Texts reads the entries in list box order, so a position in the vector is also the index
        // that LB_SETCURSEL needs.
        const auto texts = Texts();
        const auto at = std::find(texts.begin(), texts.end(), text);
        EXPECT_NE(at, texts.end()) << text;
        SendDlgItemMessage(dlg, kList, LB_SETCURSEL, at - texts.begin(), 0);
        char entry[64];
        directory = DlgDirSelectEx(dlg, entry, sizeof entry, kList);
        return entry;
    }
    fs::path root;
    HWND dlg;
};

TEST_F(DlgDir, BrowsesDirectoriesByTheirEntries) {
    char pathSpec[16] = "*.*";
    ASSERT_EQ(DlgDirList(dlg, pathSpec, kList, kPath, kListing), 1);
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{"[-C-]", "[..]", "[?\?]", "[sub]", "a.txt", "b.doc"}));
    EXPECT_EQ(PathShown(), "C:/");
    struct Step {
        const char* entry;   // the entry chosen
        const char* result;  // what DlgDirSelectEx gives
        BOOL directory;
        const char* pathAfter;  // what the static shows after listing the result
        std::vector<std::string> listed;
    };
    const Step steps[] = {
        {"[sub]", "sub/", 1, "C:/sub", {"[-C-]", "[..]", "n.txt"}},
        {"[..]", "../", 1, "C:/", {"[-C-]", "[..]", "[?\?]", "[sub]", "a.txt", "b.doc"}},
        {"[?\?]", "?\?/", 1, "C:/?\?", {"[-C-]", "[..]", "in.txt"}},
        {"[-C-]", "C:", 1, "C:/?\?", {"[-C-]", "[..]", "in.txt"}},
    };
    for (const Step& s : steps) {
        BOOL directory = 0;
        const std::string result = Select(s.entry, directory);
        EXPECT_EQ(result, s.result) << s.entry;
        EXPECT_EQ(directory, s.directory) << s.entry;
        char where[16];
        std::strcpy(where, result.c_str());
        ASSERT_EQ(DlgDirList(dlg, where, kList, kPath, kListing), 1) << s.entry;
        EXPECT_EQ(PathShown(), s.pathAfter) << s.entry;
        EXPECT_EQ(Texts(), s.listed) << s.entry;
    }
    // A file reads back as its name and is no directory.
    BOOL directory = 1;
    EXPECT_EQ(Select("in.txt", directory), "in.txt");
    EXPECT_EQ(directory, 0);
    // The bare name can be opened because DlgDirList made the listed directory the current one.
    const int fd = vm.openFile("in.txt");
    EXPECT_GE(fd, 0);
    vm.closeFile(fd);
}

TEST_F(DlgDir, APatternWithADirectoryEntersItAndKeepsThePattern) {
    char pathSpec[] = "/sub/*.txt";
    ASSERT_EQ(DlgDirList(dlg, pathSpec, kList, kPath, 0), 1);
    // The directory part has been entered and is cut from the caller's buffer, so the argument
    // must be a writable array, not a string literal.
    EXPECT_STREQ(pathSpec, "*.txt");
    EXPECT_EQ(PathShown(), "C:/sub");
    EXPECT_EQ(Texts(), std::vector<std::string>{"n.txt"});
    // A directory named without wildcards is entered and listed whole.
    char parent[] = "..";
    ASSERT_EQ(DlgDirList(dlg, parent, kList, kPath, 0), 1);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"a.txt", "b.doc"}));
}

TEST_F(DlgDir, FailuresLeaveTheListAndTheDirectory) {
    ASSERT_EQ(DlgDirList(dlg, nullptr, kList, kPath, 0), 1);
    const auto before = Texts();
    char missing[] = "missing/*.*";
    // The directory does not exist, so the call must fail before it empties the list or changes
    // the current directory.
    EXPECT_EQ(DlgDirList(dlg, missing, kList, kPath, 0), 0);
    EXPECT_EQ(DlgDirList(0, nullptr, kList, kPath, 0), 0);
    EXPECT_EQ(DlgDirList(dlg, nullptr, 999, kPath, 0), 0);
    EXPECT_EQ(Texts(), before);
    EXPECT_EQ(vm.currentDirectory(), "");
    // Nothing current, an entry too long for the buffer, no such list.
    char entry[4] = "x";
    EXPECT_EQ(DlgDirSelectEx(dlg, entry, sizeof entry, kList), 0);
    EXPECT_STREQ(entry, "");
    SendDlgItemMessage(dlg, kList, LB_SETCURSEL, 0, 0);  // "a.txt"
    std::strcpy(entry, "x");
    // "a.txt" needs 6 bytes with its terminator and entry has 4, so the buffer is emptied, not
    // filled with a shortened name. The result 0 is also what a plain file gives, so a caller has
    // to look at the text to tell them apart.
    EXPECT_EQ(DlgDirSelectEx(dlg, entry, sizeof entry, kList), 0);
    EXPECT_STREQ(entry, "");
    EXPECT_EQ(DlgDirSelectEx(dlg, entry, sizeof entry, 999), 0);
}

}  // namespace
