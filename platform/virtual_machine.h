// The virtual machine: a headless PC for tests, CI and scripted runs.
//
// Video memory is a cell array; the keyboard and mouse are scripted; the
// clock moves only when the test advances it; the speaker records what it
// was told; DOS services are rooted in a directory the test names; faults
// (a failing file call, failing allocations) are injected here rather than
// through test-only branches in the product.
//
// Typical use in a test:
//
//     tavix::vm::VirtualMachine vm({.rows = 25, .columns = 80});
//     tavix::platform::UseMachine(&vm);
//     InitWindowSystem();
//     ...
//     EXPECT_EQ(vm.dumpRows(0, 3), "...");
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/machine.h"
#include "platform/posix_dos.h"

namespace tavix::vm {

using platform::Cell;

struct Config {
    uint8_t mode = 3;  // 3 colour text, 7 monochrome text (also 0 and 2)
    bool ega = true;
    bool vga = true;
    int rows = 25;
    int columns = 80;
    bool enhancedKeyboard = true;
    bool mouse = true;
    int mouseButtons = 2;
    uint8_t machineModel = 0xFC;
    bool multitasker = false;
    // Directory that stands for the root of the DOS file system; empty uses
    // the host's real file system.
    std::string dosRoot;
    uint32_t driveMask = 1u << 2;  // C: only
    int currentDrive = 2;
    uint32_t startTicks = 0;
    std::string programPath = "/tavix/app";
};

// One tone the speaker sounded: the PIT divisor and how long the gate stayed
// open, in delay units.
struct Tone {
    uint16_t divisor = 0;
    unsigned units = 0;
    unsigned frequency() const { return divisor ? platform::kPitHz / divisor : 0; }
};

class VirtualMachine : public platform::Machine {
  public:
    explicit VirtualMachine(Config config = {});
    ~VirtualMachine() override;

    // ---- What the test reads and drives ------------------------------
    const Config& config() const { return config_; }
    int rows() const { return rows_; }
    int columns() const { return columns_; }
    Cell cell(int row, int col) const;
    uint8_t charAt(int row, int col) const { return platform::CellChar(cell(row, col)); }
    uint8_t attrAt(int row, int col) const { return platform::CellAttr(cell(row, col)); }
    // The characters of one row as UTF-8 (code page 437 shown as Unicode).
    std::string textRow(int row) const;
    // The golden dump of rows [first, last]: per row one line of characters
    // (code page 437 as Unicode) and one line of attributes (two hex digits
    // per cell). The whole screen when called without arguments.
    std::string dump() const;
    std::string dumpRows(int first, int last) const;
    std::string dumpRect(int top, int left, int bottom, int right) const;
    // Fills video memory with one cell value (the power-on picture).
    void fillScreen(Cell value);
    // Changes the screen size the way a terminal resize would (cleared, and
    // reported once through takeResize; the old video memory stays valid
    // until then).
    void resize(int rows, int columns);

    // The rows written before the last presentation (each wait presents
    // first), and how many presentations had any.
    const platform::WrittenRows& presentedRows() const { return presentedRows_; }
    int drawnPresentations() const { return drawnPresentations_; }

    int cursorRow() const { return cursorRow_; }
    int cursorCol() const { return cursorCol_; }
    uint8_t cursorStart() const { return cursorStart_; }
    uint8_t cursorEnd() const { return cursorEnd_; }
    // The hardware cursor is hidden by a start line with bit 5 set.
    bool cursorHidden() const { return (cursorStart_ & 0x20) != 0; }

    // Text pasted as a terminal would paste it (code page 437); it is read
    // once the keys pushed before it are gone.
    void paste(const std::string& text);
    // The texts the window system offered to the clipboard outside, oldest
    // first.
    const std::vector<std::string>& clipboardOffers() const { return clipboardOffers_; }
    // A key read with the shift state set by setShiftState.
    void pushKey(uint16_t biosWord);
    // A key with its own shift state (the BIOS flags word: 0x01 right
    // Shift, 0x02 left Shift, 0x04 Ctrl, 0x08 Alt, ...): the shift state
    // reads so from the moment the key is read until the next key is.
    void pushKey(uint16_t biosWord, uint16_t shiftState);
    void pushKeys(std::initializer_list<uint16_t> words);
    // Types ASCII text as plain key presses (scan code and character).
    void typeText(const char* text);
    size_t keysWaiting() const { return keys_.size(); }
    void setShiftState(uint16_t state) { baseShiftState_ = shiftState_ = state; }
    // Ctrl-Break as the keyboard interrupt reports it: the installed
    // handler runs at once (the window system's sets its break flag).
    void pressCtrlBreak();
    // Feeds scan codes to the keyboard-interrupt hook, as the hardware would.
    void feedScanCodes(std::initializer_list<uint8_t> codes);

    // Moves the mouse to a pixel position with the given buttons held;
    // button transitions are counted as presses and releases.
    void setMouse(int x, int y, int buttons);
    void setMouseCell(int col, int row, int buttons) { setMouse(col * 8, row * 8, buttons); }
    // Moves the mouse with the buttons kept, or changes the buttons where
    // the mouse is.
    void moveMouseCell(int col, int row) { setMouse(col * 8, row * 8, mouse_.buttons); }
    void setMouseButtons(int buttons) { setMouse(mouse_.x, mouse_.y, buttons); }
    bool mouseCursorShown() const { return mouseShown_ > 0; }
    int mouseShowCount() const { return mouseShown_; }
    uint16_t mouseAndMask() const { return mouseAnd_; }
    uint16_t mouseXorMask() const { return mouseXor_; }

    void advanceTicks(uint32_t n);
    void setTicks(uint32_t n) { ticks_ = n; }

    uint8_t port61() const { return port61_; }
    uint16_t pitDivisor() const { return pitDivisor_; }
    uint8_t pitControl() const { return pitControl_; }
    const std::vector<Tone>& tones() const { return tones_; }
    unsigned delayedUnits() const { return delayedUnits_; }

    // The next file call fails with this errno. After `after` more
    // allocations succeed, the next n fail.
    void failNextFileCall(int error) { dos_.failNextFileCall(error); }
    void failNextAllocations(int n, int after = 0) {
        failAllocations_ = n;
        allocationsBeforeFailure_ = after;
    }
    size_t failedAllocations() const { return failedAllocations_; }
    size_t liveAllocations() const { return liveAllocations_; }
    // What the window system wrote to standard output (its messages before
    // the screen is taken and after it is given back); take empties it.
    const std::string& standardOutput() const { return stdout_; }
    std::string takeStandardOutput() { return std::exchange(stdout_, {}); }
    int waitCalls() const { return waitCalls_; }
    // Runs at every wait with its deadline, standing for the time that
    // passes or the input that arrives while the program sleeps.
    using WaitHandler = std::function<void(VirtualMachine&, std::optional<uint32_t> untilTick)>;
    void setWaitHandler(WaitHandler handler) { waitHandler_ = std::move(handler); }
    std::optional<uint32_t> lastWaitDeadline() const { return lastDeadline_; }
    uint8_t videoModeSet() const { return mode_; }
    bool cursorEmulation() const { return cursorEmulation_; }
    bool breakCheckingOn() const { return breakChecking_; }
    platform::BreakHandler ctrlCHandler() const { return ctrlC_; }
    platform::BreakHandler ctrlBreakHandler() const { return ctrlBreak_; }
    platform::ScanCodeHook scanCodeHook() const { return scanHook_; }

    // ---- platform::Machine -------------------------------------------
    platform::VideoModeInfo videoMode() override;
    std::optional<uint8_t> fontRowsMinusOne() override;
    int textRows() override { return rows_; }
    uint16_t crtControllerPort() override;
    uint16_t activePageOffset() override { return 0; }
    std::optional<platform::EgaInfo> egaInformation() override;
    bool vgaDisplayCombination() override { return config_.vga; }
    void setVideoMode(uint8_t mode) override;
    void loadFont8x8() override;
    void setCursorEmulation(bool on) override { cursorEmulation_ = on; }
    void setCursorPosition(int row, int col) override;
    void getCursorPosition(int& row, int& col) override;
    void setCursorShape(uint8_t start, uint8_t end) override;
    void scrollArea(int lines, uint8_t attr, int top, int left, int bottom, int right) override;
    Cell* videoMemory() override { return video_.data(); }
    platform::WrittenRows& writtenRows() override { return written_; }
    // Takes the rows written since the last presentation as presented.
    void present() override;
    bool multitaskerPresent() override { return config_.multitasker; }
    bool takeResize() override;

    std::optional<uint16_t> peekKey() override;
    uint16_t readKey() override;
    uint16_t shiftState() override { return shiftState_; }
    bool enhancedKeyboard() override { return config_.enhancedKeyboard; }
    uint8_t machineModel() override { return config_.machineModel; }
    platform::ScanCodeHook setScanCodeHook(platform::ScanCodeHook hook) override;
    std::string takePastedText() override;
    void offerClipboardText(const char* text, size_t length) override {
        clipboardOffers_.emplace_back(text, length);
    }

    bool mouseReset(int& buttons) override;
    void showMouseCursor() override { ++mouseShown_; }
    void hideMouseCursor() override { --mouseShown_; }
    platform::MouseState mouseState() override { return mouse_; }
    platform::ButtonCount mousePresses(int button) override;
    platform::ButtonCount mouseReleases(int button) override;
    void setMouseLimits(int minX, int maxX, int minY, int maxY) override;
    void setMouseTextCursor(uint16_t andMask, uint16_t xorMask) override;

    uint32_t ticks() override { return ticks_; }
    platform::TimeOfDay timeOfDay() override;
    void waitForInput(std::optional<uint32_t> untilTick) override;

    bool breakChecking() override { return breakChecking_; }
    void setBreakChecking(bool on) override { breakChecking_ = on; }
    platform::BreakHandler setCtrlCHandler(platform::BreakHandler handler) override;
    platform::BreakHandler setCtrlBreakHandler(platform::BreakHandler handler) override;
    platform::CriticalErrorHandler setCriticalErrorHandler(
        platform::CriticalErrorHandler handler) override;
    int openFile(const char* path) override { return dos_.openFile(path); }
    long readFile(int handle, void* buffer, size_t bytes) override;
    long seekFile(int handle, long offset, int whence) override;
    long tellFile(int handle) override { return dos_.tellFile(handle); }
    void closeFile(int handle) override { dos_.closeFile(handle); }
    bool fileExists(const char* path) override { return dos_.fileExists(path); }
    bool findFirst(const char* pattern, uint8_t attributes, platform::FindData& data) override;
    bool findNext(platform::FindData& data) override { return dos_.findNext(data); }
    void findClose(platform::FindData& data) override { dos_.findClose(data); }
    int currentDrive() override { return drive_; }
    void setCurrentDrive(int drive) override;
    uint32_t driveMask() override { return config_.driveMask; }
    std::string currentDirectory() override { return dos_.currentDirectory(); }
    bool setCurrentDirectory(const char* path) override { return dos_.setCurrentDirectory(path); }
    int dosVersion() override { return 5; }
    std::string programPath() override { return config_.programPath; }
    std::optional<std::string> environment(const char* name) override;
    void writeStandardOutput(const char* text) override { stdout_ += text; }
    void setEnvironment(const std::string& name, const std::string& value);

    void* allocate(size_t bytes) override;
    void release(void* block) override;

    void outPort(uint16_t port, uint8_t value) override;
    uint8_t inPort(uint16_t port) override;
    void delay(unsigned units) override;

  private:
    // Gives video memory a new size, cleared (mode sets, fonts and resizes).
    void resizeVideo(int rows, int columns);

    Config config_;
    int rows_;
    int columns_;
    uint8_t mode_;
    std::vector<Cell> video_;
    platform::WrittenRows written_;
    platform::WrittenRows presentedRows_;
    int drawnPresentations_ = 0;
    int cursorRow_ = 0;
    int cursorCol_ = 0;
    uint8_t cursorStart_ = 6;
    uint8_t cursorEnd_ = 7;
    bool cursorEmulation_ = true;
    bool resized_ = false;
    std::vector<std::vector<Cell>> retiredVideo_;

    struct Key {
        uint16_t word;
        std::optional<uint16_t> shiftState;
    };
    std::deque<Key> keys_;
    std::deque<std::string> pastes_;
    std::vector<std::string> clipboardOffers_;
    // The shift state read now, and the one keys without their own restore.
    uint16_t shiftState_ = 0;
    uint16_t baseShiftState_ = 0;
    platform::ScanCodeHook scanHook_ = nullptr;

    platform::MouseState mouse_;
    int mouseShown_ = 0;
    uint16_t mouseAnd_ = 0;
    uint16_t mouseXor_ = 0;
    platform::ButtonCount presses_[3];
    platform::ButtonCount releases_[3];

    uint32_t ticks_;
    int waitCalls_ = 0;
    // Waits in a row with nothing fed in between; a test that waits for
    // input it never supplies fails fast instead of hanging.
    int idleWaits_ = 0;
    std::optional<uint32_t> lastDeadline_;
    WaitHandler waitHandler_;

    bool breakChecking_ = true;
    platform::BreakHandler ctrlC_ = nullptr;
    platform::BreakHandler ctrlBreak_ = nullptr;
    int drive_;
    std::vector<std::pair<std::string, std::string>> environment_;
    std::string stdout_;
    platform::PosixDos dos_;

    int failAllocations_ = 0;
    int allocationsBeforeFailure_ = 0;
    size_t failedAllocations_ = 0;
    size_t liveAllocations_ = 0;

    uint8_t port61_ = 0x30;
    uint8_t pitControl_ = 0;
    uint16_t pitDivisor_ = 0;
    int pitBytesWritten_ = 0;
    unsigned delayedUnits_ = 0;
    std::vector<Tone> tones_;
};

}  // namespace tavix::vm
