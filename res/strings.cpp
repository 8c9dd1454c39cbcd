// LoadString and its cache: one string directory and one group of 16
// strings (ids key to key + 15) are kept, so that strings of the same group
// are read from the file once.
//
// The cache is keyed by the caller's resource file handle: every other
// handle, 0 included, brings its own directory, and closing a handle drops
// the directory taken from it (its descriptor may come back for another
// file). For handle 0 the executable is opened once more and kept open
// until the program ends; the group data is read through that descriptor.
#include <cstring>

#include "platform/machine.h"
#include "res/res_internal.h"

namespace tavix::res {
namespace {

constexpr int kGroupSize = 16;
constexpr int kNone = -1;

struct Slot {
    int id = kNone;
    char* text = nullptr;
    uint16_t length = 0;
};

struct StringCache {
    int handle = kNone;  // the resource file handle of the directory
    uint8_t* directory = nullptr;
    uint16_t count = 0;
    int lowId = kNone;
    int highId = kNone;
    Slot slots[kGroupSize];
    int executableFd = kNone;  // kept open for handle 0
};

StringCache& Cache() {
    static StringCache cache;
    return cache;
}

void ClearSlots() {
    for (Slot& slot : Cache().slots) {
        myfree(slot.text);
        slot = Slot{};
    }
}

void DropDirectory() {
    StringCache& c = Cache();
    myfree(c.directory);
    c.directory = nullptr;
    c.count = 0;
    c.handle = kNone;
    c.lowId = c.highId = kNone;
    ClearSlots();
}

int CopyOut(const char* text, uint16_t length, char* buffer, int n) {
    int count = length < n ? length : n;
    if (count > 0) std::memcpy(buffer, text, static_cast<size_t>(count));
    buffer[count] = '\0';
    return count;
}

int AnswerFromCache(WORD id, char* buffer, int n) {
    StringCache& c = Cache();
    for (int i = kGroupSize - 1; i >= 0; --i) {
        const Slot& slot = c.slots[i];
        if (slot.id == id && slot.text) return CopyOut(slot.text, slot.length, buffer, n);
    }
    return 0;
}

// Loads the directory of a handle into the cache; false on failure, with
// the cache then empty.
bool TakeDirectory(WORD handle) {
    StringCache& c = Cache();
    DropDirectory();
    auto* directory = static_cast<uint8_t*>(LoadResourceData(handle, RT_STRINGDIR, nullptr));
    if (!directory) return false;
    if (handle == 0 && c.executableFd == kNone) {
        WORD exe = OpenExecutable();
        if (!exe) {
            myfree(directory);
            return false;
        }
        // The descriptor stays open for the life of the program.
        KeepHandleForLoader(exe);
        c.executableFd = DosHandle(exe);
    }
    c.directory = directory;
    c.count = Load16(directory);
    c.handle = handle;
    return true;
}

// The directory record of a group key, searched from the last record.
bool FindGroup(int key, StringDirRecord& found) {
    StringCache& c = Cache();
    for (int i = c.count - 1; i >= 0; --i) {
        ByteReader in(c.directory + 2 + static_cast<size_t>(i) * kStringDirRecordSize,
                      kStringDirRecordSize);
        StringDirRecord record;
        if (ReadStringDirRecord(in, record) && record.key == key) {
            found = record;
            return true;
        }
    }
    return false;
}

// A group whose records do not fill it exactly is malformed and yields
// nothing.
bool GroupWellFormed(const uint8_t* data, size_t size) {
    ByteReader in(data, size);
    StringRecord record;
    while (!in.atEnd()) {
        if (!ReadStringRecord(in, record)) return false;
    }
    return true;
}

int FillGroup(const uint8_t* data, size_t size, WORD id, char* buffer, int n) {
    StringCache& c = Cache();
    int copied = 0;
    ByteReader in(data, size);
    StringRecord record;
    while (!in.atEnd() && ReadStringRecord(in, record)) {
        Slot& slot = c.slots[record.id & (kGroupSize - 1)];
        myfree(slot.text);
        slot = Slot{};
        auto* text = static_cast<char*>(emalloc(record.text.size() + 1));
        if (!text) continue;
        if (!record.text.empty()) std::memcpy(text, record.text.data(), record.text.size());
        slot.id = record.id;
        slot.text = text;
        slot.length = static_cast<uint16_t>(record.text.size());
        if (record.id == id) copied = CopyOut(text, slot.length, buffer, n);
    }
    return copied;
}

}  // namespace

void ForgetStringsOf(WORD handle) {
    if (Cache().handle == handle) DropDirectory();
}

void ResetStringCache() {
    DropDirectory();
    StringCache& c = Cache();
    if (c.executableFd != kNone) platform::CurrentMachine().closeFile(c.executableFd);
    c = StringCache{};
}

}  // namespace tavix::res

using namespace tavix::res;

extern "C" {

int LoadString(WORD hRes, WORD id, char* buffer, int n) {
    if (!buffer || n < 0) return 0;
    StringCache& c = Cache();
    if (c.handle == hRes && id >= c.lowId && id <= c.highId) return AnswerFromCache(id, buffer, n);

    // A different file needs its own directory; the same file keeps it.
    if (c.handle != hRes && !TakeDirectory(hRes)) return 0;

    ClearSlots();
    c.lowId = id & ~(kGroupSize - 1);
    c.highId = c.lowId + kGroupSize - 1;

    StringDirRecord group;
    if (!FindGroup(c.lowId, group)) return 0;
    const int fd = hRes == 0 ? c.executableFd : DosHandle(hRes);
    const uint16_t size = GroupBytes(group);
    if (size == 0) return 0;
    auto* data = static_cast<uint8_t*>(emalloc(size));
    if (!data || !SeekTo(fd, group.start) || !ReadExact(fd, data, size)) {
        // A group that could not be read is not cached as empty: the next
        // call for it tries the file again.
        myfree(data);
        c.lowId = c.highId = kNone;
        return 0;
    }
    int copied = GroupWellFormed(data, size) ? FillGroup(data, size, id, buffer, n) : 0;
    myfree(data);
    return copied;
}

}  // extern "C"
