// The clipboard: one private copy of the last text put on it, in the one
// format the system knows, "CF_TEXT". Opening it is a plain lock with an
// owner, not tied to a window's lifetime, so the handles given here are
// recorded as they are and never resolved.
#include <cstdint>
#include <cstring>
#include <iterator>

#include "rt/rt_internal.h"
#include "tavix.h"

namespace tavix::rt {
namespace {

struct ClipboardFormat {
    UINT id;
    const char* name;
};

constexpr ClipboardFormat kFormats[] = {{CF_TEXT, "CF_TEXT"}};

constexpr uint8_t kClipboardOpen = 0x01;

// Owned by this file alone; all zero when the program starts.
struct ClipboardState {
    char* data;  // private copy of the text last set, or null
    UINT format;
    HWND owner;  // the window that opened the clipboard last
    HWND viewer;
    uint8_t flags;
};
ClipboardState clipboard;

const ClipboardFormat* FindFormat(UINT format) {
    for (const auto& entry : kFormats) {
        if (entry.id == format) return &entry;
    }
    return nullptr;
}

}  // namespace

void ResetClipboard() {
    myfree(clipboard.data);
    clipboard = ClipboardState{};
}

}  // namespace tavix::rt

extern "C" {

BOOL OpenClipboard(HWND hwnd) {
    auto& clipboard = tavix::rt::clipboard;
    if (clipboard.flags & tavix::rt::kClipboardOpen) return 0;
    clipboard.owner = hwnd;
    clipboard.flags |= tavix::rt::kClipboardOpen;
    return 1;
}

// The owner stays recorded after closing.
BOOL CloseClipboard(void) {
    tavix::rt::clipboard.flags &= static_cast<uint8_t>(~tavix::rt::kClipboardOpen);
    return 1;
}

// Works whether or not the clipboard is open.
BOOL EmptyClipboard(void) {
    myfree(tavix::rt::clipboard.data);
    tavix::rt::clipboard.data = nullptr;
    return 1;
}

// The copy is made before the old text goes: setting the clipboard to the
// text it already holds then reads live memory, and a copy that fails for
// want of memory (or a null text) leaves the previous text in place.
char* SetClipboardData(UINT format, const char* text) {
    if (!tavix::rt::FindFormat(format)) return nullptr;
    char* copy = estrdup(text);
    if (!copy) return nullptr;
    EmptyClipboard();
    tavix::rt::clipboard.format = format;
    tavix::rt::clipboard.data = copy;
    return copy;
}

// The caller reads the text in place and must not free it.
char* GetClipboardData(UINT format) {
    if (!tavix::rt::clipboard.data || !tavix::rt::FindFormat(format)) return nullptr;
    return tavix::rt::clipboard.data;
}

// 0 asks for the first format; any format gives the one after it, 0 at the
// end of the table.
UINT EnumClipboardFormats(UINT format) {
    const auto& formats = tavix::rt::kFormats;
    if (format == 0) return formats[0].id;
    for (size_t i = 0; i + 1 < std::size(formats); ++i) {
        if (formats[i].id == format) return formats[i + 1].id;
    }
    return 0;
}

// Copies at most maxLength characters and fills the rest of the maxLength
// bytes with zeros. A buffer too short for the name and its terminator gets
// the name cut at maxLength characters with no terminator; the length is
// counted within the buffer, so it is never read past.
int GetClipboardFormatName(UINT format, char* buffer, int maxLength) {
    const auto* entry = tavix::rt::FindFormat(format);
    if (!entry || !buffer || maxLength <= 0) return 0;
    size_t room = static_cast<size_t>(maxLength);
    std::strncpy(buffer, entry->name, room);
    return static_cast<int>(strnlen(buffer, room));
}

HWND GetClipboardOwner(void) {
    return tavix::rt::clipboard.owner;
}

HWND GetClipboardViewer(void) {
    return tavix::rt::clipboard.viewer;
}

// The viewer is only recorded; no message is ever sent to it.
HWND SetClipboardViewer(HWND hwnd) {
    HWND previous = tavix::rt::clipboard.viewer;
    tavix::rt::clipboard.viewer = hwnd;
    return previous;
}

}  // extern "C"
