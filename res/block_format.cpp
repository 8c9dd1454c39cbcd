// Field-by-field readers and writers of the resource block's records.
#include "res/block_format.h"

namespace tavix::res {

// ---- ByteReader -----------------------------------------------------------

bool ByteReader::take(size_t n) {
    // pos_ never exceeds size_, so the subtraction cannot wrap, while pos_ + n could for a huge n.
    // With size 10 and position 8, a request for 4 fails because 4 > 2. Nothing moves here; the
    // caller advances pos_ after a true result.
    if (!ok_ || n > size_ - pos_) {
        ok_ = false;
        return false;
    }
    return true;
}

uint8_t ByteReader::u8() {
    if (!take(1)) return 0;
    return data_[pos_++];
}

uint16_t ByteReader::u16() {
    // A failed read gives 0, which a stored zero also gives, so only ok() tells the two apart.
    if (!take(2)) return 0;
    uint16_t v = Load16(data_ + pos_);
    pos_ += 2;
    return v;
}

uint32_t ByteReader::u32() {
    if (!take(4)) return 0;
    uint32_t v = Load32(data_ + pos_);
    pos_ += 4;
    return v;
}

const uint8_t* ByteReader::bytes(size_t n) {
    // A request for 0 bytes also returns null but leaves ok() unchanged, so callers must look at
    // the length before taking null as a failure.
    if (!take(n) || n == 0) return nullptr;
    const uint8_t* p = data_ + pos_;
    pos_ += n;
    return p;
}

// ---- ByteWriter -----------------------------------------------------------

void ByteWriter::u16(uint16_t v) {
    // Low byte first: 0x1234 is appended as 0x34, 0x12.
    out_.push_back(static_cast<uint8_t>(v & 0xFF));
    out_.push_back(static_cast<uint8_t>(v >> 8));
}

void ByteWriter::u32(uint32_t v) {
    u16(static_cast<uint16_t>(v & 0xFFFF));
    u16(static_cast<uint16_t>(v >> 16));
}

void ByteWriter::bytes(std::string_view text) {
    out_.insert(out_.end(), text.begin(), text.end());
}

void ByteWriter::patch16(size_t at, uint16_t v) {
    // A field that would reach past the end is ignored; patching never grows the vector.
    if (at + 2 <= out_.size()) Store16(out_.data() + at, v);
}

void ByteWriter::patch32(size_t at, uint32_t v) {
    if (at + 4 > out_.size()) return;
    Store16(out_.data() + at, static_cast<uint16_t>(v & 0xFFFF));
    Store16(out_.data() + at + 2, static_cast<uint16_t>(v >> 16));
}

uint16_t Load16(const uint8_t* p) {
    // Built from single bytes, so p needs no alignment and the result does not depend on the
    // machine's byte order.
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t Load32(const uint8_t* p) {
    // The high half is widened before the shift; as a promoted int, a value of 0x8000 or more
    // would not fit after shifting by 16.
    return Load16(p) | (static_cast<uint32_t>(Load16(p + 2)) << 16);
}

void Store16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>(v >> 8);
}

namespace {

// A length-prefixed text of at most `limit` bytes; the view points into the
// reader's data.
bool ReadText(ByteReader& in, size_t limit, std::string_view& text) {
    uint16_t length = in.u16();
    // A length over the limit fails without touching the reader's ok(), and the cursor stays just
    // behind the length field. Callers therefore have to use the return value, not ok() alone.
    if (!in.ok() || length > limit) return false;
    const uint8_t* p = in.bytes(length);
    // Null is a failure only for a nonzero length; an empty text is valid and becomes an empty
    // view.
    if (length && !p) return false;
    text = std::string_view(reinterpret_cast<const char*>(p), p ? length : 0);
    return true;
}

void WriteText(ByteWriter& out, std::string_view text) {
    out.u16(static_cast<uint16_t>(text.size()));
    out.bytes(text);
}

char Fold(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

// ---- Header, entries, names -------------------------------------------

bool ReadHeader(ByteReader& in, ResourceHeader& header) {
    // The fields can be read without checks in between: after the first failure every later read
    // returns 0. From 6 bytes, word and magic are filled, both name table fields become 0 and the
    // result is false. The values of word and magic are not judged here.
    header.word = in.u16();
    header.magic = in.u16();
    header.nameTableOffset = in.u32();
    header.nameTableSize = in.u32();
    return in.ok();
}

void WriteHeader(ByteWriter& out, const ResourceHeader& header) {
    out.u16(header.word);
    out.u16(header.magic);
    out.u32(header.nameTableOffset);
    out.u32(header.nameTableSize);
}

bool ReadEntry(ByteReader& in, ResourceEntry& entry) {
    // The mark is read and dropped only to keep the cursor in step with the 13-byte layout.
    in.u8();
    entry.type = in.u16();
    in.u8();
    entry.number = in.i16();
    entry.flags = in.u16();
    entry.size = in.u32();
    entry.pad = in.u8();
    return in.ok();
}

void WriteEntry(ByteWriter& out, const ResourceEntry& entry) {
    out.u8(kEntryMark);
    out.u16(entry.type);
    out.u8(kEntryMark);
    // The cast keeps the bit pattern: -2 is written as 0xFFFE, and i16() turns it back into -2.
    out.u16(static_cast<uint16_t>(entry.number));
    out.u16(entry.flags);
    out.u32(entry.size);
    out.u8(entry.pad);
}

bool ReadNameRecord(ByteReader& in, NameRecord& record) {
    record.number = in.i16();
    uint16_t length = in.u16();
    if (!in.ok()) return false;
    // The whole record is consumed, even when the name ends earlier. A length of 6 over "AB", a
    // NUL and three more bytes gives the name "AB", with the cursor behind all six. The name is a
    // view into the reader's data and is valid only as long as that data.
    const uint8_t* p = in.bytes(length);
    if (length && !p) return false;
    const char* name = reinterpret_cast<const char*>(p);
    size_t n = 0;
    while (n < length && name[n] != '\0') ++n;
    record.name = std::string_view(name, n);
    return true;
}

void WriteNameRecord(ByteWriter& out, int16_t number, std::string_view name) {
    out.u16(static_cast<uint16_t>(number));
    // The stored length includes the closing NUL, so "AB" is written with length 3.
    out.u16(static_cast<uint16_t>(name.size() + 1));
    out.bytes(name);
    out.u8(0);
}

bool NamesEqual(std::string_view a, std::string_view b) {
    // Equal sizes are required first, which also keeps the index into b within range.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Fold(a[i]) != Fold(b[i])) return false;
    }
    return true;
}

// ---- Strings ------------------------------------------------------------

bool ReadStringDirRecord(ByteReader& in, StringDirRecord& record) {
    // Start and end are taken as stored; neither their order nor their place within the block is
    // checked here.
    record.key = in.u16();
    record.reserved = in.u16();
    record.start = in.u32();
    record.end = in.u32();
    return in.ok();
}

void WriteStringDirRecord(ByteWriter& out, const StringDirRecord& record) {
    out.u16(record.key);
    out.u16(record.reserved);
    out.u32(record.start);
    out.u32(record.end);
}

bool ReadStringRecord(ByteReader& in, StringRecord& record) {
    // The limit passed below is the largest value a 16-bit length can have, so it rejects nothing;
    // only missing bytes make the text fail.
    record.id = in.u16();
    // A string's text has no fixed buffer; its length is bounded by the
    // group that holds it.
    return in.ok() && ReadText(in, 0xFFFF, record.text);
}

void WriteStringRecord(ByteWriter& out, uint16_t id, std::string_view text) {
    out.u16(id);
    WriteText(out, text);
}

// ---- Icons --------------------------------------------------------------

bool ReadIconHeader(ByteReader& in, IconHeader& header) {
    header.word = in.u16();
    // The three unnamed 4-byte fields are skipped, but they count towards the 22 bytes of the
    // header.
    in.u32();
    header.width = in.u16();
    header.height = in.u16();
    in.u32();
    header.number = in.i16();
    header.handle = in.u16();
    in.u32();
    return in.ok();
}

void WriteIconHeader(ByteWriter& out, const IconHeader& header) {
    out.u16(header.word);
    // Reserved fields go out as zero, so whatever a read icon held there is not carried over.
    out.u32(0);
    out.u16(header.width);
    out.u16(header.height);
    out.u32(0);
    out.u16(static_cast<uint16_t>(header.number));
    out.u16(header.handle);
    out.u32(0);
}

// ---- Menus --------------------------------------------------------------

bool MenuItemHasText(uint16_t flags) {
    // The separator flag outranks the text flags: 0x1080 has no text, while 0x0080 has one.
    if (flags & kMenuSeparator) return false;
    return (flags & 0xFF & (kMenuPopup | kMenuString)) != 0;
}

bool MenuItemIsPopup(uint16_t flags) {
    // Going through the text test first means a separator is never a pop-up, so 0x1040 gives
    // false.
    return MenuItemHasText(flags) && (flags & kMenuPopup);
}

bool ReadMenuItem(ByteReader& in, MenuItem& item) {
    item.flags = in.u16();
    item.moreFlags = in.u16();
    item.id = in.u16();
    // Cleared before any return, so a reused item cannot keep a view of an earlier text.
    item.text = {};
    if (!in.ok()) return false;
    // An item without text ends after its three words; reading a length here would swallow the
    // flags of the next item.
    if (!MenuItemHasText(item.flags)) return true;
    return ReadText(in, kMaxTextLength, item.text);
}

void WriteMenuItem(ByteWriter& out, const MenuItem& item) {
    out.u16(item.flags);
    out.u16(item.moreFlags);
    out.u16(item.id);
    // Uses the same test as the reader, so a text set on an item whose flags carry none is left
    // out and the record still reads back in step.
    if (MenuItemHasText(item.flags)) WriteText(out, item.text);
}

// ---- Dialogs ------------------------------------------------------------

bool ReadDialogHeader(ByteReader& in, DialogHeader& header) {
    header.count = in.u16();
    header.id = in.u16();
    header.x = in.i16();
    header.y = in.i16();
    header.width = in.i16();
    header.height = in.i16();
    header.attr = in.u16();
    header.style = in.u32();
    // The title's length field completes the 20 fixed bytes: seven words, the 4-byte style and
    // this word. The count is not compared with the controls that follow.
    return in.ok() && ReadText(in, kMaxTextLength, header.title);
}

void WriteDialogHeader(ByteWriter& out, const DialogHeader& header) {
    out.u16(header.count);
    out.u16(header.id);
    out.u16(static_cast<uint16_t>(header.x));
    out.u16(static_cast<uint16_t>(header.y));
    out.u16(static_cast<uint16_t>(header.width));
    out.u16(static_cast<uint16_t>(header.height));
    out.u16(header.attr);
    out.u32(header.style);
    WriteText(out, header.title);
}

bool ReadDialogControl(ByteReader& in, DialogControl& control) {
    control.classCode = in.u16();
    control.id = in.u16();
    control.x = in.i16();
    control.y = in.i16();
    control.width = in.i16();
    control.height = in.i16();
    control.attr = in.u16();
    // The text sits between attr and style, so the offset of style depends on the text's length,
    // and a rejected text must stop the read here.
    if (!in.ok() || !ReadText(in, kMaxTextLength, control.text)) return false;
    control.style = in.u32();
    // Only class code 20 is followed by a name; for other codes the view stays empty and the
    // record ends with style.
    control.className = {};
    if (!in.ok()) return false;
    if (control.classCode != kNamedClassCode) return true;
    return ReadText(in, kMaxClassNameLength, control.className);
}

void WriteDialogControl(ByteWriter& out, const DialogControl& control) {
    out.u16(control.classCode);
    out.u16(control.id);
    out.u16(static_cast<uint16_t>(control.x));
    out.u16(static_cast<uint16_t>(control.y));
    out.u16(static_cast<uint16_t>(control.width));
    out.u16(static_cast<uint16_t>(control.height));
    out.u16(control.attr);
    WriteText(out, control.text);
    out.u32(control.style);
    // Written under the same condition the reader uses; an extra or absent name would shift every
    // control behind this one.
    if (control.classCode == kNamedClassCode) WriteText(out, control.className);
}

}  // namespace tavix::res
