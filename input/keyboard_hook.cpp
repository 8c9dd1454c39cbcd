// The keyboard-interrupt hook: it sees every scan code before the BIOS does
// and counts lone Alt taps (Alt pressed once, without typematic repeat,
// nothing else pressed or released meanwhile, no Shift or Ctrl held), which
// the input poller turns into WM_MENUKEY. It touches nothing but its two
// counters and the pending menu-key count, which it owns.
#include "input/input_internal.h"
#include "msg/key_codes.h"
#include "platform/machine.h"
#include "tavix.h"

namespace tavix::input {
namespace {

constexpr uint8_t kExtendedPrefix = 0xE0;
constexpr uint8_t kAltMake = 0x38;
constexpr uint8_t kReleaseBit = 0x80;

struct HookState {
    uint8_t altMakes = 0;  // Alt make codes since the last Alt release
    uint8_t otherKey = 0;  // another key went down or up since the first
    uint8_t option = 0;    // non-zero: the hook is left alone
    bool installed = false;
    platform::ScanCodeHook previous = nullptr;
};

HookState hook;
// Lone Alt taps not yet taken by the poller.
int pendingMenuKeys = 0;

void KeyboardHook(uint8_t scan) {
    if (scan == kExtendedPrefix) {
        // The prefix alone says nothing; the code after it is counted.
    } else if ((scan & ~kReleaseBit) == kAltMake) {
        if (scan & kReleaseBit) {
            // The BIOS has not seen this release yet, so its shift flags
            // still show what was held with Alt.
            const uint8_t flags = platform::CurrentMachine().shiftState() & 0xFF;
            if (hook.altMakes == 1 && !hook.otherKey &&
                (flags & msg::kShiftModifiers) == msg::kShiftAlt) {
                AddPendingMenuKey();
            }
            hook.altMakes = 0;
        } else {
            if (hook.altMakes == 0) hook.otherKey = 0;
            // Held long enough the count would wrap back to 1; it stops at
            // the top instead.
            if (hook.altMakes < UINT8_MAX) ++hook.altMakes;
        }
    } else {
        hook.otherKey = 1;
    }
    if (hook.previous) hook.previous(scan);
}

}  // namespace

void AddPendingMenuKey() {
    ++pendingMenuKeys;
}

int PendingMenuKeys() {
    return pendingMenuKeys;
}

// The poller takes one menu key at a time.
bool TakePendingMenuKey() {
    if (pendingMenuKeys <= 0) return false;
    --pendingMenuKeys;
    return true;
}

void RemoveKeyboardHook() {
    ::RemoveKeyboardHook();
}

void ResetKeyboardHook() {
    hook = HookState{};
    pendingMenuKeys = 0;
}

}  // namespace tavix::input

using tavix::input::hook;

extern "C" {

void InstallKeyboardHook(void) {
    if (hook.option) return;
    auto& machine = tavix::platform::CurrentMachine();
    const tavix::platform::ScanCodeHook previous =
        machine.setScanCodeHook(tavix::input::KeyboardHook);
    // Installed again by a later InitWindowSystem, the hook must not chain
    // to itself.
    if (previous != tavix::input::KeyboardHook) hook.previous = previous;
    hook.installed = true;
    hook.altMakes = 0;
    hook.otherKey = 0;
}

void RemoveKeyboardHook(void) {
    if (hook.option || !hook.installed) return;
    tavix::platform::CurrentMachine().setScanCodeHook(hook.previous);
    hook.installed = false;
}

void SetKeyboardHookOption(BOOL flag) {
    hook.option = flag ? 1 : 0;
}

}  // extern "C"
