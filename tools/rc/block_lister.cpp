// The lister: walks the entries of a block the way the loader does and
// prints each resource in the script language.
#include "tools/rc/block_lister.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string_view>

#include "platform/cp437.h"
#include "res/block_format.h"
#include "tools/rc/key_names.h"
#include "tools/rc/string_directory.h"

namespace tavix::rc {
namespace {

using res::ByteReader;

// Indexed by a control's class code in ListDialog, so the order carries the meaning: code 2 prints
// as EDIT. A code past the end, from 14 on, prints as a number unless it marks a named class.
constexpr const char* kBuiltinClasses[] = {
    "NORMAL",   "BUTTON",      "EDIT", "LISTBOX", "SCROLLBAR", "STATIC", "PUSHBUTTON",
    "CHECKBOX", "RADIOBUTTON", "TEXT", "FRAME",   "BOX",       "ICON",   "COMBOBOX"};

// digits is a minimum width: Hex(5, 2) gives 0x05, and a wider value keeps all its digits. Callers
// that want bare digits cut off the first two characters.
std::string Hex(uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

std::string Quote(std::string_view text) {
    return QuoteText(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::string Indent(int level) {
    return std::string(static_cast<size_t>(level) * 4, ' ');
}

// The item flags beyond the ones the statement writes by itself.
std::string FlagOptions(uint16_t flags) {
    static constexpr struct {
        uint16_t bit;
        const char* name;
    } kNames[] = {{0x0100, "CHECKED"}, {0x0400, "GRAYED"}, {0x4000, "SHADOW"}, {0x8000, "HELP"}};
    std::string out;
    for (const auto& n : kNames) {
        if (flags & n.bit) {
            out += std::string(", ") + n.name;
            // Taking out each bit once it is named leaves only the nameless bits for the number
            // below: 0x0502 becomes ", CHECKED, GRAYED, 0x0002".
            flags = static_cast<uint16_t>(flags & ~n.bit);
        }
    }
    if (flags) out += ", " + Hex(flags, 4);
    return out;
}

// A template nested deeper than the compiler allows is shown as bytes, so
// that the listing compiles.
bool ListMenuItems(ByteReader& in, int level, std::string& out) {
    // Testing the depth before reading anything also limits how far the data can drive the
    // recursion.
    if (level > res::kMaxMenuDepth) return false;
    const uint16_t count = in.u16();
    if (!in.ok()) return false;
    out += Indent(level - 1) + "BEGIN\n";
    for (uint16_t i = 0; i < count; ++i) {
        res::MenuItem item;
        if (!res::ReadMenuItem(in, item)) return false;
        out += Indent(level);
        if (res::MenuItemIsPopup(item.flags)) {
            out += "POPUP " + Quote(item.text) +
                   FlagOptions(static_cast<uint16_t>(item.flags & ~res::kMenuPopup));
            if (item.moreFlags) out += ", MORE " + Hex(item.moreFlags, 4);
            if (item.id) out += ", ID " + std::to_string(item.id);
            out += "\n";
            // The submenu's own count and items follow the popup's record directly, so the nested
            // call goes on with the same reader and leaves it at the next item of this level.
            if (!ListMenuItems(in, level + 1, out)) return false;
        } else if (res::MenuItemHasText(item.flags)) {
            out += "MENUITEM " + Quote(item.text) + ", " + std::to_string(item.id) +
                   FlagOptions(static_cast<uint16_t>(item.flags & ~res::kMenuString));
            if (item.moreFlags) out += ", MORE " + Hex(item.moreFlags, 4);
            out += "\n";
        } else if (item.flags == res::kMenuSeparator && item.moreFlags == 0 && item.id == 0) {
            // SEPARATOR has no operands, so it is used only when the flags match exactly and both
            // other fields are 0. Other values would vanish from the script and go out as RAW
            // instead.
            out += "MENUITEM SEPARATOR\n";
        } else {
            out += "MENUITEM RAW " + Hex(item.flags, 4) + ", " + Hex(item.moreFlags, 4) + ", " +
                   std::to_string(item.id) + "\n";
        }
    }
    out += Indent(level - 1) + "END\n";
    return true;
}

// Bytes left over after the outermost list would be lost in the script, so they count as a
// failure. On false, out may hold half a menu, which ListBlock throws away.
bool ListMenu(const uint8_t* data, size_t size, std::string& out) {
    ByteReader in(data, size);
    return ListMenuItems(in, 1, out) && in.atEnd();
}

std::string Attr(uint16_t attr) {
    return attr <= 0xFF ? Hex(attr, 2) : std::to_string(attr);
}

// The first line is built here from head, because the dialog's position and size stand on it.
// Controls are collected apart, and out is touched only after the data has decoded to its last
// byte.
bool ListDialog(const uint8_t* data, size_t size, const std::string& head, std::string& out) {
    ByteReader in(data, size);
    res::DialogHeader header;
    if (!res::ReadDialogHeader(in, header)) return false;
    std::string body;
    for (uint16_t i = 0; i < header.count; ++i) {
        res::DialogControl c;
        if (!res::ReadDialogControl(in, c)) return false;
        std::string cls;
        if (c.classCode == res::kNamedClassCode) {
            cls = Quote(c.className);
        } else if (c.classCode < std::size(kBuiltinClasses)) {
            cls = kBuiltinClasses[c.classCode];
        } else {
            cls = std::to_string(c.classCode);
        }
        body += "    CONTROL " + Quote(c.text) + ", " + std::to_string(c.id) + ", " + cls + ", " +
                Hex(c.style, 8) + ", " + std::to_string(c.x) + ", " + std::to_string(c.y) + ", " +
                std::to_string(c.width) + ", " + std::to_string(c.height);
        if (c.attr != 255) body += ", " + Attr(c.attr);
        body += "\n";
    }
    if (!in.atEnd()) return false;
    out += head + " " + std::to_string(header.x) + ", " + std::to_string(header.y) + ", " +
           std::to_string(header.width) + ", " + std::to_string(header.height) + "\n";
    out += "CAPTION " + Quote(header.title) + "\n";
    out += "STYLE " + Hex(header.style, 8) + "\n";
    if (header.attr != 255) out += "COLOR " + Attr(header.attr) + "\n";
    if (header.id) out += "ID " + std::to_string(header.id) + "\n";
    out += "BEGIN\n" + body + "END\n";
    return true;
}

bool ListAccelerators(const uint8_t* data, size_t size, std::string& out) {
    ByteReader in(data, size);
    const uint16_t count = in.u16();
    // The size must match the count exactly, which is why the loop below can read its pairs
    // without asking in.ok() again.
    if (!in.ok() || count > res::kMaxAccelerators ||
        size != 2 + size_t{count} * res::kAcceleratorPairSize) {
        return false;
    }
    std::string body;
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t key = in.u16();
        uint16_t command = in.u16();
        if (key == 0) return false;
        std::string name = KeyName(key);
        // The name must translate back to the very same code. A key whose name gives a different
        // code is written as its number, so that compiling does not change it.
        bool named = !name.empty() && KeyCodeFromName(name) == key;
        body += "    " + (named ? Quote(name) : std::to_string(key)) + ", " +
                std::to_string(command) + "\n";
    }
    out += "BEGIN\n" + body + "END\n";
    return true;
}

// number is that of the entry. AssignNumbers stores an icon's number in its data as well, so the
// statement can give back only data where the two agree.
bool ListIcon(const uint8_t* data, size_t size, int16_t number, std::string& out) {
    ByteReader in(data, size);
    res::IconHeader header;
    if (!res::ReadIconHeader(in, header) || header.word != res::kIconWord ||
        header.number != number || header.handle != 0 || header.width == 0 || header.height == 0 ||
        header.width > res::kMaxIconWidth || header.height > res::kMaxIconHeight ||
        in.remaining() != res::IconCellBytes(header)) {
        return false;
    }
    // The unused fields must be 0 for the statement to give these bytes.
    for (size_t at :
         {res::offsets::kIconReserved1, res::offsets::kIconReserved2, res::offsets::kIconLink}) {
        if (res::Load32(data + at) != 0) return false;
    }
    const uint8_t* cells = data + res::kIconHeaderSize;
    std::string body;
    for (uint16_t r = 0; r < header.height; ++r) {
        std::string chars, attrs;
        bool uniform = true;
        for (uint16_t c = 0; c < header.width; ++c) {
            // A cell is a character byte and an attribute byte, stored row by row. With a width of
            // 10, the cell at row 2, column 3 starts at (20 + 3) * 2 = 46, its attribute at 47.
            const uint8_t* cell = cells + (size_t{r} * header.width + c) * 2;
            chars += static_cast<char>(cell[0]);
            if (c) attrs += ' ';
            attrs += Hex(cell[1], 2).substr(2);
            uniform = uniform && cell[1] == cells[size_t{r} * header.width * 2 + 1];
        }
        // A row in one attribute gets a single value such as 0x1F; otherwise the quoted list gives
        // two hex digits per cell, as in "1F 2E".
        body += "    ROW " + Quote(chars) + ", " +
                (uniform ? Hex(cells[size_t{r} * header.width * 2 + 1], 2) : "\"" + attrs + "\"") +
                "\n";
    }
    out += "BEGIN\n" + body + "END\n";
    return true;
}

// The strings of a directory laid out as the compiler lays it out; any
// other directory is shown as bytes.
bool ListStrings(const uint8_t* block, size_t blockSize, size_t dataStart, size_t size,
                 std::string& out) {
    // The whole block is passed in because the records give their groups' positions from the start
    // of the block, not of this entry.
    const uint8_t* data = block + dataStart;
    ByteReader in(data, size);
    const uint16_t count = in.u16();
    if (!in.ok()) return false;
    std::map<uint16_t, std::string> strings;
    for (uint16_t i = 0; i < count; ++i) {
        res::StringDirRecord record;
        if (!res::ReadStringDirRecord(in, record)) return false;
        const uint16_t groupSize = res::GroupBytes(record);
        // start is tested first so that the subtraction cannot wrap. In a block of 1000 bytes, a
        // group of 20 bytes at 990 fails, since only 10 are left.
        if (record.start > blockSize || groupSize > blockSize - record.start) return false;
        ByteReader group(block + record.start, groupSize);
        res::StringRecord s;
        while (!group.atEnd()) {
            if (!res::ReadStringRecord(group, s)) return false;
            if (!strings.emplace(s.id, std::string(s.text)).second) return false;
        }
    }
    // Laying the strings out again at the same place and comparing the bytes shows that the script
    // gives this directory back. It also catches gaps, trailing bytes and another order of groups,
    // which the loop above lets pass.
    std::optional<std::vector<uint8_t>> layout = LayOutStringDirectory(strings, dataStart);
    if (!layout || layout->size() != size || !std::equal(layout->begin(), layout->end(), data)) {
        return false;
    }
    std::string body;
    for (const auto& [id, text] : strings) {
        body += "    " + std::to_string(id) + ", " + Quote(text) + "\n";
    }
    out += "BEGIN\n" + body + "END\n";
    return true;
}

void ListRaw(const uint8_t* data, size_t size, std::string& out) {
    out += "BEGIN\n";
    // Each byte but the very last has a comma, also at the end of a line. Empty data gives just
    // BEGIN and END.
    for (size_t i = 0; i < size; i += 16) {
        out += "   ";
        for (size_t j = i; j < size && j < i + 16; ++j) {
            out += ' ';
            out += Hex(data[j], 2);
            if (j + 1 < size) out += ',';
        }
        out += "\n";
    }
    out += "END\n";
}

std::string Options(const res::ResourceEntry& entry) {
    std::string out;
    if (entry.flags) out += " FLAGS " + Hex(entry.flags, 4);
    if (entry.pad) out += " PAD " + Hex(entry.pad, 2);
    return out;
}

}  // namespace

// Works by length, so a zero byte does not end the text but comes out as \x00. The quote and the
// backslash are escaped before the test for printable characters, which would let them through and
// break the quoting.
std::string QuoteText(const uint8_t* bytes, size_t length) {
    std::string out = "\"";
    for (size_t i = 0; i < length; ++i) {
        const uint8_t b = bytes[i];
        switch (b) {
            case '"':
                out += "\\\"";
                continue;
            case '\\':
                out += "\\\\";
                continue;
            case '\t':
                out += "\\t";
                continue;
            case '\n':
                out += "\\n";
                continue;
            default:
                break;
        }
        if (b >= 0x20 && b < 0x7F) {
            out += static_cast<char>(b);
        } else if (b >= 0x80 && platform::UnicodeToCp437(platform::Cp437ToUnicode(b)) == b) {
            platform::AppendCp437Utf8(out, b);
        } else {
            // Takes the remaining control bytes, 0x7F, and each high byte whose character does not
            // convert back to it. 0x07 becomes \x07.
            out += "\\x" + Hex(b, 2).substr(2);
        }
    }
    return out + "\"";
}

std::string HeaderProblem(const res::ResourceHeader& header, uint64_t blockSize) {
    if (header.word != res::kHeaderWord || header.magic != res::kHeaderMagic) {
        return "not a resource block: its header words are " + Hex(header.word, 4) + " " +
               Hex(header.magic, 4) + ", not " + Hex(res::kHeaderWord, 4) + " " +
               Hex(res::kHeaderMagic, 4);
    }
    if (blockSize > UINT32_MAX) return "the block is larger than its 32-bit offsets reach";
    const uint16_t tableSize = res::NameTableBytes(header);
    // Offset 0 means that there is no table. Otherwise the offset is tested before the
    // subtraction, which thus cannot wrap: in a block of 100 bytes, a table of 12 bytes at 90 is
    // refused.
    if (header.nameTableOffset &&
        (header.nameTableOffset < res::kHeaderSize || header.nameTableOffset > blockSize ||
         tableSize > blockSize - header.nameTableOffset)) {
        return "the name table lies outside the block";
    }
    return {};
}

// The name table is read first, since the entries show their names; then the entries are walked in
// order. When the structure breaks, ok stays false and problem is set, while text keeps what was
// listed before.
ListResult ListBlock(const uint8_t* data, size_t size) {
    ListResult result;
    ByteReader in(data, size);
    res::ResourceHeader header;
    if (!res::ReadHeader(in, header)) {
        result.problem = "the block is shorter than its 12-byte header";
        return result;
    }
    const uint16_t tableSize = res::NameTableBytes(header);
    result.problem = HeaderProblem(header, size);
    if (!result.problem.empty()) return result;
    std::string& out = result.text;
    out += "// Resource block of " + std::to_string(size) + " bytes; header " +
           Hex(header.word, 4) + " " + Hex(header.magic, 4) + "; ";
    out += header.nameTableOffset ? "name table at " + std::to_string(header.nameTableOffset) +
                                        ", " + std::to_string(tableSize) + " bytes.\n"
                                  : "no name table.\n";

    // The names, by number (the first name of a number is the one found).
    std::map<int16_t, std::string_view> names;
    std::vector<res::NameRecord> allNames;
    if (header.nameTableOffset) {
        ByteReader table(data + header.nameTableOffset, tableSize);
        res::NameRecord record;
        while (!table.atEnd()) {
            if (!res::ReadNameRecord(table, record)) {
                result.problem = "the name table ends inside a record";
                return result;
            }
            allNames.push_back(record);
            names.emplace(record.number, record.name);
        }
    }

    // The entries end where the name table starts. HeaderProblem has made sure that this is not
    // before the first entry, so end is not below position here.
    const size_t end = header.nameTableOffset ? header.nameTableOffset : size;
    size_t position = res::kHeaderSize;
    std::set<int16_t> listedNumbers;
    while (position + res::kEntrySize <= end) {
        if (data[position + res::offsets::kEntryMark1] != res::kEntryMark ||
            data[position + res::offsets::kEntryMark2] != res::kEntryMark) {
            result.problem = "the entry at " + std::to_string(position) +
                             " lacks the 0xFF marks of a resource entry";
            return result;
        }
        ByteReader entryIn(data + position, res::kEntrySize);
        res::ResourceEntry entry;
        // The result needs no test: the loop condition has shown that a whole entry header is
        // there.
        res::ReadEntry(entryIn, entry);
        const size_t dataStart = position + res::kEntrySize;
        // Compares with the bytes left instead of adding size to dataStart, a sum that could wrap
        // where size_t has 32 bits. With 50 bytes left, a size of 60 ends the listing.
        if (entry.size > end - dataStart) {
            result.problem = "the entry at " + std::to_string(position) + " announces " +
                             std::to_string(entry.size) + " bytes, " +
                             std::to_string(end - dataStart) + " are there";
            return result;
        }
        const uint8_t* body = data + dataStart;
        out += "\n// At " + std::to_string(position) + ": type " + std::to_string(entry.type) +
               ", number " + std::to_string(entry.number) + ", " + std::to_string(entry.size) +
               " bytes.\n";
        auto name = names.find(entry.number);
        // A name the compiler could not give back is left out.
        if (name != names.end() && (name->second.empty() || entry.number == 0)) {
            name = names.end();
        }
        std::string id = name != names.end()
                             ? Quote(name->second) + " = " + std::to_string(entry.number)
                             : std::to_string(entry.number);
        if (name != names.end()) listedNumbers.insert(entry.number);
        // Each entry's text is built apart from out, so that the fallback below can replace a
        // half-written listing as a whole.
        std::string listed;
        bool ok = false;
        switch (entry.type) {
            case res::kTypeMenu:
                listed = id + " MENU" + Options(entry) + "\n";
                ok = ListMenu(body, entry.size, listed);
                break;
            case res::kTypeDialog:
                ok = ListDialog(body, entry.size, id + " DIALOG", listed);
                // ListDialog has already written the first line, so the options go in front of its
                // line break. Quote escapes a line break in a name, so the first one found is the
                // right one. After a failure listed is empty and the insertion would throw.
                if (ok) listed.insert(listed.find('\n'), Options(entry));
                break;
            case res::kTypeAccelerator:
                listed = id + " ACCELERATORS" + Options(entry) + "\n";
                ok = ListAccelerators(body, entry.size, listed);
                break;
            case res::kTypeIcon:
                listed = id + " ICON" + Options(entry) + "\n";
                ok = ListIcon(body, entry.size, entry.number, listed);
                break;
            case res::kTypeStringDir:
                // STRINGTABLE has room for neither a number nor a name, so a directory with
                // another number leaves ok false and is shown as bytes.
                if (entry.number == 0 && name == names.end()) {
                    listed = "STRINGTABLE" + Options(entry) + "\n";
                    ok = ListStrings(data, size, dataStart, entry.size, listed);
                }
                break;
            default:
                break;
        }
        if (!ok) {
            const bool known = entry.type == res::kTypeMenu || entry.type == res::kTypeDialog ||
                               entry.type == res::kTypeAccelerator ||
                               entry.type == res::kTypeIcon || entry.type == res::kTypeStringDir;
            listed = known ? "// The data does not decode as its type; its bytes follow.\n" : "";
            listed += id + " RESOURCE " + std::to_string(entry.type) + Options(entry) + "\n";
            ListRaw(body, entry.size, listed);
        }
        out += listed;
        position = dataStart + entry.size;
    }
    // What is left here is shorter than an entry header; it is mentioned but does not make the
    // block fail.
    if (position != end) {
        out += "\n// " + std::to_string(end - position) +
               " bytes after the last entry make no whole entry.\n";
    }
    for (const res::NameRecord& n : allNames) {
        if (!listedNumbers.count(n.number)) {
            out += "// The name " + Quote(n.name) + " = " + std::to_string(n.number) +
                   " names no resource.\n";
        }
    }
    // ok speaks for the structure only: entries shown as bytes do not clear it.
    result.ok = true;
    return result;
}

}  // namespace tavix::rc
