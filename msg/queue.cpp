// The one message queue: a ring of 256 MSG slots that readers fill lazily
// through the idle hook. Posting, peeking with window filters and ranges,
// and the waiting readers.
//
// A full ring refuses the new message: the post returns 0 and the pending
// messages stay as they were. Input never meets a full ring, because the
// poller only runs when the ring is empty.
#include <algorithm>
#include <cstring>

#include "msg/msg_internal.h"
#include "msg/send.h"
#include "platform/machine.h"
#include "wm/wm_internal.h"

namespace tavix::msg {
namespace {

// Keeps pending messages in one heap-allocated ring shared by the C functions below.
// CreateMessageQueue must run before a post can succeed; posts write at writeIndex and removals
// advance readIndex. Readers go through PeekQueueHead, which lets the idle hook add entries when
// the ring is empty, and the blocking readers alternate that look with WaitForEvents. Equal
// indices can mean empty or full, so the empty flag decides which.
struct Queue {
    WORD writeIndex = 0;
    WORD readIndex = 0;
    WORD capacity = 0;
    WORD elementSize = 0;
    MSG* buffer = nullptr;
    DWORD empty = 1;
};

Queue queue;
BOOL (*idleHook)(MSG*) = nullptr;
UINT lastRemoved = 0;
InputDeadlineHook inputDeadline = nullptr;

// Wraps 255 to 0. Capacity is 0 until the buffer exists, so callers must first know that there is
// a buffer or a pending entry.
WORD Next(WORD index) {
    return static_cast<WORD>((index + 1) % queue.capacity);
}

bool IsFull() {
    return !queue.empty && queue.writeIndex == queue.readIndex;
}

// Both bounds are inclusive, and a nonzero hwnd also accepts messages for its child windows.
bool Matches(const MSG& m, HWND hwnd, UINT min, UINT max) {
    if (m.message < min || m.message > max) return false;
    return hwnd == 0 || m.hwnd == hwnd || IsChild(hwnd, m.hwnd);
}

}  // namespace

void CreateMessageQueue() {
    if (queue.buffer) return;
    queue.buffer = static_cast<MSG*>(emalloc(kQueueSlots * sizeof(MSG)));
    queue.capacity = kQueueSlots;
    queue.elementSize = sizeof(MSG);
    queue.writeIndex = queue.readIndex = 0;
    queue.empty = 1;
}

int PendingMessageCount() {
    if (queue.empty) return 0;
    int count = queue.writeIndex - queue.readIndex;
    // Equal indices mean a full ring here, since the empty case has returned, so 0 becomes 256;
    // readIndex 250 and writeIndex 4 give -246 + 256 = 10.
    return count <= 0 ? count + queue.capacity : count;
}

UINT LastRemovedMessage() {
    return lastRemoved;
}

void SetInputDeadlineHook(InputDeadlineHook hook) {
    inputDeadline = hook;
}

// The input deadline hook survives a reset; posts are refused until CreateMessageQueue runs again.
void ResetQueue() {
    myfree(queue.buffer);
    queue = Queue{};
    idleHook = nullptr;
    lastRemoved = 0;
}

void WaitForEvents() {
    std::optional<uint32_t> deadline = NextTimerDeadline();
    // With no hook, or nullopt from it, the timer deadline stands; if neither exists, the machine
    // gets no deadline.
    if (std::optional<uint32_t> input = inputDeadline ? inputDeadline() : std::nullopt) {
        deadline = deadline ? std::min(*deadline, *input) : *input;
    }
    platform::CurrentMachine().waitForInput(deadline);
}

}  // namespace tavix::msg

using tavix::msg::queue;

extern "C" {

BOOL PostQueueMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD time) {
    if (!queue.buffer || tavix::msg::IsFull()) return 0;
    queue.buffer[queue.writeIndex] = MSG{hwnd, message, wParam, lParam, time, 0};
    queue.writeIndex = tavix::msg::Next(queue.writeIndex);
    queue.empty = 0;
    return 1;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd != HWND_BROADCAST) return PostQueueMessage(hwnd, message, wParam, lParam, 0);
    // Becomes 1 once one receiver's copy fits, so success does not mean that all copies were
    // queued.
    BOOL posted = 0;
    for (HWND receiver : tavix::msg::BroadcastReceivers()) {
        if (PostQueueMessage(receiver, message, wParam, lParam, 0)) posted = 1;
    }
    return posted;
}

void PostQuitMessage(int exitCode) {
    PostMessage(HWND_BROADCAST, WM_QUIT, static_cast<WPARAM>(exitCode), 0);
}

IDLEHOOK SetIdleHook(IDLEHOOK hook) {
    IDLEHOOK previous = tavix::msg::idleHook;
    tavix::msg::idleHook = hook;
    return previous;
}

UINT PeekQueueHead(MSG* lpMsg) {
    // The hook's return value is ignored: the second look at the empty flag tells whether anything
    // was queued.
    if (queue.empty && tavix::msg::idleHook) {
        MSG scratch = {};
        tavix::msg::idleHook(lpMsg ? lpMsg : &scratch);
    }
    if (queue.empty || !queue.buffer) return 0;
    if (lpMsg) *lpMsg = queue.buffer[queue.readIndex];
    // A removed entry in the middle reads as 0xFFFF, never as 0.
    return queue.buffer[queue.readIndex].message ? queue.buffer[queue.readIndex].message
                                                 : WM_REMOVED;
}

UINT RemoveQueueHead(MSG* lpMsg) {
    MSG head = {};
    while (PeekQueueHead(&head) == 0) tavix::msg::WaitForEvents();
    if (lpMsg) *lpMsg = head;
    queue.readIndex = tavix::msg::Next(queue.readIndex);
    // Without this, a drained ring would look full to IsFull and refuse every post.
    if (queue.readIndex == queue.writeIndex) queue.empty = 1;
    tavix::msg::lastRemoved = head.message;
    return head.message;
}

BOOL PeekMessage(MSG* lpMsg, HWND hwnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT remove) {
    MSG head = {};
    if (PeekQueueHead(&head) == 0) return 0;
    if (wMsgFilterMin == 0 && wMsgFilterMax == 0) {
        // Cannot wait, because the peek above found an entry.
        if (remove == PM_REMOVE) RemoveQueueHead(&head);
        if (lpMsg) *lpMsg = head;
        return 1;
    }
    for (WORD i = queue.readIndex, n = 0; n < tavix::msg::PendingMessageCount();
         i = tavix::msg::Next(i), ++n) {
        MSG& entry = queue.buffer[i];
        if (!tavix::msg::Matches(entry, hwnd, wMsgFilterMin, wMsgFilterMax)) continue;
        if (lpMsg) *lpMsg = entry;
        // Marked in place so that the other entries keep their order; the slot still counts as
        // pending until readIndex passes it.
        if (remove == PM_REMOVE) entry.message = WM_REMOVED;
        return 1;
    }
    return 0;
}

BOOL GetMessage(MSG* lpMsg, HWND hwnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
    MSG m = {};
    while (!PeekMessage(&m, hwnd, wMsgFilterMin, wMsgFilterMax, PM_REMOVE)) {
        tavix::msg::WaitForEvents();
    }
    if (lpMsg) *lpMsg = m;
    return m.message == WM_QUIT ? 0 : 1;
}

}  // extern "C"
