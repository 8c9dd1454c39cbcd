// Finding, checking and reading the block of a file. A file that cannot be
// read at offsets (a pipe) is read as a ".res" file, as it arrives.
#include "tools/rc/block_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "res/block_format.h"
#include "tools/rc/block_lister.h"
#include "tools/rc/executable_file.h"

namespace tavix::rc {
namespace {

// Closes the descriptor when the read is over, whichever way it ends.
class Descriptor {
  public:
    // Takes ownership of the descriptor. A failed open may be passed in as a negative value, which
    // the destructor then leaves alone.
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor a second time, when the number might already belong
    // to another file.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// The text comes from errno, so this must be called before anything else can overwrite it.
std::string SystemError(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// The raw pointer must give access to a full header. The error text is written only on failure,
// with the path in front.
bool CheckHeader(const uint8_t* raw, uint64_t blockSize, const std::string& path,
                 std::string& error) {
    res::ByteReader in(raw, res::kHeaderSize);
    res::ResourceHeader header;
    res::ReadHeader(in, header);
    std::string problem = HeaderProblem(header, blockSize);
    if (problem.empty()) return true;
    error = path + ": " + problem;
    return false;
}

// A stream: its header is checked as soon as it has arrived, and the rest
// is read up to the largest block.
bool ReadStream(int fd, const std::string& path, std::vector<uint8_t>& block, std::string& error) {
    bool headerChecked = false;
    return ReadToEnd(fd, path, block, error,
                     [&](const std::vector<uint8_t>& bytes, std::string& problem) {
                         // A pipe may deliver fewer than 12 bytes at first, so the check waits
                         // until a whole header is there. The flag keeps it from running again on
                         // later chunks.
                         if (!headerChecked && bytes.size() >= res::kHeaderSize) {
                             headerChecked = true;
                             // The length of a stream is not known yet, so the header is checked
                             // against the largest size a block may have.
                             if (!CheckHeader(bytes.data(), UINT32_MAX, path, problem)) {
                                 return false;
                             }
                         }
                         // This also bounds the memory that an endless stream can take up.
                         if (bytes.size() > UINT32_MAX) {
                             problem = path + ": the block is larger than its 32-bit offsets reach";
                             return false;
                         }
                         return true;
                     });
}

}  // namespace

// On false, error holds the reason and block may already have been resized, so its contents count
// only when the result is true.
bool ReadBlockOfFile(const std::string& path, std::vector<uint8_t>& block, std::string& error) {
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        error = SystemError("cannot open", path);
        return false;
    }
    struct stat st;
    // The open descriptor is examined rather than the path, so the checks and the reads concern
    // the same file even if the path is replaced meanwhile.
    if (::fstat(file.get(), &st) != 0) {
        error = SystemError("cannot read", path);
        return false;
    }
    // A directory can be opened for reading, so the successful open does not rule it out.
    if (S_ISDIR(st.st_mode)) {
        error = path + " is a directory";
        return false;
    }
    if (!S_ISREG(st.st_mode)) return ReadStream(file.get(), path, block, error);

    const auto fileSize = static_cast<uint64_t>(st.st_size);
    uint64_t start = 0;
    // In an ELF file the block follows the image: with 5000 bytes and an image end of 4200, it is
    // the last 800. Otherwise start stays 0 and the whole file is the block.
    if (std::optional<uint64_t> end = ElfImageEnd(file.get(), fileSize)) {
        start = *end;
        if (start == fileSize) {
            error = path + " carries no resource block";
            return false;
        }
    }
    const uint64_t size = fileSize - start;
    uint8_t header[res::kHeaderSize];
    // The size is tested first, so the read is tried only when a full header can be there.
    if (size < res::kHeaderSize || !ReadAt(file.get(), start, header, sizeof header)) {
        error = path + ": the block is shorter than its 12-byte header";
        return false;
    }
    // Checking the header before the resize means that a refused file costs no memory for its
    // block.
    if (!CheckHeader(header, size, path, error)) return false;
    block.resize(static_cast<size_t>(size));
    if (!ReadAt(file.get(), start, block.data(), block.size())) {
        error = SystemError("cannot read", path);
        return false;
    }
    return true;
}

}  // namespace tavix::rc
