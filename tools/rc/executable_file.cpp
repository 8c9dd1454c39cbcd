// Whole-file reads and atomic writes for the resource tools.
#include "tools/rc/executable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "res/elf_image.h"

namespace tavix::rc {
namespace {

std::string SystemError(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool WriteWithMode(const std::string& path, const std::vector<uint8_t>& bytes, mode_t mode,
                   std::string& error) {
    std::string temp = path + ".tmp-XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = SystemError("cannot create a temporary file for", path);
        return false;
    }
    bool ok =
        WriteAll(fd, bytes.data(), bytes.size()) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    if (!ok) error = SystemError("cannot write", temp);
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = SystemError("cannot write", temp);
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = SystemError("cannot replace", path);
    }
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = SystemError("cannot open", path);
        return false;
    }
    bytes.clear();
    uint8_t buffer[65536];
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = SystemError("cannot read", path);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return true;
}

std::optional<size_t> ElfImageEnd(const std::vector<uint8_t>& file) {
    std::optional<res::ElfLayout> layout = res::ParseElfHeader(
        file.data(), file.size() < res::kElfHeaderBytes ? file.size() : res::kElfHeaderBytes);
    if (!layout) return std::nullopt;
    uint64_t end = layout->minimumEnd;
    for (uint16_t i = 0; i < layout->programHeaderCount; ++i) {
        uint64_t at = layout->programHeaderOffset + uint64_t{i} * layout->programHeaderSize;
        if (at > file.size() || layout->programHeaderSize > file.size() - at) return std::nullopt;
        std::optional<uint64_t> segmentEnd =
            res::ProgramSegmentEnd(*layout, file.data() + at, layout->programHeaderSize);
        if (!segmentEnd) return std::nullopt;
        if (*segmentEnd > end) end = *segmentEnd;
    }
    if (end > file.size()) return std::nullopt;
    return static_cast<size_t>(end);
}

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string& error) {
    // A new file gets the usual mode; an existing one keeps its own.
    struct stat st;
    mode_t mode = 0644;
    if (::stat(path.c_str(), &st) == 0) mode = st.st_mode & 07777;
    return WriteWithMode(path, bytes, mode, error);
}

bool AppendBlockToExecutable(const std::string& path, const std::vector<uint8_t>& block,
                             std::string& error) {
    std::vector<uint8_t> file;
    if (!ReadWholeFile(path, file, error)) return false;
    std::optional<size_t> end = ElfImageEnd(file);
    if (!end) {
        error = path + " is not an ELF executable whose headers can be read";
        return false;
    }
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        error = SystemError("cannot read the mode of", path);
        return false;
    }
    file.resize(*end);
    file.insert(file.end(), block.begin(), block.end());
    return WriteWithMode(path, file, st.st_mode & 07777, error);
}

}  // namespace tavix::rc
