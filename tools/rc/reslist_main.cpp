// tavix-reslist: prints a resource block as resource script. The file is a
// ".res" file, or an ELF executable whose block follows its load image.
//
//     tavix-reslist FILE
#include <cstdio>
#include <string>
#include <vector>

#include "tools/rc/block_lister.h"
#include "tools/rc/executable_file.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tavix-reslist FILE\n");
        return 2;
    }
    std::vector<uint8_t> file;
    std::string error;
    if (!tavix::rc::ReadWholeFile(argv[1], file, error)) {
        std::fprintf(stderr, "tavix-reslist: %s\n", error.c_str());
        return 1;
    }
    size_t start = 0;
    if (std::optional<size_t> end = tavix::rc::ElfImageEnd(file)) {
        start = *end;
        if (start == file.size()) {
            std::fprintf(stderr, "tavix-reslist: %s carries no resource block\n", argv[1]);
            return 1;
        }
    }
    tavix::rc::ListResult listed = tavix::rc::ListBlock(file.data() + start, file.size() - start);
    std::fputs(listed.text.c_str(), stdout);
    if (!listed.ok) {
        std::fprintf(stderr, "tavix-reslist: %s: %s\n", argv[1], listed.problem.c_str());
        return 1;
    }
    return 0;
}
