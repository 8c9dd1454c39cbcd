// Signals while the terminal machine holds the terminal.
//
// The handlers do only async-signal-safe work: they set flags, write a byte
// into a self-pipe that wakes the machine's poll(2), and, where the process
// stops or dies at once, write the precomputed restore bytes and put back
// the saved terminal modes with tcsetattr. A signal sent while a write to
// the terminal is under way waits for the end of that write (the handler
// only records it), so the restore bytes never land inside an escape
// sequence; a fault the program itself raises is acted on at once.
//
// Every signal whose default action ends or stops the process is covered,
// unless the application had already handled or ignored it when the
// terminal was taken; such a signal stays the application's:
//  - SIGTERM, SIGHUP, SIGINT: recorded; the machine leaves through the
//    normal exit path the next time the program calls it (exit handlers
//    run, the terminal is restored) and the process then dies by the same
//    signal. A second one before that restores the terminal and dies at once.
//  - The other ending signals (the crash signals, SIGQUIT, SIGTRAP, SIGXCPU,
//    SIGXFSZ, SIGPIPE, SIGALRM, SIGVTALRM, SIGPROF, SIGUSR1, SIGUSR2,
//    SIGSTKFLT, SIGIO, SIGPWR and every real-time signal): the terminal is
//    restored, then the signal takes its default action.
//  - SIGTSTP, SIGTTIN, SIGTTOU: the terminal is restored and the process
//    stops by the same signal (see StopSignalFor); once continued the machine
//    takes the terminal again.
//  - SIGCONT: recorded; the machine takes the terminal again and repaints.
//  - SIGWINCH: recorded for the window system to apply.
#pragma once

#include <signal.h>
#include <termios.h>

#include <cstddef>

namespace tavix::platform::terminal {

// What happens on a signal's arrival, chosen by its default action.
enum class SignalAction { kNone, kExitPath, kDie, kStop };
SignalAction ActionFor(int sig);

// The signal that stops the process for a stop signal. The kernel discards
// the default stop of SIGTSTP, SIGTTIN and SIGTTOU in an orphaned process
// group (a program started straight from a terminal emulator, outside any
// shell); it would then never stop at all, so there SIGSTOP stands in.
int StopSignalFor(int sig, bool orphanedGroup);

// Installs the handlers and the self-pipe; false when the pipe cannot be
// made. Uninstall puts the previous handlers back.
bool InstallSignalHandlers();
void UninstallSignalHandlers();

// What the handlers restore: the saved modes of the terminal on modesFd,
// and the bytes written to outFd that give the screen back (at most
// kMaxRestoreBytes). Armed while the terminal is taken; a handler that
// restores the terminal disarms it, so it is restored once. The stop
// handler puts the taken modes back as soon as the process continues.
inline constexpr size_t kMaxRestoreBytes = 128;
void ArmRestore(int modesFd, int outFd, const termios& saved, const termios& taken,
                const char* bytes, size_t length);
// Replaces the restore bytes while armed; a signal at any moment finds
// either the old bytes or the new ones, whole.
void SetRestoreBytes(const char* bytes, size_t length);
void DisarmRestore();
// False once a handler has restored the terminal since it was armed.
bool RestoreArmed();
// Writes the restore bytes and sets the saved modes, once; async-signal-safe.
void RestoreFromSignal();

// The read end of the self-pipe (poll it for POLLIN); -1 when not installed.
int WakeFd();
void DrainWake();

// The terminating signal recorded since the last call, or 0.
int TakeTerminationSignal();
bool TakeContinued();
bool ResizePending();
bool TakeResize();

// Ends the process by sig with its default action, after the exit path has
// run: the exit handler that restores the terminal raises it.
void EndBySignalAtExit(int sig);
int SignalToEndBy();
// Puts sig's default action back, unblocks it and raises it.
[[noreturn]] void DieBy(int sig);

// Marks a write to the terminal: signals sent meanwhile that would write
// restore bytes are acted on when it ends.
class WriteScope {
  public:
    WriteScope();
    ~WriteScope();
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;
};

// Blocks the signals whose handlers touch the terminal while the terminal's
// modes are being changed (taking it and giving it back).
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
