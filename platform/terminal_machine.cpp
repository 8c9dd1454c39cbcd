// The terminal machine's core: taking the terminal, presenting video memory,
// reading and decoding the terminal and sleeping in poll(2) until input, a
// deadline or the decoder's timeout, and acting on the signals the handlers
// recorded.
//
// A terminating signal (SIGTERM, SIGHUP, SIGINT) ends the program through
// std::exit, so that exit handlers run and the terminal is restored, and the
// process then dies by that signal; a terminal that hangs up ends it the
// same way as SIGHUP.
#include "platform/terminal_machine.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <new>

#include "platform/terminal_capabilities.h"
#include "platform/terminal_clipboard.h"
#include "platform/terminal_clock.h"
#include "platform/terminal_signals.h"

namespace tavix::platform {
namespace {

constexpr Cell kBlank = MakeCell(' ', 0x07);
constexpr int kDefaultRows = 25;
constexpr int kDefaultColumns = 80;

[[noreturn]] void EndBy(int sig) {
    terminal::EndBySignalAtExit(sig);
    std::exit(128 + sig);
}

}  // namespace

std::unique_ptr<Machine> CreateTerminalMachine(TerminalRefusal& refusal) {
    refusal = TerminalRefusal::kNone;
    int inFd = STDIN_FILENO;
    int outFd = STDOUT_FILENO;
    bool ownsFd = false;
    if (!isatty(inFd) || !isatty(outFd)) {
        inFd = outFd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (inFd < 0) {
            refusal = TerminalRefusal::kNoTerminal;
            return nullptr;
        }
        ownsFd = true;
    }
    if (!terminal::TerminalAddressesCursor(std::getenv("TERM"))) {
        if (ownsFd) close(inFd);
        refusal = TerminalRefusal::kNoCursorAddressing;
        return nullptr;
    }
    try {
        auto machine = TerminalMachine::Create(inFd, outFd, ownsFd);
        if (!machine) refusal = TerminalRefusal::kNoTerminal;
        return machine;
    } catch (const std::bad_alloc&) {
        refusal = TerminalRefusal::kOutOfMemory;
        return nullptr;
    }
}

std::unique_ptr<TerminalMachine> TerminalMachine::Create(int inFd, int outFd, bool ownsFd) {
    auto session = terminal::TerminalSession::Open(inFd, outFd, ownsFd);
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
    presenter_.setUtf8(terminal::LocaleIsUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"),
                                              std::getenv("LANG")));
    // Decoding one read never needs more room than this.
    decoded_.reserve(2 * kKeyQueueLimit);
    presenter_.setRepeat(
        terminal::TerminalRepeats(std::getenv("TERM"), std::getenv("XTERM_VERSION"),
                                  std::getenv("TERM_PROGRAM"), std::getenv("TMUX")));
    clipboardWrites_ =
        terminal::TerminalClipboardWrites(std::getenv("TAVIX_OSC52"), std::getenv("TERM"),
                                          std::getenv("TERM_PROGRAM"), std::getenv("TMUX"));
    clearScreen();
}

TerminalMachine::~TerminalMachine() = default;

bool TerminalMachine::resizePending() const {
    return terminal::ResizePending();
}

bool TerminalMachine::takeResize() {
    if (!terminal::TakeResize()) return false;
    int rows = rows_;
    int columns = columns_;
    if (!session_->windowSize(rows, columns)) return false;
    rows = std::clamp(rows, 1, kMaxRows);
    columns = std::clamp(columns, 1, kMaxColumns);
    if (rows == rows_ && columns == columns_) return false;
    // Video memory takes the new size, cleared, as after a change of the
    // line count; the presenter then writes the whole screen. Without the
    // memory for it the screen keeps its size.
    const bool resized = OrOnShortMemory(false, [&] {
        video_.assign(static_cast<size_t>(rows) * columns, kBlank);
        return true;
    });
    if (!resized) {
        presenter_.forget();
        return false;
    }
    rows_ = rows;
    columns_ = columns;
    written_.addAll();
    return true;
}

void TerminalMachine::clearScreen() {
    video_.assign(static_cast<size_t>(rows_) * columns_, kBlank);
    written_.addAll();
}

void TerminalMachine::takeTerminal() {
    session_->take();
    presenter_.forget();
    // Whoever has the terminal now answers the queries afresh.
    presenter_.setSynchronizedUpdate(false);
    awaitingReplies_ = true;
    // The keyboard protocol is on again only once the terminal answers the
    // query that taking it sent.
    decoder_.setKeyEvents(false);
}

void TerminalMachine::serviceSignals() {
    if (const int sig = terminal::TakeTerminationSignal()) EndBy(sig);
    if (terminal::TakeContinued() && session_->taken() && !screenGivenBack_) {
        // Whoever had the terminal while the process was stopped may have
        // changed its modes and its screen.
        takeTerminal();
    }
}

void TerminalMachine::present() {
    serviceSignals();
    if (screenGivenBack_) return;
    if (!session_->taken()) {
        // The terminal was given back for standard output; take it again.
        takeTerminal();
    }
    if (awaitingReplies_) awaitReplies();
    Frame frame;
    frame.cells = video_.data();
    frame.rows = rows_;
    frame.columns = columns_;
    frame.cursorRow = cursorRow_;
    frame.cursorCol = cursorCol_;
    frame.cursorStart = cursorStart_;
    frame.cursorEnd = cursorEnd_;
    frame.mouseShown = mouseShown_ > 0 && mouseSeen_;
    frame.mouseRow = mouse_.y / 8;
    frame.mouseCol = mouse_.x / 8;
    frame.mouseAnd = mouseAnd_;
    frame.mouseXor = mouseXor_;
    frame.firstRow = written_.first;
    frame.lastRow = written_.last;
    written_.clear();
    output_.clear();
    const bool presented = OrOnShortMemory(false, [&] {
        presenter_.present(frame, output_);
        return true;
    });
    if (!presented) {
        // What the terminal shows is no longer known; the next one repaints.
        presenter_.forget();
        output_.clear();
    }
    if (!output_.empty()) {
        session_->write(output_.data(), output_.size());
        ++writes_;
    }
    lastPresent_ = terminal::MonotonicMilliseconds();
}

void TerminalMachine::offerClipboardText(const char* text, size_t length) {
    // A terminal given back to the shell is no longer the program's to
    // write to; a text that cannot be encoded for want of memory stays on
    // the window system's clipboard alone.
    if (!session_->taken() || screenGivenBack_) return;
    std::string sequence;
    const bool encoded = OrOnShortMemory(false, [&] {
        return terminal::AppendClipboardWrite(sequence, text, length, clipboardWrites_);
    });
    if (encoded) session_->write(sequence.data(), sequence.size());
}

void TerminalMachine::presentIfStale() {
    if (terminal::MonotonicMilliseconds() - lastPresent_ >= kBusyPresentMilliseconds) present();
}

ssize_t TerminalMachine::readInput() {
    const int64_t now = terminal::MonotonicMilliseconds();
    ssize_t n = -1;
    if (!hungUp_ && inputReady_) {
        uint8_t buffer[kKeyQueueLimit];
        // Each byte makes at most one queued key, so the queue never grows
        // past its limit; the rest waits in the terminal.
        const size_t room = kKeyQueueLimit - std::min(keys_.size(), kKeyQueueLimit);
        if (room > 0) {
            do {
                n = read(session_->inFd(), buffer, room);
            } while (n < 0 && errno == EINTR);
            // An error other than "nothing yet" ends the input like end of file.
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) n = 0;
            // A short read took all there was.
            if (n < static_cast<ssize_t>(room)) inputReady_ = false;
        }
        if (n > 0) decoded(buffer, static_cast<size_t>(n), now);
    }
    decoded(nullptr, 0, now);
    return n;
}

void TerminalMachine::decoded(const uint8_t* bytes, size_t length, int64_t now) {
    // Input that cannot be decoded for want of memory is lost.
    OrOnShortMemory(false, [&] {
        if (length > 0) {
            decoder_.feed(bytes, length, now, decoded_);
        } else {
            decoder_.timeout(now, decoded_);
        }
        for (terminal::DecodedEvent& event : decoded_) act(event);
        return true;
    });
    decoded_.clear();
}

void TerminalMachine::lookForInput() {
    if (inputReady_ || hungUp_ || !keys_.empty()) return;
    const int64_t now = terminal::MonotonicMilliseconds();
    if (now - lastLook_ < kBusyLookMilliseconds) return;
    lastLook_ = now;
    pollfd fd = {session_->inFd(), POLLIN, 0};
    if (poll(&fd, 1, 0) > 0 && (fd.revents & (POLLIN | POLLHUP | POLLERR))) inputReady_ = true;
}

void TerminalMachine::awaitReplies() {
    const int64_t until = terminal::MonotonicMilliseconds() + kReplyWaitMilliseconds;
    while (awaitingReplies_ && !hungUp_) {
        const int64_t left = until - terminal::MonotonicMilliseconds();
        if (left <= 0) break;
        pollfd fd = {session_->inFd(), POLLIN, 0};
        const int ready = poll(&fd, 1, static_cast<int>(left));
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        inputReady_ = true;
        const ssize_t n = readInput();
        if (n == 0) hungUp_ = true;
        if (n < 0) break;  // no room for more input: the keys go first
    }
    awaitingReplies_ = false;
}

std::optional<int> TerminalMachine::decoderTimeout() const {
    const std::optional<int64_t> due = decoder_.deadline();
    if (!due) return std::nullopt;
    const int64_t left = *due - terminal::MonotonicMilliseconds();
    return static_cast<int>(std::clamp<int64_t>(left, 0, INT32_MAX));
}

void TerminalMachine::waitForInput(std::optional<uint32_t> untilTick) {
    present();
    handlersRan_ = false;
    // Reports already waiting are news only to a program that took the
    // last one offered; one that does not read the mouse is woken by new
    // reports alone, so it does not spin while they wait.
    const bool lastOfferTaken = !mouseMayMove_;
    const uint64_t reportsBefore = mouseReports_;
    auto mouseNews = [&] {
        return mouseReports_ != reportsBefore || (lastOfferTaken && !mouseQueue_.empty());
    };
    for (;;) {
        serviceSignals();
        readInput();
        if (keyWaiting() || mouseNews() || handlersRan_) break;
        int timeout = -1;
        if (untilTick) {
            timeout = terminal::MillisecondsUntil(ticks(), *untilTick);
            if (timeout == 0) break;
        }
        // A lone Esc (or any unfinished sequence) is resolved on time.
        if (const std::optional<int> decoder = decoderTimeout()) {
            timeout = timeout < 0 ? *decoder : std::min(timeout, *decoder);
        }
        pollfd fds[2] = {{session_->inFd(), POLLIN, 0}, {terminal::WakeFd(), POLLIN, 0}};
        const int ready = poll(fds, 2, timeout);
        lastLook_ = terminal::MonotonicMilliseconds();
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[1].revents & POLLIN) {
            // A signal (a resize among them): whatever it was, the caller
            // looks again.
            terminal::DrainWake();
            serviceSignals();
            break;
        }
        if (fds[0].revents & POLLIN) {
            // Readable but nothing came: the terminal has gone. Bytes that
            // only began a sequence make nothing yet.
            inputReady_ = true;
            if (readInput() == 0) hungUp_ = true;
            if (keyWaiting() || mouseNews() || handlersRan_) break;
        }
        if (hungUp_ || (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
            EndBy(SIGHUP);
        }
        // A timeout, a sequence still unfinished, or a wake-up before the
        // deadline's tick: look again.
    }
    // Coming back for input lets the mouse move on to its next report,
    // unless a key goes first.
    if (!keyWaiting()) mouseMayMove_ = true;
}

}  // namespace tavix::platform
