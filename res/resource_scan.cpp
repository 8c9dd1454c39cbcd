// The general loader: finds one resource by type and by name or number in
// a resource file and returns a heap copy of its data. The string directory
// comes back rebuilt, its group offsets turned into file offsets.
//
// The scan walks the entries from the header to the name table (or to the
// end of the file when there is none). An entry whose data would run past
// that end ends the scan: nothing behind it can be reached, and its size is
// never trusted for an allocation.
#include <cstdio>

#include "platform/machine.h"
#include "res/res_internal.h"

namespace tavix::res {
namespace {

// Closes the executable opened for one load when the load ends.
class OneCallHandle {
  public:
    explicit OneCallHandle(WORD handle) : handle_(handle) {}
    ~OneCallHandle() { CloseResourceFile(handle_); }
    OneCallHandle(const OneCallHandle&) = delete;
    OneCallHandle& operator=(const OneCallHandle&) = delete;

  private:
    WORD handle_;
};

// Reads the string directory at the current position, whose entry holds
// `size` bytes, and rebuilds it with file offsets.
void* LoadStringDirectory(int fd, uint32_t size, uint64_t blockStart, size_t& loaded) {
    uint8_t countBytes[2];
    if (size < sizeof countBytes || !ReadExact(fd, countBytes, sizeof countBytes)) return nullptr;
    const uint16_t count = Load16(countBytes);
    const size_t bytes = size_t{count} * kStringDirRecordSize + 2;
    if (bytes > size) return nullptr;
    auto* copy = static_cast<uint8_t*>(emalloc(bytes));
    if (!copy) return nullptr;
    Store16(copy, count);
    if (!ReadExact(fd, copy + 2, bytes - 2)) {
        myfree(copy);
        return nullptr;
    }
    for (size_t i = 0; i < count; ++i) {
        uint8_t* record = copy + 2 + i * kStringDirRecordSize;
        for (size_t field : {offsets::kDirStart, offsets::kDirEnd}) {
            uint64_t offset = Load32(record + field) + blockStart;
            if (offset > UINT32_MAX) {
                myfree(copy);
                return nullptr;
            }
            Store16(record + field, static_cast<uint16_t>(offset & 0xFFFF));
            Store16(record + field + 2, static_cast<uint16_t>(offset >> 16));
        }
    }
    loaded = bytes;
    return copy;
}

void* LoadData(int fd, uint32_t size, size_t& loaded) {
    // A resource of no bytes still comes back as a block of its own.
    void* copy = emalloc(size ? size : 1);
    if (!copy) return nullptr;
    if (size && !ReadExact(fd, copy, size)) {
        myfree(copy);
        return nullptr;
    }
    loaded = size;
    return copy;
}

}  // namespace

void* LoadResource(WORD hRes, WORD type, const char* lpszName, size_t& size) {
    size = 0;
    tavix::platform::Machine& dos = tavix::platform::CurrentMachine();
    WORD handle = hRes;
    bool justOpened = false;
    if (handle == 0) {
        handle = OpenExecutable();
        if (!handle) return nullptr;
        justOpened = true;
    } else if (!IsOpenHandle(handle)) {
        return nullptr;
    }
    OneCallHandle closer(justOpened ? handle : 0);
    const int fd = DosHandle(handle);

    // The header and name table of this very file decide where the scan
    // ends and what a string name means.
    uint64_t blockStart = 0;
    if (handle & kExecutableBit) {
        long start = ExecutableBlockStart(fd);
        if (start < 0) return nullptr;
        blockStart = static_cast<uint64_t>(start);
    }
    if (!justOpened && !ReadBlockState(fd, blockStart)) return nullptr;

    int16_t number = 0;
    if (!ResolveResourceName(lpszName, number)) return nullptr;

    const uint64_t end = ScanEnd(fd);
    uint64_t position = blockStart + kHeaderSize;
    if (!SeekTo(fd, position)) return nullptr;
    while (position + kEntrySize <= end) {
        uint8_t raw[kEntrySize];
        if (!ReadExact(fd, raw, sizeof raw)) return nullptr;
        ByteReader in(raw, sizeof raw);
        ResourceEntry entry;
        if (!ReadEntry(in, entry)) return nullptr;
        position += kEntrySize;
        if (entry.size > end - position) return nullptr;
        if (entry.type == type && entry.number == number) {
            return type == RT_STRINGDIR ? LoadStringDirectory(fd, entry.size, blockStart, size)
                                        : LoadData(fd, entry.size, size);
        }
        position += entry.size;
        if (dos.seekFile(fd, static_cast<long>(entry.size), SEEK_CUR) !=
            static_cast<long>(position)) {
            return nullptr;
        }
    }
    return nullptr;
}

}  // namespace tavix::res

extern "C" {

void* LoadResourceData(WORD hRes, WORD type, const char* lpszName) {
    size_t size = 0;
    return tavix::res::LoadResource(hRes, type, lpszName, size);
}

}  // extern "C"
