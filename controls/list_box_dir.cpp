// LB_DIR: fills a list box with the files that match a DOS pattern, then
// optionally the subdirectories of the pattern's directory as "[name]" and
// the drives present as "[-C-]". A directory that cannot be read leaves the
// list as it was and answers LB_ERR.
#include <cstdio>
#include <cstring>
#include <string>

#include "controls/list_box.h"
#include "platform/machine.h"
#include "tavix.h"

namespace tavix::controls {
namespace {

// The pattern buffer of the directory search: 65 characters and the NUL.
constexpr size_t kPatternBytes = 66;
constexpr WORD kSearchAttributes = DDL_READONLY | DDL_HIDDEN | DDL_SYSTEM;
constexpr int kDriveLetters = 26;

void Add(HWND hwnd, const char* text) {
    SendMessage(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

// The pattern's directory part with "*.*" in place of its last component.
std::string EverythingIn(const char* pattern) {
    std::string buffer = pattern;
    const size_t slash = buffer.find_last_of("/\\");
    return (slash == std::string::npos ? std::string() : buffer.substr(0, slash + 1)) + "*.*";
}

}  // namespace

LRESULT ListBoxDir(HWND hwnd, const char* pattern, WORD mask) {
    wm::WindowRecord* w = ResolveListBox(hwnd);
    if (!w) return -1;
    // An over-long pattern would be cut short and list the wrong files.
    if (!pattern || std::strlen(pattern) >= kPatternBytes) return LB_ERR;
    auto& machine = platform::CurrentMachine();
    const std::string everything = EverythingIn(pattern);
    // A readable directory always answers a search for everything in it
    // with "." and ".."; one that answers nothing cannot be read.
    platform::FindData probe;
    if (!machine.findFirst(everything.c_str(), platform::kAttrDirectory, probe)) return LB_ERR;
    machine.findClose(probe);

    const bool wasNoRedraw = (w->style & LBS_NOREDRAW) != 0;
    w->style |= LBS_NOREDRAW;
    platform::FindData found;
    for (bool more = machine.findFirst(pattern, mask & kSearchAttributes, found); more;
         more = machine.findNext(found)) {
        if (found.attributes & platform::kAttrDirectory) continue;
        if ((mask & DDL_EXCLUSIVE) && found.attributes != (mask & 0xFF)) continue;
        Add(hwnd, found.name);
    }
    machine.findClose(found);
    if (mask & DDL_DIRECTORY) {
        for (bool more = machine.findFirst(everything.c_str(), platform::kAttrDirectory, found);
             more; more = machine.findNext(found)) {
            if (!(found.attributes & platform::kAttrDirectory) ||
                std::strcmp(found.name, ".") == 0) {
                continue;
            }
            const std::string entry = std::string("[") + found.name + "]";
            Add(hwnd, entry.c_str());
        }
        machine.findClose(found);
    }
    if (mask & DDL_DRIVES) {
        const DWORD drives = GetDriveMask();
        for (int i = 0; i < kDriveLetters; ++i) {
            if (!(drives & (1UL << i))) continue;
            char entry[8];
            std::snprintf(entry, sizeof entry, "[-%c-]", 'A' + i);
            Add(hwnd, entry);
        }
    }
    if ((w = ResolveListBox(hwnd)) == nullptr) return -1;
    // No item is current after filling; the list is drawn that way.
    InfoOf(w).curSel = -1;
    InfoOf(w).topIndex = 0;
    if (!wasNoRedraw) w->style &= ~LBS_NOREDRAW;
    PaintListBox(hwnd, 1);
    return 1;
}

}  // namespace tavix::controls

// The machine knows its drives; selecting each in turn, as DOS would need,
// could prompt for absent floppies.
extern "C" DWORD GetDriveMask(void) {
    return tavix::platform::CurrentMachine().driveMask();
}
