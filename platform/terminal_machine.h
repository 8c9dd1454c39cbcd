// The terminal machine: the window system running in a real terminal
// emulator. Video memory is a cell array that the presenter shows; keys and
// mouse reports come from the terminal; the speaker is the terminal bell.
//
// The text mode is the terminal's size at start-up (at most kMaxColumns by
// kMaxRows; a larger terminal shows its top-left part): mode 3 on a colour
// terminal, mode 7 on one without colour or with NO_COLOR set. There are no
// EGA or VGA services. The screen is presented before every wait for input
// and, while the program stays busy, at the latest every
// kBusyPresentMilliseconds when it polls the keyboard.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/posix_dos.h"
#include "platform/presenter.h"
#include "platform/terminal_clock.h"
#include "platform/terminal_session.h"
#include "platform/terminal_speaker.h"

namespace tavix::platform {

// Takes over the terminal on standard input and output (raw mode, alternate
// screen); null when they are not a terminal. Every terminal mode it changes
// is restored when the machine is destroyed, at exit and on the fatal and
// terminating signals.
std::unique_ptr<Machine> CreateTerminalMachine();

inline constexpr int kBusyPresentMilliseconds = 40;
// Keys read from the terminal wait here; further input stays unread in the
// terminal until there is room.
inline constexpr size_t kKeyQueueLimit = 256;

class TerminalMachine : public Machine {
  public:
    // Null when inFd/outFd are not a terminal or a terminal machine exists.
    static std::unique_ptr<TerminalMachine> Create(int inFd, int outFd);
    ~TerminalMachine() override;

    // A SIGWINCH arrived since the last takeResize(). Applying the new size
    // is the window system's business; the machine only records it.
    bool resizePending() const;
    bool takeResize();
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
    void present() override;
    bool multitaskerPresent() override { return false; }

    // ---- Keyboard ----------------------------------------------------
    std::optional<uint16_t> peekKey() override;
    uint16_t readKey() override;
    uint16_t shiftState() override { return 0; }
    bool enhancedKeyboard() override { return true; }
    uint8_t machineModel() override { return 0xFC; }
    ScanCodeHook setScanCodeHook(ScanCodeHook hook) override;

    // ---- Mouse -------------------------------------------------------
    bool mouseReset(int& buttons) override;
    void showMouseCursor() override { ++mouseShown_; }
    void hideMouseCursor() override { --mouseShown_; }
    MouseState mouseState() override { return mouse_; }
    ButtonCount mousePresses(int) override { return {}; }
    ButtonCount mouseReleases(int) override { return {}; }
    void setMouseLimits(int, int, int, int) override {}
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
    int openFile(const char* path) override { return dos_.openFile(path); }
    long readFile(int handle, void* buffer, size_t bytes) override;
    long seekFile(int handle, long offset, int whence) override;
    long tellFile(int handle) override { return dos_.tellFile(handle); }
    void closeFile(int handle) override { dos_.closeFile(handle); }
    bool fileExists(const char* path) override { return dos_.fileExists(path); }
    bool findFirst(const char* pattern, uint8_t attributes, FindData& data) override;
    bool findNext(FindData& data) override { return dos_.findNext(data); }
    void findClose(FindData& data) override { dos_.findClose(data); }
    int currentDrive() override { return kDriveC; }
    void setCurrentDrive(int) override {}
    uint32_t driveMask() override { return 1u << kDriveC; }
    std::string currentDirectory() override { return dos_.currentDirectory(); }
    bool setCurrentDirectory(const char* path) override { return dos_.setCurrentDirectory(path); }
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
    // Reads what the terminal has sent, without waiting.
    void readInput();
    void presentIfStale();
    void clearScreen();

    std::unique_ptr<terminal::TerminalSession> session_;
    bool colour_ = true;
    int rows_ = 25;
    int columns_ = 80;
    uint8_t mode_ = 3;
    std::vector<Cell> video_;
    int cursorRow_ = 0;
    int cursorCol_ = 0;
    uint8_t cursorStart_ = 6;
    uint8_t cursorEnd_ = 7;
    bool cursorEmulation_ = true;

    Presenter presenter_;
    std::string output_;  // reused for every presentation
    int64_t lastPresent_ = 0;

    std::deque<uint16_t> keys_;
    bool hungUp_ = false;
    ScanCodeHook scanHook_ = nullptr;

    MouseState mouse_;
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
