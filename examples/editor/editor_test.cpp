// examples/editor: its files (the conversion between UTF-8 files and the
// control's code page 437 text, reading and writing with their failures)
// and the program on the virtual machine: a file opened, typed into,
// pasted into and saved, and the message boxes of a file that cannot be
// read or written, after which nothing is lost.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "editor.h"
#include "tavix/testing.h"
#include "text_file.h"

namespace {

using editor::LineEnds;

// The high byte of a key word is the PC keyboard scan code, the low byte the character: 0x1C0D is
// scan code 1Ch with a carriage return, 0Dh. Alt+X yields no character, so its low byte is 0.
constexpr uint16_t kEnter = 0x1C0D;
constexpr uint16_t kEsc = 0x011B;
constexpr uint16_t kCtrlS = 0x1F13;
constexpr uint16_t kAltX = 0x2D00;
constexpr uint16_t kCtrlHeld = 0x04;
constexpr uint16_t kAltHeld = 0x08;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A fresh directory for the test's files, removed at the end.
class TempDir {
  public:
    TempDir() {
        char name[] = "/tmp/editor-test-XXXXXX";
        path_ = mkdtemp(name);
        // mkdtemp makes the directory with mode 0700. The permission tests switch to another user
        // when run as root, and that user must be able to enter the directory to reach the files
        // in it.
        chmod(path_.c_str(), 0755);
    }
    ~TempDir() { std::system(("rm -rf " + path_).c_str()); }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// The -A option includes dot files, so a leftover ".notes.XXXXXX" of a save would show up here.
// fgets keeps the line feed, which is why callers compare with "notes\n".
std::vector<std::string> Listing(const std::string& dir) {
    std::vector<std::string> names;
    FILE* ls = popen(("ls -A " + dir).c_str(), "r");
    char line[256];
    while (ls && fgets(line, sizeof line, ls)) names.emplace_back(line);
    if (ls) pclose(ls);
    return names;
}

// With ok true, bytes is both the input and the expected result of converting back; with ok false,
// text and ends are not compared.
struct ConversionRow {
    const char* what;
    std::string bytes;
    bool ok;
    std::string text;
    LineEnds ends;
};

// Accepted rows are converted to text and back and must give the bytes they came from. In the
// mixed row one bare LF makes the file kLf, so the CR of its first line stays in the text and is
// written back from there.
TEST(EditorFiles, FilesConvertOnlyWhereTheyComeBackByteForByte) {
    const ConversionRow rows[] = {
        {"ASCII", "one\ntwo\n", true, "one\ntwo\n", LineEnds::kLf},
        {"CR LF on every line", "one\r\ntwo\r\n", true, "one\ntwo\n", LineEnds::kCrLf},
        {"mixed line ends stay as they are", "one\r\ntwo\n", true, "one\r\ntwo\n", LineEnds::kLf},
        {"code page 437 letters and frames", "gr\xc3\xbc\xc3\x9f \xe2\x95\x94", true,
         "gr\x81\xe1 \xc9", LineEnds::kLf},
        {"tabs and a lone CR", "a\tb\rc", true, "a\tb\rc", LineEnds::kLf},
        {"a character the code page lacks", "\xe2\x82\xac", false, "", LineEnds::kLf},
        {"a control-range picture", "\xe2\x98\xba", false, "", LineEnds::kLf},
        {"a NUL", std::string("a\0b", 3), false, "", LineEnds::kLf},
        {"malformed UTF-8", "\xc3", false, "", LineEnds::kLf},
        {"an overlong form", "\xc0\xaf", false, "", LineEnds::kLf},
    };
    for (const ConversionRow& row : rows) {
        std::string text;
        LineEnds ends = LineEnds::kLf;
        std::string reason;
        EXPECT_EQ(editor::BytesToText(row.bytes, text, ends, reason), row.ok) << row.what;
        if (!row.ok) {
            // The text is not checked here, because a refused conversion may already have stored
            // the characters before the bad one.
            EXPECT_FALSE(reason.empty()) << row.what;
            continue;
        }
        EXPECT_EQ(text, row.text) << row.what;
        EXPECT_EQ(ends, row.ends) << row.what;
        EXPECT_EQ(editor::TextToBytes(text, ends), row.bytes) << row.what;
    }
}

TEST(EditorFiles, AFileThatCannotBeReadOrIsTooLargeIsRefusedWithItsName) {
    TempDir dir;
    // With kMaxText at 65534, "large" has 65535 bytes, is read whole and is refused after
    // conversion; "huge" has 196603, one over the limit of three bytes per character, and is
    // refused before conversion. "fits" lies exactly on the limit.
    WriteFile(dir / "large", std::string(editor::kMaxText + 1, 'x'));
    WriteFile(dir / "huge", std::string(3 * editor::kMaxText + 1, 'x'));
    WriteFile(dir / "fits", std::string(editor::kMaxText, 'x'));
    // A directory opens for reading without an error on Linux and fails at the first read, so its
    // row covers the read message, while the missing file covers the open message.
    const struct {
        std::string path;
        const char* says;
    } rows[] = {
        {dir / "missing", "No such file or directory"},
        {dir.path(), "Is a directory"},
        {dir / "large", "too large"},
        {dir / "huge", "too large"},
    };
    for (const auto& row : rows) {
        std::string text = "unchanged";
        LineEnds ends;
        std::string message;
        EXPECT_FALSE(editor::LoadTextFile(row.path, text, ends, message)) << row.path;
        EXPECT_NE(message.find(row.path), std::string::npos) << message;
        EXPECT_NE(message.find(row.says), std::string::npos) << message;
    }
    std::string text;
    LineEnds ends;
    std::string message;
    EXPECT_TRUE(editor::LoadTextFile(dir / "fits", text, ends, message)) << message;
    EXPECT_EQ(text.size(), editor::kMaxText);
    // A file without read permission, for a user (root reads it anyway).
    WriteFile(dir / "secret", "hidden");
    chmod((dir / "secret").c_str(), 0);
    // EXPECT_EXIT runs the block in a child process, so giving up root there leaves the test
    // itself untouched. The group goes first, because after setuid the process may no longer
    // change it. Exit code 2 means that the switch failed. std::exit does not destroy local
    // objects, so the child leaves the directory for the parent to remove.
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::exit(2);
            std::string got;
            LineEnds how;
            std::string why;
            const bool read = editor::LoadTextFile(dir / "secret", got, how, why);
            std::exit(!read && why.find("Permission denied") != std::string::npos ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(EditorFiles, ASaveReplacesTheFileWholeAndKeepsItsPermissions) {
    TempDir dir;
    WriteFile(dir / "notes", "old");
    // mkstemp creates files with mode 0600, so finding 0640 afterwards shows that the save gave
    // the old mode to the replacement.
    chmod((dir / "notes").c_str(), 0640);
    std::string message;
    ASSERT_TRUE(editor::SaveTextFile(dir / "notes", "new\n\x81", LineEnds::kCrLf, message))
        << message;
    // The text exercises both conversions: the line feed gains a CR, and 81h, which is ü in code
    // page 437, becomes C3 BC.
    EXPECT_EQ(ReadFile(dir / "notes"), "new\r\n\xc3\xbc");
    struct stat st;
    ASSERT_EQ(stat((dir / "notes").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"notes\n"});  // no temporary file
}

TEST(EditorFiles, ASaveThatFailsLeavesTheOldFileAndNoTemporaryFile) {
    TempDir dir;
    std::string message;
    EXPECT_FALSE(editor::SaveTextFile(dir / "no-such-dir/file", "text", LineEnds::kLf, message));
    EXPECT_NE(message.find("no-such-dir/file"), std::string::npos) << message;
    // A read-only directory: as a user the permissions bind (root's do not).
    WriteFile(dir / "kept", "original");
    // Creating the temporary file needs write permission on the directory, so mode 0555 stops the
    // save whatever the mode of the file itself.
    chmod(dir.path().c_str(), 0555);
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::exit(2);
            std::string why;
            const bool saved = editor::SaveTextFile(dir / "kept", "changed", LineEnds::kLf, why);
            const bool reported = why.find("Permission denied") != std::string::npos;
            std::exit(!saved && reported && ReadFile(dir / "kept") == "original" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // Without write permission on the directory, a user other than root could not delete the file
    // in it when TempDir cleans up.
    chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(ReadFile(dir / "kept"), "original");
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"kept\n"});
}

// Runs EditorMain with arguments; step i runs at the program's i-th wait.
using Step = std::function<void(tavix::vm::VirtualMachine&)>;
// The wait handler runs one step per call, so a step sees the screen that the input of the step
// before produced, and its own input is handled after it returns. Once the steps are used up the
// handler adds nothing, so the last step has to make the program end.
int RunEditor(std::vector<std::string> args, std::vector<Step> steps) {
    tavix::testing::Session session({.rows = 25, .columns = 80, .programPath = EDITOR_PROGRAM});
    size_t next = 0;
    session.machine().setWaitHandler([&](tavix::vm::VirtualMachine& vm, auto) {
        if (next < steps.size()) steps[next++](vm);
    });
    args.insert(args.begin(), "editor");
    // The pointers are taken after "editor" is inserted, since the insertion may move the strings
    // and their characters.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int status = EditorMain(static_cast<int>(args.size()), argv.data());
    EXPECT_EQ(next, steps.size()) << "the program ended before its script";
    return status;
}

// Searches row by row, so a text that runs on into the next row is not found.
bool Shows(const tavix::vm::VirtualMachine& vm, const std::string& text) {
    for (int row = 0; row < vm.rows(); ++row) {
        if (vm.textRow(row).find(text) != std::string::npos) return true;
    }
    return false;
}

TEST(Editor, OpensTakesTypingAndAPasteAndSavesWhatWasTyped) {
    TempDir dir;
    const std::string path = dir / "notes.txt";
    WriteFile(path, "first line\n");
    const std::vector<Step> steps = {
        [&](auto& vm) {
            EXPECT_TRUE(Shows(vm, "first line"));
            EXPECT_TRUE(Shows(vm, "notes.txt"));
            vm.typeText("Typed ");
        },
        [](auto& vm) { vm.paste("pasted\rtext "); },
        [](auto& vm) {
            // The caret starts before "first line", so the typed and pasted text goes in front of
            // it. The CR in the paste breaks the line, which gives "Typed pasted" and then "text
            // first line".
            EXPECT_TRUE(Shows(vm, "Typed pasted"));
            vm.pushKey(kCtrlS, kCtrlHeld);
        },
        [&](auto& vm) {
            EXPECT_EQ(ReadFile(path), "Typed pasted\ntext first line\n");
            vm.pushKey(kAltX, kAltHeld);
        },
    };
    EXPECT_EQ(RunEditor({path}, steps), 0);
}

TEST(Editor, AClickPutsTheCaretWhereTheTextIsTyped) {
    TempDir dir;
    const std::string path = dir / "notes.txt";
    WriteFile(path, "alpha\nbeta\n");
    // "beta" is on row 3 from column 1: the click is between "be" and "ta".
    const std::vector<Step> steps = {
        [](auto& vm) { vm.setMouseCell(3, 3, 1); },
        [](auto& vm) { vm.setMouseCell(3, 3, 0); },
        [](auto& vm) { vm.typeText("Y"); },
        [](auto& vm) {
            // Column 0 is the frame, so column 3 is the "t" and the Y lands before it. The frame
            // character takes three bytes in UTF-8, so the ten bytes compared are the frame,
            // "beYta" and two spaces.
            EXPECT_EQ(vm.textRow(3).substr(0, 10), "\u2502beYta  ") << vm.dump();
            vm.pushKey(kAltX, kAltHeld);
        },
        [](auto& vm) { vm.typeText("n"); },
    };
    RunEditor({path}, steps);
}

// Save As and Open through the file name dialog, which lists the directory.
TEST(Editor, TheFileDialogNamesTheFileToSaveAndListsItToOpen) {
    TempDir dir;
    // The dialog lists the process's current directory, and the relative name "out.txt" is
    // resolved against it too.
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    const std::vector<Step> steps = {
        [](auto& vm) {
            vm.typeText("saved text");
            vm.pushKey(kCtrlS, kCtrlHeld);  // untitled: Save asks for a name
        },
        [&](auto& vm) {
            EXPECT_TRUE(Shows(vm, "Save As"));
            EXPECT_TRUE(Shows(vm, dir.path()));  // the directory
            vm.typeText("out.txt");
            vm.pushKey(kEnter);
        },
        [&](auto& vm) {
            EXPECT_EQ(ReadFile(dir / "out.txt"), "saved text");
            EXPECT_TRUE(Shows(vm, "Editor - out.txt"));
            vm.pushKey(0x180F, kCtrlHeld);  // Ctrl+O
        },
        [](auto& vm) {
            EXPECT_TRUE(Shows(vm, "Open"));
            EXPECT_TRUE(Shows(vm, "out.txt"));  // in the list
            EXPECT_TRUE(Shows(vm, "[..]"));
            vm.pushKey(kEsc);
        },
        [](auto& vm) { vm.pushKey(kAltX, kAltHeld); },
    };
    EXPECT_EQ(RunEditor({}, steps), 0);
}

// A name the list shows in code page 437 ("café.txt") opens the host's
// UTF-8 file of that name.
TEST(Editor, TheFileDialogOpensANameWithAnAccent) {
    TempDir dir;
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    WriteFile(dir / "caf\u00e9.txt", "accented\n");
    const std::vector<Step> steps = {
        [](auto& vm) { vm.pushKey(0x180F, kCtrlHeld); },  // Ctrl+O
        [](auto& vm) {
            EXPECT_TRUE(Shows(vm, "caf\u00e9.txt"));  // in the list
            // HostName turns 82h back into C3 A9 before the file is opened, so the name matches
            // the one on disk.
            vm.paste("caf\x82.txt");  // é in code page 437
        },
        [](auto& vm) {
            vm.pushKey(kEnter);
        },
        [](auto& vm) {
            EXPECT_TRUE(Shows(vm, "accented")) << vm.dump();
            vm.pushKey(kAltX, kAltHeld);
        },
    };
    EXPECT_EQ(RunEditor({}, steps), 0);
}

TEST(Editor, AFileThatCannotBeReadIsReportedAndNotTakenAsTheDocument) {
    TempDir dir;
    const std::vector<Step> steps = {
        [&](auto& vm) {
            EXPECT_TRUE(Shows(vm, "Is a directory"));
            vm.pushKey(kEnter);
        },
        [](auto& vm) {
            EXPECT_TRUE(Shows(vm, "(untitled)"));
            vm.pushKey(kAltX, kAltHeld);
        },
    };
    EXPECT_EQ(RunEditor({dir.path()}, steps), 0);
}

// A path that does not exist opens without a message, so the first step can type at once. The save
// then fails because the directory "gone" is missing.
TEST(Editor, ASaveThatFailsIsReportedAndTheTextIsKept) {
    TempDir dir;
    const std::string path = dir / "gone/new.txt";
    const std::vector<Step> steps = {
        [](auto& vm) {
            vm.typeText("precious");
            vm.pushKey(kCtrlS, kCtrlHeld);
        },
        [](auto& vm) {
            EXPECT_TRUE(Shows(vm, "Cannot save"));
            vm.pushKey(kEnter);
        },
        [](auto& vm) {
            EXPECT_TRUE(Shows(vm, "precious"));
            // Leaving asks about the unsaved text; Esc stays.
            vm.pushKey(kAltX, kAltHeld);
        },
        [](auto& vm) {
            EXPECT_TRUE(Shows(vm, "Save the changes"));
            vm.pushKey(kEsc);
        },
        [](auto& vm) {
            EXPECT_TRUE(Shows(vm, "precious"));
            // Esc returned to the editor with the text still unsaved, so Alt+X asks again and the
            // n of the next step declines to save.
            vm.pushKey(kAltX, kAltHeld);
        },
        [](auto& vm) { vm.typeText("n"); },
    };
    EXPECT_EQ(RunEditor({path}, steps), 0);
}

}  // namespace
