// DOS file and directory services on POSIX: read-only binary files,
// directory search with DOS attributes and patterns, and the critical-error
// report for device errors.
#include "platform/posix_dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace tavix::platform {
namespace {

constexpr uint16_t kDriveC = 2;

struct SearchState {
    std::vector<FindData> matches;
    size_t next = 0;
};

char FoldCase(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

bool GlobMatch(const char* p, const char* n) {
    while (*p) {
        if (*p == '*') {
            while (*p == '*') ++p;
            if (!*p) return true;
            for (const char* s = n; *s; ++s) {
                if (GlobMatch(p, s)) return true;
            }
            return GlobMatch(p, n + std::strlen(n));
        }
        if (!*n) return false;
        if (*p != '?' && FoldCase(*p) != FoldCase(*n)) return false;
        ++p;
        ++n;
    }
    return *n == 0;
}

// The DOS error code of a device error, or -1 for an ordinary failure.
int DosDeviceError(int error) {
    switch (error) {
        case EROFS:
            return 0;  // write protect error
        case ENOMEDIUM:
            return 2;  // drive not ready
        case ENXIO:
            return 2;
        case EIO:
            return 11;  // read fault (files are only read)
        default:
            return -1;
    }
}

// Collapses "." and ".." lexically so a rooted path cannot leave its root.
std::string Normalise(const std::string& path) {
    std::vector<std::string> parts;
    size_t i = 0;
    while (i <= path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        std::string part = path.substr(i, j - i);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    std::string out;
    for (const auto& p : parts) out += "/" + p;
    return out.empty() ? "/" : out;
}

}  // namespace

bool DosPatternMatch(const char* pattern, const char* name) {
    if (!pattern || !name) return false;
    if (std::strcmp(pattern, "*.*") == 0) return true;
    if (GlobMatch(pattern, name)) return true;
    // "NAME.*" also matches a name without any dot, as DOS does.
    size_t len = std::strlen(pattern);
    if (len >= 2 && pattern[len - 2] == '.' && pattern[len - 1] == '*' && !std::strchr(name, '.')) {
        std::string stem(pattern, len - 2);
        return GlobMatch(stem.c_str(), name);
    }
    return false;
}

PosixDos::PosixDos(std::string root) : root_(std::move(root)), cwd_("/") {
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

PosixDos::~PosixDos() = default;

std::string PosixDos::hostPath(const char* path) const {
    std::string p = path ? path : "";
    if (p.size() >= 2 && p[1] == ':') p.erase(0, 2);  // a drive letter names the one drive
    if (root_.empty()) return p;
    std::string full = (!p.empty() && p[0] == '/') ? p : cwd_ + "/" + p;
    return root_ + Normalise(full);
}

bool PosixDos::takeInjectedFault() {
    if (pendingError_ == 0) return false;
    int error = pendingError_;
    pendingError_ = 0;
    reportError(error);
    errno = error;
    return true;
}

void PosixDos::reportError(int error) {
    int code = DosDeviceError(error);
    if (code >= 0 && criticalError_) criticalError_(static_cast<uint16_t>(code), kDriveC);
}

CriticalErrorHandler PosixDos::setCriticalErrorHandler(CriticalErrorHandler handler) {
    return std::exchange(criticalError_, handler);
}

int PosixDos::openFile(const char* path) {
    if (!path || takeInjectedFault()) return -1;
    std::string host = hostPath(path);
    int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reportError(errno);
        return -1;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

long PosixDos::readFile(int handle, void* buffer, size_t bytes) {
    if (takeInjectedFault()) return -1;
    ssize_t n;
    do {
        n = ::read(handle, buffer, bytes);
    } while (n < 0 && errno == EINTR);
    if (n < 0) reportError(errno);
    return static_cast<long>(n);
}

long PosixDos::seekFile(int handle, long offset, int whence) {
    if (takeInjectedFault()) return -1;
    off_t r = ::lseek(handle, offset, whence);
    if (r < 0) reportError(errno);
    return static_cast<long>(r);
}

long PosixDos::tellFile(int handle) {
    return static_cast<long>(::lseek(handle, 0, SEEK_CUR));
}

void PosixDos::closeFile(int handle) {
    if (handle >= 0) ::close(handle);
}

bool PosixDos::fileExists(const char* path) {
    if (!path || takeInjectedFault()) return false;
    std::string host = hostPath(path);
    struct stat st;
    return ::stat(host.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool PosixDos::findFirst(const char* pattern, uint8_t attributes, FindData& data) {
    findClose(data);
    if (!pattern || takeInjectedFault()) return false;
    std::string pat = pattern;
    std::string dir = ".";
    std::string namePattern = pat;
    if (size_t slash = pat.rfind('/'); slash != std::string::npos) {
        dir = slash == 0 ? "/" : pat.substr(0, slash);
        namePattern = pat.substr(slash + 1);
    }
    std::string hostDir = hostPath(dir.c_str());
    if (hostDir.empty()) hostDir = ".";
    DIR* d = ::opendir(hostDir.c_str());
    if (!d) {
        reportError(errno);
        return false;
    }
    auto* state = new SearchState;
    while (dirent* e = ::readdir(d)) {
        const char* name = e->d_name;
        if (std::strlen(name) >= sizeof(data.name)) continue;
        if (!DosPatternMatch(namePattern.c_str(), name)) continue;
        std::string full = hostDir + "/" + name;
        struct stat st;
        if (::stat(full.c_str(), &st) != 0) continue;
        uint8_t attr = 0;
        bool isDir = S_ISDIR(st.st_mode);
        if (isDir) attr |= kAttrDirectory;
        if (!(st.st_mode & S_IWUSR)) attr |= kAttrReadOnly;
        if (name[0] == '.' && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) {
            attr |= kAttrHidden;
        }
        if (S_ISREG(st.st_mode)) attr |= kAttrArchive;
        // Hidden, system and directory entries are found only when asked for.
        uint8_t special = attr & (kAttrHidden | kAttrSystem | kAttrDirectory);
        if ((special & ~attributes) != 0) continue;
        FindData found;
        found.attributes = attr;
        found.size = static_cast<uint32_t>(std::min<off_t>(st.st_size, UINT32_MAX));
        std::memcpy(found.name, name, std::strlen(name) + 1);
        state->matches.push_back(found);
    }
    ::closedir(d);
    std::sort(state->matches.begin(), state->matches.end(),
              [](const FindData& a, const FindData& b) { return std::strcmp(a.name, b.name) < 0; });
    data.state = state;
    return findNext(data);
}

bool PosixDos::findNext(FindData& data) {
    auto* state = static_cast<SearchState*>(data.state);
    if (!state) return false;
    if (state->next >= state->matches.size()) {
        findClose(data);
        return false;
    }
    const FindData& found = state->matches[state->next++];
    data.attributes = found.attributes;
    data.size = found.size;
    std::memcpy(data.name, found.name, sizeof(data.name));
    return true;
}

void PosixDos::findClose(FindData& data) {
    delete static_cast<SearchState*>(data.state);
    data.state = nullptr;
}

std::string PosixDos::currentDirectory() {
    std::string dir;
    if (root_.empty()) {
        char buffer[4096];
        if (!::getcwd(buffer, sizeof buffer)) return "";
        dir = buffer;
    } else {
        dir = cwd_;
    }
    while (!dir.empty() && dir.front() == '/') dir.erase(0, 1);
    return dir;
}

bool PosixDos::setCurrentDirectory(const char* path) {
    if (!path || takeInjectedFault()) return false;
    if (root_.empty()) return ::chdir(path) == 0;
    std::string host = hostPath(path);
    struct stat st;
    if (::stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    std::string p = path;
    if (p.size() >= 2 && p[1] == ':') p.erase(0, 2);
    cwd_ = Normalise((!p.empty() && p[0] == '/') ? p : cwd_ + "/" + p);
    return true;
}

}  // namespace tavix::platform
