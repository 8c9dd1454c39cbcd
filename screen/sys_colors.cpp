// The system colours and the monochrome colour map.
//
// SystemColorTable holds, for each of the 31 system colour indexes, the
// attribute used on colour adapters and the one used on monochrome adapters;
// the start mode decides which column is read and written. The monochrome
// map turns any attribute into one a monochrome screen shows sensibly, when
// the application switches it on.
#include <array>
#include <cstdint>

#include "screen/screen_internal.h"
#include "screen/video_state.h"
#include "tavix.h"

namespace tavix::screen {
namespace {

constexpr int kSysColorCount = 31;
constexpr uint8_t kDefaultColour = 0xFF;

struct ColourPair {
    uint8_t colour;
    uint8_t mono;
};

constexpr std::array<ColourPair, kSysColorCount> kDefaultSystemColors = {{
    {0x70, 0x70}, {0x07, 0x07}, {0x30, 0x07}, {0x30, 0x07}, {0x38, 0x07}, {0x34, 0x0F},
    {0x1F, 0x70}, {0x71, 0x07}, {0x71, 0x07}, {0x70, 0x07}, {0x31, 0x70}, {0x31, 0x70},
    {0x11, 0x70}, {0x71, 0x07}, {0x71, 0x07}, {0x71, 0x07}, {0x71, 0x07}, {0x71, 0x07},
    {0x47, 0x07}, {0x71, 0x07}, {0x71, 0x07}, {0x70, 0x07}, {0x70, 0x07}, {0x70, 0x07},
    {0x70, 0x07}, {0x70, 0x07}, {0x07, 0x70}, {0x70, 0x70}, {0x11, 0x70}, {0x70, 0x70},
    {0x70, 0x00},
}};
// The table as the application has changed it.
std::array<ColourPair, kSysColorCount> SystemColorTable = kDefaultSystemColors;

// One entry per colour value 0-15: its replacement as a foreground and as
// a background. Dark colours become black, light ones white.
struct MonoEntry {
    uint8_t asForeground;
    uint8_t asBackground;
};

// clang-format off
constexpr std::array<MonoEntry, 16> kDefaultMonoTable = {{
    {0, 0}, {0, 0}, {7, 7}, {7, 7}, {0, 0}, {0, 0}, {7, 7}, {7, 7},
    {0, 0}, {0, 0}, {7, 7}, {7, 7}, {0, 0}, {0, 0}, {7, 7}, {7, 7},
}};
// clang-format on
std::array<MonoEntry, 16> monoTable = kDefaultMonoTable;

bool monoMap = false;

// The monochrome column serves the monochrome and the grey text modes.
bool UseMonoColumn() {
    return video.startMode == 7 || video.startMode == 2 || video.startMode == 0;
}

uint8_t& SystemColorSlot(int index) {
    ColourPair& pair = SystemColorTable[index];
    return UseMonoColumn() ? pair.mono : pair.colour;
}

// Until InitVideo has found the screen nobody has looked at the adapter, so
// the start mode that picks the column is not known yet.
void EnsureVideoKnown() {
    if (!video.videoSeg) InitVideo();
}

}  // namespace

uint8_t MapForCellWriters(uint8_t attr) {
    return monoMap ? MapMonoAttr(attr) : attr;
}

void ResetSystemColors() {
    SystemColorTable = kDefaultSystemColors;
    monoTable = kDefaultMonoTable;
    monoMap = false;
}

}  // namespace tavix::screen

using namespace tavix::screen;

extern "C" {

BYTE GetSysColor(HWND, int index) {
    EnsureVideoKnown();
    if (index < 0 || index >= kSysColorCount) return 0;
    return SystemColorSlot(index);
}

BYTE SetSysColor(HWND, int index, BYTE value) {
    EnsureVideoKnown();
    if (index < 0 || index >= kSysColorCount) return 0;
    SystemColorSlot(index) = value;
    Neighbours().sysColorChanged(index);
    return value;
}

BYTE MapMonoAttr(BYTE attr) {
    if (attr == kDefaultColour) return attr;
    // The blink bit travels with the background nibble.
    uint8_t background = monoTable[attr >> 4].asBackground;
    uint8_t foreground = monoTable[attr & 0x0F].asForeground;
    return static_cast<BYTE>((background << 4) | foreground);
}

void SetMonoMapEntry(int colour, BOOL asForeground, int value) {
    if (colour < 0 || colour > 15) return;
    if (value != 0 && value != 7 && value != 8 && value != 15) return;
    MonoEntry& entry = monoTable[colour];
    (asForeground ? entry.asForeground : entry.asBackground) = static_cast<uint8_t>(value);
}

void EnableMonoMap(BOOL flag) {
    monoMap = flag != 0;
}

BOOL IsMonoMapEnabled(void) {
    return monoMap ? 1 : 0;
}

}  // extern "C"
