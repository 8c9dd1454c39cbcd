// DOS file and directory services over POSIX, shared by both machines.
// Paths use '/'. A root directory, when given, prefixes every path the
// window system passes (the virtual machine roots its file system in a
// directory the test names); the terminal machine uses the real root.
// The window system's paths and names are code page 437; the host's are
// translated to it and back (platform/dos_names.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/dos_names.h"
#include "platform/machine.h"

namespace tavix::platform {

class PosixDos {
  public:
    // root: "" for the real file system, else a directory that stands for '/'.
    explicit PosixDos(std::string root = "");
    ~PosixDos();
    PosixDos(const PosixDos&) = delete;
    PosixDos& operator=(const PosixDos&) = delete;

    int openFile(const char* path);
    long readFile(int handle, void* buffer, size_t bytes);
    long seekFile(int handle, long offset, int whence);
    long tellFile(int handle);
    void closeFile(int handle);
    bool fileExists(const char* path);
    bool findFirst(const char* pattern, uint8_t attributes, FindData& data);
    bool findNext(FindData& data);
    void findClose(FindData& data);
    std::string currentDirectory();
    bool setCurrentDirectory(const char* path);

    // The next file call fails with this errno (0 clears it).
    void failNextFileCall(int error) { pendingError_ = error; }
    CriticalErrorHandler setCriticalErrorHandler(CriticalErrorHandler handler);

    // Maps a path of the window system onto the host (adds the root and
    // turns shown names into the host's).
    std::string hostPath(const char* path) const;
    // A host path as the window system sees it (unrooted machines only:
    // the program's own path).
    std::string shownPath(const std::string& host);

  private:
    struct Location {
        std::string path;  // as the host call takes it
        std::string key;   // absolute and lexically normalised, for the aliases
    };
    Location locate(const char* path) const;
    // The shown form of one component of a host directory, reading the
    // directory when it has a name that needs an alias.
    std::string shownComponent(const std::string& dirKey, const std::string& name);
    void learnDirectory(const std::string& dirKey);

    bool takeInjectedFault();
    void reportError(int error);

    std::string root_;
    std::string cwd_;  // virtual current directory when rooted
    DosNameAliases aliases_;
    int pendingError_ = 0;
    CriticalErrorHandler criticalError_ = nullptr;
};

// DOS pattern matching: '*' and '?' with "*.*" matching every name.
bool DosPatternMatch(const char* pattern, const char* name);

}  // namespace tavix::platform
