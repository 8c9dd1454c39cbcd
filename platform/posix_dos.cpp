// DOS file and directory services on POSIX: read-only binary files,
// directory search with DOS attributes and patterns, the names of the host
// in code page 437, and the critical-error report for device errors.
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

// Serves DOS-style file calls through POSIX ones. A path from the program passes through locate,
// which turns shown names into host names and also yields the key of the directory's alias table;
// shownPath goes the other way. findFirst refreshes that table and takes a snapshot of matches
// that findNext hands out one by one until findClose frees it. Failures that look like device
// errors reach the installed critical-error handler through reportError before the call returns
// its failure value. With an empty root the host's own paths and working directory are used;
// otherwise paths resolve lexically below root_, with cwd_ as the current directory.
constexpr uint16_t kDriveC = 2;

// The complete, sorted result of one search. It is built once, so files created or removed later
// do not change what findNext returns.
struct SearchState {
    std::vector<FindData> matches;
    size_t next = 0;
};

// Folds a to z only; code page 437 letters from 128 up compare by exact byte.
char FoldCase(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// Both strings must be used up for a match. After a '*' the rest of the pattern is tried at each
// later position: "A*C" against "abcc" fails at "bcc" and at "cc" (one c is left over), then
// matches at the last "c".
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
        // Tested before '?', which therefore needs a character to stand for: "A?" does not match
        // "A".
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
            // Zero is a real DOS code here, which is why "no device error" has to be -1.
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

// The names of a path between its '/'s, "." and ".." included.
std::vector<std::string> Components(const std::string& path) {
    std::vector<std::string> parts;
    size_t i = 0;
    // The bound includes path.size(), and i then moves one past it, which ends the loop. Empty
    // pieces are dropped, so "/a//b/" gives a and b; callers must test for a leading '/'
    // themselves.
    while (i <= path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        std::string part = path.substr(i, j - i);
        if (!part.empty()) parts.push_back(std::move(part));
        i = j + 1;
    }
    return parts;
}

// Collapses "." and ".." lexically so a rooted path cannot leave its root.
std::string Normalise(const std::string& path) {
    std::vector<std::string> parts;
    for (std::string& part : Components(path)) {
        if (part == "..") {
            // A ".." with nothing left to remove is ignored: "/a/../../b" becomes "/b".
            if (!parts.empty()) parts.pop_back();
        } else if (part != ".") {
            parts.push_back(std::move(part));
        }
    }
    std::string out;
    for (const auto& p : parts) out += "/" + p;
    return out.empty() ? "/" : out;
}

std::string WorkingDirectory() {
    char buffer[4096];
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

// The root is its own parent, so repeated ".." stays at "/".
std::string ParentOf(const std::string& dir) {
    const size_t slash = dir.rfind('/');
    if (slash == std::string::npos) return dir;
    return slash == 0 ? "/" : dir.substr(0, slash);
}

std::string JoinPath(const std::string& dir, const std::string& name) {
    return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

// Every name of a host directory but "." and ".."; false when it cannot be
// read.
bool ListDirectory(const std::string& dir, std::vector<std::string>& names) {
    // On failure errno is left as opendir set it, for findFirst to report.
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return false;
    while (const dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
            names.emplace_back(e->d_name);
        }
    }
    ::closedir(d);
    return true;
}

}  // namespace

bool DosPatternMatch(const char* pattern, const char* name) {
    if (!pattern || !name) return false;
    // Matched apart because GlobMatch would demand a dot, and "*.*" must also find names without
    // one.
    if (std::strcmp(pattern, "*.*") == 0) return true;
    if (GlobMatch(pattern, name)) return true;
    // "NAME.*" also matches a name without any dot, as DOS does.
    size_t len = std::strlen(pattern);
    if (len >= 2 && pattern[len - 2] == '.' && pattern[len - 1] == '*' && !std::strchr(name, '.')) {
        // "READ*.*" fails on "README" for want of a dot; the stem "READ*" then matches it.
        std::string stem(pattern, len - 2);
        return GlobMatch(stem.c_str(), name);
    }
    return false;
}

// Trailing slashes go, so that "/srv/" is held as "/srv" and the keys locate builds by adding "/"
// and a name stay uniform.
PosixDos::PosixDos(std::string root) : root_(std::move(root)), cwd_("/") {
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

PosixDos::~PosixDos() = default;

std::string PosixDos::hostPath(const char* path) const {
    return locate(path).path;
}

PosixDos::Location PosixDos::locate(const char* path) const {
    std::string p = path ? path : "";
    if (p.size() >= 2 && p[1] == ':') p.erase(0, 2);  // a drive letter names the one drive
    Location at;
    if (!root_.empty()) {
        // The rooted path is resolved in the window system's names first, so
        // that it cannot leave its root, then each name becomes the host's.
        const std::string full = Normalise((!p.empty() && p[0] == '/') ? p : cwd_ + "/" + p);
        // The key grows by one host name at a time, and each shown name is looked up in the table
        // of the directory reached so far. With root "/srv" and cwd_ "/DOCS", "C:../x" becomes
        // "/x" and then "/srv/x".
        at.key = root_;
        for (const std::string& part : Components(full)) {
            at.key += "/" + aliases_.host(at.key, part);
        }
        at.path = full == "/" ? root_ + "/" : at.key;
        return at;
    }
    // The host resolves the path as given (symbolic links and all); the key
    // follows it lexically only to find the aliases of each directory.
    const bool absolute = !p.empty() && p[0] == '/';
    at.key = absolute ? "/" : WorkingDirectory();
    at.path = absolute ? "/" : "";
    bool first = true;
    for (const std::string& part : Components(p)) {
        std::string host = part;
        if (part == "..") {
            // Only the key steps up; ".." itself stays in at.path, because after a symbolic link
            // the host's parent may differ from the lexical one.
            at.key = ParentOf(at.key);
        } else if (part != ".") {
            host = aliases_.host(at.key, part);
            at.key = JoinPath(at.key, host);
        }
        if (!first) at.path += "/";
        at.path += host;
        first = false;
    }
    return at;
}

std::string PosixDos::shownPath(const std::string& host) {
    const bool absolute = !host.empty() && host[0] == '/';
    std::string key = absolute ? "/" : WorkingDirectory();
    std::string shown = absolute ? "/" : "";
    bool first = true;
    for (const std::string& part : Components(host)) {
        std::string name = part;
        if (part == "..") {
            key = ParentOf(key);
        } else if (part != ".") {
            name = shownComponent(key, part);
            // The key advances by the host name, not the shown one, since alias tables are keyed
            // by host path.
            key = JoinPath(key, part);
        }
        if (!first) shown += "/";
        shown += name;
        first = false;
    }
    return shown;
}

std::string PosixDos::shownComponent(const std::string& dirKey, const std::string& name) {
    bool exact = false;
    std::string shown = HostNameToDos(name, exact);
    // An exact name needs no table, which spares reading the directory. If learnDirectory cannot
    // read it, shown falls back to the plain translation with its replacement characters.
    if (exact) return shown;
    if (!aliases_.known(dirKey)) learnDirectory(dirKey);
    return aliases_.shown(dirKey, name);
}

void PosixDos::learnDirectory(const std::string& dirKey) {
    std::vector<std::string> names;
    if (!ListDirectory(dirKey, names)) return;
    aliases_.assign(dirKey, std::move(names));
}

// A pending error makes one call fail and is then cleared. Callers test for a null path first, so
// such a call does not use it up.
bool PosixDos::takeInjectedFault() {
    if (pendingError_ == 0) return false;
    int error = pendingError_;
    pendingError_ = 0;
    reportError(error);
    // Set after the report, as the handler may itself change errno.
    errno = error;
    return true;
}

void PosixDos::reportError(int error) {
    int code = DosDeviceError(error);
    // Ordinary failures such as a missing file map to -1 and do not call the handler. kDriveC
    // fills the low byte and leaves bit 15 clear, which marks a disk error.
    if (code >= 0 && criticalError_) criticalError_(static_cast<uint16_t>(code), kDriveC);
}

CriticalErrorHandler PosixDos::setCriticalErrorHandler(CriticalErrorHandler handler) {
    // Returns the previous handler so that the caller can put it back; null turns reporting off.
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
    // open succeeds on a directory when only reading is asked for, so directories are turned away
    // here, without a critical error.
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
        // A read interrupted by a signal before any data arrived is repeated, not taken for a
        // failure. The result is 0 at the end of the file.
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
    // Frees a search still held in data, so data.state must be null or come from an earlier
    // findFirst.
    findClose(data);
    if (!pattern || takeInjectedFault()) return false;
    std::string pat = pattern;
    std::string dir = ".";
    std::string namePattern = pat;
    if (size_t slash = pat.rfind('/'); slash != std::string::npos) {
        dir = slash == 0 ? "/" : pat.substr(0, slash);
        namePattern = pat.substr(slash + 1);
    }
    const Location at = locate(dir.c_str());
    const std::string hostDir = at.path.empty() ? "." : at.path;
    std::vector<std::string> names;
    if (!ListDirectory(hostDir, names)) {
        reportError(errno);
        return false;
    }
    // Every search gives the directory's names their shown form afresh; a
    // shown name then leads back to its file until the next search.
    aliases_.assign(at.key, names);
    // Added after the aliases are assigned, since ListDirectory leaves these two out; their names
    // translate to themselves.
    names.insert(names.begin(), {".", ".."});

    auto* state = new SearchState;
    for (const std::string& hostName : names) {
        const std::string name = aliases_.shown(at.key, hostName);
        // Room is needed for the terminating zero, so a shown name of more than 255 bytes is left
        // out rather than cut, as a cut name would not lead back to its file.
        if (name.size() >= sizeof(data.name)) continue;
        if (!DosPatternMatch(namePattern.c_str(), name.c_str())) continue;
        const std::string full = hostDir + "/" + hostName;
        struct stat st;
        // stat follows symbolic links, so a link whose target is gone is skipped.
        if (::stat(full.c_str(), &st) != 0) continue;
        uint8_t attr = 0;
        bool isDir = S_ISDIR(st.st_mode);
        if (isDir) attr |= kAttrDirectory;
        if (!(st.st_mode & S_IWUSR)) attr |= kAttrReadOnly;
        if (name[0] == '.' && name != "." && name != "..") attr |= kAttrHidden;
        if (S_ISREG(st.st_mode)) attr |= kAttrArchive;
        // Hidden, system and directory entries are found only when asked for.
        uint8_t special = attr & (kAttrHidden | kAttrSystem | kAttrDirectory);
        // A directory named ".git" has 0x12 here; a search with 0x10 leaves 0x02 over and skips
        // it, while 0x12 finds it. Read-only and archive bits do not exclude an entry.
        if ((special & ~attributes) != 0) continue;
        FindData found;
        found.attributes = attr;
        // A size too large for 32 bits is held at the maximum instead of wrapping to a small
        // number.
        found.size = static_cast<uint32_t>(std::min<off_t>(st.st_size, UINT32_MAX));
        std::memcpy(found.name, name.c_str(), name.size() + 1);
        state->matches.push_back(found);
    }
    // readdir promises no order; this one goes by byte value, so "B" comes before "a".
    std::sort(state->matches.begin(), state->matches.end(),
              [](const FindData& a, const FindData& b) { return std::strcmp(a.name, b.name) < 0; });
    // From here data owns the state. findNext delivers the first match, or frees the state and
    // returns false when there is none.
    data.state = state;
    return findNext(data);
}

bool PosixDos::findNext(FindData& data) {
    auto* state = static_cast<SearchState*>(data.state);
    if (!state) return false;
    if (state->next >= state->matches.size()) {
        // Running out frees the state at once, so a further findNext sees null and returns false.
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
    // Deleting null does nothing, so closing twice or after the last match is allowed.
    delete static_cast<SearchState*>(data.state);
    data.state = nullptr;
}

// At the root the result is empty, the same as when the working directory cannot be read.
std::string PosixDos::currentDirectory() {
    std::string dir;
    if (root_.empty()) {
        const std::string host = WorkingDirectory();
        if (host.empty()) return "";
        dir = shownPath(host);
    } else {
        dir = cwd_;
    }
    while (!dir.empty() && dir.front() == '/') dir.erase(0, 1);
    return dir;
}

bool PosixDos::setCurrentDirectory(const char* path) {
    if (!path || takeInjectedFault()) return false;
    // Without a root this changes the working directory of the whole process; with one, only cwd_
    // changes, once the target is known to be a directory.
    if (root_.empty()) return ::chdir(hostPath(path).c_str()) == 0;
    std::string host = hostPath(path);
    struct stat st;
    if (::stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    std::string p = path;
    if (p.size() >= 2 && p[1] == ':') p.erase(0, 2);
    // Kept in shown names, not host names, because locate joins cwd_ with the program's path
    // before translating.
    cwd_ = Normalise((!p.empty() && p[0] == '/') ? p : cwd_ + "/" + p);
    return true;
}

}  // namespace tavix::platform
