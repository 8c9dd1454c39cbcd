// Finding a file the way the resource loader looks for it: as given, then
// beside the running program, then along the directories of an environment
// variable ("PATH", split at ':').
#include <cstring>
#include <string>

#include "platform/machine.h"
#include "res/res_internal.h"

namespace tavix::res {
namespace {

// Copies a candidate path into the result buffer when it exists. A
// candidate that does not fit the path buffer is never tested: the loader
// could not open it.
bool TryCandidate(const std::string& candidate, char* result) {
    if (candidate.empty() || candidate.size() >= RESOURCE_PATH_SIZE) return false;
    if (!platform::CurrentMachine().fileExists(candidate.c_str())) return false;
    std::memcpy(result, candidate.c_str(), candidate.size() + 1);
    return true;
}

std::string UpperCase(const char* text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

}  // namespace
}  // namespace tavix::res

extern "C" {

char* SearchFileOnPath(const char* lpszVariable, const char* lpszFile, char* lpszResult) {
    using tavix::res::TryCandidate;
    if (!lpszFile || !lpszResult || !*lpszFile) return nullptr;
    // The file name is copied first: the result buffer may be the same one.
    const std::string file(lpszFile, strnlen(lpszFile, RESOURCE_PATH_SIZE));
    if (file.size() >= RESOURCE_PATH_SIZE) return nullptr;
    tavix::platform::Machine& dos = tavix::platform::CurrentMachine();

    if (TryCandidate(file, lpszResult)) return lpszResult;

    if (dos.dosVersion() >= 3) {
        std::string program = dos.programPath();
        size_t slash = program.rfind('/');
        if (slash != std::string::npos &&
            TryCandidate(program.substr(0, slash + 1) + file, lpszResult)) {
            return lpszResult;
        }
    }

    if (!lpszVariable) return nullptr;
    std::optional<std::string> value = dos.environment(tavix::res::UpperCase(lpszVariable).c_str());
    if (!value) return nullptr;
    // The whole value is split, however long it is; empty elements are
    // skipped (the current directory was tried first).
    size_t start = 0;
    while (start <= value->size()) {
        size_t end = value->find(':', start);
        if (end == std::string::npos) end = value->size();
        std::string dir = value->substr(start, end - start);
        if (!dir.empty()) {
            if (dir.back() != '/') dir += '/';
            if (TryCandidate(dir + file, lpszResult)) return lpszResult;
        }
        start = end + 1;
    }
    return nullptr;
}

}  // extern "C"
