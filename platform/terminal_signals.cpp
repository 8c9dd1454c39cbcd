// The signal handlers of the terminal machine and the state they share with
// it: flags, a self-pipe, and the restore data prepared before any handler
// can need it (so that a handler only writes and calls tcsetattr).
#include "platform/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tavix::platform::terminal {
namespace {

volatile sig_atomic_t terminationSignal = 0;
volatile sig_atomic_t continued = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t endSignal = 0;

// The restore data; written only while restoreArmed is 0.
volatile sig_atomic_t restoreArmed = 0;
int restoreModesFd = -1;
int restoreOutFd = -1;
termios restoreModes;
termios takenModes;
// Two buffers for the restore bytes: the handlers use the one restoreBuffer
// names, a change fills the other and then switches.
char restoreBytes[2][kMaxRestoreBytes];
volatile sig_atomic_t restoreLength[2] = {0, 0};
volatile sig_atomic_t restoreBuffer = 0;

// A write to the terminal is under way; a signal sent meanwhile waits in
// pendingSignal for its end.
volatile sig_atomic_t writing = 0;
volatile sig_atomic_t pendingSignal = 0;

int wakePipe[2] = {-1, -1};
bool installed = false;
struct sigaction previous[NSIG];
bool ours[NSIG];
sigset_t installedSet;

// Cancels an escape sequence the terminal may be in the middle of, so the
// restore bytes that follow are read as sequences of their own.
constexpr char kCancel = '\x18';

void Wake() {
    if (wakePipe[1] < 0) return;
    const char byte = 0;
    ssize_t ignored = write(wakePipe[1], &byte, 1);  // a full pipe already wakes
    (void)ignored;
}

void WriteRestoreBytes(int fd) {
    const int buffer = restoreBuffer;
    const char* p = restoreBytes[buffer];
    size_t left = static_cast<size_t>(restoreLength[buffer]);
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        left -= static_cast<size_t>(n);
    }
}

bool OrphanedGroup() {
    // Alone in its group, the process's group is orphaned unless its parent
    // is in another group of the same session (a shell).
    const pid_t parent = getppid();
    return getpgid(parent) == getpgrp() || getsid(parent) != getsid(0);
}

void Stop(int sig) {
    const int savedErrno = errno;
    const bool taken = restoreArmed != 0;
    RestoreFromSignal();
    const int stopBy = StopSignalFor(sig, OrphanedGroup());
    struct sigaction handler;
    struct sigaction dfl = {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(stopBy, &dfl, &handler);
    sigset_t self;
    sigemptyset(&self);
    sigaddset(&self, stopBy);
    sigprocmask(SIG_UNBLOCK, &self, nullptr);
    raise(stopBy);  // returns once the process is continued
    if (stopBy != SIGSTOP) sigaction(stopBy, &handler, nullptr);
    if (taken) {
        // The program may be inside a read that, in the terminal's own
        // modes, would wait for a whole line: its modes come back first.
        tcsetattr(restoreModesFd, TCSANOW, &takenModes);
        restoreArmed = 1;
    }
    // Whether or not the process really stopped, the terminal's screen was
    // given back and the machine must take it again.
    continued = 1;
    Wake();
    errno = savedErrno;
}

// Acts on a signal whose handler would write restore bytes; called from the
// handler, or at the end of the write it waited for.
void Act(int sig) {
    switch (ActionFor(sig)) {
        case SignalAction::kExitPath:
        case SignalAction::kDie:
            RestoreFromSignal();
            DieBy(sig);
        case SignalAction::kStop:
            Stop(sig);
            break;
        case SignalAction::kNone:
            break;
    }
}

// A signal another process sent (rather than a fault of the program's own)
// may wait for the end of a write.
bool Deferred(int sig, const siginfo_t* info) {
    if (!writing || !info || info->si_code > 0) return false;
    pendingSignal = sig;
    return true;
}

void OnTerminate(int sig, siginfo_t* info, void*) {
    const int savedErrno = errno;
    if (terminationSignal == 0) {
        terminationSignal = sig;
        Wake();
    } else if (!Deferred(sig, info)) {
        // The program has not come back to the machine since the first one:
        // do not wait for it any longer.
        Act(sig);
    }
    errno = savedErrno;
}

void OnSignal(int sig, siginfo_t* info, void*) {
    if (Deferred(sig, info)) return;
    Act(sig);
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

void Install(int sig, void (*handler)(int, siginfo_t*, void*), void (*plain)(int)) {
    struct sigaction action = {};
    if (handler) {
        action.sa_sigaction = handler;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
    } else {
        action.sa_handler = plain;
        action.sa_flags = SA_RESTART;
    }
    sigemptyset(&action.sa_mask);
    // The stop and continue handlers must not run inside each other.
    sigaddset(&action.sa_mask, SIGTSTP);
    sigaddset(&action.sa_mask, SIGCONT);
    if (sigaction(sig, &action, &previous[sig]) != 0) return;
    ours[sig] = true;
    sigaddset(&installedSet, sig);
}

bool MakePipe() {
    if (pipe(wakePipe) != 0) return false;
    for (int fd : wakePipe) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    return true;
}

// A signal the application handled or ignored before the terminal was
// taken stays as it set it.
bool LeftToTheApplication(int sig) {
    struct sigaction current;
    if (sigaction(sig, nullptr, &current) != 0) return true;
    if (current.sa_flags & SA_SIGINFO) return true;
    return current.sa_handler != SIG_DFL;
}

}  // namespace

SignalAction ActionFor(int sig) {
    switch (sig) {
        case SIGTERM:
        case SIGHUP:
        case SIGINT:
            return SignalAction::kExitPath;
        case SIGTSTP:
        case SIGTTIN:
        case SIGTTOU:
            return SignalAction::kStop;
        case SIGQUIT:
        case SIGILL:
        case SIGTRAP:
        case SIGABRT:
        case SIGBUS:
        case SIGFPE:
        case SIGSEGV:
        case SIGUSR1:
        case SIGUSR2:
        case SIGPIPE:
        case SIGALRM:
        case SIGSTKFLT:
        case SIGXCPU:
        case SIGXFSZ:
        case SIGVTALRM:
        case SIGPROF:
        case SIGIO:
        case SIGPWR:
        case SIGSYS:
            return SignalAction::kDie;
        default:
            return sig >= SIGRTMIN && sig <= SIGRTMAX ? SignalAction::kDie : SignalAction::kNone;
    }
}

int StopSignalFor(int sig, bool orphanedGroup) {
    return orphanedGroup ? SIGSTOP : sig;
}

bool InstallSignalHandlers() {
    if (installed) return true;
    if (!MakePipe()) return false;
    terminationSignal = 0;
    continued = 0;
    resized = 0;
    pendingSignal = 0;
    sigemptyset(&installedSet);
    for (int sig = 1; sig < NSIG; ++sig) {
        ours[sig] = false;
        if (ActionFor(sig) == SignalAction::kNone || LeftToTheApplication(sig)) continue;
        Install(sig, ActionFor(sig) == SignalAction::kExitPath ? OnTerminate : OnSignal, nullptr);
    }
    Install(SIGCONT, nullptr, OnContinue);
    Install(SIGWINCH, nullptr, OnResize);
    installed = true;
    return true;
}

void UninstallSignalHandlers() {
    if (!installed) return;
    for (int sig = 1; sig < NSIG; ++sig) {
        if (ours[sig]) sigaction(sig, &previous[sig], nullptr);
        ours[sig] = false;
    }
    close(wakePipe[0]);
    close(wakePipe[1]);
    wakePipe[0] = wakePipe[1] = -1;
    installed = false;
}

void ArmRestore(int modesFd, int outFd, const termios& saved, const termios& taken,
                const char* bytes, size_t length) {
    restoreArmed = 0;
    restoreModesFd = modesFd;
    restoreOutFd = outFd;
    restoreModes = saved;
    takenModes = taken;
    SetRestoreBytes(bytes, length);
    restoreArmed = 1;
}

void SetRestoreBytes(const char* bytes, size_t length) {
    const int next = 1 - restoreBuffer;
    if (length > kMaxRestoreBytes - 1) length = kMaxRestoreBytes - 1;
    // Nothing to write leaves nothing to cancel either.
    const size_t cancel = length > 0 ? 1 : 0;
    restoreBytes[next][0] = kCancel;
    std::memcpy(restoreBytes[next] + cancel, bytes, length);
    restoreLength[next] = static_cast<sig_atomic_t>(length + cancel);
    restoreBuffer = next;
}

void DisarmRestore() {
    restoreArmed = 0;
}

bool RestoreArmed() {
    return restoreArmed != 0;
}

void RestoreFromSignal() {
    if (!restoreArmed) return;
    restoreArmed = 0;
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

void EndBySignalAtExit(int sig) {
    endSignal = sig;
}

int SignalToEndBy() {
    return endSignal;
}

void DieBy(int sig) {
    struct sigaction dfl = {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    sigset_t self;
    sigemptyset(&self);
    sigaddset(&self, sig);
    sigprocmask(SIG_UNBLOCK, &self, nullptr);
    raise(sig);
    _exit(128 + sig);  // only when the signal did not end the process
}

WriteScope::WriteScope() {
    writing = 1;
}

WriteScope::~WriteScope() {
    writing = 0;
    if (const int sig = pendingSignal) {
        pendingSignal = 0;
        Act(sig);
    }
}

SignalHold::SignalHold() {
    sigset_t held = installedSet;
    sigaddset(&held, SIGCONT);
    sigprocmask(SIG_BLOCK, &held, &previous_);
}

SignalHold::~SignalHold() {
    sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace tavix::platform::terminal
