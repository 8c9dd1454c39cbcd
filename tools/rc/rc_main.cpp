// tavix-rc: compiles a resource script into a resource block, written as a
// ".res" file or appended to an executable behind its load image.
//
//     tavix-rc SCRIPT -o FILE.res
//     tavix-rc SCRIPT --append EXECUTABLE
//     tavix-rc --help | --version
//
// On an error nothing is written; the message names the script's file,
// line and column, or the file that could not be written, and the status
// is 1. A wrong command line prints the usage and ends with status 2.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "tools/rc/block_writer.h"
#include "tools/rc/command_line.h"
#include "tools/rc/executable_file.h"
#include "tools/rc/output_file.h"

namespace {

constexpr const char* kUsage =
    "usage: tavix-rc SCRIPT -o FILE.res\n"
    "       tavix-rc SCRIPT --append EXECUTABLE\n"
    "       tavix-rc --help | --version\n"
    "Compiles a resource script into a resource block: a .res file (-o) or\n"
    "the block behind an executable's image (--append, replacing any block\n"
    "already there). Errors go to standard error as file:line:col: error: ...;\n"
    "the status is 0 on success, 1 on an input error, 2 on a usage error.\n";

int Fail(const std::string& error) {
    std::fprintf(stderr, "tavix-rc: %s\n", error.c_str());
    return 1;
}

int Compile(const std::string& script, bool append, const std::string& target) {
    std::string error;
    if (!tavix::rc::CheckNotTheScript(script, target, error)) return Fail(error);
    std::vector<uint8_t> text;
    if (!tavix::rc::ReadWholeFile(script, text, error)) return Fail(error);
    tavix::rc::CompileResult result = tavix::rc::CompileScript(
        std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), script);
    if (!result.ok) {
        std::fprintf(stderr, "%s\n", result.error.c_str());
        return 1;
    }
    bool written = append ? tavix::rc::AppendBlockToExecutable(target, result.block, error)
                          : tavix::rc::WriteOutputFile(target, result.block, error);
    return written ? 0 : Fail(error);
}

}  // namespace

int main(int argc, char** argv) {
    if (auto answered = tavix::rc::AnswerStandardOption(argc, argv, "tavix-rc", kUsage)) {
        return *answered;
    }
    if (argc != 4) return tavix::rc::UsageError(kUsage);
    const bool append = std::strcmp(argv[2], "--append") == 0;
    if (!append && std::strcmp(argv[2], "-o") != 0) return tavix::rc::UsageError(kUsage);
    // A reader that goes away or a file-size limit makes the write fail
    // with an error to report, rather than ending the program by a signal.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        return Compile(argv[1], append, argv[3]);
    } catch (const std::bad_alloc&) {
        return Fail(std::string(argv[1]) + ": out of memory");
    } catch (const std::exception& e) {
        return Fail(std::string(argv[1]) + ": " + e.what());
    }
}
