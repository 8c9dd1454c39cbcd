// The terminal session: saved modes, raw mode, entering and leaving the
// alternate screen, the exit handler, and writes that survive EINTR and
// partial writes.
#include "platform/terminal_session.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/terminal_signals.h"

namespace tavix::platform::terminal {
namespace {

TerminalSession* active = nullptr;
bool exitHandlerRegistered = false;

// Runs before the static objects that may own the machine are destroyed, so
// the terminal is back even when the program ends through std::exit.
// A terminating signal that sent the program down the exit path ends it
// here, once the terminal is back.
void RestoreAtExit() {
    if (active) active->release();
    if (const int sig = SignalToEndBy()) DieBy(sig);
}

bool WriteAll(int fd, const char* bytes, size_t length) {
    while (length > 0) {
        ssize_t n = ::write(fd, bytes, length);
        if (n > 0) {
            bytes += n;
            length -= static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Someone made the terminal non-blocking: wait until it drains.
            pollfd p = {fd, POLLOUT, 0};
            if (poll(&p, 1, -1) < 0 && errno != EINTR) return false;
            continue;
        }
        return false;
    }
    return true;
}

// The restore bytes with the keyboard protocol's pop before them when it is
// on; built without allocating, for the way out when memory has run out.
struct RestoreBytes {
    explicit RestoreBytes(bool keyboardProtocol) {
        if (keyboardProtocol) append(kKeyboardProtocolPop);
        append(kRestoreBytes);
    }
    void append(const char* text) {
        const size_t length = std::strlen(text);
        std::memcpy(bytes + size, text, length);
        size += length;
    }
    const char* data() const { return bytes; }
    char bytes[sizeof kKeyboardProtocolPop + sizeof kRestoreBytes] = {};
    size_t size = 0;
};

}  // namespace

termios RawModes(const termios& saved) {
    termios raw = saved;
    raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_oflag &= ~OPOST;
    raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    return raw;
}

std::unique_ptr<TerminalSession> TerminalSession::Open(int inFd, int outFd, bool ownsFd) {
    termios saved;
    if (active || !isatty(inFd) || !isatty(outFd) || tcgetattr(inFd, &saved) != 0 ||
        !InstallSignalHandlers()) {
        if (ownsFd) close(inFd);
        return nullptr;
    }
    std::unique_ptr<TerminalSession> session(new TerminalSession(inFd, outFd, ownsFd, saved));
    active = session.get();
    if (!exitHandlerRegistered) {
        std::atexit(RestoreAtExit);
        exitHandlerRegistered = true;
    }
    session->take();
    return session;
}

TerminalSession::TerminalSession(int inFd, int outFd, bool ownsFd, const termios& saved)
    : inFd_(inFd), outFd_(outFd), ownsFd_(ownsFd), saved_(saved) {}

TerminalSession::~TerminalSession() {
    release();
    UninstallSignalHandlers();
    active = nullptr;
    if (ownsFd_) close(inFd_);
}

void TerminalSession::take() {
    SignalHold hold;
    // The restore data is in place before the modes change, so a signal at
    // any point from here on finds something to restore.
    keyboardProtocol_ = false;
    const RestoreBytes restore(false);
    const termios raw = RawModes(saved_);
    ArmRestore(inFd_, outFd_, saved_, raw, restore.data(), restore.size);
    tcsetattr(inFd_, TCSADRAIN, &raw);
    WriteAll(outFd_, kEnterBytes, sizeof(kEnterBytes) - 1);
    taken_ = true;
    screenShown_ = true;
}

void TerminalSession::release() {
    if (!taken_) return;
    SignalHold hold;
    // A signal handler may have given the terminal back already.
    if (RestoreArmed()) {
        const RestoreBytes restore(keyboardProtocol_);
        if (screenShown_) WriteAll(outFd_, restore.data(), restore.size);
        tcsetattr(inFd_, TCSADRAIN, &saved_);
    }
    DisarmRestore();
    keyboardProtocol_ = false;
    taken_ = false;
    screenShown_ = false;
}

void TerminalSession::leaveScreen() {
    if (!taken_ || !screenShown_) return;
    SignalHold hold;
    if (RestoreArmed()) {
        const RestoreBytes restore(keyboardProtocol_);
        WriteAll(outFd_, restore.data(), restore.size);
        // From here on a signal restores the modes alone.
        SetRestoreBytes("", 0);
    }
    keyboardProtocol_ = false;
    screenShown_ = false;
}

void TerminalSession::pushKeyboardProtocol(int flags) {
    if (!taken_ || !screenShown_ || keyboardProtocol_) return;
    SignalHold hold;
    // The pop joins the restore bytes before the push goes out.
    const RestoreBytes restore(true);
    SetRestoreBytes(restore.data(), restore.size);
    keyboardProtocol_ = true;
    char push[24];
    const int length = std::snprintf(push, sizeof push, "\x1b[>%du", flags);
    WriteAll(outFd_, push, static_cast<size_t>(length));
}

bool TerminalSession::write(const char* bytes, size_t length) {
    WriteScope scope;
    return WriteAll(outFd_, bytes, length);
}

bool TerminalSession::windowSize(int& rows, int& columns) const {
    winsize size = {};
    if (ioctl(outFd_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
        if (ioctl(inFd_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
            return false;
        }
    }
    rows = size.ws_row;
    columns = size.ws_col;
    return true;
}

}  // namespace tavix::platform::terminal
