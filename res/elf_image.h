// Where the load image of an ELF executable ends, which is where a resource
// block appended to it begins: the end of the section header table, or the
// end of the last program segment's file bytes if that lies further.
//
// Pure: the caller reads the bytes (from a file through the machine, or from
// memory in the tools) and hands them over; every field is checked against
// the bytes given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace tavix::res {

// Enough bytes for the ELF header of either class.
inline constexpr size_t kElfHeaderBytes = 64;

struct ElfLayout {
    bool is64 = false;
    bool bigEndian = false;
    uint64_t programHeaderOffset = 0;
    uint16_t programHeaderSize = 0;
    uint16_t programHeaderCount = 0;
    // End of the section header table; 0 when there is none.
    uint64_t sectionTableEnd = 0;
    // The image holds at least its ELF header and program header table;
    // this is the larger of the section table's end and their ends. The
    // image end is the largest of this and every segment's end.
    uint64_t minimumEnd = 0;
};

// Decodes an ELF header from the first `size` bytes of a file; nullopt when
// they are not a well-formed ELF header of class 32 or 64.
std::optional<ElfLayout> ParseElfHeader(const uint8_t* data, size_t size);

// The file offset just past one program header's file bytes (p_offset +
// p_filesz); nullopt when the header is short or the sum overflows.
std::optional<uint64_t> ProgramSegmentEnd(const ElfLayout& layout, const uint8_t* header,
                                          size_t size);

}  // namespace tavix::res
