// Timers: a list of (window, id) records in the order they were set, fired
// by the input poller when no key or mouse event waits. Intervals are whole
// BIOS ticks; a late timer fires once and counts its next interval from then.
//
// The tick count restarts at midnight. Due ticks are kept within the day and
// compared on the circle of one day's ticks: a timer is due when `now` lies
// less than half a day past its due tick. Intervals are far shorter than
// half a day, so timers keep firing across midnight.
#include <vector>

#include "msg/msg_internal.h"
#include "platform/machine.h"
#include "tavix.h"

namespace tavix::msg {
namespace {

struct TimerRecord {
    HWND hwnd;
    UINT id;
    WNDPROC lpfnTimer;
    UINT elapse;
    DWORD due;
};

ListNode* timers = nullptr;

constexpr uint32_t kDay = platform::kTicksPerDay;

uint32_t IntervalTicks(UINT elapse) {
    return (static_cast<uint32_t>(elapse) * 18 + 500) / 1000;
}

uint32_t TicksAfter(uint32_t now, uint32_t ticks) {
    return (now + ticks) % kDay;
}

bool IsDue(uint32_t now, uint32_t due) {
    return (now % kDay + kDay - due) % kDay < kDay / 2;
}

TimerRecord* Record(ListNode* node) {
    return static_cast<TimerRecord*>(node->data);
}

}  // namespace

std::optional<uint32_t> NextTimerDeadline() {
    std::optional<uint32_t> earliest;
    uint32_t now = GetTickCount();
    uint32_t soonest = 0;
    for (ListNode* n = timers; n; n = n->next) {
        uint32_t due = Record(n)->due;
        uint32_t wait = IsDue(now, due) ? 0 : (due + kDay - now % kDay) % kDay;
        if (!earliest || wait < soonest) {
            soonest = wait;
            earliest = due;
        }
    }
    return earliest;
}

void ResetTimers() {
    ListFreeAll(&timers, 1);
}

}  // namespace tavix::msg

using tavix::msg::Record;
using tavix::msg::TimerRecord;
using tavix::msg::timers;

extern "C" {

DWORD GetTickCount(void) {
    return tavix::platform::CurrentMachine().ticks();
}

DWORD GetTickCountAfter(UINT seconds) {
    return GetTickCount() + (182u * seconds + 5) / 10;
}

BOOL GetTime(int* hours, int* minutes, int* seconds) {
    tavix::platform::TimeOfDay t = tavix::platform::CurrentMachine().timeOfDay();
    if (hours) *hours = t.hours;
    if (minutes) *minutes = t.minutes;
    if (seconds) *seconds = t.seconds;
    return 1;
}

BOOL KillTimer(HWND hwnd, UINT id) {
    for (ListNode* n = timers; n; n = n->next) {
        if (Record(n)->hwnd == hwnd && Record(n)->id == id) {
            ListRemove(&timers, n);
            break;
        }
    }
    return 1;
}

BOOL KillWindowTimers(HWND hwnd) {
    for (ListNode* n = timers; n;) {
        ListNode* next = n->next;
        if (Record(n)->hwnd == hwnd) ListRemove(&timers, n);
        n = next;
    }
    return 1;
}

BOOL SetTimer(HWND hwnd, UINT id, UINT elapse, WNDPROC lpfnTimer) {
    KillTimer(hwnd, id);
    auto* record = static_cast<TimerRecord*>(emalloc(sizeof(TimerRecord)));
    if (!record) return 0;
    ListNode* node = ListNewNode(record);
    if (!node) {
        myfree(record);
        return 0;
    }
    record->hwnd = hwnd;
    record->id = id;
    record->lpfnTimer = lpfnTimer;
    record->elapse = elapse;
    record->due = tavix::msg::TicksAfter(GetTickCount(), tavix::msg::IntervalTicks(elapse));
    ListAppend(&timers, node);
    return 1;
}

BOOL FireDueTimers(void) {
    if (!timers) return 0;
    uint32_t now = GetTickCount();
    // Callbacks may set and kill timers: the records are taken first, and
    // each is looked up again before it fires.
    std::vector<TimerRecord*> records;
    for (ListNode* n = timers; n; n = n->next) records.push_back(Record(n));
    BOOL fired = 0;
    for (TimerRecord* record : records) {
        if (!ListFindData(timers, record) || !tavix::msg::IsDue(now, record->due)) continue;
        record->due = tavix::msg::TicksAfter(now, tavix::msg::IntervalTicks(record->elapse));
        fired = 1;
        if (record->lpfnTimer) {
            record->lpfnTimer(record->hwnd, WM_TIMER, static_cast<WPARAM>(record->id),
                              static_cast<LPARAM>(now));
        } else {
            PostQueueMessage(record->hwnd, WM_TIMER, static_cast<WPARAM>(record->id),
                             static_cast<LPARAM>(now), now);
        }
    }
    return fired;
}

}  // extern "C"
