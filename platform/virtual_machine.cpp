// The virtual machine's devices: plain state that the window system's
// drivers read and write and that tests inspect.
#include "platform/virtual_machine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/cell_scroll.h"
#include "platform/cp437.h"

namespace tavix::vm {
namespace {

// Backs the machine interface with plain member state, so a test can feed input, let the window
// system run and inspect the result. Screen writes land in a cell array and mark rows in a
// written-rows record, which each presentation copies out and clears. Scripted keys, pastes, mouse
// moves and clock steps change the state the drivers later read and reset a count of idle waits.
// Every wait presents first, then runs the test's wait handler, the place to feed more input. File
// calls go to the DOS layer, while port writes become recorded tones.
constexpr Cell kBlankCell = platform::MakeCell(' ', 0x07);

// Heap blocks carry their size in front so that the live count is exact.
struct BlockHeader {
    size_t bytes;
    size_t pad;  // keeps the payload 16-byte aligned
};

// Writes two digits, high nibble first, so 0x07 becomes "07" and every cell takes the same width
// in a dump.
void AppendHex(std::string& out, uint8_t value) {
    static const char kDigits[] = "0123456789ABCDEF";
    out += kDigits[value >> 4];
    out += kDigits[value & 15];
}

}  // namespace

// The members initialise in declaration order, so config_ is filled before the others read it, and
// the clamped rows_ and columns_ exist before video_ is sized from them.
VirtualMachine::VirtualMachine(Config config)
    : config_(std::move(config)),
      rows_(std::clamp(config_.rows, 1, platform::kMaxRows)),
      columns_(std::clamp(config_.columns, 1, platform::kMaxColumns)),
      mode_(config_.mode),
      video_(static_cast<size_t>(rows_) * columns_, kBlankCell),
      ticks_(config_.startTicks),
      drive_(config_.currentDrive),
      dos_(config_.dosRoot) {
    if (mode_ == 7) cursorStart_ = 12, cursorEnd_ = 13;
}

VirtualMachine::~VirtualMachine() = default;

// ---- Screen ---------------------------------------------------------------

Cell VirtualMachine::cell(int row, int col) const {
    // A position off the screen reads as cell 0, so charAt and attrAt can be called with any
    // coordinates.
    if (row < 0 || row >= rows_ || col < 0 || col >= columns_) return 0;
    return video_[static_cast<size_t>(row) * columns_ + col];
}

std::string VirtualMachine::textRow(int row) const {
    std::string out;
    for (int c = 0; c < columns_; ++c) platform::AppendCp437Utf8(out, charAt(row, c));
    return out;
}

// The rectangle is inclusive and is cut to the screen first. A single cell 'A' with attribute 0x1F
// gives "A", a newline, "1F" and a newline. If top ends up below bottom the result is empty.
std::string VirtualMachine::dumpRect(int top, int left, int bottom, int right) const {
    top = std::max(top, 0);
    left = std::max(left, 0);
    bottom = std::min(bottom, rows_ - 1);
    right = std::min(right, columns_ - 1);
    std::string out;
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) platform::AppendCp437Utf8(out, charAt(r, c));
        out += '\n';
        for (int c = left; c <= right; ++c) AppendHex(out, attrAt(r, c));
        out += '\n';
    }
    return out;
}

std::string VirtualMachine::dumpRows(int first, int last) const {
    return dumpRect(first, 0, last, columns_ - 1);
}

std::string VirtualMachine::dump() const {
    return dumpRows(0, rows_ - 1);
}

void VirtualMachine::fillScreen(Cell value) {
    std::fill(video_.begin(), video_.end(), value);
    written_.addAll();
}

// The drawing code holds the video memory it found until it takes the
// resize at its next poll (a modal loop waiting for a button's release, say,
// draws on after the resize arrived), as it may on the terminal machine,
// whose memory changes only then: the old memory stays allocated until then.
void VirtualMachine::resize(int rows, int columns) {
    // Moving the vector hands over its buffer without copying, so pointers into the old cells stay
    // valid. This must come before resizeVideo, which would otherwise reuse or free that buffer.
    retiredVideo_.push_back(std::move(video_));
    resizeVideo(rows, columns);
    resized_ = true;
    idleWaits_ = 0;
}

// Several resizes before one poll are reported once. Clearing the retired buffers here ends the
// life of every older video pointer, so the caller must fetch videoMemory() again after a true
// result.
bool VirtualMachine::takeResize() {
    if (!resized_) return false;
    resized_ = false;
    retiredVideo_.clear();
    return true;
}

// Clears to blank cells and marks every row written. Called directly, without resize() retiring
// the buffer first, it may invalidate pointers obtained earlier from videoMemory().
void VirtualMachine::resizeVideo(int rows, int columns) {
    rows_ = std::clamp(rows, 1, platform::kMaxRows);
    columns_ = std::clamp(columns, 1, platform::kMaxColumns);
    video_.assign(static_cast<size_t>(rows_) * columns_, kBlankCell);
    written_.addAll();
}

platform::VideoModeInfo VirtualMachine::videoMode() {
    // A width above 255 does not fit the byte field, which then holds 0; the last field carries
    // the full width.
    return {mode_, static_cast<uint8_t>(columns_ > 255 ? 0 : columns_), columns_};
}

std::optional<uint8_t> VirtualMachine::fontRowsMinusOne() {
    // Only EGA and VGA BIOSes answer the font-information call.
    if (!config_.ega && !config_.vga) return std::nullopt;
    return static_cast<uint8_t>(rows_ - 1);
}

uint16_t VirtualMachine::crtControllerPort() {
    // The CRT controller sits at 3B4h on monochrome adapters and at 3D4h on colour ones.
    return (mode_ == 7) ? 0x03B4 : 0x03D4;
}

std::optional<platform::EgaInfo> VirtualMachine::egaInformation() {
    if (!config_.ega && !config_.vga) return std::nullopt;
    return platform::EgaInfo{3, static_cast<uint8_t>(mode_ == 7 ? 1 : 0)};
}

void VirtualMachine::setVideoMode(uint8_t mode) {
    // Setting a text mode brings back its standard 25 rows, cleared.
    mode_ = mode;
    // The column count is kept. Since resized_ is not set, a mode change by the program itself is
    // not reported through takeResize.
    resizeVideo(25, columns_);
}

void VirtualMachine::loadFont8x8() {
    // VGA is tested first because a configuration may set both flags, as the default does. With
    // 8-line characters, 400 scan lines give 50 rows and 350 give 43; with neither adapter nothing
    // changes.
    if (config_.vga) {
        resizeVideo(50, columns_);
    } else if (config_.ega) {
        resizeVideo(43, columns_);
    }
}

void VirtualMachine::setCursorPosition(int row, int col) {
    cursorRow_ = row;
    cursorCol_ = col;
}

void VirtualMachine::getCursorPosition(int& row, int& col) {
    row = cursorRow_;
    col = cursorCol_;
}

void VirtualMachine::setCursorShape(uint8_t start, uint8_t end) {
    cursorStart_ = start;
    cursorEnd_ = end;
}

void VirtualMachine::scrollArea(int lines, uint8_t attr, int top, int left, int bottom, int right) {
    platform::ScrollCells(video_, rows_, columns_, lines, attr, top, left, bottom, right);
    // The recorded rows are clipped to the screen, since the caller's area may reach past it.
    written_.add(std::max(top, 0), std::min(bottom, rows_ - 1));
}

void VirtualMachine::present() {
    // The copy is taken even when nothing was written, so presentedRows() always describes the
    // latest presentation; only those with written rows are counted.
    presentedRows_ = written_;
    if (!written_.empty()) ++drawnPresentations_;
    written_.clear();
}

// ---- Keyboard -------------------------------------------------------------

void VirtualMachine::pushKey(uint16_t biosWord) {
    // No shift state is stored, so readKey falls back to the base state in force when the key is
    // read, not when it is pushed.
    keys_.push_back({biosWord, std::nullopt});
    idleWaits_ = 0;
}

void VirtualMachine::pushKey(uint16_t biosWord, uint16_t shiftState) {
    keys_.push_back({biosWord, shiftState});
    idleWaits_ = 0;
}

void VirtualMachine::pressCtrlBreak() {
    if (ctrlBreak_) ctrlBreak_();
    idleWaits_ = 0;
}

void VirtualMachine::paste(const std::string& text) {
    pastes_.push_back(text);
    idleWaits_ = 0;
}

std::string VirtualMachine::takePastedText() {
    // Waiting for the key queue to empty keeps typed keys ahead of pasted text. Each call hands
    // over one paste, oldest first.
    if (!keys_.empty() || pastes_.empty()) return {};
    std::string text = std::move(pastes_.front());
    pastes_.pop_front();
    return text;
}

void VirtualMachine::pushKeys(std::initializer_list<uint16_t> words) {
    for (uint16_t w : words) pushKey(w);
}

// Each character becomes a BIOS word with the scan code high and the character low. 'A' is looked
// up as 'a', the first key of its row, giving scan 0x1E and the word 0x1E41. Characters outside
// the tables get scan code 0. No shift state is attached, even for capitals.
void VirtualMachine::typeText(const char* text) {
    // Scan codes of the US layout for the printable ASCII range.
    static const char kRow1[] = "1234567890-=";
    static const char kRowQ[] = "qwertyuiop[]";
    static const char kRowA[] = "asdfghjkl;'`";
    static const char kRowZ[] = "\\zxcvbnm,./";
    static const char kShifted[] = "!@#$%^&*()_+{}:\"~|<>?";
    static const char kUnshifted[] = "1234567890-=[];'`\\,./";
    for (const char* p = text; *p; ++p) {
        char ch = *p;
        char base = ch;
        if (ch >= 'A' && ch <= 'Z') base = static_cast<char>(ch - 'A' + 'a');
        // The two tables run in parallel, so a shifted symbol finds its key at the same index: '!'
        // maps to '1' and gets scan code 0x02. The test on ch matters because strchr also matches
        // the terminating zero.
        if (const char* s = std::strchr(kShifted, ch); s && ch) base = kUnshifted[s - kShifted];
        uint8_t scan = 0;
        if (const char* s = std::strchr(kRow1, base); s && base)
            scan = 0x02 + (s - kRow1);
        else if (const char* s = std::strchr(kRowQ, base); s && base)
            scan = 0x10 + (s - kRowQ);
        else if (const char* s = std::strchr(kRowA, base); s && base)
            scan = 0x1E + (s - kRowA);
        else if (const char* s = std::strchr(kRowZ, base); s && base)
            scan = 0x2B + (s - kRowZ);
        else if (base == ' ')
            scan = 0x39;
        else if (base == '\r' || base == '\n')
            scan = 0x1C, ch = '\r';
        else if (base == '\t')
            scan = 0x0F;
        else if (base == 8)
            scan = 0x0E;
        else if (base == 27)
            scan = 0x01;
        pushKey(static_cast<uint16_t>((scan << 8) | static_cast<uint8_t>(ch)));
    }
}

// Codes go straight to the hook and never enter the key queue; without a hook they are dropped.
void VirtualMachine::feedScanCodes(std::initializer_list<uint8_t> codes) {
    for (uint8_t code : codes) {
        if (scanHook_) scanHook_(code);
    }
}

std::optional<uint16_t> VirtualMachine::peekKey() {
    if (keys_.empty()) return std::nullopt;
    return keys_.front().word;
}

uint16_t VirtualMachine::readKey() {
    if (keys_.empty()) return 0;
    const Key key = keys_.front();
    keys_.pop_front();
    // The shift state changes only when a key is read, so peekKey leaves it alone. A key without
    // its own state brings back the base one, ending the effect of the key before it.
    shiftState_ = key.shiftState.value_or(baseShiftState_);
    return key.word;
}

platform::ScanCodeHook VirtualMachine::setScanCodeHook(platform::ScanCodeHook hook) {
    // The previous hook is returned so the caller can put it back later.
    return std::exchange(scanHook_, hook);
}

// ---- Mouse ----------------------------------------------------------------

bool VirtualMachine::mouseReset(int& buttons) {
    if (!config_.mouse) {
        buttons = 0;
        return false;
    }
    buttons = config_.mouseButtons;
    mouseShown_ = 0;  // the reset leaves the driver's cursor hidden
    for (auto& p : presses_) p = {};
    for (auto& r : releases_) r = {};
    return true;
}

void VirtualMachine::setMouse(int x, int y, int buttons) {
    for (int b = 0; b < 3; ++b) {
        bool was = (mouse_.buttons >> b) & 1;
        bool now = (buttons >> b) & 1;
        // Only transitions count: going from buttons 0 to 1 adds one press of button 0, and
        // repeating 1 adds nothing. The stored position is that of the latest transition.
        if (!was && now) presses_[b] = {presses_[b].count + 1, x, y};
        if (was && !now) releases_[b] = {releases_[b].count + 1, x, y};
    }
    mouse_ = {x, y, buttons};
    idleWaits_ = 0;
}

platform::ButtonCount VirtualMachine::mousePresses(int button) {
    if (button < 0 || button > 2) return {};
    platform::ButtonCount result = presses_[button];
    // Reading clears the count but keeps the position, so a second call still tells where the last
    // press happened.
    presses_[button].count = 0;
    return result;
}

platform::ButtonCount VirtualMachine::mouseReleases(int button) {
    if (button < 0 || button > 2) return {};
    platform::ButtonCount result = releases_[button];
    releases_[button].count = 0;
    return result;
}

void VirtualMachine::setMouseLimits(int minX, int maxX, int minY, int maxY) {
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    mouse_.x = std::clamp(mouse_.x, minX, std::max(minX, maxX));
    mouse_.y = std::clamp(mouse_.y, minY, std::max(minY, maxY));
}

void VirtualMachine::setMouseTextCursor(uint16_t andMask, uint16_t xorMask) {
    mouseAnd_ = andMask;
    mouseXor_ = xorMask;
}

// ---- Clock ----------------------------------------------------------------

void VirtualMachine::advanceTicks(uint32_t n) {
    // The count wraps at midnight like the BIOS tick counter.
    ticks_ = (ticks_ + n) % platform::kTicksPerDay;
    idleWaits_ = 0;
}

platform::TimeOfDay VirtualMachine::timeOfDay() {
    // Ticks to time with the PIT's exact rate: 65536 / 1193182 s per tick.
    uint64_t hundredths = static_cast<uint64_t>(ticks_) * 65536 * 100 / platform::kPitHz;
    platform::TimeOfDay t;
    t.hundredths = static_cast<int>(hundredths % 100);
    uint64_t seconds = hundredths / 100;
    t.seconds = static_cast<int>(seconds % 60);
    t.minutes = static_cast<int>((seconds / 60) % 60);
    t.hours = static_cast<int>((seconds / 3600) % 24);
    return t;
}

void VirtualMachine::waitForInput(std::optional<uint32_t> untilTick) {
    constexpr int kMaxIdleWaits = 1000000;
    ++waitCalls_;
    lastDeadline_ = untilTick;
    // Presenting before the handler runs lets the handler inspect the screen as the program left
    // it when it went to sleep.
    present();
    if (waitHandler_) waitHandler_(*this, untilTick);
    // Input fed by the handler has already reset the count, so only an unbroken run of waits
    // without input reaches the limit.
    if (++idleWaits_ > kMaxIdleWaits) {
        std::fprintf(stderr, "virtual machine: waiting for input that the test never feeds\n");
        std::abort();
    }
}

// ---- DOS ------------------------------------------------------------------

platform::BreakHandler VirtualMachine::setCtrlCHandler(platform::BreakHandler handler) {
    return std::exchange(ctrlC_, handler);
}

platform::BreakHandler VirtualMachine::setCtrlBreakHandler(platform::BreakHandler handler) {
    return std::exchange(ctrlBreak_, handler);
}

platform::CriticalErrorHandler VirtualMachine::setCriticalErrorHandler(
    platform::CriticalErrorHandler handler) {
    return dos_.setCriticalErrorHandler(handler);
}

long VirtualMachine::readFile(int handle, void* buffer, size_t bytes) {
    return dos_.readFile(handle, buffer, bytes);
}

long VirtualMachine::seekFile(int handle, long offset, int whence) {
    return dos_.seekFile(handle, offset, whence);
}

bool VirtualMachine::findFirst(const char* pattern, uint8_t attributes, platform::FindData& data) {
    return dos_.findFirst(pattern, attributes, data);
}

void VirtualMachine::setCurrentDrive(int drive) {
    // The range check comes first because shifting a 32-bit mask by 32 or more is undefined. With
    // the default mask 1 << 2 only drive 2 is accepted; any other request leaves the current drive
    // unchanged.
    if (drive >= 0 && drive < 32 && (config_.driveMask >> drive) & 1) drive_ = drive;
}

void VirtualMachine::setEnvironment(const std::string& name, const std::string& value) {
    for (auto& [n, v] : environment_) {
        if (n == name) {
            v = value;
            return;
        }
    }
    environment_.emplace_back(name, value);
}

std::optional<std::string> VirtualMachine::environment(const char* name) {
    if (!name) return std::nullopt;
    for (const auto& [n, v] : environment_) {
        if (n == name) return v;
    }
    return std::nullopt;
}

// ---- Heap -----------------------------------------------------------------

void* VirtualMachine::allocate(size_t bytes) {
    // The successes granted beforehand are used up first: failNextAllocations(2, 3) lets three
    // calls through, fails the next two, then returns to normal.
    if (failAllocations_ > 0) {
        if (allocationsBeforeFailure_ > 0) {
            --allocationsBeforeFailure_;
        } else {
            --failAllocations_;
            ++failedAllocations_;
            return nullptr;
        }
    }
    // The memory is zeroed, and the caller receives the address just past the header.
    auto* header = static_cast<BlockHeader*>(std::calloc(1, sizeof(BlockHeader) + bytes));
    if (!header) return nullptr;
    header->bytes = bytes;
    ++liveAllocations_;
    return header + 1;
}

void VirtualMachine::release(void* block) {
    if (!block) return;
    // Steps back to the header that allocate placed in front, so the block must come from
    // allocate; passing any other pointer would corrupt the heap.
    auto* header = static_cast<BlockHeader*>(block) - 1;
    --liveAllocations_;
    std::free(header);
}

// ---- Speaker --------------------------------------------------------------

void VirtualMachine::outPort(uint16_t port, uint8_t value) {
    switch (port) {
        case 0x43:
            pitControl_ = value;
            // A new control word restarts the byte order, so the next divisor byte is taken as the
            // low one. Writing 0xA9 and then 0x04 gives 0x04A9, or 1193, about 1000 Hz.
            pitBytesWritten_ = 0;
            break;
        case 0x42:
            // Low byte first, then high byte, as the control word 0B6h asks.
            if (pitBytesWritten_++ % 2 == 0) {
                pitDivisor_ = static_cast<uint16_t>((pitDivisor_ & 0xFF00) | value);
            } else {
                pitDivisor_ = static_cast<uint16_t>((pitDivisor_ & 0x00FF) | (value << 8));
            }
            break;
        case 0x61: {
            bool wasOn = (port61_ & 3) == 3;
            port61_ = value;
            // A tone starts only when both gate bits become set, and takes the divisor loaded by
            // then. Routines must therefore program the divisor before opening the gate.
            if (!wasOn && (value & 3) == 3) tones_.push_back({pitDivisor_, 0});
            break;
        }
        default:
            break;
    }
}

uint8_t VirtualMachine::inPort(uint16_t port) {
    return port == 0x61 ? port61_ : 0xFF;
}

void VirtualMachine::delay(unsigned units) {
    delayedUnits_ += units;
    // Every delay adds to the total, but only one spent with the gate open lengthens the latest
    // tone.
    if ((port61_ & 3) == 3 && !tones_.empty()) tones_.back().units += units;
}

}  // namespace tavix::vm
