// The command-line tools: tavix-rc writes a ".res" file or appends to an
// executable and writes nothing on an error; tavix-reslist prints a file's
// or an executable's block.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "res/res_support.h"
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

}  // namespace
