// Feeds random scripts to the resource compiler. Whatever compiles must list
// cleanly, and the listing must compile to the very same block; a block
// that breaks this stops the run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "tools/rc/block_lister.h"
#include "tools/rc/block_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view script(reinterpret_cast<const char*>(data), size);
    tavix::rc::CompileResult compiled = tavix::rc::CompileScript(script, "fuzz.rc");
    if (!compiled.ok) {
        if (compiled.error.rfind("fuzz.rc:", 0) != 0) std::abort();
        return 0;
    }
    tavix::rc::ListResult listed =
        tavix::rc::ListBlock(compiled.block.data(), compiled.block.size());
    if (!listed.ok) {
        std::fprintf(stderr, "the listing failed: %s\n", listed.problem.c_str());
        std::abort();
    }
    tavix::rc::CompileResult again = tavix::rc::CompileScript(listed.text, "listing");
    if (!again.ok || again.block != compiled.block) {
        std::fprintf(stderr, "the listing does not compile back:\n%s\n%s\n", again.error.c_str(),
                     listed.text.c_str());
        std::abort();
    }
    return 0;
}
