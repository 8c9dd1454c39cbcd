// tavix-rc: compiles a resource script into a resource block, written as a
// ".res" file or appended to an executable behind its load image.
//
//     tavix-rc SCRIPT -o FILE.res
//     tavix-rc SCRIPT --append EXECUTABLE
//
// On an error nothing is written; the message names the script's file,
// line and column.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/rc/block_writer.h"
#include "tools/rc/executable_file.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: tavix-rc SCRIPT -o FILE.res\n"
                 "       tavix-rc SCRIPT --append EXECUTABLE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return Usage();
    const std::string script = argv[1];
    const bool append = std::strcmp(argv[2], "--append") == 0;
    if (!append && std::strcmp(argv[2], "-o") != 0) return Usage();
    const std::string target = argv[3];

    std::vector<uint8_t> text;
    std::string error;
    if (!tavix::rc::ReadWholeFile(script, text, error)) {
        std::fprintf(stderr, "tavix-rc: %s\n", error.c_str());
        return 1;
    }
    tavix::rc::CompileResult result = tavix::rc::CompileScript(
        std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), script);
    if (!result.ok) {
        std::fprintf(stderr, "%s\n", result.error.c_str());
        return 1;
    }
    bool written = append ? tavix::rc::AppendBlockToExecutable(target, result.block, error)
                          : tavix::rc::WriteFileAtomically(target, result.block, error);
    if (!written) {
        std::fprintf(stderr, "tavix-rc: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
