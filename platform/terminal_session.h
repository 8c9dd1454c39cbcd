// Holding the terminal: raw mode, the alternate screen, and giving both back
// exactly. One session at a time owns the process's terminal; it restores
// the terminal when it is destroyed, from an exit handler, and (through the
// signal handlers) when the process stops or dies.
#pragma once

#include <termios.h>

#include <cstddef>
#include <memory>

namespace tavix::platform::terminal {

// Sent when the terminal is taken: the alternate screen (the cursor and its
// rendition are saved with it), mouse reports of every motion in SGR form,
// bracketed paste, the query whose answer tells that the terminal speaks
// the kitty keyboard protocol, the mode query for synchronized updates, and
// the device attributes query, which every terminal answers, after the
// others, so that its answer ends the wait for them.
inline constexpr char kEnterBytes[] =
    "\x1b[?1049h\x1b[?1003h\x1b[?1006h\x1b[?2004h\x1b[?u\x1b[?2026$p\x1b[c";
// Sent when it is given back: paste brackets and mouse reports off,
// synchronized update off, rendition reset, ASCII in G0 (the presenter may
// have chosen the line-drawing set), the terminal's default cursor shape,
// cursor shown, alternate screen left.
inline constexpr char kRestoreBytes[] =
    "\x1b[?2004l\x1b[?1006l\x1b[?1003l\x1b[?2026l\x1b[0m\x1b(B\x1b[0 q\x1b[?25h\x1b[?1049l";
// Pushes the keyboard protocol's flags (CSI > flags u) and pops them again
// before the alternate screen is left; the terminal keeps one stack per
// screen.
inline constexpr char kKeyboardProtocolPop[] = "\x1b[<u";

// The raw mode derived from the saved modes: no echo, no canonical input,
// no signals from keys, no input translation or flow control, no output
// processing, 8-bit characters, reads that return at once.
termios RawModes(const termios& saved);

class TerminalSession {
  public:
    // Takes the terminal on inFd/outFd; null when they are not terminals or
    // another session is open. With ownsFd the session closes inFd (which
    // is then outFd too) when it ends, or at once when it cannot open.
    static std::unique_ptr<TerminalSession> Open(int inFd, int outFd, bool ownsFd = false);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    int inFd() const { return inFd_; }
    int outFd() const { return outFd_; }
    bool taken() const { return taken_; }

    // Gives the terminal back as it was found; does nothing when it is not
    // taken.
    void release();
    // Gives back the screen only (the normal screen, mouse reports off, the
    // rendition and cursor as found) and keeps the modes that read single
    // keys; release() later puts back the modes alone.
    void leaveScreen();
    // Takes it (again): raw mode and the alternate screen. Also used after
    // the process was continued, when whoever had the terminal meanwhile may
    // have changed its modes.
    void take();

    // Turns the kitty keyboard protocol on with these flags, once the
    // terminal has answered the query; it is popped on every way out.
    void pushKeyboardProtocol(int flags);
    bool keyboardProtocol() const { return keyboardProtocol_; }

    // Writes all bytes to the terminal (partial writes and EINTR continue);
    // false when the terminal is gone.
    bool write(const char* bytes, size_t length);
    // The terminal's size in cells; false when it does not say.
    bool windowSize(int& rows, int& columns) const;

  private:
    TerminalSession(int inFd, int outFd, bool ownsFd, const termios& saved);

    int inFd_;
    int outFd_;
    bool ownsFd_;
    termios saved_;
    bool taken_ = false;
    bool screenShown_ = false;
    bool keyboardProtocol_ = false;
};

}  // namespace tavix::platform::terminal
