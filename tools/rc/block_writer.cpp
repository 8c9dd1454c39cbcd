// Laying out a resource block from a parsed script.
//
// Names map to one number each, whatever their types, because the name
// table maps a name to a number and the number then selects the resource of
// the requested type. A name without a number of its own gets the first
// negative number that no resource uses (below -5 for an icon's name). The string directory's
// groups are written inside its own resource, behind the directory records.
#include "tools/rc/block_writer.h"

#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "res/block_format.h"
#include "tools/rc/script_parser.h"
#include "tools/rc/string_directory.h"

namespace tavix::rc {
namespace {

using res::ByteWriter;

constexpr int kBuiltinIcons = 5;

struct NameEntry {
    std::string spelling;
    int16_t number;
    SourcePos pos;  // of the resource that first names it
};

// How a resource is called in messages: its kind and its name or number.
std::string Called(const ParsedResource& r, const std::string* numberName) {
    static constexpr struct {
        uint16_t type;
        const char* kind;
    } kKinds[] = {{res::kTypeMenu, "menu"},
                  {res::kTypeDialog, "dialog"},
                  {res::kTypeStringDir, "string directory"},
                  {res::kTypeIcon, "icon"},
                  {res::kTypeAccelerator, "accelerator table"}};
    std::string kind = "resource of type " + std::to_string(r.type);
    for (const auto& k : kKinds) {
        if (k.type == r.type) kind = k.kind;
    }
    if (r.named) return "the " + kind + " \"" + r.name + "\"";
    std::string text = "the " + kind + " numbered " + std::to_string(r.number);
    if (numberName) text += " (\"" + *numberName + "\")";
    return text;
}

// Hands out automatic numbers: the first negative number that no resource
// uses, from a starting point. Numbers are only ever taken, so the cursor
// never needs to look back, and all names together cost one pass over the
// numbers.
class NumberCursor {
  public:
    NumberCursor(int start, const std::unordered_set<int>& used) : next_(start), used_(used) {}
    std::optional<int16_t> take() {
        while (used_.count(next_)) --next_;
        if (next_ < -32768) return std::nullopt;
        return static_cast<int16_t>(next_--);
    }

  private:
    int next_;
    const std::unordered_set<int>& used_;
};

std::vector<NameEntry> AssignNumbers(ParsedScript& script) {
    // Every name, once, in the order the names first appear; byKey finds a
    // name's entry.
    std::unordered_map<std::string, size_t> byKey;
    std::vector<NameEntry> names;
    std::unordered_map<int, size_t> nameOfNumber;
    std::unordered_set<int> used;
    std::unordered_set<std::string> iconNames;
    for (const ParsedResource& r : script.resources) {
        if (r.hasNumber) used.insert(r.number);
        if (!r.named) continue;
        const std::string key = NameKey(r.name);
        if (byKey.emplace(key, names.size()).second) names.push_back({r.name, 0, r.pos});
        if (r.type == res::kTypeIcon) iconNames.insert(key);
    }
    // Names with numbers of their own first, so that automatic numbers
    // avoid them wherever they stand.
    std::vector<bool> numbered(names.size(), false);
    for (const ParsedResource& r : script.resources) {
        if (!r.named || !r.hasNumber) continue;
        if (r.number == 0) throw ScriptError(r.pos, "a named resource cannot have number 0");
        const size_t index = byKey[NameKey(r.name)];
        if (numbered[index]) {
            if (names[index].number != r.number) {
                throw ScriptError(r.pos, "\"" + r.name + "\" already has number " +
                                             std::to_string(names[index].number));
            }
            continue;
        }
        auto [owner, added] = nameOfNumber.emplace(r.number, index);
        if (!added) {
            throw ScriptError(r.pos, "number " + std::to_string(r.number) +
                                         " already belongs to \"" + names[owner->second].spelling +
                                         "\"");
        }
        numbered[index] = true;
        names[index].number = r.number;
    }
    // A name that an icon carries never gets the numbers of the built-in
    // icons: LoadIcon by number finds the newest icon first, so a loaded
    // icon numbered -1 to -5 would stand in for a built-in one.
    NumberCursor anyName(-1, used), iconName(-1 - kBuiltinIcons, used);
    for (ParsedResource& r : script.resources) {
        if (!r.named) continue;
        const std::string key = NameKey(r.name);
        const size_t index = byKey[key];
        if (!numbered[index]) {
            std::optional<int16_t> next = iconNames.count(key) ? iconName.take() : anyName.take();
            if (!next) throw ScriptError(r.pos, "no resource number left for a name");
            used.insert(*next);
            nameOfNumber.emplace(*next, index);
            numbered[index] = true;
            names[index].number = *next;
        }
        r.number = names[index].number;
        r.hasNumber = true;
    }
    std::set<std::pair<uint16_t, int16_t>> seen;
    for (ParsedResource& r : script.resources) {
        if (!seen.emplace(r.type, r.number).second) {
            auto owner = nameOfNumber.find(r.number);
            const std::string* name =
                owner != nameOfNumber.end() ? &names[owner->second].spelling : nullptr;
            throw ScriptError(r.pos, Called(r, name) + " is defined twice");
        }
        if (r.type == res::kTypeIcon && r.data.size() >= res::kIconHeaderSize) {
            res::Store16(r.data.data() + res::offsets::kIconNumber,
                         static_cast<uint16_t>(r.number));
        }
    }
    return names;
}

}  // namespace

std::vector<uint8_t> WriteBlock(ParsedScript& script) {
    std::vector<NameEntry> names = AssignNumbers(script);
    std::vector<uint8_t> block;
    ByteWriter out(block);
    res::ResourceHeader header;
    res::WriteHeader(out, header);
    for (ParsedResource& r : script.resources) {
        if (r.isStringTable) {
            std::optional<std::vector<uint8_t>> data =
                LayOutStringDirectory(script.strings, out.position() + res::kEntrySize);
            if (!data) {
                throw ScriptError(r.pos, "the strings of a group of 16 take more than 65535 bytes");
            }
            r.data = std::move(*data);
        }
        if (r.data.size() > UINT32_MAX - out.position()) {
            throw ScriptError(r.pos, "the block would exceed 4 GiB");
        }
        res::ResourceEntry entry;
        entry.type = r.type;
        entry.number = r.number;
        entry.flags = r.flags;
        entry.size = static_cast<uint32_t>(r.data.size());
        entry.pad = r.pad;
        res::WriteEntry(out, entry);
        block.insert(block.end(), r.data.begin(), r.data.end());
    }
    if (!names.empty()) {
        const size_t tableStart = out.position();
        if (tableStart > UINT32_MAX)
            throw ScriptError(names[0].pos, "the block would exceed 4 GiB");
        // The parser has kept the table within its 16-bit size.
        for (const NameEntry& n : names) res::WriteNameRecord(out, n.number, n.spelling);
        const size_t tableSize = out.position() - tableStart;
        out.patch32(res::offsets::kHeaderNameTable, static_cast<uint32_t>(tableStart));
        out.patch32(res::offsets::kHeaderNameSize, static_cast<uint32_t>(tableSize));
    }
    return block;
}

CompileResult CompileScript(std::string_view script, const std::string& fileName) {
    CompileResult result;
    try {
        ParsedScript parsed = ParseScript(script);
        result.block = WriteBlock(parsed);
        result.ok = true;
    } catch (const ScriptError& e) {
        result.error = FormatError(fileName, e.pos(), e.what());
    }
    return result;
}

}  // namespace tavix::rc
