// Whole-file reads and the end of an ELF image, in memory or in a file.
#include "tools/rc/executable_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "res/elf_image.h"

namespace tavix::rc {
namespace {

// The image end from the ELF header and every program header, each read
// through read(offset, buffer, size) from a file of fileSize bytes.
template <typename Read>
std::optional<uint64_t> ImageEnd(uint64_t fileSize, Read read) {
    uint8_t header[res::kElfHeaderBytes];
    const size_t headerBytes = fileSize < sizeof header ? fileSize : sizeof header;
    if (!read(0, header, headerBytes)) return std::nullopt;
    std::optional<res::ElfLayout> layout = res::ParseElfHeader(header, headerBytes);
    if (!layout) return std::nullopt;
    uint64_t end = layout->minimumEnd;
    // The fields read lie within the first 56 bytes of a program header.
    uint8_t segment[64];
    // The entry size comes from the file and may exceed the buffer, so the read is cut at 64 bytes
    // while the loop steps by the full size: with 128, it reads 64 bytes at each step of 128.
    const size_t want =
        layout->programHeaderSize < sizeof segment ? layout->programHeaderSize : sizeof segment;
    for (uint16_t i = 0; i < layout->programHeaderCount; ++i) {
        uint64_t at = layout->programHeaderOffset + uint64_t{i} * layout->programHeaderSize;
        if (at > fileSize || layout->programHeaderSize > fileSize - at) return std::nullopt;
        if (!read(at, segment, want)) return std::nullopt;
        std::optional<uint64_t> segmentEnd = res::ProgramSegmentEnd(*layout, segment, want);
        if (!segmentEnd) return std::nullopt;
        // Keeps the furthest end, so the order of the program headers does not matter.
        if (*segmentEnd > end) end = *segmentEnd;
    }
    // An image that reaches beyond the file has been cut off and gives no end at all.
    if (end > fileSize) return std::nullopt;
    return end;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    // The error text is made in here, before close could change the errno it is taken from.
    bool ok = ReadToEnd(fd, path, bytes, error);
    ::close(fd);
    return ok;
}

bool ReadToEnd(int fd, const std::string& path, std::vector<uint8_t>& bytes, std::string& error,
               const ReadCheck& check) {
    bytes.clear();
    uint8_t buffer[65536];
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot read " + path + ": " + std::strerror(errno);
            return false;
        }
        if (n == 0) return true;
        bytes.insert(bytes.end(), buffer, buffer + n);
        // check sees all bytes read so far after each chunk of up to 64 KiB, so it can stop a long
        // read early. An empty file succeeds without check being called.
        if (check && !check(bytes, error)) return false;
    }
}

// pread may give fewer bytes than asked, so it is repeated until size is used up; the descriptor's
// own position does not move. Reaching the file's end before that is a failure, as is an error
// other than EINTR.
bool ReadAt(int fd, uint64_t offset, void* buffer, size_t size) {
    auto* p = static_cast<uint8_t*>(buffer);
    while (size > 0) {
        ssize_t n = ::pread(fd, p, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        offset += static_cast<uint64_t>(n);
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::optional<uint64_t> ElfImageEnd(const std::vector<uint8_t>& file) {
    return ImageEnd(file.size(), [&file](uint64_t at, uint8_t* buffer, size_t size) {
        if (at > file.size() || size > file.size() - at) return false;
        // An empty vector's data() may be null, which memcpy must not be given even for 0 bytes.
        if (size == 0) return true;
        std::memcpy(buffer, file.data() + at, size);
        return true;
    });
}

std::optional<uint64_t> ElfImageEnd(int fd, uint64_t fileSize) {
    return ImageEnd(fileSize, [fd](uint64_t at, uint8_t* buffer, size_t size) {
        return ReadAt(fd, at, buffer, size);
    });
}

}  // namespace tavix::rc
