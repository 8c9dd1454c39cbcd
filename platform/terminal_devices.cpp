// The terminal machine's keyboard, mouse, clock, DOS, heap and speaker.
// Keys are the bytes the terminal sends, one key each, until the key
// decoder lands; there is no mouse yet.
#include <limits.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "platform/terminal_clock.h"
#include "platform/terminal_machine.h"

namespace tavix::platform {

// ---- Keyboard ---------------------------------------------------------------

std::optional<uint16_t> TerminalMachine::peekKey() {
    serviceSignals();
    // A program that polls without waiting still gets its screen shown.
    presentIfStale();
    readInput();
    if (keys_.empty()) return std::nullopt;
    return keys_.front();
}

uint16_t TerminalMachine::readKey() {
    serviceSignals();
    readInput();
    if (keys_.empty()) return 0;
    const uint16_t word = keys_.front();
    keys_.pop_front();
    return word;
}

ScanCodeHook TerminalMachine::setScanCodeHook(ScanCodeHook hook) {
    return std::exchange(scanHook_, hook);
}

// ---- Mouse ------------------------------------------------------------------

bool TerminalMachine::mouseReset(int& buttons) {
    buttons = 0;
    return false;
}

void TerminalMachine::setMouseTextCursor(uint16_t andMask, uint16_t xorMask) {
    mouseAnd_ = andMask;
    mouseXor_ = xorMask;
}

// ---- Clock ------------------------------------------------------------------

uint32_t TerminalMachine::ticks() {
    return clock_.ticks();
}

TimeOfDay TerminalMachine::timeOfDay() {
    return terminal::LocalTimeOfDay();
}

// ---- DOS --------------------------------------------------------------------

BreakHandler TerminalMachine::setCtrlCHandler(BreakHandler handler) {
    return std::exchange(ctrlC_, handler);
}

BreakHandler TerminalMachine::setCtrlBreakHandler(BreakHandler handler) {
    return std::exchange(ctrlBreak_, handler);
}

CriticalErrorHandler TerminalMachine::setCriticalErrorHandler(CriticalErrorHandler handler) {
    return dos_.setCriticalErrorHandler(handler);
}

long TerminalMachine::readFile(int handle, void* buffer, size_t bytes) {
    return dos_.readFile(handle, buffer, bytes);
}

long TerminalMachine::seekFile(int handle, long offset, int whence) {
    return dos_.seekFile(handle, offset, whence);
}

bool TerminalMachine::findFirst(const char* pattern, uint8_t attributes, FindData& data) {
    return dos_.findFirst(pattern, attributes, data);
}

std::string TerminalMachine::programPath() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof path) return {};
    return std::string(path, static_cast<size_t>(n));
}

std::optional<std::string> TerminalMachine::environment(const char* name) {
    if (!name) return std::nullopt;
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

void TerminalMachine::writeStandardOutput(const char* text) {
    if (!text) return;
    // The text belongs on the normal screen, where it stays after exit.
    session_->release();
    size_t length = 0;
    while (text[length]) ++length;
    while (length > 0) {
        const ssize_t n = write(STDOUT_FILENO, text, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text += n;
        length -= static_cast<size_t>(n);
    }
}

// ---- Heap -------------------------------------------------------------------

void* TerminalMachine::allocate(size_t bytes) {
    return std::calloc(1, bytes ? bytes : 1);
}

void TerminalMachine::release(void* block) {
    std::free(block);
}

// ---- Speaker ----------------------------------------------------------------

void TerminalMachine::outPort(uint16_t port, uint8_t value) {
    if (speaker_.outPort(port, value, terminal::MonotonicMilliseconds()) && session_->taken()) {
        static constexpr char kBell = '\a';
        session_->write(&kBell, 1);
    }
}

void TerminalMachine::delay(unsigned units) {
    // One unit is about a millisecond.
    timespec left = {static_cast<time_t>(units / 1000), static_cast<long>(units % 1000) * 1000000};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) serviceSignals();
}

}  // namespace tavix::platform
