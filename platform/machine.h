// The platform seam: the PC, BIOS, mouse-driver and DOS operations the window
// system relies on, as small typed calls. Two machines implement it: the
// terminal machine (the real product) and the virtual machine (tests, CI and
// scripted runs). The window system's drivers call these operations and
// derive every value (key codes, cell layout, pixel positions, ticks) from
// them exactly as they would on the PC.
//
// Nothing above platform/ knows about terminals or escape sequences.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tavix::platform {

// One screen cell: character byte low, attribute byte high.
using Cell = uint16_t;

inline constexpr Cell MakeCell(uint8_t ch, uint8_t attr) {
    return static_cast<Cell>(ch | (attr << 8));
}
inline constexpr uint8_t CellChar(Cell c) {
    return static_cast<uint8_t>(c & 0xFF);
}
inline constexpr uint8_t CellAttr(Cell c) {
    return static_cast<uint8_t>(c >> 8);
}

// The widest and tallest text screens the machines accept; a larger terminal
// shows its top-left part.
inline constexpr int kMaxColumns = 512;
inline constexpr int kMaxRows = 256;

// The PIT input clock and the BIOS tick rate derived from it.
inline constexpr uint32_t kPitHz = 1193182;
inline constexpr uint32_t kTicksPerDay = 0x1800B0;

// The rows of video memory written since the machine last presented it.
// The video driver widens the range after every write it makes to video
// memory, so that a presentation looks at those rows alone, and at none when
// nothing was written.
struct WrittenRows {
    int first = kMaxRows;
    int last = -1;
    void add(int from, int to) {
        if (from > to) return;
        if (from < first) first = from;
        if (to > last) last = to;
    }
    void addAll() { add(0, kMaxRows - 1); }
    bool empty() const { return first > last; }
    void clear() { *this = WrittenRows{}; }
};

struct VideoModeInfo {
    uint8_t mode;     // BIOS video mode (also the BIOS data byte 0040:0049)
    uint8_t columns;  // columns reported with the mode; 0 means 256 or more
    int fullColumns;  // the true column count (may exceed 255 on terminals)
};

// BIOS EGA information (function 12h, BL = 10h): memory size code and
// mono/colour flag.
struct EgaInfo {
    uint8_t memorySize;
    uint8_t mono;
};

struct MouseState {
    int x = 0;        // pixels: column * 8
    int y = 0;        // pixels: row * 8
    int buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
};

// Press or release information for one button (mouse functions 5 and 6).
struct ButtonCount {
    int count = 0;
    int x = 0;
    int y = 0;
};

struct TimeOfDay {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int hundredths = 0;
};

// DOS directory search result (find first / find next).
struct FindData {
    uint8_t attributes = 0;
    uint32_t size = 0;
    char name[256] = {};
    // Search state owned by the machine.
    void* state = nullptr;
};

// DOS file attribute bits.
enum : uint8_t {
    kAttrReadOnly = 0x01,
    kAttrHidden = 0x02,
    kAttrSystem = 0x04,
    kAttrVolume = 0x08,
    kAttrDirectory = 0x10,
    kAttrArchive = 0x20,
};

// Interrupt-time handlers the window system installs ("vectors").
using ScanCodeHook = void (*)(uint8_t scanCode);
using BreakHandler = void (*)();
// Called for a failing file call with a device error, as DOS calls int 24h:
// errorWord's low byte is the DOS error code (0 write protect, 2 drive not
// ready, 10 write fault, 11 read fault, ...); deviceError's low byte is the
// drive number and its bit 15 is clear for a disk error.
using CriticalErrorHandler = void (*)(uint16_t errorWord, uint16_t deviceError);

class Machine {
  public:
    virtual ~Machine() = default;

    // ---- Text screen -------------------------------------------------
    virtual VideoModeInfo videoMode() = 0;
    // Font information (1130h): the row count minus one, when the adapter
    // has the service; nullopt leaves the caller's preset untouched.
    virtual std::optional<uint8_t> fontRowsMinusOne() = 0;
    virtual int textRows() = 0;                // the true row count
    virtual uint16_t crtControllerPort() = 0;  // BIOS word 0040:0063
    virtual uint16_t activePageOffset() = 0;   // BIOS word 0040:004E
    virtual std::optional<EgaInfo> egaInformation() = 0;
    virtual bool vgaDisplayCombination() = 0;  // 1A00h answered with AL = 1Ah
    virtual void setVideoMode(uint8_t mode) = 0;
    virtual void loadFont8x8() = 0;                // 43 rows on EGA, 50 on VGA
    virtual void setCursorEmulation(bool on) = 0;  // bit 0 of 0040:0087 cleared when on
    virtual void setCursorPosition(int row, int col) = 0;
    virtual void getCursorPosition(int& row, int& col) = 0;
    virtual void setCursorShape(uint8_t start, uint8_t end) = 0;
    // BIOS scroll (06h for lines >= 0, 07h otherwise; 0 clears the area).
    virtual void scrollArea(int lines, uint8_t attr, int top, int left, int bottom, int right) = 0;
    // Video memory: textRows() * columns cells, row-major. The pointer stays
    // valid until the mode or the size changes.
    virtual Cell* videoMemory() = 0;
    // The record of the rows of videoMemory() written since the last
    // presentation; it lives as long as the machine.
    virtual WrittenRows& writtenRows() = 0;
    // Shows video memory where that means anything (the terminal); the
    // drawing code need not call it, the machine presents before it waits.
    virtual void present() = 0;
    // The DESQview installation check: true when a multitasker answers.
    virtual bool multitaskerPresent() = 0;
    // True once after the screen changed its size by itself (a terminal
    // resize); the window system then adopts the new size.
    virtual bool takeResize() = 0;

    // ---- Keyboard ----------------------------------------------------
    // The next BIOS key word without removing it (int 16h function 11h).
    virtual std::optional<uint16_t> peekKey() = 0;
    // Removes and returns the next key word; 0 when none is waiting.
    virtual uint16_t readKey() = 0;
    // Shift state in its enhanced form (function 12h): low byte as 02h.
    virtual uint16_t shiftState() = 0;
    virtual bool enhancedKeyboard() = 0;
    virtual uint8_t machineModel() = 0;  // byte at F000:FFFE
    // Installs the keyboard-interrupt hook; returns the previous one.
    virtual ScanCodeHook setScanCodeHook(ScanCodeHook hook) = 0;
    // Text pasted into the terminal, in code page 437 with lines ending in
    // CR, once no key word waits before it; empty when there is none.
    virtual std::string takePastedText() = 0;

    // ---- Clipboard ---------------------------------------------------
    // Text just put on the window system's clipboard (code page 437, lines
    // ending in LF), offered to the clipboard of the desktop around the
    // machine where there is one that takes it. Nothing ever reads that
    // clipboard back; text from outside arrives only as a paste.
    virtual void offerClipboardText(const char* text, size_t length) = 0;

    // ---- Mouse -------------------------------------------------------
    // Driver reset (function 0): presence and button count.
    virtual bool mouseReset(int& buttons) = 0;
    virtual void showMouseCursor() = 0;
    virtual void hideMouseCursor() = 0;
    virtual MouseState mouseState() = 0;
    virtual ButtonCount mousePresses(int button) = 0;
    virtual ButtonCount mouseReleases(int button) = 0;
    virtual void setMouseLimits(int minX, int maxX, int minY, int maxY) = 0;
    virtual void setMouseTextCursor(uint16_t andMask, uint16_t xorMask) = 0;

    // ---- Clock -------------------------------------------------------
    virtual uint32_t ticks() = 0;  // since local midnight, about 18.2 a second
    virtual TimeOfDay timeOfDay() = 0;
    // Sleeps until input arrives or the tick count reaches untilTick (no
    // deadline when nullopt). Presents the screen first. The virtual
    // machine returns at once: its test advances the clock or feeds input.
    virtual void waitForInput(std::optional<uint32_t> untilTick) = 0;

    // ---- DOS ---------------------------------------------------------
    virtual bool breakChecking() = 0;
    virtual void setBreakChecking(bool on) = 0;
    virtual BreakHandler setCtrlCHandler(BreakHandler handler) = 0;
    virtual BreakHandler setCtrlBreakHandler(BreakHandler handler) = 0;
    virtual CriticalErrorHandler setCriticalErrorHandler(CriticalErrorHandler handler) = 0;
    // Files are opened read-only and binary; -1 on failure.
    virtual int openFile(const char* path) = 0;
    virtual long readFile(int handle, void* buffer, size_t bytes) = 0;
    virtual long seekFile(int handle, long offset, int whence) = 0;
    virtual long tellFile(int handle) = 0;
    virtual void closeFile(int handle) = 0;
    virtual bool fileExists(const char* path) = 0;
    virtual bool findFirst(const char* pattern, uint8_t attributes, FindData& data) = 0;
    virtual bool findNext(FindData& data) = 0;
    virtual void findClose(FindData& data) = 0;
    virtual int currentDrive() = 0;  // 0 = A:, 2 = C:
    virtual void setCurrentDrive(int drive) = 0;
    virtual uint32_t driveMask() = 0;  // bit n: drive n present
    // The current directory without drive and leading separator.
    virtual std::string currentDirectory() = 0;
    virtual bool setCurrentDirectory(const char* path) = 0;
    virtual int dosVersion() = 0;  // major version
    virtual std::string programPath() = 0;
    virtual std::optional<std::string> environment(const char* name) = 0;
    // Standard output, for the one message the system prints itself.
    virtual void writeStandardOutput(const char* text) = 0;

    // ---- Heap --------------------------------------------------------
    // Zero-filled memory; null when the heap has none.
    virtual void* allocate(size_t bytes) = 0;
    virtual void release(void* block) = 0;

    // ---- Speaker -----------------------------------------------------
    virtual void outPort(uint16_t port, uint8_t value) = 0;
    virtual uint8_t inPort(uint16_t port) = 0;
    // Waits the given number of delay units (about a millisecond each).
    virtual void delay(unsigned units) = 0;
};

// The machine the window system runs on. When none has been chosen, the first
// use takes the terminal machine (on standard input and output, or else on
// the controlling terminal); without a usable terminal the program prints
// one line ("<program>: tavix needs a terminal") and exits with status 1.
Machine& CurrentMachine();
// Chooses the machine; must happen before InitWindowSystem. Passing null
// returns to the default choice. The caller keeps ownership.
void UseMachine(Machine* machine);
bool MachineChosen();

}  // namespace tavix::platform
