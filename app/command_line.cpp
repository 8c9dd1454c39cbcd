// The command line the process entry hands to WinMain: the arguments after
// the program name joined without separators, cut at the buffer's end.
#include <cstring>

#include "app/demo.h"

namespace demo {

void BuildCommandLine(int argc, const char* const* argv, char* buffer, size_t size) {
    if (!buffer || size == 0) return;
    size_t used = 0;
    buffer[0] = '\0';
    for (int i = 1; i < argc && argv && argv[i]; ++i) {
        size_t n = std::strlen(argv[i]);
        if (n > size - 1 - used) n = size - 1 - used;
        std::memcpy(buffer + used, argv[i], n);
        used += n;
        buffer[used] = '\0';
    }
}

}  // namespace demo

int DemoMain(int argc, const char* const* argv) {
    // The run-time allocator grows the heap by itself here; there is no
    // growth increment to set.
    char buffer[demo::kCommandLineSize];
    demo::BuildCommandLine(argc, argv, buffer, sizeof buffer);
    InitWindowSystem();
    UseSystemColors(0, 1);
    if (!InitMDI()) return 1;
    return WinMain(0, 0, buffer, 1);
}
