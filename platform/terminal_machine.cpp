// The terminal machine's core: taking the terminal, presenting video memory,
// reading the terminal and sleeping in poll(2) until input or a deadline,
// and acting on the signals the handlers recorded.
//
// Exit codes: a terminating signal (SIGTERM, SIGHUP, SIGINT) ends the
// program through std::exit(128 + signal number), so that exit handlers run
// and the terminal is restored; a terminal that hangs up ends it the same
// way as SIGHUP (129).
#include "platform/terminal_machine.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/terminal_capabilities.h"
#include "platform/terminal_clock.h"
#include "platform/terminal_signals.h"

namespace tavix::platform {
namespace {

constexpr Cell kBlank = MakeCell(' ', 0x07);
constexpr int kDefaultRows = 25;
constexpr int kDefaultColumns = 80;

}  // namespace

std::unique_ptr<Machine> CreateTerminalMachine() {
    return TerminalMachine::Create(STDIN_FILENO, STDOUT_FILENO);
}

std::unique_ptr<TerminalMachine> TerminalMachine::Create(int inFd, int outFd) {
    auto session = terminal::TerminalSession::Open(inFd, outFd);
    if (!session) return nullptr;
    return std::unique_ptr<TerminalMachine>(new TerminalMachine(std::move(session)));
}

TerminalMachine::TerminalMachine(std::unique_ptr<terminal::TerminalSession> session)
    : session_(std::move(session)) {
    colour_ = terminal::TerminalHasColour(std::getenv("TERM"), std::getenv("NO_COLOR"),
                                          std::getenv("COLORTERM"));
    int rows = kDefaultRows;
    int columns = kDefaultColumns;
    session_->windowSize(rows, columns);
    rows_ = std::clamp(rows, 1, kMaxRows);
    columns_ = std::clamp(columns, 1, kMaxColumns);
    mode_ = colour_ ? 3 : 7;
    if (mode_ == 7) cursorStart_ = 12, cursorEnd_ = 13;
    presenter_.setMonochrome(mode_ == 7);
    clearScreen();
}

TerminalMachine::~TerminalMachine() = default;

bool TerminalMachine::resizePending() const {
    return terminal::ResizePending();
}

bool TerminalMachine::takeResize() {
    return terminal::TakeResize();
}

void TerminalMachine::clearScreen() {
    video_.assign(static_cast<size_t>(rows_) * columns_, kBlank);
}

void TerminalMachine::serviceSignals() {
    if (const int sig = terminal::TakeTerminationSignal()) std::exit(128 + sig);
    if (terminal::TakeContinued() && session_->taken()) {
        // Whoever had the terminal while the process was stopped may have
        // changed its modes and its screen.
        session_->take();
        presenter_.forget();
    }
}

void TerminalMachine::present() {
    serviceSignals();
    if (!session_->taken()) {
        // The terminal was given back for standard output; take it again.
        session_->take();
        presenter_.forget();
    }
    Frame frame;
    frame.cells = video_.data();
    frame.rows = rows_;
    frame.columns = columns_;
    frame.cursorRow = cursorRow_;
    frame.cursorCol = cursorCol_;
    frame.cursorStart = cursorStart_;
    frame.cursorEnd = cursorEnd_;
    frame.mouseShown = mouseShown_ > 0;
    frame.mouseRow = mouse_.y / 8;
    frame.mouseCol = mouse_.x / 8;
    frame.mouseAnd = mouseAnd_;
    frame.mouseXor = mouseXor_;
    output_.clear();
    presenter_.present(frame, output_);
    if (!output_.empty()) session_->write(output_.data(), output_.size());
    lastPresent_ = terminal::MonotonicMilliseconds();
}

void TerminalMachine::presentIfStale() {
    if (terminal::MonotonicMilliseconds() - lastPresent_ >= kBusyPresentMilliseconds) present();
}

void TerminalMachine::readInput() {
    if (hungUp_) return;
    uint8_t buffer[kKeyQueueLimit];
    const size_t room = kKeyQueueLimit - std::min(keys_.size(), kKeyQueueLimit);
    if (room == 0) return;
    ssize_t n;
    do {
        n = read(session_->inFd(), buffer, room);
    } while (n < 0 && errno == EINTR);
    // Until the key decoder arrives every byte is one key: character b with
    // scan code 0.
    for (ssize_t i = 0; i < n; ++i) keys_.push_back(buffer[i]);
}

void TerminalMachine::waitForInput(std::optional<uint32_t> untilTick) {
    present();
    for (;;) {
        serviceSignals();
        readInput();
        if (!keys_.empty()) return;
        int timeout = -1;
        if (untilTick) {
            timeout = terminal::MillisecondsUntil(ticks(), *untilTick);
            if (timeout == 0) return;
        }
        pollfd fds[2] = {{session_->inFd(), POLLIN, 0}, {terminal::WakeFd(), POLLIN, 0}};
        const int ready = poll(fds, 2, timeout);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents & POLLIN) {
            // A signal: whatever it was, the caller looks again.
            terminal::DrainWake();
            serviceSignals();
            return;
        }
        if (fds[0].revents & POLLIN) {
            readInput();
            if (!keys_.empty()) return;
            // Readable but nothing came: the terminal has gone.
            hungUp_ = true;
        }
        if (hungUp_ || (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
            std::exit(128 + SIGHUP);
        }
        // A timeout, or a wake-up before the deadline's tick: look again.
    }
}

}  // namespace tavix::platform
