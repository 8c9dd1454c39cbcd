// The terminal machine: the window system running in a real terminal
// emulator. Video memory is a cell array that the presenter shows; keys and
// mouse reports come from the terminal; the speaker is the terminal bell.
// Synchronized updates are used once the terminal has said it supports
// them; the first presentation after taking the terminal waits briefly for
// that answer.
//
// The text mode is the terminal's size at start-up (at most kMaxColumns by
// kMaxRows; a larger terminal shows its top-left part): mode 3 on a colour
// terminal, mode 7 on one without colour or with NO_COLOR set. There are no
// EGA or VGA services. The screen is presented before every wait for input
// and, while the program stays busy, at the latest every
// kBusyPresentMilliseconds when it polls the keyboard.
//
// Input goes through the terminal decoder (terminal_decoder.h): keys wait
// in a queue as BIOS key words with the shift state that came with them,
// a paste waits in the same queue, Ctrl-Break (Ctrl+Pause, where the
// terminal speaks the kitty keyboard protocol) calls the break handler, and
// key presses and releases reach the keyboard-interrupt hook as scan codes
// when the protocol is on.
//
// Mouse reports wait in a queue of their own. The driver's state moves on
// to the next report at the first read of it after the program came back
// for input (a keyboard check that found no key, or a wait), so every
// report is seen by the poll that follows it, however quickly they came,
// and every read while one message is handled sees the same state. Moves
// in a row are merged.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/posix_dos.h"
#include "platform/presenter.h"
#include "platform/terminal_capabilities.h"
#include "platform/terminal_clock.h"
#include "platform/terminal_decoder.h"
#include "platform/terminal_session.h"
#include "platform/terminal_speaker.h"

namespace tavix::platform {

// Runs call and answers its result, or failure when memory ran short inside
// it: allocations of the C++ run-time end in the call's failure result.
template <typename Result, typename Call>
Result OrOnShortMemory(Result failure, Call call) {
    try {
        return call();
    } catch (const std::bad_alloc&) {
        return failure;
    }
}

// A queue of at most N entries kept in place, so that queueing input never
// allocates; an entry beyond N is dropped.
template <typename T, size_t N>
class FixedQueue {
  public:
    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }
    T& front() { return items_[head_]; }
    T& back() { return items_[(head_ + count_ - 1) % N]; }
    void push_back(T item) {
        if (count_ == N) return;
        items_[(head_ + count_) % N] = std::move(item);
        ++count_;
    }
    void pop_front() {
        items_[head_] = T();
        head_ = (head_ + 1) % N;
        --count_;
    }

  private:
    std::array<T, N> items_{};
    size_t head_ = 0;
    size_t count_ = 0;
};

// Why no terminal machine could be made.
enum class TerminalRefusal { kNone, kNoTerminal, kNoCursorAddressing, kOutOfMemory };

// Takes over the terminal (raw mode, alternate screen): the one on standard
// input and output when both are one, otherwise the controlling terminal
// (/dev/tty), as full-screen programs do whose input or output is
// redirected. Null, with the reason, when there is none, when TERM names a
// terminal that cannot address the cursor, or when memory is short. Every
// terminal mode it changes is restored when the machine is destroyed, at
// exit and on the signals that end or stop the process.
std::unique_ptr<Machine> CreateTerminalMachine(TerminalRefusal& refusal);

inline constexpr int kBusyPresentMilliseconds = 40;
// A program that checks the keyboard without waiting looks at the terminal
// at most this often; waiting, it learns of input from poll(2) at once.
inline constexpr int kBusyLookMilliseconds = 10;
// How long the first presentation after taking the terminal waits for the
// answers to the queries sent with it, at most; a terminal answers the last
// one (device attributes) within a few milliseconds.
inline constexpr int kReplyWaitMilliseconds = 100;
// Keys read from the terminal wait here; further input stays unread in the
// terminal until there is room.
inline constexpr size_t kKeyQueueLimit = 256;
// Mouse reports beyond this many waiting are applied unseen.
inline constexpr size_t kMouseQueueLimit = 64;

class TerminalMachine : public Machine {
  public:
    // Null when inFd/outFd are not a terminal or a terminal machine exists.
    // With ownsFd the machine closes inFd (which is then also outFd) when
    // it is destroyed.
    static std::unique_ptr<TerminalMachine> Create(int inFd, int outFd, bool ownsFd = false);
    ~TerminalMachine() override;

    // A SIGWINCH arrived since the last takeResize(), which gives video
    // memory the terminal's new size (and answers true when it changed);
    // the window system then adopts it.
    bool resizePending() const;
    bool takeResize() override;
    bool colourTerminal() const { return colour_; }

    // ---- Text screen -------------------------------------------------
    VideoModeInfo videoMode() override;
    std::optional<uint8_t> fontRowsMinusOne() override;
    int textRows() override { return rows_; }
    uint16_t crtControllerPort() override;
    uint16_t activePageOffset() override { return 0; }
    std::optional<EgaInfo> egaInformation() override { return std::nullopt; }
    bool vgaDisplayCombination() override { return false; }
    void setVideoMode(uint8_t mode) override;
    void loadFont8x8() override {}
    void setCursorEmulation(bool on) override { cursorEmulation_ = on; }
    void setCursorPosition(int row, int col) override;
    void getCursorPosition(int& row, int& col) override;
    void setCursorShape(uint8_t start, uint8_t end) override;
    void scrollArea(int lines, uint8_t attr, int top, int left, int bottom, int right) override;
    Cell* videoMemory() override { return video_.data(); }
    WrittenRows& writtenRows() override { return written_; }
    // Brings the terminal up to date with video memory: the rows written
    // since the last presentation, the mouse pointer and the cursor.
    // Nothing at all happens when none of them changed.
    void present() override;
    // What presenting cost so far: rows compared with what the terminal
    // shows, and writes to the terminal.
    uint64_t rowsScanned() const { return presenter_.rowsScanned(); }
    uint64_t writes() const { return writes_; }
    bool multitaskerPresent() override { return false; }

    // ---- Keyboard ----------------------------------------------------
    std::optional<uint16_t> peekKey() override;
    uint16_t readKey() override;
    uint16_t shiftState() override { return inHook_ ? hookShift_ : shift_; }
    bool enhancedKeyboard() override { return true; }
    uint8_t machineModel() override { return 0xFC; }
    ScanCodeHook setScanCodeHook(ScanCodeHook hook) override;
    std::string takePastedText() override;

    // ---- Clipboard ---------------------------------------------------
    // An OSC 52 write, where the terminal is known to take it or
    // TAVIX_OSC52=1 asks for it (terminal_capabilities.h).
    void offerClipboardText(const char* text, size_t length) override;

    // ---- Mouse -------------------------------------------------------
    bool mouseReset(int& buttons) override;
    void showMouseCursor() override { ++mouseShown_; }
    void hideMouseCursor() override { --mouseShown_; }
    MouseState mouseState() override;
    ButtonCount mousePresses(int button) override;
    ButtonCount mouseReleases(int button) override;
    void setMouseLimits(int minX, int maxX, int minY, int maxY) override;
    void setMouseTextCursor(uint16_t andMask, uint16_t xorMask) override;

    // ---- Clock -------------------------------------------------------
    uint32_t ticks() override;
    TimeOfDay timeOfDay() override;
    void waitForInput(std::optional<uint32_t> untilTick) override;

    // ---- DOS ---------------------------------------------------------
    bool breakChecking() override { return breakChecking_; }
    void setBreakChecking(bool on) override { breakChecking_ = on; }
    BreakHandler setCtrlCHandler(BreakHandler handler) override;
    BreakHandler setCtrlBreakHandler(BreakHandler handler) override;
    CriticalErrorHandler setCriticalErrorHandler(CriticalErrorHandler handler) override;
    int openFile(const char* path) override {
        return OrOnShortMemory(-1, [&] { return dos_.openFile(path); });
    }
    long readFile(int handle, void* buffer, size_t bytes) override;
    long seekFile(int handle, long offset, int whence) override;
    long tellFile(int handle) override { return dos_.tellFile(handle); }
    void closeFile(int handle) override { dos_.closeFile(handle); }
    bool fileExists(const char* path) override {
        return OrOnShortMemory(false, [&] { return dos_.fileExists(path); });
    }
    bool findFirst(const char* pattern, uint8_t attributes, FindData& data) override;
    bool findNext(FindData& data) override {
        return OrOnShortMemory(false, [&] { return dos_.findNext(data); });
    }
    void findClose(FindData& data) override { dos_.findClose(data); }
    int currentDrive() override { return kDriveC; }
    void setCurrentDrive(int) override {}
    uint32_t driveMask() override { return 1u << kDriveC; }
    std::string currentDirectory() override {
        return OrOnShortMemory(std::string(), [&] { return dos_.currentDirectory(); });
    }
    bool setCurrentDirectory(const char* path) override {
        return OrOnShortMemory(false, [&] { return dos_.setCurrentDirectory(path); });
    }
    int dosVersion() override { return 5; }
    std::string programPath() override;
    std::optional<std::string> environment(const char* name) override;
    void writeStandardOutput(const char* text) override;

    // ---- Heap --------------------------------------------------------
    void* allocate(size_t bytes) override;
    void release(void* block) override;

    // ---- Speaker -----------------------------------------------------
    void outPort(uint16_t port, uint8_t value) override;
    uint8_t inPort(uint16_t port) override { return speaker_.inPort(port); }
    void delay(unsigned units) override;

  private:
    static constexpr int kDriveC = 2;

    explicit TerminalMachine(std::unique_ptr<terminal::TerminalSession> session);
    // Acts on what the signal handlers recorded: leaves on a terminating
    // signal, takes the terminal back after the process was continued.
    void serviceSignals();
    // One key word or one paste.
    struct QueuedInput {
        uint16_t word = 0;
        uint16_t shift = 0;
        bool paste = false;
        std::string text;
    };
    struct QueuedMouse {
        MouseState state;
        uint16_t shift = 0;
        bool buttonsChanged = false;
    };

    // Reads what the terminal has sent, when poll(2) said there is some,
    // and acts on what it decodes to; returns the byte count read (0 at end
    // of file or on an error, -1 when there was nothing to read or no room).
    ssize_t readInput();
    // For a program that checks the keyboard without waiting: asks poll(2)
    // whether input waits, at most every kBusyLookMilliseconds.
    void lookForInput();
    // Decodes bytes (or, with none, the decoder's timeout) and acts on them.
    void decoded(const uint8_t* bytes, size_t length, int64_t now);
    void act(terminal::DecodedEvent& event);
    void queueMouse(const terminal::DecodedEvent& event);
    bool keyWaiting() const { return !keys_.empty(); }
    // Milliseconds until the decoder must resolve a pending sequence.
    std::optional<int> decoderTimeout() const;
    void takeTerminal();
    // Reads input until the terminal has answered the queries sent when it
    // was taken (or kReplyWaitMilliseconds passed), so the presentation
    // knows what the terminal supports.
    void awaitReplies();
    void presentIfStale();
    void clearScreen();

    std::unique_ptr<terminal::TerminalSession> session_;
    bool colour_ = true;
    int rows_ = 25;
    int columns_ = 80;
    uint8_t mode_ = 3;
    std::vector<Cell> video_;
    WrittenRows written_;
    uint64_t writes_ = 0;
    int cursorRow_ = 0;
    int cursorCol_ = 0;
    uint8_t cursorStart_ = 6;
    uint8_t cursorEnd_ = 7;
    bool cursorEmulation_ = true;

    Presenter presenter_;
    std::string output_;  // reused for every presentation
    bool awaitingReplies_ = true;
    int64_t lastPresent_ = 0;

    terminal::ClipboardWrites clipboardWrites_ = terminal::ClipboardWrites::kNone;

    terminal::TerminalDecoder decoder_;
    std::vector<terminal::DecodedEvent> decoded_;  // reused for every read
    // Room for the bytes of one read and the key a timeout may add.
    FixedQueue<QueuedInput, kKeyQueueLimit + 8> keys_;
    // poll(2) said there is input, and no read has come back short since.
    bool inputReady_ = false;
    int64_t lastLook_ = 0;
    bool hungUp_ = false;
    // The screen was given back for the program's last message: nothing is
    // presented any more, keys are still read.
    bool screenGivenBack_ = false;
    ScanCodeHook scanHook_ = nullptr;
    uint16_t shift_ = 0;      // the state that came with the last key or mouse report read
    uint16_t hookShift_ = 0;  // the state the hook sees while it runs
    bool inHook_ = false;
    // The keyboard hook or the break handler ran: what they count may be
    // news to the program, so a wait ends.
    bool handlersRan_ = false;

    MouseState mouse_;
    FixedQueue<QueuedMouse, kMouseQueueLimit> mouseQueue_;
    bool mouseMayMove_ = false;  // the next read of the mouse may take a queued report
    uint64_t mouseReports_ = 0;  // reports queued so far
    bool mouseSeen_ = false;     // a report has arrived: the cursor has a place
    ButtonCount presses_[3];
    ButtonCount releases_[3];
    int minX_ = 0;
    int maxX_ = INT32_MAX;
    int minY_ = 0;
    int maxY_ = INT32_MAX;
    int mouseShown_ = 0;
    uint16_t mouseAnd_ = 0xFFFF;
    uint16_t mouseXor_ = 0;

    bool breakChecking_ = true;
    BreakHandler ctrlC_ = nullptr;
    BreakHandler ctrlBreak_ = nullptr;
    PosixDos dos_;

    terminal::TickClock clock_;
    terminal::Speaker speaker_;
};

}  // namespace tavix::platform
