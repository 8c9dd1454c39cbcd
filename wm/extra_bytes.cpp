// Application extra bytes: a block of a 16-bit count n followed by n bytes,
// read and written in elements of the access width (element i of width w
// occupies bytes w*i to w*i+w-1 and exists when i < n / w). The count sits
// in a header of pointer size, so the bytes start aligned: a pointer kept
// in them (SetWindowLongPtr) is aligned as the machine, and a leak checker
// scanning the heap, expect.
#include <cstring>

#include "tavix.h"
#include "wm/wm_internal.h"

namespace tavix::wm {
namespace {

constexpr size_t kCountBytes = sizeof(void*);

// The address of element index of the given width, or null when missing.
uint8_t* Element(HWND hwnd, int index, size_t width) {
    WindowRecord* w = Resolve(hwnd);
    if (!w || !w->extraBytes || index < 0) return nullptr;
    WORD n;
    std::memcpy(&n, w->extraBytes, sizeof n);
    if (static_cast<unsigned>(index) >= n / width) return nullptr;
    return w->extraBytes + kCountBytes + static_cast<size_t>(index) * width;
}

template <typename T>
T Read(HWND hwnd, int index) {
    T value = 0;
    if (uint8_t* p = Element(hwnd, index, sizeof(T))) std::memcpy(&value, p, sizeof value);
    return value;
}

template <typename T>
T Write(HWND hwnd, int index, T value) {
    uint8_t* p = Element(hwnd, index, sizeof(T));
    if (!p) return 0;
    T previous;
    std::memcpy(&previous, p, sizeof previous);
    std::memcpy(p, &value, sizeof value);
    return previous;
}

}  // namespace
}  // namespace tavix::wm

using tavix::wm::Resolve;
using tavix::wm::WindowRecord;

extern "C" {

BOOL AllocWindowExtraBytes(HWND hwnd, WORD n) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 0;
    auto* block = static_cast<uint8_t*>(emalloc(n + tavix::wm::kCountBytes));
    if (!block) return 0;
    std::memcpy(block, &n, sizeof n);
    // The allocator may have sent messages; the window may be gone.
    w = Resolve(hwnd);
    if (!w) {
        myfree(block);
        return 0;
    }
    myfree(w->extraBytes);
    w->extraBytes = block;
    return 1;
}

void* GetWindowExtraPtr(HWND hwnd) {
    WindowRecord* w = Resolve(hwnd);
    return (w && w->extraBytes) ? w->extraBytes + tavix::wm::kCountBytes : nullptr;
}

BYTE GetWindowByte(HWND hwnd, int index) {
    return tavix::wm::Read<BYTE>(hwnd, index);
}
BYTE SetWindowByte(HWND hwnd, int index, BYTE value) {
    return tavix::wm::Write<BYTE>(hwnd, index, value);
}

WORD GetWindowWord(HWND hwnd, int index) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 0;
    switch (index) {
        case GWW_ID:
            return w->id;
        case GWW_HWNDPARENT:
            return w->pParent ? w->pParent->hwnd : 0;
        case GWW_HINSTANCE: {
            ClassRecord* c = GetClassRecord(w->classIndex);
            return c ? c->hInstance : 0;
        }
        default:
            return tavix::wm::Read<WORD>(hwnd, index);
    }
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 0;
    switch (index) {
        case GWW_ID: {
            WORD previous = w->id;
            w->id = value;
            return previous;
        }
        case GWW_HWNDPARENT:
            // Re-parenting is SetParent's job; this index only reads.
            return w->pParent ? w->pParent->hwnd : 0;
        case GWW_HINSTANCE: {
            ClassRecord* c = GetClassRecord(w->classIndex);
            if (!c) return 0;
            WORD previous = c->hInstance;
            c->hInstance = value;
            return previous;
        }
        default:
            return tavix::wm::Write<WORD>(hwnd, index, value);
    }
}

LONG_PTR GetWindowLong(HWND hwnd, int index) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 0;
    switch (index) {
        case GWL_STATE:
            return static_cast<LONG_PTR>(w->state);
        case GWL_STYLE:
            return static_cast<LONG_PTR>(w->style);
        case GWL_WNDPROC:
            return reinterpret_cast<LONG_PTR>(w->wndProc);
        default:
            return tavix::wm::Read<LONG>(hwnd, index);
    }
}

LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value) {
    WindowRecord* w = Resolve(hwnd);
    if (!w) return 0;
    switch (index) {
        case GWL_STATE: {
            LONG_PTR previous = static_cast<LONG_PTR>(w->state);
            w->state = static_cast<DWORD>(value);
            return previous;
        }
        case GWL_STYLE: {
            LONG_PTR previous = static_cast<LONG_PTR>(w->style);
            w->style = static_cast<DWORD>(value);
            return previous;
        }
        case GWL_WNDPROC: {
            LONG_PTR previous = reinterpret_cast<LONG_PTR>(w->wndProc);
            w->wndProc = reinterpret_cast<WNDPROC>(value);
            return previous;
        }
        default:
            return tavix::wm::Write<LONG>(hwnd, index, static_cast<LONG>(value));
    }
}

LONG GetWindowExtraLong(HWND hwnd, int index) {
    return tavix::wm::Read<LONG>(hwnd, index);
}
LONG SetWindowExtraLong(HWND hwnd, int index, LONG value) {
    return tavix::wm::Write<LONG>(hwnd, index, value);
}

void* GetWindowLongPtr(HWND hwnd, int index) {
    return tavix::wm::Read<void*>(hwnd, index);
}
void* SetWindowLongPtr(HWND hwnd, int index, void* value) {
    return tavix::wm::Write<void*>(hwnd, index, value);
}

}  // extern "C"
