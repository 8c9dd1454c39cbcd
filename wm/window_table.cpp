// The window table: handles are slot index + 1 into an array of record
// pointers that starts with 256 slots and doubles when full. Handles of
// destroyed windows are reused, lowest first. This file also owns the global
// z-order list (every window but the desktop, topmost first).
#include <cstring>

#include "tavix.h"
#include "wm/wm_internal.h"

namespace tavix::wm {
namespace {

constexpr WORD kInitialSlots = 256;

struct WindowTable {
    WORD slotCount = 0;
    WindowRecord** slots = nullptr;
};

WindowTable table;
WindowRecord* zOrderHead = nullptr;
bool anyMaximized = false;

// Doubles the table. On failure the old array stays in use, intact.
bool GrowTable() {
    uint32_t newCount = table.slotCount ? table.slotCount * 2u : kInitialSlots;
    if (newCount > 0xFFFE) newCount = 0xFFFE;  // 0xFFFF is the broadcast handle
    if (newCount <= table.slotCount) return false;
    auto** slots = static_cast<WindowRecord**>(emalloc(newCount * sizeof(WindowRecord*)));
    if (!slots) return false;
    if (table.slots) {
        std::memcpy(slots, table.slots, table.slotCount * sizeof(WindowRecord*));
        myfree(table.slots);
    }
    table.slots = slots;
    table.slotCount = static_cast<WORD>(newCount);
    return true;
}

}  // namespace

WindowRecord* Resolve(HWND hwnd) {
    if (hwnd == 0 || hwnd > table.slotCount) return nullptr;
    return table.slots[hwnd - 1];
}

WORD TableSlotCount() {
    return table.slotCount;
}

WindowRecord* ZOrderHead() {
    return zOrderHead;
}
void SetZOrderHead(WindowRecord* head) {
    zOrderHead = head;
}

bool AnyWindowMaximized() {
    return anyMaximized;
}
void SetAnyWindowMaximized(bool maximized) {
    anyMaximized = maximized;
}

WindowRecord* AllocWindowRecord() {
    if (!table.slots && !GrowTable()) return nullptr;
    auto* record = static_cast<WindowRecord*>(emalloc(sizeof(WindowRecord)));
    if (!record) return nullptr;
    record->pNextZ = zOrderHead;
    zOrderHead = record;

    WORD slot = 0;
    while (slot < table.slotCount && table.slots[slot]) ++slot;
    if (slot == table.slotCount && !GrowTable()) {
        // No room and no memory for a larger table: undo and fail the creation.
        zOrderHead = record->pNextZ;
        myfree(record);
        return nullptr;
    }
    table.slots[slot] = record;
    record->hwnd = static_cast<HWND>(slot + 1);
    return record;
}

void RemoveFromZOrder(WindowRecord* record) {
    for (WindowRecord** link = &zOrderHead; *link; link = &(*link)->pNextZ) {
        if (*link == record) {
            *link = record->pNextZ;
            record->pNextZ = nullptr;
            return;
        }
    }
}

void FreeWindowRecord(HWND hwnd, BOOL release) {
    WindowRecord* record = Resolve(hwnd);
    if (!record) return;
    if (record->style & WS_MAXIMIZE) anyMaximized = false;
    RemoveFromZOrder(record);
    UnlinkFromParent(record);
    if (!release) return;
    myfree(record->title);
    myfree(record->extraBytes);
    table.slots[hwnd - 1] = nullptr;
    myfree(record);
}

void ResetWindowTable() {
    for (WORD slot = 0; slot < table.slotCount; ++slot) {
        WindowRecord* record = table.slots[slot];
        if (!record) continue;
        myfree(record->title);
        myfree(record->extraBytes);
        myfree(record);
    }
    myfree(table.slots);
    table = WindowTable{};
    zOrderHead = nullptr;
    anyMaximized = false;
}

}  // namespace tavix::wm
