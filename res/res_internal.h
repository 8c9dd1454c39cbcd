// What the resource loader's files share: file reading through the machine,
// the block of the resource file read last (its header and name table), the
// set of open resource file handles, and the string cache's notice that a
// file was closed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "res/block_format.h"
#include "tavix.h"

namespace tavix::res {

// Bit 15 of a resource file handle: the file is an executable.
inline constexpr WORD kExecutableBit = 0x8000;
inline constexpr int DosHandle(WORD handle) {
    return handle & 0xFF;
}

// ---- Files through the machine ------------------------------------------

// Reads exactly n bytes at the current position; false on a short read or
// an error.
bool ReadExact(int fd, void* buffer, size_t n);
bool SeekTo(int fd, uint64_t offset);
// The file's length, the position left where it was; -1 on failure.
long FileLength(int fd);
// Where the block of an executable starts (the end of its ELF load image);
// -1 when the file is no readable ELF executable or the block would start
// past its end.
long ExecutableBlockStart(int fd);

// Closes a file descriptor when the scope ends, unless released.
class FileGuard {
  public:
    explicit FileGuard(int fd) : fd_(fd) {}
    ~FileGuard();
    FileGuard(const FileGuard&) = delete;
    FileGuard& operator=(const FileGuard&) = delete;
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

// ---- The block read last ------------------------------------------------

// The header and name table of the resource file read most recently. Every
// open reads them; every load re-reads them from the file it loads from, so
// the scan's end and a lookup by string name always belong to that file.
struct BlockState {
    bool valid = false;
    ResourceHeader header;
    uint64_t blockStart = 0;
    // File offset of the name table, 0 when the block has none. The scan of
    // the resources stops there.
    uint64_t nameTableStart = 0;
};
const BlockState& CurrentBlock();

// Reads the header at blockStart and the name table into the global state,
// replacing (and first freeing) the previous table. False when the block is
// truncated or malformed or memory runs out; the state is then empty.
bool ReadBlockState(int fd, uint64_t blockStart);

// Where the data of the block ends for the scan: the name table, or the end
// of the file when there is none or it lies past the end. 0 when unknown.
uint64_t ScanEnd(int fd);

// The handle a successful open gives; remembered so that loads accept only
// handles that are open. Bit 15 is kept.
WORD RememberOpenHandle(int fd, bool executable);
bool IsOpenHandle(WORD handle);
// The loader keeps the file open for itself from now on: the handle is no
// longer accepted by the loaders or closed by CloseResourceFile.
void KeepHandleForLoader(WORD handle);

// Resolves a resource name argument to a number: a numeric name directly,
// a string name through the name table read last. False when a string name
// is not there (or there is no table).
bool ResolveResourceName(const char* name, int16_t& number);

// LoadResourceData, also telling the size of the copy (for the string
// directory the rebuilt copy's size).
void* LoadResource(WORD handle, WORD type, const char* name, size_t& size);

// Opens the running program's executable: the resource file handle, 0 on
// failure. Also the first step of OpenResourceFile(null).
WORD OpenExecutable();

// ---- The string cache -----------------------------------------------------

// A resource file handle is being closed: the string cache forgets a
// directory it took from that handle, which a later file could reuse.
void ForgetStringsOf(WORD handle);

// ---- Resets (see wm_internal.h) ---------------------------------------------

// The string cache, then the loader: every file either keeps open is closed
// on the current machine and every table is freed.
void ResetStringCache();
void ResetResourceFiles();
// Every atom, every window property and every loaded icon freed; the next
// LoadIcon makes the built-in icons again, with handles 1 to 5.
void ResetAtoms();
void ResetProperties();
void ResetIcons();

}  // namespace tavix::res
