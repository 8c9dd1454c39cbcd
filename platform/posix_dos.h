// DOS file and directory services over POSIX, shared by both machines.
// Paths use '/'. A root directory, when given, prefixes every path the
// window system passes (the virtual machine roots its file system in a
// directory the test names); the terminal machine uses the real root.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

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

    // Maps a path of the window system onto the host (adds the root).
    std::string hostPath(const char* path) const;

  private:
    bool takeInjectedFault();
    void reportError(int error);

    std::string root_;
    std::string cwd_;  // virtual current directory when rooted
    int pendingError_ = 0;
    CriticalErrorHandler criticalError_ = nullptr;
};

// DOS pattern matching: '*' and '?' with "*.*" matching every name.
bool DosPatternMatch(const char* pattern, const char* name);

}  // namespace tavix::platform
