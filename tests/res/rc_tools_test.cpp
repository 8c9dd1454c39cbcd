// The command-line tools: tavix-rc writes a ".res" file or appends to an
// executable and writes nothing on an error, never over its own script,
// through symbolic links, in place into FIFOs; tavix-reslist prints a
// file's or an executable's block and refuses what is no block. Both end
// with a message and status 1 when memory runs out. Both answer --help and
// --version and end a wrong command line with the usage and status 2.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "res/res_support.h"
#include "tavix.h"
#include "tools/rc/block_lister.h"
#include "tools/rc/block_writer.h"
#include "tools/rc/executable_file.h"

namespace {

using tavix::testing::Bytes;
using tavix::testing::TempDir;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs a shell command, capturing standard output and error.
Outcome Shell(const TempDir& dir, const std::string& command) {
    const std::string errFile = dir.host("stderr.txt");
    Outcome run;
    FILE* pipe = ::popen((command + " 2>" + errFile).c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    Bytes err;
    std::string ignored;
    tavix::rc::ReadWholeFile(errFile, err, ignored);
    run.err.assign(err.begin(), err.end());
    return run;
}

Bytes ReadFile(const std::string& path) {
    Bytes bytes;
    std::string error;
    tavix::rc::ReadWholeFile(path, bytes, error);
    return bytes;
}

const std::string kScript = "Menu1 = -1 MENU { MENUITEM \"x\", 1 }\nSTRINGTABLE { 1, \"one\" }\n";

const std::string kRc = TAVIX_RC;
const std::string kResList = TAVIX_RESLIST;

// A script of about 1 MiB whose block is as large: more than a pipe holds.
std::string LargeScript() {
    return "1 RESOURCE 99 { \"" + std::string(1 << 20, 'x') + "\" }\n";
}

bool IsLink(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool IsFifo(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// The names in a directory, to show that no temporary file is left.
std::vector<std::string> Names(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Tools, AScriptWithAnErrorWritesNothing) {
    TempDir dir;
    dir.writeText("bad.rc", "1 MENU {\n    MENUITEM \"x\" 1\n}\n");
    const std::string rc = std::string(TAVIX_RC) + " " + dir.host("bad.rc");
    Outcome run = Shell(dir, rc + " -o " + dir.host("out.res"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, dir.host("bad.rc") +
                           ":2:18: error: expected \",\" and the item id, found number 1\n");
    EXPECT_FALSE(std::filesystem::exists(dir.host("out.res")));
    // An existing output stays as it was, and no temporary file is left.
    dir.writeText("out.res", "old");
    Shell(dir, rc + " -o " + dir.host("out.res"));
    EXPECT_EQ(ReadFile(dir.host("out.res")), (Bytes{'o', 'l', 'd'}));
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 3u);  // bad.rc, out.res, stderr.txt
    EXPECT_EQ(Shell(dir, rc).status, 2);
    EXPECT_EQ(Shell(dir, rc + " -x " + dir.host("out.res")).status, 2);
    EXPECT_EQ(Shell(dir, std::string(TAVIX_RC) + " " + dir.host("none.rc") + " -o x").status, 1);
}

TEST(Tools, CompileAndListAResFile) {
    TempDir dir;
    dir.writeText("ok.rc", kScript);
    Outcome run =
        Shell(dir, std::string(TAVIX_RC) + " " + dir.host("ok.rc") + " -o " + dir.host("ok.res"));
    ASSERT_EQ(run.status, 0) << run.err;
    const Bytes block = ReadFile(dir.host("ok.res"));
    EXPECT_EQ(block, tavix::rc::CompileScript(kScript, "ok.rc").block);
    run = Shell(dir, std::string(TAVIX_RESLIST) + " " + dir.host("ok.res"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, tavix::rc::ListBlock(block.data(), block.size()).text);
}

TEST(Tools, AppendingReplacesTheBlockBehindTheImage) {
    TempDir dir;
    // A copy of a real executable: the lister itself.
    std::filesystem::copy_file(TAVIX_RESLIST, dir.host("exe"));
    const Bytes original = ReadFile(dir.host("exe"));
    const std::optional<size_t> imageEnd = tavix::rc::ElfImageEnd(original);
    ASSERT_TRUE(imageEnd);
    EXPECT_EQ(*imageEnd, original.size());  // nothing behind the image yet

    Outcome run = Shell(dir, std::string(TAVIX_RESLIST) + " " + dir.host("exe"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tavix-reslist: " + dir.host("exe") + " carries no resource block\n");

    dir.writeText("a.rc", "1 RESOURCE 99 { \"a long first block\" }\n");
    dir.writeText("b.rc", kScript);
    for (const char* script : {"a.rc", "b.rc"}) {
        run = Shell(
            dir, std::string(TAVIX_RC) + " " + dir.host(script) + " --append " + dir.host("exe"));
        ASSERT_EQ(run.status, 0) << run.err;
    }
    const Bytes block = tavix::rc::CompileScript(kScript, "b.rc").block;
    const Bytes appended = ReadFile(dir.host("exe"));
    ASSERT_EQ(appended.size(), *imageEnd + block.size());
    EXPECT_TRUE(std::equal(original.begin(), original.end(), appended.begin()));
    EXPECT_TRUE(std::equal(block.begin(), block.end(), appended.begin() + *imageEnd));

    // Still an executable: it runs (and prints its usage).
    struct stat st;
    ASSERT_EQ(::stat(dir.host("exe").c_str(), &st), 0);
    EXPECT_NE(st.st_mode & 0100, 0u);
    EXPECT_EQ(Shell(dir, dir.host("exe")).status, 2);

    run = Shell(dir, std::string(TAVIX_RESLIST) + " " + dir.host("exe"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, tavix::rc::ListBlock(block.data(), block.size()).text);

    // A file that is no ELF executable is not appended to.
    dir.writeText("text", "not an executable");
    run = Shell(dir,
                std::string(TAVIX_RC) + " " + dir.host("b.rc") + " --append " + dir.host("text"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(ReadFile(dir.host("text")).size(), 17u);
}

TEST(Tools, TheListerReportsABrokenBlock) {
    TempDir dir;
    Bytes block = tavix::rc::CompileScript(kScript, "b.rc").block;
    block.resize(30);
    dir.write("cut.res", block);
    Outcome run = Shell(dir, std::string(TAVIX_RESLIST) + " " + dir.host("cut.res"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("the name table lies outside the block"), std::string::npos) << run.err;
    EXPECT_EQ(Shell(dir, std::string(TAVIX_RESLIST)).status, 2);
}

TEST(Tools, TheOutputIsNeverTheScript) {
    TempDir dir;
    dir.writeText("s.rc", kScript);
    ASSERT_EQ(::link(dir.host("s.rc").c_str(), dir.host("hard.rc").c_str()), 0);
    ASSERT_EQ(::symlink("s.rc", dir.host("sym.rc").c_str()), 0);
    std::filesystem::create_directory(dir.host("sub"));
    const std::string script = dir.host("s.rc");
    for (const char* option : {"-o", "--append"}) {
        for (const std::string& target :
             {dir.host("s.rc"), dir.path() + "/./s.rc", dir.host("sub/../s.rc"),
              dir.host("hard.rc"), dir.host("sym.rc")}) {
            Outcome run = Shell(dir, kRc + " " + script + " " + option + " " + target);
            EXPECT_EQ(run.status, 1) << option << " " << target;
            EXPECT_EQ(run.err, "tavix-rc: " + target + " is the script " + script +
                                   " itself; nothing was written\n");
            EXPECT_EQ(ReadFile(script), Bytes(kScript.begin(), kScript.end())) << target;
        }
    }
    EXPECT_TRUE(IsLink(dir.host("sym.rc")));
    EXPECT_EQ(Names(dir),
              (std::vector<std::string>{"hard.rc", "s.rc", "stderr.txt", "sub", "sym.rc"}));
}

TEST(Tools, OutputThroughASymbolicLinkReachesItsTarget) {
    TempDir dir;
    dir.writeText("s.rc", kScript);
    const Bytes block = tavix::rc::CompileScript(kScript, "s.rc").block;
    dir.writeText("real.res", "old");
    std::filesystem::create_directory(dir.host("sub"));
    std::filesystem::copy_file(TAVIX_RESLIST, dir.host("exe"));
    const Bytes exe = ReadFile(dir.host("exe"));
    struct Row {
        const char* link;
        const char* points;
        const char* file;  // what the link reaches
    } rows[] = {
        {"link.res", "real.res", "real.res"},        // an existing file
        {"sub/up.res", "../real.res", "real.res"},   // relative to the link's folder
        {"twice.res", "link.res", "real.res"},       // a link to a link
        {"dangling.res", "made.res", "made.res"},    // a file to create
        {"abs.res", nullptr, "sub/abs-target.res"},  // an absolute target
    };
    for (const Row& row : rows) {
        const std::string points = row.points ? row.points : dir.host(row.file);
        ASSERT_EQ(::symlink(points.c_str(), dir.host(row.link).c_str()), 0) << row.link;
        std::filesystem::remove(dir.host(row.file));
        Outcome run = Shell(dir, kRc + " " + dir.host("s.rc") + " -o " + dir.host(row.link));
        EXPECT_EQ(run.status, 0) << row.link << ": " << run.err;
        EXPECT_TRUE(IsLink(dir.host(row.link))) << row.link;
        EXPECT_EQ(ReadFile(dir.host(row.file)), block) << row.link;
    }
    ASSERT_EQ(::symlink("exe", dir.host("exe.link").c_str()), 0);
    Outcome run = Shell(dir, kRc + " " + dir.host("s.rc") + " --append " + dir.host("exe.link"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(IsLink(dir.host("exe.link")));
    Bytes expected = exe;
    expected.insert(expected.end(), block.begin(), block.end());
    EXPECT_EQ(ReadFile(dir.host("exe")), expected);

    ASSERT_EQ(::symlink("loop.b", dir.host("loop.a").c_str()), 0);
    ASSERT_EQ(::symlink("loop.a", dir.host("loop.b").c_str()), 0);
    run = Shell(dir, kRc + " " + dir.host("s.rc") + " -o " + dir.host("loop.a"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tavix-rc: cannot follow " + dir.host("loop.a") +
                           ": Too many levels of symbolic links\n");
    EXPECT_TRUE(IsLink(dir.host("loop.a")));
}

// A FIFO (like a device) is written in place: renaming a file over it would
// replace the node. It cannot be appended to, and is refused at once.
TEST(Tools, AFifoIsWrittenInPlace) {
    TempDir dir;
    dir.writeText("s.rc", kScript);
    const std::string fifo = dir.host("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reader's timeout only keeps a broken tool from hanging the test.
    Outcome run =
        Shell(dir, "(timeout 30 cat " + fifo + " >" + dir.host("got") + " & " + kRc + " " +
                       dir.host("s.rc") + " -o " + fifo + "; status=$?; wait; " + "exit $status)");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(IsFifo(fifo));
    EXPECT_EQ(ReadFile(dir.host("got")), tavix::rc::CompileScript(kScript, "s.rc").block);

    run = Shell(dir, "timeout 30 " + kRc + " " + dir.host("s.rc") + " --append " + fifo);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tavix-rc: " + fifo +
                           " is not a regular file; only an executable file takes a block\n");
    EXPECT_TRUE(IsFifo(fifo));
}

// A write that fails is reported and nothing is replaced: a FIFO whose
// reader goes away, and a file-size limit standing in for a full disk.
TEST(Tools, AFailedWriteIsAnError) {
    TempDir dir;
    dir.writeText("large.rc", LargeScript());
    const std::string fifo = dir.host("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Outcome run =
        Shell(dir, "(timeout 30 head -c 1 " + fifo + " >/dev/null & " + kRc + " " +
                       dir.host("large.rc") + " -o " + fifo + "; status=$?; wait; exit $status)");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tavix-rc: cannot write " + fifo + ": Broken pipe\n");
    EXPECT_TRUE(IsFifo(fifo));

    dir.writeText("out.res", "old");
    run = Shell(dir, "(ulimit -f 64; " + kRc + " " + dir.host("large.rc") + " -o " +
                         dir.host("out.res") + ")");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tavix-rc: cannot write " + dir.host("out.res") + ": File too large\n");
    EXPECT_EQ(ReadFile(dir.host("out.res")), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"fifo", "large.rc", "out.res", "stderr.txt"}));
}

// Files that are no resource block: the lister says so after reading the
// header, whatever the size of the file.
TEST(Tools, TheListerRejectsWhatIsNoBlock) {
    TempDir dir;
    const std::string zeros =
        "not a resource block: its header words are 0x0000 0x0000, not "
        "0x0031 0x1234";
    Bytes headerOnly = tavix::rc::CompileScript("", "e.rc").block;
    Bytes unmarked = headerOnly;
    unmarked.resize(100, 0);
    struct Row {
        const char* name;
        Bytes bytes;
        uint64_t size;  // the file is extended with zeros to this size
        std::string problem;
    } rows[] = {
        {"short.res", {0x31, 0x00, 0x34}, 3, "the block is shorter than its 12-byte header"},
        {"zeros100.res", {}, 100, zeros},
        {"zeros10m.res", {}, 10'000'000, zeros},
        {"text.res",
         {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'},
         12,
         "not a resource block: its header words are 0x6568 0x6C6C, not 0x0031 0x1234"},
        {"unmarked.res", unmarked, 100, "the entry at 12 lacks the 0xFF marks of a resource entry"},
    };
    for (const Row& row : rows) {
        dir.write(row.name, row.bytes);
        std::filesystem::resize_file(dir.host(row.name), row.size);
        Outcome run = Shell(dir, kResList + " " + dir.host(row.name));
        EXPECT_EQ(run.status, 1) << row.name;
        EXPECT_EQ(run.err, "tavix-reslist: " + dir.host(row.name) + ": " + row.problem + "\n");
    }
    Outcome run = Shell(dir, kResList + " " + dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tavix-reslist: " + dir.path() + " is a directory\n");
    // A block handed over a pipe is read as it arrives, and checked the same.
    run = Shell(dir, "head -c 100 /dev/zero | " + kResList + " /dev/stdin");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tavix-reslist: /dev/stdin: " + zeros + "\n");
    dir.write("empty.res", headerOnly);
    run = Shell(dir, "cat " + dir.host("empty.res") + " | " + kResList + " /dev/stdin");
    EXPECT_EQ(run.status, 0) << run.err;
}

// A sparse file of 4 GiB: refused after its header, without reading the
// rest (which would take that much memory).
TEST(Tools, TheListerRejectsAHugeSparseFileAtOnce) {
    TempDir dir;
    dir.write("huge.res", {});
    std::filesystem::resize_file(dir.host("huge.res"), uint64_t{4} << 30);
    Outcome run = Shell(dir, kResList + " " + dir.host("huge.res"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tavix-reslist: " + dir.host("huge.res") +
                           ": not a resource block: its header words are 0x0000 0x0000, not "
                           "0x0031 0x1234\n");
}

// With every allocation above 512 KiB failing, the tools end with a
// message and status 1 rather than aborting.
TEST(Tools, RunningOutOfMemoryIsAnError) {
    TempDir dir;
    dir.writeText("large.rc", LargeScript());
    Outcome run = Shell(dir, kRc + " " + dir.host("large.rc") + " -o " + dir.host("large.res"));
    ASSERT_EQ(run.status, 0) << run.err;
    // The preloaded library comes before the sanitizers' run-time, which
    // is told not to mind.
    const std::string failing = std::string("LD_PRELOAD=") + TAVIX_FAIL_LARGE_NEW +
                                " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}"
                                "verify_asan_link_order=0\" TAVIX_FAIL_NEW_ABOVE=524288 ";
    run = Shell(dir, failing + kRc + " " + dir.host("large.rc") + " -o " + dir.host("out.res"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tavix-rc: " + dir.host("large.rc") + ": out of memory\n");
    EXPECT_FALSE(std::filesystem::exists(dir.host("out.res")));
    run = Shell(dir, failing + kResList + " " + dir.host("large.res"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tavix-reslist: " + dir.host("large.res") + ": out of memory\n");
    EXPECT_EQ(run.out, "");
}

TEST(Tools, HelpVersionAndUsageErrors) {
    TempDir dir;
    dir.writeText("ok.rc", kScript);
    const std::string script = dir.host("ok.rc");
    struct Row {
        std::string arguments;
        int status;
        const char* out;  // the start of standard output
        const char* err;  // the start of standard error
    };
    const Row rows[] = {
        {kRc + " --help", 0, "usage: tavix-rc SCRIPT -o FILE.res\n", ""},
        {kRc + " -h", 0, "usage: tavix-rc SCRIPT -o FILE.res\n", ""},
        {kRc + " --version", 0, "tavix-rc " TAVIX_VERSION "\n", ""},
        {kRc, 2, "", "usage: tavix-rc"},
        {kRc + " " + script, 2, "", "usage: tavix-rc"},
        {kRc + " " + script + " -x " + dir.host("out.res"), 2, "", "usage: tavix-rc"},
        {kRc + " --help --version", 2, "", "usage: tavix-rc"},
        {kResList + " --help", 0, "usage: tavix-reslist FILE\n", ""},
        {kResList + " --version", 0, "tavix-reslist " TAVIX_VERSION "\n", ""},
        {kResList, 2, "", "usage: tavix-reslist"},
        {kResList + " --list", 2, "", "usage: tavix-reslist"},
        {kResList + " a b", 2, "", "usage: tavix-reslist"},
    };
    for (const Row& row : rows) {
        const Outcome run = Shell(dir, row.arguments);
        EXPECT_EQ(run.status, row.status) << row.arguments;
        EXPECT_EQ(run.out.rfind(row.out, 0), 0u) << row.arguments << ": " << run.out;
        EXPECT_EQ(run.err.rfind(row.err, 0), 0u) << row.arguments << ": " << run.err;
        // The version line is all that --version prints.
        if (row.arguments.ends_with("--version")) {
            EXPECT_EQ(run.out, row.out);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir.host("out.res")));
}

}  // namespace
