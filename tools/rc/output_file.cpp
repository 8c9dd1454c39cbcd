// The output paths of tavix-rc: symbolic links followed to the file they
// name, a temporary file beside a regular target, direct writes to devices
// and FIFOs.
#include "tools/rc/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "tools/rc/executable_file.h"

namespace tavix::rc {
namespace {

// As many links as the system itself follows before it gives up.
constexpr int kMaxLinks = 40;

std::string SystemError(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The file a path names once every symbolic link on its last component is
// followed; a link that names nothing yet gives the path it names, which
// the output then creates.
bool FollowLinks(const std::string& path, std::string& resolved, std::string& error) {
    resolved = path;
    for (int hops = 0;; ++hops) {
        struct stat st;
        if (::lstat(resolved.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        if (hops == kMaxLinks) {
            errno = ELOOP;
            error = SystemError("cannot follow", path);
            return false;
        }
        std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        ssize_t n = ::readlink(resolved.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<size_t>(n) >= target.size()) {
            if (n >= 0) errno = ENAMETOOLONG;
            error = SystemError("cannot follow", path);
            return false;
        }
        target.resize(static_cast<size_t>(n));
        // A relative link is relative to the directory that holds it.
        const size_t slash = resolved.rfind('/');
        if (!target.empty() && target.front() != '/' && slash != std::string::npos) {
            target = resolved.substr(0, slash + 1) + target;
        }
        resolved = target;
    }
}

// Fills a temporary file beside path through fill(fd), gives it the mode and
// renames it over path; on any failure the temporary file is removed and
// path is left as it was.
bool ReplaceFile(const std::string& path, mode_t mode, const std::function<bool(int)>& fill,
                 std::string& error) {
    std::string temp = path + ".tmp-XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = SystemError("cannot create a temporary file for", path);
        return false;
    }
    bool ok = fill(fd) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    if (!ok) error = SystemError("cannot write", path);
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = SystemError("cannot write", path);
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = SystemError("cannot replace", path);
    }
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

// A device, a FIFO or a socket: opened and written in place.
bool WriteInPlace(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = SystemError("cannot open", path);
        return false;
    }
    bool ok = WriteAll(fd, bytes.data(), bytes.size());
    if (!ok) error = SystemError("cannot write", path);
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = SystemError("cannot write", path);
    }
    return ok;
}

bool CopyPrefix(int from, int to, uint64_t size) {
    uint8_t buffer[65536];
    for (uint64_t at = 0; at < size;) {
        const size_t n = size - at < sizeof buffer ? static_cast<size_t>(size - at) : sizeof buffer;
        if (!ReadAt(from, at, buffer, n) || !WriteAll(to, buffer, n)) return false;
        at += n;
    }
    return true;
}

}  // namespace

bool CheckNotTheScript(const std::string& script, const std::string& target, std::string& error) {
    struct stat a, b;
    if (::stat(script.c_str(), &a) != 0 || ::stat(target.c_str(), &b) != 0) return true;
    if (a.st_dev != b.st_dev || a.st_ino != b.st_ino) return true;
    error = target + " is the script " + script + " itself; nothing was written";
    return false;
}

bool WriteOutputFile(const std::string& path, const std::vector<uint8_t>& bytes,
                     std::string& error) {
    std::string file;
    if (!FollowLinks(path, file, error)) return false;
    // A new file gets the usual mode; an existing one keeps its own.
    mode_t mode = 0644;
    struct stat st;
    if (::stat(file.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            error = path + " is a directory";
            return false;
        }
        if (!S_ISREG(st.st_mode)) return WriteInPlace(file, bytes, error);
        mode = st.st_mode & 07777;
    }
    return ReplaceFile(
        file, mode, [&bytes](int fd) { return WriteAll(fd, bytes.data(), bytes.size()); }, error);
}

bool AppendBlockToExecutable(const std::string& path, const std::vector<uint8_t>& block,
                             std::string& error) {
    std::string file;
    if (!FollowLinks(path, file, error)) return false;
    // Without blocking, so that a FIFO is refused rather than waited on.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = SystemError("cannot open", path);
        return false;
    }
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok) {
        error = SystemError("cannot read", path);
    } else if (!S_ISREG(st.st_mode)) {
        ok = false;
        error = path + " is not a regular file; only an executable file takes a block";
    }
    std::optional<uint64_t> end;
    if (ok) end = ElfImageEnd(fd, static_cast<uint64_t>(st.st_size));
    if (ok && !end) {
        ok = false;
        error = path + " is not an ELF executable whose headers can be read";
    }
    // The image is copied as it is, then the block follows it.
    ok =
        ok && ReplaceFile(
                  file, st.st_mode & 07777,
                  [&](int out) {
                      return CopyPrefix(fd, out, *end) && WriteAll(out, block.data(), block.size());
                  },
                  error);
    ::close(fd);
    return ok;
}

}  // namespace tavix::rc
