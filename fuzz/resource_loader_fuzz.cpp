// Feeds random blocks to the resource loader and the dialog-template reader:
// as a ".res" file, and as the block behind the running program's ELF image
// (or, when the input is an ELF file itself, as the program). Every loader
// runs on every resource the block's entries name, and on a few names and
// numbers besides; the menu template and accelerator readers, and the menu
// and accelerator loaders, run on every entry whatever its type, and every
// dialog template becomes a dialog box that is destroyed at once. The files
// live in memory, in a virtual machine whose file calls serve them.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/virtual_machine.h"
#include "res/accelerator_template.h"
#include "res/block_format.h"
#include "res/menu_template.h"
#include "tavix.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A machine with two files, "/data.res" and the program "/bin/app", both
// read from memory with a position per open descriptor.
class MemoryFiles : public tavix::vm::VirtualMachine {
  public:
    MemoryFiles() : VirtualMachine({.programPath = "/bin/app"}) {}

    void setFiles(Bytes res, Bytes program) {
        files_[0] = std::move(res);
        files_[1] = std::move(program);
    }

    int openFile(const char* path) override {
        int file = which(path);
        if (file < 0) return -1;
        for (int fd = 3; fd < kDescriptors; ++fd) {
            if (open_[fd].file < 0) {
                open_[fd] = {file, 0};
                return fd;
            }
        }
        return -1;
    }
    long readFile(int fd, void* buffer, size_t bytes) override {
        Open* o = find(fd);
        if (!o) return -1;
        const Bytes& f = files_[o->file];
        if (o->position >= static_cast<long>(f.size())) return 0;
        size_t n = std::min(bytes, f.size() - static_cast<size_t>(o->position));
        std::memcpy(buffer, f.data() + o->position, n);
        o->position += static_cast<long>(n);
        return static_cast<long>(n);
    }
    long seekFile(int fd, long offset, int whence) override {
        Open* o = find(fd);
        if (!o) return -1;
        long base = whence == SEEK_SET   ? 0
                    : whence == SEEK_CUR ? o->position
                                         : static_cast<long>(files_[o->file].size());
        if (offset > 0 && base > LONG_MAX - offset) return -1;
        if (base + offset < 0) return -1;
        o->position = base + offset;
        return o->position;
    }
    long tellFile(int fd) override {
        Open* o = find(fd);
        return o ? o->position : -1;
    }
    void closeFile(int fd) override {
        if (Open* o = find(fd)) o->file = -1;
    }
    bool fileExists(const char* path) override { return which(path) >= 0; }

  private:
    static constexpr int kDescriptors = 64;
    struct Open {
        int file = -1;
        long position = 0;
    };

    static int which(const char* path) {
        if (!path) return -1;
        if (std::strcmp(path, "/data.res") == 0 || std::strcmp(path, "data.res") == 0) return 0;
        if (std::strcmp(path, "/bin/app") == 0) return 1;
        return -1;
    }
    Open* find(int fd) {
        if (fd < 0 || fd >= kDescriptors || open_[fd].file < 0) return nullptr;
        return &open_[fd];
    }

    Bytes files_[2];
    Open open_[kDescriptors];
};

// A 64-bit ELF header whose section table ends at 128 and no segments.
Bytes ElfAround(const uint8_t* data, size_t size) {
    Bytes b(128, 0);
    const uint8_t ident[] = {0x7F, 'E', 'L', 'F', 2, 1, 1};
    std::memcpy(b.data(), ident, sizeof ident);
    b[40] = 64;  // section headers at 64
    b[58] = 64;  // of 64 bytes
    b[60] = 1;   // one of them
    b.insert(b.end(), data, data + size);
    return b;
}

struct Target {
    uint16_t type;
    int16_t number;
};

// Runs the pure template readers on one entry's data (as much of it as the
// input holds).
void ReadTemplates(const uint8_t* data, size_t size) {
    std::vector<tavix::res::MenuTemplateEntry> entries;
    tavix::res::ReadMenuTemplate(data, size, entries);
    tavix::res::AcceleratorTemplate pairs;
    tavix::res::ReadAcceleratorTemplate(data, size, pairs);
}

// The resources the block's entries name, as the loader would walk them.
std::vector<Target> Entries(const uint8_t* data, size_t size) {
    std::vector<Target> targets;
    tavix::res::ByteReader in(data, size);
    tavix::res::ResourceHeader header;
    if (!tavix::res::ReadHeader(in, header)) return targets;
    while (targets.size() < 8) {
        tavix::res::ResourceEntry entry;
        if (!tavix::res::ReadEntry(in, entry)) break;
        targets.push_back({entry.type, entry.number});
        const size_t at = in.position();
        ReadTemplates(data + at, std::min<size_t>(entry.size, size - at));
        if (!in.skip(entry.size)) break;
    }
    return targets;
}

int loadedIcons = 0;
// Icons are never unloaded; past this many the fuzzer stops loading more,
// so that a long run does not grow without end.
constexpr int kMaxLoadedIcons = 4000;

void Exercise(WORD h, const std::vector<Target>& targets) {
    const char* names[] = {"MdiMenuInit", "A", "Frame", "SelfMenu", ""};
    for (const char* name : names) {
        LookupResourceName(name);
        for (WORD type : {RT_MENU, RT_DIALOG, RT_ICON, RT_ACCELERATOR}) {
            myfree(LoadResourceData(h, type, name));
        }
    }
    char text[256];
    for (const Target& t : targets) {
        const char* number = MAKEINTRESOURCE(t.number);
        myfree(LoadResourceData(h, t.type, number));
        // Whatever the entry's type: a menu built is destroyed at once, and
        // a table too, so that nothing piles up over a run.
        DestroyMenu(LoadMenu(h, number));
        DestroyMenu(LoadPopupMenu(h, number));
        DestroyAcceleratorTable(LoadAccelerators(h, number));
        // The whole template is checked before anything is created.
        if (HWND dlg = CreateDialog(h, number, 0, nullptr)) DestroyWindow(dlg);
        if (t.type == RT_ICON && loadedIcons < kMaxLoadedIcons) {
            WORD icon = LoadIcon(h, MAKEINTRESOURCE(t.number));
            if (icon > 5) ++loadedIcons;
            DrawIcon(-2, 20, icon);
        }
    }
    for (WORD id : {0x21, 0x2F, 0x30, 0x0, 0xFFFF}) {
        LoadString(h, id, text, 5);
        LoadString(h, id, text, 255);
    }
    myfree(LoadResourceData(h, RT_STRINGDIR, nullptr));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MemoryFiles* machine = [] {
        auto* m = new MemoryFiles();
        tavix::platform::UseMachine(m);
        InitWindowSystem();
        return m;
    }();
    const bool isElf = size >= 4 && std::memcmp(data,
                                                "\x7F"
                                                "ELF",
                                                4) == 0;
    machine->setFiles(Bytes(data, data + size),
                      isElf ? Bytes(data, data + size) : ElfAround(data, size));
    const std::vector<Target> targets = Entries(data, size);

    WORD h = OpenResourceFile("data");
    if (h) Exercise(h, targets);
    CloseResourceFile(h);
    Exercise(0, targets);
    WORD self = OpenResourceFile(nullptr);
    if (self) Exercise(self, targets);
    CloseResourceFile(self);
    return 0;
}
