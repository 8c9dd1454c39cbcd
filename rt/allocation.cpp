// The one allocator of the window system. Every record it keeps comes from
// emalloc and goes back through myfree, so every caller gets zero-filled
// memory and running out of memory is handled here alone: first the windows
// are asked to give memory back, then the program stops with a message. The
// C++ run-time's allocations (the containers the window system and the
// terminal machine keep) end in the same stop, through its new handler.
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>

#include "platform/machine.h"
#include "rt/rt_internal.h"
#include "tavix.h"

namespace tavix::rt {
namespace {

// The wParam of the low-memory broadcast.
constexpr WPARAM kCompactingRatio = 8;
constexpr const char kOutOfMemoryText[] = "\a\aOut of Memory!!!\n";

// What the allocator is doing about a failed request. Window procedures run
// during the broadcast, and the shutdown sequence and the exit handlers run
// during the stop; any of them may allocate. A request that fails while one
// failure is already being handled returns null at once: a second broadcast
// from inside the first could recurse without end, and a second stop would
// call exit from inside exit. Callers check for null in any case.
enum class Recovery { kIdle, kBroadcasting, kStopping };
Recovery recovery = Recovery::kIdle;

OutOfMemoryHooks hooks = {};

// Marks the broadcast for its whole length and ends it on every path.
class BroadcastScope {
  public:
    BroadcastScope() { recovery = Recovery::kBroadcasting; }
    ~BroadcastScope() { recovery = Recovery::kIdle; }
    BroadcastScope(const BroadcastScope&) = delete;
    BroadcastScope& operator=(const BroadcastScope&) = delete;
};

[[noreturn]] void OutOfMemoryStop() {
    // Never reset: the program ends here.
    recovery = Recovery::kStopping;
    if (hooks.shutDown) hooks.shutDown();
    auto& machine = platform::CurrentMachine();
    machine.writeStandardOutput(kOutOfMemoryText);
    // One keystroke, straight from the BIOS: the window system is down.
    while (!machine.peekKey()) machine.waitForInput(std::nullopt);
    machine.readKey();
    std::exit(1);
}

// The run-time's allocations fail: the same stop as for emalloc. During the
// stop itself they fail as the run-time has them fail (std::bad_alloc), and
// the machine answers its calls with their failure results.
void OnRunTimeAllocationFailure() {
    // While the machine is still being made there is nothing to stop on;
    // the machine's choice reports the shortage itself.
    if (!platform::MachineChosen()) throw std::bad_alloc();
    if (recovery != Recovery::kStopping) OutOfMemoryStop();
    std::set_new_handler(nullptr);
}

}  // namespace

// The run-time's failures join the stop at start-up, unless the application
// has a new handler of its own.
void InstallOutOfMemoryHooks(const OutOfMemoryHooks& given) {
    hooks = given;
    if (!std::get_new_handler()) std::set_new_handler(OnRunTimeAllocationFailure);
}

}  // namespace tavix::rt

extern "C" {

// The size is a size_t rather than a 16-bit count: screen-sized blocks of a
// large terminal exceed 64 KiB and must not fail for that. A size of 0 goes
// to the heap unchanged.
void* emalloc(size_t size) {
    using tavix::rt::Recovery;
    // The machine's heap hands out zero-filled blocks.
    if (void* block = tavix::platform::CurrentMachine().allocate(size)) return block;
    if (tavix::rt::recovery != Recovery::kIdle) return nullptr;

    LRESULT answer = 0;
    if (tavix::rt::hooks.askWindowsForMemory) {
        tavix::rt::BroadcastScope scope;
        answer = tavix::rt::hooks.askWindowsForMemory(tavix::rt::kCompactingRatio);
    }
    // A window gave memory back: one more attempt, and no third.
    if (answer != 0) return tavix::platform::CurrentMachine().allocate(size);
    tavix::rt::OutOfMemoryStop();
}

void myfree(void* block) {
    if (block) tavix::platform::CurrentMachine().release(block);
}

// A null text has nothing to copy and gives null.
char* estrdup(const char* text) {
    if (!text) return nullptr;
    size_t bytes = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(emalloc(bytes));
    if (copy) std::memcpy(copy, text, bytes);
    return copy;
}

}  // extern "C"
