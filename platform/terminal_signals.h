// Signals while the terminal machine holds the terminal.
//
// The handlers do only async-signal-safe work: they set flags, write a byte
// into a self-pipe that wakes the machine's poll(2), and, where the process
// stops or dies at once, write the precomputed restore bytes and put back
// the saved terminal modes with tcsetattr.
//
//  - SIGTERM, SIGHUP, SIGINT: recorded; the machine leaves through the
//    normal exit path (std::exit(128 + signal), so exit handlers run) the
//    next time the program calls it. A second one before that restores the
//    terminal and ends the process at once with _exit(128 + signal).
//  - SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT, SIGSYS: the terminal
//    is restored, then the signal takes its default action.
//  - SIGTSTP: the terminal is restored and the process stops (SIGSTOP).
//  - SIGCONT: recorded; the machine takes the terminal again and repaints.
//  - SIGWINCH: recorded for the window system to apply.
#pragma once

#include <signal.h>
#include <termios.h>

namespace tavix::platform::terminal {

// Installs the handlers and the self-pipe; false when the pipe cannot be
// made. Uninstall puts the previous handlers back.
bool InstallSignalHandlers();
void UninstallSignalHandlers();

// What the handlers restore: the saved modes of the terminal on modesFd,
// and the bytes written to outFd that give the screen back. Armed while the
// terminal is taken.
void ArmRestore(int modesFd, int outFd, const termios& saved);
void DisarmRestore();
// Writes the restore bytes and sets the saved modes; async-signal-safe.
void RestoreFromSignal();

// The read end of the self-pipe (poll it for POLLIN); -1 when not installed.
int WakeFd();
void DrainWake();

// The terminating signal recorded since the last call, or 0.
int TakeTerminationSignal();
bool TakeContinued();
bool ResizePending();
bool TakeResize();

// Signals whose delivery would interleave with a write to the terminal are
// held back while one is under way.
class SignalHold {
  public:
    SignalHold();
    ~SignalHold();
    SignalHold(const SignalHold&) = delete;
    SignalHold& operator=(const SignalHold&) = delete;

  private:
    sigset_t previous_;
};

}  // namespace tavix::platform::terminal
