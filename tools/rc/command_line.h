// The options both resource tools answer before looking at their own
// arguments: --help prints the usage on standard output, --version the
// tool's name and the library's version; both end the tool with status 0.
#pragma once

#include <optional>

namespace tavix::rc {

// The exit statuses of the tools.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitInputError = 1;
inline constexpr int kExitUsageError = 2;

// kExitSuccess once --help or --version was answered (as the only
// argument); nullopt when neither was asked for.
std::optional<int> AnswerStandardOption(int argc, char** argv, const char* tool, const char* usage);

// Prints the usage on standard error after a wrong command line and gives
// kExitUsageError.
int UsageError(const char* usage);

}  // namespace tavix::rc
