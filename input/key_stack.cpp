// The key stack: key codes the program pushes back for GetKey and the input
// poller to read before the keyboard (key simulation, pasting, the
// character behind a 257). It starts with room for 100 codes and doubles
// whenever it is full; it never shrinks.
//
// The entries are 16-bit key codes rather than bytes, so that a pasted
// character of 80h or above can wait behind its 257 exactly as a typed one
// does; PushKey and PushKeys push characters as before.
#include <cstring>

#include "input/input_internal.h"
#include "platform/machine.h"
#include "tavix.h"

namespace tavix::input {
namespace {

constexpr int kInitialCapacity = 100;

struct KeyStack {
    uint16_t* codes = nullptr;
    int capacity = 0;
    int16_t top = -1;
    bool created = false;
};

KeyStack stack;

bool Grow() {
    const int bigger = stack.capacity * 2;
    auto* codes = static_cast<uint16_t*>(emalloc(static_cast<size_t>(bigger) * sizeof(uint16_t)));
    if (!codes) return false;
    std::memcpy(codes, stack.codes, static_cast<size_t>(stack.capacity) * sizeof(uint16_t));
    myfree(stack.codes);
    stack.codes = codes;
    stack.capacity = bigger;
    return true;
}

}  // namespace

void InitKeyStack() {
    ::InitKeyStack();
}

bool KeyStackEmpty() {
    return stack.top < 0;
}

uint16_t GetKey() {
    return ::GetKey();
}

bool PushKeyCode(uint16_t code) {
    ::InitKeyStack();
    if (!stack.codes) return false;
    // The index is 16-bit: a stack as deep as that takes no more.
    if (stack.top == INT16_MAX) return false;
    if (stack.top + 1 >= stack.capacity && !Grow()) return false;
    stack.codes[++stack.top] = code;
    return true;
}

int KeyStackCapacity() {
    return stack.capacity;
}

void ResetKeyStack() {
    myfree(stack.codes);
    stack = KeyStack{};
}

}  // namespace tavix::input

using tavix::input::stack;

extern "C" {

WORD InitKeyStack(void) {
    if (stack.created) return 1;
    stack.codes =
        static_cast<uint16_t*>(emalloc(tavix::input::kInitialCapacity * sizeof(uint16_t)));
    // Without memory the stack stays uncreated and the next use tries again.
    if (!stack.codes) return 1;
    stack.capacity = tavix::input::kInitialCapacity;
    stack.top = -1;
    stack.created = true;
    return 1;
}

WORD GetKey(void) {
    InitKeyStack();
    if (stack.top < 0) {
        auto& machine = tavix::platform::CurrentMachine();
        WORD key;
        while ((key = ReadKey()) == 0) machine.waitForInput(std::nullopt);
        return key;
    }
    return stack.codes[stack.top--];
}

int PushKey(int ch) {
    tavix::input::PushKeyCode(static_cast<uint8_t>(ch));
    return ch;
}

BOOL PushKeys(const char* keys) {
    if (!keys) return 1;
    for (size_t i = std::strlen(keys); i-- > 0;) PushKey(static_cast<uint8_t>(keys[i]));
    return 1;
}

}  // extern "C"
