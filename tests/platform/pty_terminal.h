// A program in a pty, its output read by a libvterm screen: the harness of
// the terminal tests. The test starts the program at a chosen size, pumps
// its output into the screen until a condition holds (or a time limit
// passes), types keys, sends signals, waits for it to stop or exit, and
// reads back cells, terminal properties and the pty's modes. The screen
// answers the program's queries as a terminal does.
#pragma once

#include <sys/types.h>
#include <termios.h>
#include <vterm.h>

#include <functional>
#include <string>
#include <vector>

namespace tavix::testing {

// The libvterm screen with the properties a program may change.
class VirtualTerminal {
  public:
    VirtualTerminal(int rows, int columns);
    ~VirtualTerminal();
    VirtualTerminal(const VirtualTerminal&) = delete;
    VirtualTerminal& operator=(const VirtualTerminal&) = delete;

    void feed(const std::string& bytes);
    // Takes a new size, as a terminal window does when it is resized.
    void resize(int rows, int columns);
    // The characters of count cells from (row, col) as UTF-8; an empty cell
    // reads as a space.
    std::string text(int row, int col, int count) const;
    // True when some row holds the text.
    bool contains(const std::string& text) const;
    VTermScreenCell cell(int row, int col) const;
    VTermPos cursorPosition() const;
    // The pen for the next character: true when it is the terminal's
    // default (default colours, no blink, bold, underline or reverse).
    bool penIsDefault() const;

    // True when the last synchronized update begun has also ended, so a
    // presentation has arrived whole.
    bool updateComplete() const;

    // The terminal's answers to the queries fed to it since the last call:
    // libvterm's, except that synchronized updates are reported as
    // supported while supportsSynchronizedUpdate holds.
    std::string takeAnswers();
    bool supportsSynchronizedUpdate = true;

    // With trackWrap, bytes are fed a sequence or character at a time so
    // that wrapPending() can tell whether the cursor waits to wrap (a
    // character went into the last column and nothing moved it since),
    // which libvterm does not report.
    bool trackWrap = false;
    bool wrapPending() const { return wrapPending_; }
    VTermState* state() const { return vterm_obtain_state(vt_); }

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    const std::string& bytes() const { return bytes_; }

    struct CursorProps {
        bool visible = true;
        bool blink = false;
        int shape = 0;
        bool operator==(const CursorProps&) const = default;
    };
    bool altScreen = false;
    CursorProps cursor;
    // The cursor as the program left it when it switched the alternate
    // screen off. libvterm, like some terminals, brings back the cursor it
    // saved when the alternate screen was entered; others do not, so a
    // program must restore the cursor itself before it leaves.
    CursorProps cursorOnLeavingAltScreen;
    bool penDefaultOnLeavingAltScreen = true;
    int bells = 0;
    // The mouse reporting the program asked for (VTERM_PROP_MOUSE_*).
    int mouseMode = VTERM_PROP_MOUSE_NONE;

  private:
    static int OnTermProp(VTermProp prop, VTermValue* value, void* user);
    static int OnBell(void* user);
    static void OnOutput(const char* bytes, size_t length, void* user);

    int rows_;
    int columns_;
    VTerm* vt_;
    VTermScreen* screen_;
    void feedTracked(const std::string& bytes);
    void feedToken();

    std::string bytes_;
    std::string answers_;
    std::string token_;  // the sequence or character being collected
    int utf8Left_ = 0;
    bool wrapPending_ = false;
};

// How a program ended or stopped (waitpid status decoded).
struct ProgramStatus {
    bool exited = false;
    int exitCode = -1;
    bool signaled = false;
    int signal = 0;
    bool stopped = false;
    bool timedOut = false;
};

// How the program is started. By default it leads a session of its own with
// the pty as its controlling terminal and as its standard input, output and
// error, as a program started from a terminal emulator.
struct Launch {
    // False: the program is a job in the test's session instead (a process
    // group of its own, the pty as its standard files but not as its
    // controlling terminal), as a program started from a shell is, so that
    // stop signals stop it.
    bool ownSession = true;
    // False: a session of its own without a controlling terminal.
    bool controllingTerminal = true;
    // Paths opened instead of the pty for standard input (read) and for
    // standard output and error (written, created); empty keeps the pty.
    std::string input;
    std::string output;
    std::string error;
};

class PtyProgram {
  public:
    // Opens the pty at the given size; the screen sees what the program
    // writes. The slave side stays open here so its modes can be read
    // before, during and after the program.
    PtyProgram(VirtualTerminal& terminal, int rows, int columns);
    ~PtyProgram();
    PtyProgram(const PtyProgram&) = delete;
    PtyProgram& operator=(const PtyProgram&) = delete;

    // Starts path with args; env entries "NAME=value" replace or add to the
    // test's environment ("NAME=" alone removes NAME). TERM is
    // xterm-256color and LANG C.UTF-8 unless env says otherwise.
    bool start(const std::string& path, const std::vector<std::string>& args,
               const std::vector<std::string>& env = {}, const Launch& launch = {});
    // Feeds output into the screen until done() holds; false on time-out.
    bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 20000);
    void type(const std::string& keys);
    void signal(int sig);
    // Pumps output until the program exits (or, with stops, stops).
    ProgramStatus wait(bool stops = false, int timeoutMs = 20000);
    // Resizes the screen and the pty (the program gets SIGWINCH).
    void resize(int rows, int columns);
    // Closes the master side, as a terminal emulator that goes away does.
    void hangUp();

    termios slaveModes() const;
    pid_t pid() const { return pid_; }
    // The program's user plus system time so far, in clock ticks.
    long cpuTicks() const;

  private:
    void pumpAvailable(int timeoutMs);

    VirtualTerminal& terminal_;
    int master_ = -1;
    int slave_ = -1;
    pid_t pid_ = -1;
};

// The parts of two sets of terminal modes that a program could change.
bool SameModes(const termios& a, const termios& b);

}  // namespace tavix::testing
