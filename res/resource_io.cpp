// Reading resource files through the machine's DOS services: exact reads,
// seeks, the file length, and the start of the block appended to an ELF
// executable.
#include <climits>
#include <cstdio>

#include "platform/machine.h"
#include "res/elf_image.h"
#include "res/res_internal.h"

namespace tavix::res {
namespace {

platform::Machine& Dos() {
    return platform::CurrentMachine();
}

}  // namespace

FileGuard::~FileGuard() {
    if (fd_ >= 0) Dos().closeFile(fd_);
}

// A read may return fewer bytes than asked, so the loop continues until n reaches zero. On failure
// the buffer may be partly filled and the file position moved; n of 0 succeeds without a read.
bool ReadExact(int fd, void* buffer, size_t n) {
    auto* p = static_cast<uint8_t*>(buffer);
    while (n > 0) {
        long got = Dos().readFile(fd, p, n);
        // A count above n would make the subtraction below wrap around.
        if (got <= 0 || static_cast<size_t>(got) > n) return false;
        p += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

bool SeekTo(int fd, uint64_t offset) {
    // The seek takes a long, so a larger offset must be refused before the cast.
    if (offset > static_cast<uint64_t>(LONG_MAX)) return false;
    return Dos().seekFile(fd, static_cast<long>(offset), SEEK_SET) == static_cast<long>(offset);
}

long FileLength(int fd) {
    long here = Dos().tellFile(fd);
    if (here < 0) return -1;
    long end = Dos().seekFile(fd, 0, SEEK_END);
    // The caller's position is restored before the result of the end seek is returned, even if
    // that was negative.
    if (Dos().seekFile(fd, here, SEEK_SET) != here) return -1;
    return end;
}

// Leaves the file position changed, so callers must seek before reading on.
long ExecutableBlockStart(int fd) {
    long length = FileLength(fd);
    uint8_t header[kElfHeaderBytes];
    if (length < 0 || !SeekTo(fd, 0)) return -1;
    size_t headerBytes =
        static_cast<size_t>(length) < sizeof header ? static_cast<size_t>(length) : sizeof header;
    if (!ReadExact(fd, header, headerBytes)) return -1;
    std::optional<ElfLayout> layout = ParseElfHeader(header, headerBytes);
    if (!layout) return -1;

    uint64_t end = layout->minimumEnd;
    uint8_t segment[64];
    for (uint16_t i = 0; i < layout->programHeaderCount; ++i) {
        // Entries are stepped by their full declared size, though at most 64 bytes of each are
        // read.
        uint64_t at = layout->programHeaderOffset + uint64_t{i} * layout->programHeaderSize;
        size_t want =
            layout->programHeaderSize < sizeof segment ? layout->programHeaderSize : sizeof segment;
        if (!SeekTo(fd, at) || !ReadExact(fd, segment, want)) return -1;
        std::optional<uint64_t> segmentEnd = ProgramSegmentEnd(*layout, segment, want);
        if (!segmentEnd) return -1;
        // The furthest end wins: segments ending at 9000 and 5000 give 9000, whatever their order.
        if (*segmentEnd > end) end = *segmentEnd;
    }
    if (end > static_cast<uint64_t>(length)) return -1;
    return static_cast<long>(end);
}

}  // namespace tavix::res
