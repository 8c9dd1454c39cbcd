// The resource block as bytes: the header, the resource entries, the name
// table and the data layouts of the resource types, read and written field
// by field in little-endian order.
//
// This module is pure: it touches no file and no global. The loader reads
// through it what the machine hands it, and the resource compiler and lister
// build and print blocks with it. Every reader checks against the bytes
// actually present and reports a short or malformed record as a failure;
// nothing here ever reads past its data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tavix::res {

// ---- Sizes and marks ------------------------------------------------------

inline constexpr size_t kHeaderSize = 12;
inline constexpr size_t kEntrySize = 13;
inline constexpr size_t kNameRecordHeaderSize = 4;
inline constexpr size_t kStringDirRecordSize = 12;
inline constexpr size_t kStringHeaderSize = 4;
inline constexpr size_t kIconHeaderSize = 22;
inline constexpr size_t kDialogHeaderSize = 20;
inline constexpr size_t kControlHeaderSize = 16;
inline constexpr size_t kMenuItemHeaderSize = 6;
inline constexpr size_t kAcceleratorPairSize = 4;

// The words the loader does not interpret, as the compiler writes them.
inline constexpr uint16_t kHeaderWord = 0x0031;
inline constexpr uint16_t kHeaderMagic = 0x1234;
inline constexpr uint8_t kEntryMark = 0xFF;
inline constexpr uint16_t kIconWord = 0x0103;

// Resource types.
inline constexpr uint16_t kTypeMenu = 3;
inline constexpr uint16_t kTypeDialog = 4;
inline constexpr uint16_t kTypeStringDir = 5;
inline constexpr uint16_t kTypeIcon = 6;
inline constexpr uint16_t kTypeAccelerator = 8;

// Menu item flags that decide what follows an item in a template.
inline constexpr uint16_t kMenuPopup = 0x0040;
inline constexpr uint16_t kMenuString = 0x0080;
inline constexpr uint16_t kMenuSeparator = 0x1000;

// The class code of a dialog control whose class is named in the record.
inline constexpr uint16_t kNamedClassCode = 20;

// The longest texts the loaders' fixed buffers hold (without the NUL).
inline constexpr size_t kMaxTextLength = 79;
inline constexpr size_t kMaxClassNameLength = 63;

// Limits that the compiler keeps and the loaders and the lister rely on:
// pop-ups nest at most this deep (the menu bar is level 1), a table holds at
// most this many keys, an icon is no larger than the largest screen.
inline constexpr int kMaxMenuDepth = 16;
inline constexpr size_t kMaxAccelerators = 255;
inline constexpr uint16_t kMaxIconWidth = 512;
inline constexpr uint16_t kMaxIconHeight = 256;

// Field offsets of the fixed records. The readers and writers below walk
// the fields in this order; the assertions keep the tables and the sizes in
// step.
namespace offsets {
inline constexpr size_t kHeaderWord = 0, kHeaderMagic = 2, kHeaderNameTable = 4,
                        kHeaderNameSize = 8;
inline constexpr size_t kEntryMark1 = 0, kEntryType = 1, kEntryMark2 = 3, kEntryNumber = 4,
                        kEntryFlags = 6, kEntrySize = 8, kEntryPad = 12;
inline constexpr size_t kIconWord = 0, kIconReserved1 = 2, kIconWidth = 6, kIconHeight = 8,
                        kIconReserved2 = 10, kIconNumber = 14, kIconHandle = 16, kIconLink = 18;
inline constexpr size_t kDirKey = 0, kDirReserved = 2, kDirStart = 4, kDirEnd = 8;
}  // namespace offsets
static_assert(offsets::kHeaderNameSize + 4 == kHeaderSize);
static_assert(offsets::kEntryPad + 1 == kEntrySize);
static_assert(offsets::kEntrySize + 4 == offsets::kEntryPad);
static_assert(offsets::kIconLink + 4 == kIconHeaderSize);
static_assert(offsets::kDirEnd + 4 == kStringDirRecordSize);

// ---- Readers and writers ------------------------------------------------

// A cursor over bytes that are all present in memory. A read that would go
// past the end fails, leaves the cursor where it was and makes ok() false
// for good, so a sequence of reads can be checked once at its end.
class ByteReader {
  public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}

    bool ok() const { return ok_; }
    size_t position() const { return pos_; }
    size_t remaining() const { return size_ - pos_; }
    bool atEnd() const { return pos_ == size_; }

    uint8_t u8();
    uint16_t u16();
    int16_t i16() { return static_cast<int16_t>(u16()); }
    uint32_t u32();
    // A view of the next n bytes, or null (and not ok) when fewer remain.
    const uint8_t* bytes(size_t n);
    bool skip(size_t n) { return bytes(n) != nullptr || n == 0; }

  private:
    bool take(size_t n);

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool ok_ = true;
};

// Appends little-endian fields to a byte vector.
class ByteWriter {
  public:
    explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}

    size_t position() const { return out_.size(); }
    void u8(uint8_t v) { out_.push_back(v); }
    void u16(uint16_t v);
    void u32(uint32_t v);
    void bytes(std::string_view text);
    // Overwrites a field written earlier.
    void patch16(size_t at, uint16_t v);
    void patch32(size_t at, uint32_t v);

  private:
    std::vector<uint8_t>& out_;
};

// Little-endian values out of a byte array known to be long enough.
uint16_t Load16(const uint8_t* p);
uint32_t Load32(const uint8_t* p);
void Store16(uint8_t* p, uint16_t v);

// ---- Records --------------------------------------------------------------

struct ResourceHeader {
    uint16_t word = kHeaderWord;
    uint16_t magic = kHeaderMagic;
    uint32_t nameTableOffset = 0;  // from the start of the block; 0 = none
    uint32_t nameTableSize = 0;    // only the low 16 bits count
};

struct ResourceEntry {
    uint16_t type = 0;
    int16_t number = 0;
    uint16_t flags = 0;
    uint32_t size = 0;  // bytes of data behind the entry
    uint8_t pad = 0;    // the byte behind the size, not interpreted
};

bool ReadHeader(ByteReader& in, ResourceHeader& header);
void WriteHeader(ByteWriter& out, const ResourceHeader& header);
// The two marks are not checked: the loader never looked at them.
bool ReadEntry(ByteReader& in, ResourceEntry& entry);
void WriteEntry(ByteWriter& out, const ResourceEntry& entry);

// The size of the name table that counts.
inline uint16_t NameTableBytes(const ResourceHeader& h) {
    return static_cast<uint16_t>(h.nameTableSize & 0xFFFF);
}

// One record of the name table. The name is the bytes up to the first NUL
// inside the record (all of them when the record holds none).
struct NameRecord {
    int16_t number = 0;
    std::string_view name;
};
bool ReadNameRecord(ByteReader& in, NameRecord& record);
void WriteNameRecord(ByteWriter& out, int16_t number, std::string_view name);

// Names compare without regard to letter case (ASCII letters).
bool NamesEqual(std::string_view a, std::string_view b);

struct StringDirRecord {
    uint16_t key = 0;  // lowest id of the group, a multiple of 16
    uint16_t reserved = 0;
    uint32_t start = 0;  // of the group's data, from the start of the block
    uint32_t end = 0;    // first byte after the group's data
};
bool ReadStringDirRecord(ByteReader& in, StringDirRecord& record);
void WriteStringDirRecord(ByteWriter& out, const StringDirRecord& record);
// The group's size that counts: the low 16 bits of end - start.
inline uint16_t GroupBytes(const StringDirRecord& r) {
    return static_cast<uint16_t>((r.end - r.start) & 0xFFFF);
}

struct StringRecord {
    uint16_t id = 0;
    std::string_view text;
};
bool ReadStringRecord(ByteReader& in, StringRecord& record);
void WriteStringRecord(ByteWriter& out, uint16_t id, std::string_view text);

struct IconHeader {
    uint16_t word = kIconWord;
    uint16_t width = 0;
    uint16_t height = 0;
    int16_t number = 0;
    uint16_t handle = 0;
};
bool ReadIconHeader(ByteReader& in, IconHeader& header);
void WriteIconHeader(ByteWriter& out, const IconHeader& header);
// Bytes of cells that follow the header: width * height * 2.
inline size_t IconCellBytes(const IconHeader& h) {
    return static_cast<size_t>(h.width) * h.height * 2;
}

// One menu template item: three words, then for a text item its text.
struct MenuItem {
    uint16_t flags = 0;
    uint16_t moreFlags = 0;
    uint16_t id = 0;
    std::string_view text;  // empty unless HasText()
};
// Whether an item with these flags carries a text (and, for a pop-up, a
// nested template behind it).
bool MenuItemHasText(uint16_t flags);
bool MenuItemIsPopup(uint16_t flags);
// Fails for a text longer than kMaxTextLength.
bool ReadMenuItem(ByteReader& in, MenuItem& item);
void WriteMenuItem(ByteWriter& out, const MenuItem& item);

struct DialogHeader {
    uint16_t count = 0;
    uint16_t id = 0;
    int16_t x = 0, y = 0, width = 0, height = 0;
    uint16_t attr = 255;
    uint32_t style = 0;
    std::string_view title;
};
bool ReadDialogHeader(ByteReader& in, DialogHeader& header);
void WriteDialogHeader(ByteWriter& out, const DialogHeader& header);

struct DialogControl {
    uint16_t classCode = 0;
    uint16_t id = 0;
    int16_t x = 0, y = 0, width = 0, height = 0;
    uint16_t attr = 255;
    std::string_view text;
    uint32_t style = 0;
    std::string_view className;  // only for kNamedClassCode
};
// Fails for a text longer than kMaxTextLength or a class name longer than
// kMaxClassNameLength.
bool ReadDialogControl(ByteReader& in, DialogControl& control);
void WriteDialogControl(ByteWriter& out, const DialogControl& control);

}  // namespace tavix::res
