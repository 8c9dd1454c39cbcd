// tavix-reslist: prints a resource block as resource script. The file is a
// ".res" file, or an ELF executable whose block follows its load image.
//
//     tavix-reslist FILE
//
// A file that holds no resource block, or a block that is broken, ends with
// a message naming the file and status 1.
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "tools/rc/block_file.h"
#include "tools/rc/block_lister.h"

namespace {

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
    if (argc != 2) {
        std::fprintf(stderr, "usage: tavix-reslist FILE\n");
        return 2;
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
