// The terminal machine's keyboard, mouse, clock, DOS, heap and speaker.
// Keys and mouse reports come from the decoder through the queues that
// readInput fills; the mouse is present whenever the machine is.
#include <limits.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "platform/dos_names.h"
#include "platform/terminal_capabilities.h"
#include "platform/terminal_clock.h"
#include "platform/terminal_machine.h"

namespace tavix::platform {
namespace {

constexpr int kMouseButtons = 3;

}  // namespace

// ---- Keyboard ---------------------------------------------------------------

std::optional<uint16_t> TerminalMachine::peekKey() {
    serviceSignals();
    // A program that polls without waiting still gets its screen shown.
    presentIfStale();
    lookForInput();
    readInput();
    // A keyboard check that finds no key lets the mouse move on; with a key
    // waiting the mouse stays where it is until the key has been read.
    mouseMayMove_ = keys_.empty();
    if (keys_.empty() || keys_.front().paste) return std::nullopt;
    return keys_.front().word;
}

uint16_t TerminalMachine::readKey() {
    serviceSignals();
    lookForInput();
    readInput();
    if (keys_.empty() || keys_.front().paste) return 0;
    const QueuedInput key = keys_.front();
    keys_.pop_front();
    shift_ = key.shift;
    return key.word;
}

std::string TerminalMachine::takePastedText() {
    if (keys_.empty() || !keys_.front().paste) return {};
    std::string text = std::move(keys_.front().text);
    keys_.pop_front();
    return text;
}

ScanCodeHook TerminalMachine::setScanCodeHook(ScanCodeHook hook) {
    return std::exchange(scanHook_, hook);
}

void TerminalMachine::act(terminal::DecodedEvent& event) {
    using Kind = terminal::DecodedEvent::Kind;
    switch (event.kind) {
        case Kind::Key:
            keys_.push_back({event.word, event.shift, false, {}});
            break;
        case Kind::Paste:
            keys_.push_back({0, event.shift, true, std::move(event.text)});
            break;
        case Kind::ScanCode:
            if (scanHook_) {
                // The hook runs before the BIOS has seen the code, so it
                // reads the shift state from before it.
                inHook_ = true;
                hookShift_ = event.shift;
                scanHook_(event.code);
                inHook_ = false;
                handlersRan_ = true;
            }
            break;
        case Kind::Mouse:
            queueMouse(event);
            break;
        case Kind::Break:
            if (ctrlBreak_) {
                ctrlBreak_();
                handlersRan_ = true;
            }
            break;
        case Kind::KittyReply:
            session_->pushKeyboardProtocol(terminal::kKittyFlags);
            decoder_.setKeyEvents(session_->keyboardProtocol());
            break;
        case Kind::ModeReport:
            if (event.mode == terminal::kSynchronizedUpdateMode) {
                presenter_.setSynchronizedUpdate(terminal::ModeSupported(event.flags));
            }
            break;
        case Kind::DeviceAttributes:
            awaitingReplies_ = false;
            break;
    }
}

// ---- Mouse ------------------------------------------------------------------

void TerminalMachine::queueMouse(const terminal::DecodedEvent& event) {
    ++mouseReports_;
    QueuedMouse report;
    report.state.x = std::clamp(event.x, minX_, std::max(minX_, maxX_));
    report.state.y = std::clamp(event.y, minY_, std::max(minY_, maxY_));
    report.state.buttons = event.buttons;
    report.shift = event.shift;
    const int before = mouseQueue_.empty() ? mouse_.buttons : mouseQueue_.back().state.buttons;
    report.buttonsChanged = report.state.buttons != before;
    for (int b = 0; b < kMouseButtons; ++b) {
        const bool was = (before >> b) & 1;
        const bool now = (report.state.buttons >> b) & 1;
        if (!was && now) presses_[b] = {presses_[b].count + 1, report.state.x, report.state.y};
        if (was && !now) releases_[b] = {releases_[b].count + 1, report.state.x, report.state.y};
    }
    if (!report.buttonsChanged && !mouseQueue_.empty() && !mouseQueue_.back().buttonsChanged) {
        mouseQueue_.back() = report;  // moves in a row: only the last counts
        return;
    }
    if (mouseQueue_.size() >= kMouseQueueLimit) {
        mouse_ = mouseQueue_.front().state;
        mouseQueue_.pop_front();
    }
    mouseQueue_.push_back(report);
}

MouseState TerminalMachine::mouseState() {
    if (mouseMayMove_ && !mouseQueue_.empty()) {
        mouse_ = mouseQueue_.front().state;
        shift_ = mouseQueue_.front().shift;
        mouseQueue_.pop_front();
        mouseSeen_ = true;
    }
    mouseMayMove_ = false;
    return mouse_;
}

bool TerminalMachine::mouseReset(int& buttons) {
    buttons = kMouseButtons;
    // The reset hides the cursor and brings the whole screen back as range.
    mouseShown_ = 0;
    for (auto& p : presses_) p = {};
    for (auto& r : releases_) r = {};
    minX_ = 0;
    minY_ = 0;
    maxX_ = (columns_ - 1) * 8;
    maxY_ = (rows_ - 1) * 8;
    mouse_.x = std::clamp(mouse_.x, minX_, maxX_);
    mouse_.y = std::clamp(mouse_.y, minY_, maxY_);
    return true;
}

ButtonCount TerminalMachine::mousePresses(int button) {
    if (button < 0 || button >= kMouseButtons) return {};
    return std::exchange(presses_[button], {0, presses_[button].x, presses_[button].y});
}

ButtonCount TerminalMachine::mouseReleases(int button) {
    if (button < 0 || button >= kMouseButtons) return {};
    return std::exchange(releases_[button], {0, releases_[button].x, releases_[button].y});
}

void TerminalMachine::setMouseLimits(int minX, int maxX, int minY, int maxY) {
    minX_ = minX;
    maxX_ = std::max(minX, maxX);
    minY_ = minY;
    maxY_ = std::max(minY, maxY);
    mouse_.x = std::clamp(mouse_.x, minX_, maxX_);
    mouse_.y = std::clamp(mouse_.y, minY_, maxY_);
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
    return OrOnShortMemory(false, [&] { return dos_.findFirst(pattern, attributes, data); });
}

std::string TerminalMachine::programPath() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof path) return {};
    return OrOnShortMemory(
        std::string(), [&] { return dos_.shownPath(std::string(path, static_cast<size_t>(n))); });
}

std::optional<std::string> TerminalMachine::environment(const char* name) {
    if (!name) return std::nullopt;
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    // In code page 437 like every name the program sees, so that a search
    // path with names code page 437 shows still leads to its files.
    return OrOnShortMemory(std::optional<std::string>(), [&] {
        bool exact = false;
        return std::optional<std::string>(HostNameToDos(value, exact));
    });
}

namespace {

void WriteAll(int fd, const char* text, size_t length) {
    while (length > 0) {
        const ssize_t n = write(fd, text, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text += n;
        length -= static_cast<size_t>(n);
    }
}

}  // namespace

void TerminalMachine::writeStandardOutput(const char* text) {
    if (!text) return;
    // The text belongs on the normal screen, where it stays after exit and
    // can be read while the program still waits for a key: the screen is
    // given back for good, the modes that read keys stay until the end.
    session_->leaveScreen();
    screenGivenBack_ = true;
    decoder_.setKeyEvents(false);
    // Without output processing a line feed would not return the carriage.
    const bool translate = isatty(STDOUT_FILENO);
    while (*text) {
        size_t length = 0;
        while (text[length] && !(translate && text[length] == '\n')) ++length;
        WriteAll(STDOUT_FILENO, text, length);
        text += length;
        if (*text == '\n') {
            WriteAll(STDOUT_FILENO, "\r\n", 2);
            ++text;
        }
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
