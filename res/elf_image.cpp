// Decoding of the few ELF header fields that locate the end of the image.
#include "res/elf_image.h"

namespace tavix::res {
namespace {

constexpr uint8_t kClass32 = 1;
constexpr uint8_t kClass64 = 2;
constexpr uint8_t kDataLittle = 1;
constexpr uint8_t kDataBig = 2;

// Field offsets in the ELF header for class 32 and class 64.
struct HeaderFields {
    // The size member is both the fewest bytes accepted for that class and the lowest value
    // minimumEnd can take.
    size_t phoff, shoff, phentsize, phnum, shentsize, shnum, size;
};
constexpr HeaderFields kHeader32 = {28, 32, 42, 44, 46, 48, 52};
constexpr HeaderFields kHeader64 = {32, 40, 54, 56, 58, 60, 64};

// Program header: offset and file size fields, and the header's size.
struct SegmentFields {
    size_t offset, filesz, size;
};
constexpr SegmentFields kSegment32 = {4, 16, 32};
constexpr SegmentFields kSegment64 = {8, 32, 56};

// Builds the value from its most significant byte down, so little-endian input is walked from its
// last byte: 34 12 with width 2 gives 0x12, then 0x1234. The caller must have checked that width
// bytes are readable; widths above 8 would lose the top bits.
uint64_t Load(const uint8_t* p, size_t width, bool big) {
    uint64_t v = 0;
    for (size_t i = 0; i < width; ++i) {
        size_t k = big ? i : width - 1 - i;
        v = (v << 8) | p[k];
    }
    return v;
}

}  // namespace

std::optional<ElfLayout> ParseElfHeader(const uint8_t* data, size_t size) {
    // The class and byte order must be read before the full header length is known, so only these
    // first bytes are required here.
    if (!data || size < 16) return std::nullopt;
    if (data[0] != 0x7F || data[1] != 'E' || data[2] != 'L' || data[3] != 'F') return std::nullopt;
    ElfLayout layout;
    if (data[4] == kClass64) {
        layout.is64 = true;
    } else if (data[4] != kClass32) {
        return std::nullopt;
    }
    if (data[5] == kDataBig) {
        layout.bigEndian = true;
    } else if (data[5] != kDataLittle) {
        return std::nullopt;
    }
    const HeaderFields& f = layout.is64 ? kHeader64 : kHeader32;
    // This one check covers every Load below; the furthest field ends at byte 62 of 64, or 50 of
    // 52.
    if (size < f.size) return std::nullopt;
    const size_t word = layout.is64 ? 8 : 4;
    const bool big = layout.bigEndian;
    layout.programHeaderOffset = Load(data + f.phoff, word, big);
    layout.programHeaderSize = static_cast<uint16_t>(Load(data + f.phentsize, 2, big));
    layout.programHeaderCount = static_cast<uint16_t>(Load(data + f.phnum, 2, big));
    uint64_t shoff = Load(data + f.shoff, word, big);
    uint64_t shentsize = Load(data + f.shentsize, 2, big);
    uint64_t shnum = Load(data + f.shnum, 2, big);
    // With offset 0, sectionTableEnd stays 0 and cannot raise minimumEnd, whatever the count says.
    if (shoff != 0) {
        uint64_t table = shentsize * shnum;  // at most 0xFFFF * 0xFFFF
        // Compared by subtraction because the sum itself could wrap to a small, plausible end.
        if (shoff > UINT64_MAX - table) return std::nullopt;
        layout.sectionTableEnd = shoff + table;
    }
    const SegmentFields& s = layout.is64 ? kSegment64 : kSegment32;
    // Larger entries pass, since only the leading fields are read; smaller ones could not hold
    // them.
    if (layout.programHeaderCount != 0 && layout.programHeaderSize < s.size) return std::nullopt;
    // Widened first, as two 16-bit values multiply as int and 0xFFFF * 0xFFFF would overflow it.
    uint64_t programTable = uint64_t{layout.programHeaderSize} * layout.programHeaderCount;
    if (layout.programHeaderOffset > UINT64_MAX - programTable) return std::nullopt;
    layout.minimumEnd = f.size;
    // Without program headers their offset is ignored, so a stray value cannot move the end.
    if (layout.programHeaderCount != 0 &&
        layout.programHeaderOffset + programTable > layout.minimumEnd) {
        layout.minimumEnd = layout.programHeaderOffset + programTable;
    }
    // For example, class 64 with 2 program headers at 64 reaches 176; a section table ending at
    // 5000 makes it 5000.
    if (layout.sectionTableEnd > layout.minimumEnd) layout.minimumEnd = layout.sectionTableEnd;
    return layout;
}

std::optional<uint64_t> ProgramSegmentEnd(const ElfLayout& layout, const uint8_t* header,
                                          size_t size) {
    const SegmentFields& s = layout.is64 ? kSegment64 : kSegment32;
    if (!header || size < s.size) return std::nullopt;
    const size_t word = layout.is64 ? 8 : 4;
    uint64_t offset = Load(header + s.offset, word, layout.bigEndian);
    uint64_t filesz = Load(header + s.filesz, word, layout.bigEndian);
    if (offset > UINT64_MAX - filesz) return std::nullopt;
    return offset + filesz;
}

}  // namespace tavix::res
