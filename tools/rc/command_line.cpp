// --help, --version and the usage error of the resource tools.
#include "tools/rc/command_line.h"

#include <cstdio>
#include <cstring>

#include "tavix.h"

namespace tavix::rc {

std::optional<int> AnswerStandardOption(int argc, char** argv, const char* tool,
                                        const char* usage) {
    if (argc != 2) return std::nullopt;
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::fputs(usage, stdout);
    } else if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s %s\n", tool, TAVIX_VERSION);
    } else {
        return std::nullopt;
    }
    // A full disk or a closed pipe makes even the help text an error.
    return std::fflush(stdout) == 0 ? kExitSuccess : kExitInputError;
}

int UsageError(const char* usage) {
    std::fputs(usage, stderr);
    return kExitUsageError;
}

}  // namespace tavix::rc
