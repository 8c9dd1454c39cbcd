// Opening and closing resource files, the header and name table of the
// block read last, and the lookup of resource names in that table.
//
// A resource file handle carries the DOS file handle in its low byte, so
// only descriptors 1 to 255 can be handed out; the handles given out are
// remembered, and the loaders accept no other (a stray value could name
// the terminal or a file that is not a resource file).
#include <cstring>
#include <iterator>
#include <string>

#include "platform/machine.h"
#include "res/res_internal.h"

namespace tavix::res {
namespace {

enum class OpenKind : uint8_t { kClosed, kResourceFile, kExecutable };

struct LoaderFiles {
    BlockState block;
    uint8_t* nameTable = nullptr;
    uint16_t nameTableSize = 0;
    OpenKind open[256] = {};
};

LoaderFiles& Files() {
    static LoaderFiles files;
    return files;
}

platform::Machine& Dos() {
    return platform::CurrentMachine();
}

void DropBlockState() {
    LoaderFiles& f = Files();
    myfree(f.nameTable);
    f.nameTable = nullptr;
    f.nameTableSize = 0;
    f.block = BlockState{};
}

// A descriptor that fits the handle's low byte; 0 is refused because a
// handle of 0 means the running program.
bool UsableDescriptor(int fd) {
    return fd > 0 && fd <= 0xFF;
}

// Opens a path found on the search path; -1 on failure.
int OpenFound(char* path) {
    if (!SearchFileOnPath("PATH", path, path)) return -1;
    int fd = Dos().openFile(path);
    if (fd < 0) return -1;
    if (!UsableDescriptor(fd)) {
        Dos().closeFile(fd);
        return -1;
    }
    return fd;
}

// Whether the last component of a path has a dot. Directories may have
// dots of their own on this file system; only the file name decides
// whether ".res" is added.
bool FileNameHasDot(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return std::strchr(slash ? slash + 1 : path, '.') != nullptr;
}

}  // namespace

const BlockState& CurrentBlock() {
    return Files().block;
}

bool ReadBlockState(int fd, uint64_t blockStart) {
    DropBlockState();
    uint8_t raw[kHeaderSize];
    if (!SeekTo(fd, blockStart) || !ReadExact(fd, raw, sizeof raw)) return false;
    ByteReader in(raw, sizeof raw);
    BlockState state;
    if (!ReadHeader(in, state.header)) return false;
    state.blockStart = blockStart;
    const uint32_t offset = state.header.nameTableOffset;
    if (offset != 0) {
        // The table lies behind the header; one that overlaps it is not a
        // table.
        if (offset < kHeaderSize) return false;
        state.nameTableStart = blockStart + offset;
    }
    const uint16_t size = NameTableBytes(state.header);
    LoaderFiles& f = Files();
    if (offset != 0 && size != 0) {
        auto* table = static_cast<uint8_t*>(emalloc(size));
        if (!table) return false;
        if (!SeekTo(fd, state.nameTableStart) || !ReadExact(fd, table, size)) {
            myfree(table);
            return false;
        }
        f.nameTable = table;
        f.nameTableSize = size;
    }
    state.valid = true;
    f.block = state;
    return true;
}

uint64_t ScanEnd(int fd) {
    const BlockState& b = Files().block;
    long length = FileLength(fd);
    if (length < 0) return 0;
    // A name-table offset past the end of the file (possible when the
    // table's size is 0 and nothing was read there) does not extend the data.
    const auto fileEnd = static_cast<uint64_t>(length);
    return b.nameTableStart && b.nameTableStart < fileEnd ? b.nameTableStart : fileEnd;
}

WORD RememberOpenHandle(int fd, bool executable) {
    Files().open[fd] = executable ? OpenKind::kExecutable : OpenKind::kResourceFile;
    return static_cast<WORD>(fd | (executable ? kExecutableBit : 0));
}

void KeepHandleForLoader(WORD handle) {
    if (IsOpenHandle(handle)) Files().open[DosHandle(handle)] = OpenKind::kClosed;
}

bool IsOpenHandle(WORD handle) {
    if (handle & 0x7F00) return false;
    OpenKind kind = Files().open[DosHandle(handle)];
    return (handle & kExecutableBit) ? kind == OpenKind::kExecutable
                                     : kind == OpenKind::kResourceFile;
}

bool ResolveResourceName(const char* name, int16_t& number) {
    if (IS_INTRESOURCE(name)) {
        number = static_cast<int16_t>(reinterpret_cast<uintptr_t>(name) & 0xFFFF);
        return true;
    }
    if (Files().nameTableSize == 0) return false;
    number = static_cast<int16_t>(LookupResourceName(name));
    return number != 0;
}

WORD OpenExecutable() {
    if (Dos().dosVersion() < 3) return 0;  // no program path before DOS 3
    std::string program = Dos().programPath();
    if (program.empty() || program.size() >= RESOURCE_PATH_SIZE) return 0;
    char path[RESOURCE_PATH_SIZE];
    std::memcpy(path, program.c_str(), program.size() + 1);
    int fd = OpenFound(path);
    if (fd < 0) return 0;
    FileGuard guard(fd);
    long blockStart = ExecutableBlockStart(fd);
    if (blockStart < 0 || !ReadBlockState(fd, static_cast<uint64_t>(blockStart))) return 0;
    return RememberOpenHandle(guard.release(), true);
}

void ResetResourceFiles() {
    LoaderFiles& f = Files();
    for (int fd = 0; fd < static_cast<int>(std::size(f.open)); ++fd) {
        if (f.open[fd] != OpenKind::kClosed) Dos().closeFile(fd);
    }
    DropBlockState();
    f = LoaderFiles{};
}

}  // namespace tavix::res

using namespace tavix::res;

extern "C" {

WORD OpenResourceFile(const char* lpszName) {
    if (!lpszName) return OpenExecutable();
    // The name and a ".res" that may be added must fit the path buffer.
    const size_t length = strnlen(lpszName, RESOURCE_PATH_SIZE);
    const bool addExtension = !FileNameHasDot(lpszName);
    if (length + (addExtension ? 4 : 0) >= RESOURCE_PATH_SIZE) return 0;
    char path[RESOURCE_PATH_SIZE];
    std::memcpy(path, lpszName, length + 1);
    if (addExtension) std::memcpy(path + length, ".res", 5);
    int fd = OpenFound(path);
    if (fd < 0) return 0;
    FileGuard guard(fd);
    if (!ReadBlockState(fd, 0)) return 0;
    return RememberOpenHandle(guard.release(), false);
}

void CloseResourceFile(WORD hRes) {
    if (hRes == 0 || !IsOpenHandle(hRes)) return;
    ForgetStringsOf(hRes);
    Files().open[DosHandle(hRes)] = OpenKind::kClosed;
    Dos().closeFile(DosHandle(hRes));
}

int LookupResourceName(const char* lpszName) {
    // A numeric name is no string to compare.
    if (IS_INTRESOURCE(lpszName)) return 0;
    const LoaderFiles& f = Files();
    const std::string_view wanted(lpszName);
    ByteReader in(f.nameTable, f.nameTableSize);
    NameRecord record;
    while (!in.atEnd() && ReadNameRecord(in, record)) {
        if (NamesEqual(record.name, wanted)) return record.number;
    }
    return 0;
}

}  // extern "C"
