// Accelerator tables: up to 64 blocks of key-to-command pairs, the current
// table and the window that receives its commands. The translation of keys
// through them sits with the menus, which it opens.
//
// The current table is kept as its slot, not as a pointer into it, so
// destroying it can never leave a reader with a freed block.
#include <algorithm>

#include "msg/msg_internal.h"

namespace tavix::msg {
namespace {

static_assert(sizeof(ACCELERATOR) == 4);
static_assert((ACCEL_MAX_PAIRS + 1) * sizeof(ACCELERATOR) == ACCEL_TABLE_BYTES);

struct AcceleratorState {
    ACCELERATOR* tables[ACCEL_MAX_TABLES] = {};
    int current = -1;  // slot of the current table, -1 = none
    HWND target = 0;
};

AcceleratorState& State() {
    static AcceleratorState state;
    return state;
}

// The slot of a handle that names a table, or -1.
int SlotOf(HACCEL hAccel) {
    if (hAccel < 1 || hAccel > ACCEL_MAX_TABLES) return -1;
    return State().tables[hAccel - 1] ? hAccel - 1 : -1;
}

}  // namespace

ACCELERATOR* AcceleratorPairs(HACCEL hAccel) {
    const int slot = SlotOf(hAccel);
    return slot < 0 ? nullptr : State().tables[slot];
}

const ACCELERATOR* CurrentAcceleratorTable() {
    const AcceleratorState& s = State();
    return s.current < 0 ? nullptr : s.tables[s.current];
}

HWND AcceleratorTarget() {
    return State().target;
}

void ResetAcceleratorTables() {
    for (ACCELERATOR* table : State().tables) myfree(table);
    State() = AcceleratorState{};
}

}  // namespace tavix::msg

HACCEL CreateAcceleratorTable(void) {
    ACCELERATOR** tables = tavix::msg::State().tables;
    ACCELERATOR** free = std::find(tables, tables + ACCEL_MAX_TABLES, nullptr);
    if (free == tables + ACCEL_MAX_TABLES) return 0;
    auto* block = static_cast<ACCELERATOR*>(emalloc(ACCEL_TABLE_BYTES));
    if (!block) return 0;
    *free = block;
    return static_cast<HACCEL>(free - tables + 1);
}

BOOL DestroyAcceleratorTable(HACCEL hAccel) {
    const int slot = tavix::msg::SlotOf(hAccel);
    if (slot < 0) return 0;
    auto& s = tavix::msg::State();
    myfree(s.tables[slot]);
    s.tables[slot] = nullptr;
    if (s.current == slot) s.current = -1;
    return 1;
}

BOOL SelectAcceleratorTable(HACCEL hAccel) {
    auto& s = tavix::msg::State();
    if (hAccel == 0) {
        s.current = -1;
        return 1;
    }
    const int slot = tavix::msg::SlotOf(hAccel);
    if (slot < 0) return 0;
    s.current = slot;
    return 1;
}

BOOL AddAccelerator(WORD command, WORD key) {
    auto& s = tavix::msg::State();
    if (s.current < 0 || key == 0) return 0;
    ACCELERATOR* pairs = s.tables[s.current];
    int n = 0;
    for (; pairs[n].key != 0; ++n) {
        if (pairs[n].key == key) {
            pairs[n].command = command;
            return 1;
        }
    }
    // The pair after the last one must stay 0, the end of the table.
    if (n >= ACCEL_MAX_PAIRS) return 0;
    pairs[n] = {key, command};
    pairs[n + 1] = {0, 0};
    return 1;
}

void SetAcceleratorTarget(HWND hwnd) {
    tavix::msg::State().target = hwnd;
}

const ACCELERATOR* FindAccelerator(const ACCELERATOR* table, WORD key) {
    if (!table || key == 0) return nullptr;
    for (; table->key != 0; ++table) {
        if (table->key == key) return table;
    }
    return nullptr;
}
