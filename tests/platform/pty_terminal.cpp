// The pty harness: openpty, fork and exec, and a pump from the master side
// into libvterm.
#include "tests/platform/pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/cp437.h"

extern char** environ;

namespace tavix::testing {
namespace {

long long NowMs() {
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

std::string NameOf(const std::string& entry) {
    return entry.substr(0, entry.find('='));
}

// Combines the inherited environment, the defaults below and the caller's changes, the last
// winning. An entry with nothing after its '=' removes the variable: "LC_ALL=" drops LC_ALL, so
// neither list can set a variable to an empty value.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& changes) {
    std::vector<std::string> env;
    // The sanitizers' own fatal-signal handlers would count as the
    // program's; they are left out, so the program's signals are its own.
    std::string sanitizer = "ASAN_OPTIONS=";
    if (const char* options = std::getenv("ASAN_OPTIONS")) sanitizer += std::string(options) + ":";
    sanitizer += "handle_segv=0:handle_sigbus=0:handle_sigfpe=0";
    std::vector<std::string> all = {
        "TERM=xterm-256color", "NO_COLOR=", "COLORTERM=", "LANG=C.UTF-8", "LC_ALL=",
        "LC_CTYPE=",           sanitizer};
    all.insert(all.end(), changes.begin(), changes.end());
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const auto& change : all) replaced = replaced || NameOf(change) == NameOf(entry);
        if (!replaced) env.push_back(entry);
    }
    // Later changes win over earlier ones with the same name.
    for (size_t i = 0; i < all.size(); ++i) {
        bool overridden = false;
        for (size_t j = i + 1; j < all.size(); ++j) {
            overridden = overridden || NameOf(all[j]) == NameOf(all[i]);
        }
        const bool removal = all[i].size() == NameOf(all[i]).size() + 1;
        if (!overridden && !removal) env.push_back(all[i]);
    }
    return env;
}

}  // namespace

// ---- VirtualTerminal ----------------------------------------------------------

VirtualTerminal::VirtualTerminal(int rows, int columns)
    : rows_(rows), columns_(columns), vt_(vterm_new(rows, columns)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen_, 1);
    // Static because libvterm keeps the pointer and not a copy. It also keeps this as user data,
    // so the object must stay at its address while vt_ lives.
    static const VTermScreenCallbacks callbacks = {
        .settermprop = OnTermProp,
        .bell = OnBell,
    };
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    vterm_output_set_callback(vt_, OnOutput, this);
    // The reset reports the initial properties through the callbacks.
    vterm_screen_reset(screen_, 1);
}

VirtualTerminal::~VirtualTerminal() {
    vterm_free(vt_);
}

// Returning 1 matters: libvterm does not store a property change when the callback returns 0.
// Properties without a case here are accepted too.
int VirtualTerminal::OnTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<VirtualTerminal*>(user);
    switch (prop) {
        case VTERM_PROP_ALTSCREEN:
            // Taken on the change from the alternate to the normal screen, so it records the
            // cursor and pen as the program left. A report of false while altScreen is already
            // false records nothing.
            if (self->altScreen && !value->boolean) {
                self->cursorOnLeavingAltScreen = self->cursor;
                self->penDefaultOnLeavingAltScreen = self->penIsDefault();
            }
            self->altScreen = value->boolean;
            break;
        case VTERM_PROP_CURSORVISIBLE:
            self->cursor.visible = value->boolean;
            break;
        case VTERM_PROP_CURSORBLINK:
            self->cursor.blink = value->boolean;
            break;
        case VTERM_PROP_CURSORSHAPE:
            self->cursor.shape = value->number;
            break;
        case VTERM_PROP_MOUSE:
            self->mouseMode = value->number;
            break;
        default:
            break;
    }
    return 1;
}

int VirtualTerminal::OnBell(void* user) {
    ++static_cast<VirtualTerminal*>(user)->bells;
    return 1;
}

void VirtualTerminal::OnOutput(const char* bytes, size_t length, void* user) {
    static_cast<VirtualTerminal*>(user)->answers_.append(bytes, length);
}

std::string VirtualTerminal::takeAnswers() {
    std::string answers;
    answers.swap(answers_);
    if (supportsSynchronizedUpdate) {
        // libvterm does not know the mode; the terminal here does.
        const std::string unknown = "\x1b[?2026;0$y";
        // In a mode report 0 means not recognised and 2 means known but reset. The replacement no
        // longer matches, so searching again from the same place comes to an end.
        for (size_t at = answers.find(unknown); at != std::string::npos;
             at = answers.find(unknown, at)) {
            answers.replace(at, unknown.size(), "\x1b[?2026;2$y");
        }
    }
    return answers;
}

// bytes_ keeps all the output, because updateComplete() searches it. libvterm gets the same bytes
// either way; with trackWrap they go in token by token, so that the cursor can be compared around
// each.
void VirtualTerminal::feed(const std::string& bytes) {
    bytes_ += bytes;
    if (trackWrap) {
        feedTracked(bytes);
    } else {
        vterm_input_write(vt_, bytes.data(), bytes.size());
    }
}

// Cuts the stream into characters, control bytes and escape sequences. token_ and utf8Left_ are
// members, so a sequence split between two reads is completed by the next call.
void VirtualTerminal::feedTracked(const std::string& bytes) {
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        token_ += c;
        if (token_[0] == '\x1b') {
            // ESC x, ESC ( x (a character set), or CSI up to its final byte.
            const bool csi = token_.size() >= 2 && token_[1] == '[';
            const bool charset = token_.size() == 2 &&
                                 std::string_view("()*+").find(token_[1]) != std::string_view::npos;
            // '[' itself lies in the final-byte range 0x40 to 0x7E, so the size check keeps "ESC
            // [" from passing as a complete sequence.
            if (token_.size() == 1 || charset ||
                (csi && (token_.size() == 2 || b < 0x40 || b > 0x7E))) {
                continue;
            }
        } else if (b >= 0xC0) {
            // Counts the bytes still to come. For E2 94 80 it starts at 2; 94 lowers it to 1 and
            // waits, 80 lowers it to 0 and the token is fed.
            utf8Left_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
            continue;
        } else if (b >= 0x80 && --utf8Left_ > 0) {
            continue;
        }
        feedToken();
        token_.clear();
    }
}

// The cursor position alone does not tell whether the next character will wrap, so this compares
// the position before and after the token. A token that no branch matches, such as a colour change
// ending in m, leaves wrapPending_ as it was.
void VirtualTerminal::feedToken() {
    VTermPos before = {};
    vterm_state_get_cursorpos(state(), &before);
    vterm_input_write(vt_, token_.data(), token_.size());
    VTermPos after = {};
    vterm_state_get_cursorpos(state(), &after);
    const auto first = static_cast<unsigned char>(token_[0]);
    const char final = token_.back();
    const int last = columns_ - 1;
    if (first >= 0x20 && first != 0x7F) {
        // A character: it waits to wrap when it went into the last column.
        wrapPending_ = before.col == last && after.col == last;
    } else if (first == '\x1b' && token_.size() > 2 && final == 'b') {
        // REP: the repeated characters reached the last column.
        const int count = std::max(1, std::atoi(token_.c_str() + 2));
        wrapPending_ = after.col == last && before.col + count >= last;
    } else if (first == '\r' || first == '\n' || first == '\b' ||
               (first == '\x1b' && token_.size() == 2) ||
               (first == '\x1b' &&
                std::string_view("HfABCDEFGd`").find(final) != std::string_view::npos)) {
        wrapPending_ = false;
    }
}

// rows_ and columns_ bound text() and contains() and give feedToken() its last column, so they
// must change together with libvterm.
void VirtualTerminal::resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    vterm_set_size(vt_, rows, columns);
}

VTermScreenCell VirtualTerminal::cell(int row, int col) const {
    VTermScreenCell cell = {};
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
    return cell;
}

// An empty cell becomes a space, which keeps the columns aligned. Stops at the right edge, so the
// result may cover fewer than count cells.
std::string VirtualTerminal::text(int row, int col, int count) const {
    std::string out;
    for (int c = col; c < col + count && c < columns_; ++c) {
        const VTermScreenCell current = cell(row, c);
        platform::AppendUtf8(out, current.chars[0] ? current.chars[0] : U' ');
    }
    return out;
}

bool VirtualTerminal::contains(const std::string& wanted) const {
    for (int r = 0; r < rows_; ++r) {
        if (text(r, 0, columns_).find(wanted) != std::string::npos) return true;
    }
    return false;
}

// True when the latest end mark follows the latest begin mark: begin, end, begin gives false, and
// so does output that lacks either. It searches all the output so far, not the screen.
bool VirtualTerminal::updateComplete() const {
    const size_t begin = bytes_.rfind("\x1b[?2026h");
    const size_t end = bytes_.rfind("\x1b[?2026l");
    return begin != std::string::npos && end != std::string::npos && end > begin;
}

VTermPos VirtualTerminal::cursorPosition() const {
    VTermPos pos = {};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos;
}

// VTermValue is a union, so each value is fetched right before it is read. Attributes other than
// those asked for here do not count.
bool VirtualTerminal::penIsDefault() const {
    VTermState* state = vterm_obtain_state(vt_);
    VTermValue value = {};
    vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &value);
    if (!VTERM_COLOR_IS_DEFAULT_FG(&value.color)) return false;
    vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &value);
    if (!VTERM_COLOR_IS_DEFAULT_BG(&value.color)) return false;
    for (VTermAttr attr : {VTERM_ATTR_BOLD, VTERM_ATTR_BLINK, VTERM_ATTR_REVERSE}) {
        vterm_state_get_penattr(state, attr, &value);
        if (value.boolean) return false;
    }
    vterm_state_get_penattr(state, VTERM_ATTR_UNDERLINE, &value);
    return value.number == 0;
}

// ---- PtyProgram ---------------------------------------------------------------

PtyProgram::PtyProgram(VirtualTerminal& terminal, int rows, int columns) : terminal_(terminal) {
    winsize size = {};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
        master_ = slave_ = -1;
        return;
    }
    // Close-on-exec keeps both ends out of the program. If it held a copy of the master, closing
    // ours in hangUp() would not hang up the terminal.
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    // Modes a raw-mode program changes and must give back: a few of them
    // unlike the defaults, so that restoring means restoring these.
    termios modes = {};
    tcgetattr(slave_, &modes);
    modes.c_cc[VERASE] = 0x08;
    modes.c_lflag &= ~ECHOCTL;
    modes.c_iflag |= IUTF8;
    tcsetattr(slave_, TCSANOW, &modes);
}

PtyProgram::~PtyProgram() {
    if (pid_ > 0) {
        // SIGKILL ends a stopped program too, and waitpid() then leaves no zombie. wait() sets
        // pid_ to -1 once it has reaped the program, so a reused process number is not hit here.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
}

bool PtyProgram::start(const std::string& path, const std::vector<std::string>& args,
                       const std::vector<std::string>& env, const Launch& launch) {
    if (master_ < 0) return false;
    std::vector<std::string> argStrings = {path};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<std::string> envStrings = ChildEnvironment(env);
    // These pointers lead into argStrings and envStrings, which must not change from here on.
    // Everything is built before fork(), so the child allocates nothing of its own for execve().
    std::vector<char*> argv, envp;
    for (auto& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_ = fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
        // Default dispositions and no blocked signals, whatever the test
        // inherited, as a terminal emulator starts its programs.
        for (int sig = 1; sig < NSIG; ++sig) ::signal(sig, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        const int slave = dup(slave_);
        if (launch.ownSession && launch.controllingTerminal) {
            // A session of its own with the pty as its terminal.
            if (login_tty(slave) != 0) _exit(126);
        } else if (launch.ownSession) {
            // A session without a controlling terminal: the pty serves as files, and control keys
            // typed there raise no signal in the program.
            if (setsid() < 0) _exit(126);
            for (int fd = 0; fd < 3; ++fd) dup2(slave, fd);
            close(slave);
        } else {
            // A job in this session: a group of its own, the pty for its files.
            if (setpgid(0, 0) != 0) _exit(126);
            for (int fd = 0; fd < 3; ++fd) dup2(slave, fd);
            close(slave);
        }
        // Runs once the pty is in place, so an empty name leaves the pty on that descriptor.
        // O_CLOEXEC closes the extra descriptor at execve() while the dup2() copy stays open.
        const auto redirect = [](const std::string& file, int fd, int flags) {
            if (file.empty()) return;
            const int opened = open(file.c_str(), flags | O_CLOEXEC, 0600);
            if (opened < 0 || dup2(opened, fd) < 0) _exit(126);
        };
        redirect(launch.input, 0, O_RDONLY);
        redirect(launch.output, 1, O_WRONLY | O_CREAT | O_TRUNC);
        redirect(launch.error, 2, O_WRONLY | O_CREAT | O_TRUNC);
        execve(path.c_str(), argv.data(), envp.data());
        // _exit() skips the exit handlers and stdio buffers copied from the test. 127 means that
        // execve() failed, 126 above that the setup did. start() returns true all the same, so
        // such a failure shows up in wait() as the exit code.
        _exit(127);
    }
    return true;
}

void PtyProgram::pumpAvailable(int timeoutMs) {
    if (master_ < 0) {
        // After hangUp() there is nothing to read; sleeping for the timeout keeps the loops in
        // pumpUntil() and wait() from spinning.
        poll(nullptr, 0, timeoutMs);
        return;
    }
    pollfd p = {master_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0 || !(p.revents & POLLIN)) return;
    char buffer[65536];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return;
    terminal_.feed(std::string(buffer, static_cast<size_t>(n)));
    const std::string answers = terminal_.takeAnswers();
    if (!answers.empty()) type(answers);
}

// done() is tested before the deadline, so a condition already met succeeds even with a timeout of
// 0. Waits are cut to 100 ms so that done() is asked again without output: 250 ms of silence pass
// as 100, 100 and 50.
bool PtyProgram::pumpUntil(const std::function<bool()>& done, int timeoutMs) {
    const long long deadline = NowMs() + timeoutMs;
    while (!done()) {
        const long long left = deadline - NowMs();
        if (left <= 0) return false;
        pumpAvailable(static_cast<int>(std::min<long long>(left, 100)));
    }
    return true;
}

void PtyProgram::type(const std::string& keys) {
    ssize_t ignored = write(master_, keys.data(), keys.size());
    (void)ignored;
}

void PtyProgram::signal(int sig) {
    // kill() with -1 would signal every process the test may reach, hence the check.
    if (pid_ > 0) kill(pid_, sig);
}

// Needs a program that was started and not yet reaped. With stops set, a stopped program also ends
// the wait; it keeps its pid_ and can be signalled and waited for again.
ProgramStatus PtyProgram::wait(bool stops, int timeoutMs) {
    ProgramStatus result;
    const long long deadline = NowMs() + timeoutMs;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG | (stops ? WUNTRACED : 0));
        if (done == pid_) {
            // Everything the program wrote is in the pty by now.
            for (int i = 0; i < 1000; ++i) {
                pollfd p = {master_, POLLIN, 0};
                if (master_ < 0 || poll(&p, 1, 0) <= 0) break;
                pumpAvailable(0);
            }
            if (WIFSTOPPED(status)) {
                result.stopped = true;
                result.signal = WSTOPSIG(status);
                return result;
            }
            pid_ = -1;
            result.exited = WIFEXITED(status);
            result.exitCode = result.exited ? WEXITSTATUS(status) : -1;
            result.signaled = WIFSIGNALED(status);
            result.signal = result.signaled ? WTERMSIG(status) : 0;
            return result;
        }
        // Checked after waitpid(), so a timeout of 0 still looks once. The program runs on and
        // pid_ is kept.
        if (NowMs() >= deadline) {
            result.timedOut = true;
            return result;
        }
        pumpAvailable(20);
    }
}

void PtyProgram::resize(int rows, int columns) {
    // The emulator is resized first, so whatever the program draws in response meets a screen of
    // the new size.
    terminal_.resize(rows, columns);
    winsize size = {};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &size);
}

void PtyProgram::hangUp() {
    if (master_ >= 0) close(master_);
    master_ = -1;
}

// Also works after the program has ended, because slave_ stays open until the destructor; the
// modes left behind can then be compared with the earlier ones.
termios PtyProgram::slaveModes() const {
    termios modes = {};
    tcgetattr(slave_, &modes);
    return modes;
}

bool SameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

}  // namespace tavix::testing

namespace tavix::testing {

// Adds user and system time in clock ticks. The program's entry in /proc must still exist, so this
// has to be called before wait() reaps it.
long PtyProgram::cpuTicks() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command name, which is in parentheses and may hold spaces.
    std::istringstream rest(text.substr(text.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return utime + stime;
}

}  // namespace tavix::testing
