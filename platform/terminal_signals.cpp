// The signal handlers of the terminal machine and the state they share with
// it: flags, a self-pipe, and the restore data prepared before any handler
// can need it (so that a handler only writes and calls tcsetattr).
#include "platform/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iterator>

#include "platform/terminal_session.h"

namespace tavix::platform::terminal {
namespace {

volatile sig_atomic_t terminationSignal = 0;
volatile sig_atomic_t continued = 0;
volatile sig_atomic_t resized = 0;

// The restore data; written only while restoreArmed is 0.
volatile sig_atomic_t restoreArmed = 0;
int restoreModesFd = -1;
int restoreOutFd = -1;
termios restoreModes;

int wakePipe[2] = {-1, -1};
bool installed = false;

constexpr int kTerminating[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int kFatal[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT, SIGSYS};
constexpr int kOthers[] = {SIGTSTP, SIGCONT, SIGWINCH};

struct sigaction previousTerminating[std::size(kTerminating)];
struct sigaction previousFatal[std::size(kFatal)];
struct sigaction previousOthers[std::size(kOthers)];

void Wake() {
    if (wakePipe[1] < 0) return;
    const char byte = 0;
    ssize_t ignored = write(wakePipe[1], &byte, 1);  // a full pipe already wakes
    (void)ignored;
}

void WriteRestoreBytes(int fd) {
    const char* p = kRestoreBytes;
    size_t left = sizeof(kRestoreBytes) - 1;
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        left -= static_cast<size_t>(n);
    }
}

void OnTerminate(int sig) {
    const int savedErrno = errno;
    if (terminationSignal != 0) {
        // The program has not come back to the machine since the first one:
        // do not wait for it any longer.
        RestoreFromSignal();
        _exit(128 + sig);
    }
    terminationSignal = sig;
    Wake();
    errno = savedErrno;
}

void OnFatal(int sig) {
    // SA_RESETHAND has put the default action back; raising the signal again
    // delivers it as soon as this handler returns.
    RestoreFromSignal();
    raise(sig);
}

void OnStop(int) {
    const int savedErrno = errno;
    RestoreFromSignal();
    raise(SIGSTOP);
    errno = savedErrno;
}

void OnContinue(int) {
    const int savedErrno = errno;
    continued = 1;
    Wake();
    errno = savedErrno;
}

void OnResize(int) {
    const int savedErrno = errno;
    resized = 1;
    Wake();
    errno = savedErrno;
}

void Install(int sig, void (*handler)(int), int flags, struct sigaction& previous) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // The stop and continue handlers must not run inside each other.
    sigaddset(&action.sa_mask, SIGTSTP);
    sigaddset(&action.sa_mask, SIGCONT);
    action.sa_flags = flags;
    sigaction(sig, &action, &previous);
}

bool MakePipe() {
    if (pipe(wakePipe) != 0) return false;
    for (int fd : wakePipe) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    return true;
}

}  // namespace

bool InstallSignalHandlers() {
    if (installed) return true;
    if (!MakePipe()) return false;
    terminationSignal = 0;
    continued = 0;
    resized = 0;
    for (size_t i = 0; i < std::size(kTerminating); ++i) {
        Install(kTerminating[i], OnTerminate, SA_RESTART, previousTerminating[i]);
    }
    for (size_t i = 0; i < std::size(kFatal); ++i) {
        Install(kFatal[i], OnFatal, SA_RESETHAND, previousFatal[i]);
    }
    Install(SIGTSTP, OnStop, SA_RESTART, previousOthers[0]);
    Install(SIGCONT, OnContinue, SA_RESTART, previousOthers[1]);
    Install(SIGWINCH, OnResize, SA_RESTART, previousOthers[2]);
    installed = true;
    return true;
}

void UninstallSignalHandlers() {
    if (!installed) return;
    for (size_t i = 0; i < std::size(kTerminating); ++i) {
        sigaction(kTerminating[i], &previousTerminating[i], nullptr);
    }
    for (size_t i = 0; i < std::size(kFatal); ++i) sigaction(kFatal[i], &previousFatal[i], nullptr);
    for (size_t i = 0; i < std::size(kOthers); ++i) {
        sigaction(kOthers[i], &previousOthers[i], nullptr);
    }
    close(wakePipe[0]);
    close(wakePipe[1]);
    wakePipe[0] = wakePipe[1] = -1;
    installed = false;
}

void ArmRestore(int modesFd, int outFd, const termios& saved) {
    restoreArmed = 0;
    restoreModesFd = modesFd;
    restoreOutFd = outFd;
    restoreModes = saved;
    restoreArmed = 1;
}

void DisarmRestore() {
    restoreArmed = 0;
}

void RestoreFromSignal() {
    if (!restoreArmed) return;
    WriteRestoreBytes(restoreOutFd);
    tcsetattr(restoreModesFd, TCSADRAIN, &restoreModes);
}

int WakeFd() {
    return wakePipe[0];
}

void DrainWake() {
    if (wakePipe[0] < 0) return;
    char buffer[64];
    while (read(wakePipe[0], buffer, sizeof buffer) > 0) {
    }
}

int TakeTerminationSignal() {
    const int sig = terminationSignal;
    terminationSignal = 0;
    return sig;
}

bool TakeContinued() {
    const bool was = continued != 0;
    continued = 0;
    return was;
}

bool ResizePending() {
    return resized != 0;
}

bool TakeResize() {
    const bool was = resized != 0;
    resized = 0;
    return was;
}

SignalHold::SignalHold() {
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGTSTP);
    sigaddset(&held, SIGCONT);
    sigprocmask(SIG_BLOCK, &held, &previous_);
}

SignalHold::~SignalHold() {
    sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace tavix::platform::terminal
