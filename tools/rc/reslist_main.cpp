// tavix-reslist: prints a resource block as resource script. The file is a
// ".res" file, or an ELF executable whose block follows its load image.
//
//     tavix-reslist FILE
//     tavix-reslist --help | --version
//
// A file that holds no resource block, or a block that is broken, ends with
// a message naming the file and status 1; a wrong command line prints the
// usage and ends with status 2.
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "tools/rc/block_file.h"
#include "tools/rc/block_lister.h"
#include "tools/rc/command_line.h"

namespace {

constexpr const char* kUsage =
    "usage: tavix-reslist FILE\n"
    "       tavix-reslist --help | --version\n"
    "Prints the resource block of a .res file, or the block behind an\n"
    "executable's image, as a resource script. The status is 0 on success,\n"
    "1 when the file holds no readable block, 2 on a usage error.\n";

int List(const char* path) {
    std::vector<uint8_t> block;
    std::string error;
    if (!tavix::rc::ReadBlockOfFile(path, block, error)) {
        std::fprintf(stderr, "tavix-reslist: %s\n", error.c_str());
        return 1;
    }
    tavix::rc::ListResult listed = tavix::rc::ListBlock(block.data(), block.size());
    std::fputs(listed.text.c_str(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "tavix-reslist: cannot write the listing of %s\n", path);
        return 1;
    }
    if (!listed.ok) {
        std::fprintf(stderr, "tavix-reslist: %s: %s\n", path, listed.problem.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (auto answered = tavix::rc::AnswerStandardOption(argc, argv, "tavix-reslist", kUsage)) {
        return *answered;
    }
    if (argc != 2 || (argv[1][0] == '-' && argv[1][1] != '\0')) {
        return tavix::rc::UsageError(kUsage);
    }
    try {
        return List(argv[1]);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "tavix-reslist: %s: out of memory\n", argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tavix-reslist: %s: %s\n", argv[1], e.what());
    }
    return 1;
}
