// Golden-file comparison with a row-by-row report of the differences.
#include "support/golden.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace tavix::testing {
namespace {

// Compares a screen dump with the stored text of the same name, or stores the dump when an
// environment variable asks for it. The texts are compared whole; they are split into lines only
// to report where they differ.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

::testing::AssertionResult MatchesGolden(const std::string& name, const std::string& dump) {
    std::string path = std::string(TAVIX_GOLDEN_DIR) + "/" + name + ".golden";
    const char* update = std::getenv("TAVIX_UPDATE_GOLDEN");
    // Only the first character counts, and a rewrite passes without comparing.
    if (update && *update == '1') {
        std::ofstream(path, std::ios::binary) << dump;
        return ::testing::AssertionSuccess() << "rewrote " << path;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return ::testing::AssertionFailure()
               << "missing golden file " << path << " (run with TAVIX_UPDATE_GOLDEN=1)\n"
               << dump;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string expected = buffer.str();
    if (expected == dump) return ::testing::AssertionSuccess();
    auto want = Lines(expected);
    auto got = Lines(dump);
    ::testing::AssertionResult result = ::testing::AssertionFailure();
    result << "screen differs from " << path << ":\n";
    size_t rows = std::max(want.size(), got.size());
    int shown = 0;
    // Stops after twenty differing lines; equal ones do not count.
    for (size_t i = 0; i < rows && shown < 20; ++i) {
        std::string w = i < want.size() ? want[i] : "<none>";
        std::string g = i < got.size() ? got[i] : "<none>";
        if (w == g) continue;
        ++shown;
        result << "line " << (i + 1) << " (screen row " << i / 2 << (i % 2 ? ", attributes" : "")
               << ")\n  want: " << w << "\n  got:  " << g << "\n";
    }
    return result;
}

}  // namespace tavix::testing
