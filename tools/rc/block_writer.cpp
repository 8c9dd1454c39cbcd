// Laying out a resource block from a parsed script.
//
// Names map to one number each, whatever their types, because the name
// table maps a name to a number and the number then selects the resource of
// the requested type. A name without a number of its own gets the first
// negative number that no resource uses (below -5 for an icon's name). The string directory's
// groups are written inside its own resource, behind the directory records.
#include "tools/rc/block_writer.h"

#include <cctype>
#include <map>
#include <set>
#include <utility>

#include "res/block_format.h"
#include "tools/rc/script_parser.h"
#include "tools/rc/string_directory.h"

namespace tavix::rc {
namespace {

using res::ByteWriter;

constexpr int kBuiltinIcons = 5;

std::string NameKey(const std::string& name) {
    std::string key = name;
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

struct NameEntry {
    std::string spelling;
    int16_t number;
    SourcePos pos;  // of the resource that first names it
};

std::vector<NameEntry> AssignNumbers(ParsedScript& script) {
    std::map<std::string, size_t> byKey;
    std::vector<NameEntry> names;
    std::set<int> used;
    for (const ParsedResource& r : script.resources) {
        if (r.hasNumber) used.insert(r.number);
    }
    // Names with numbers of their own first, so that automatic numbers
    // avoid them wherever they stand.
    for (const ParsedResource& r : script.resources) {
        if (!r.named || !r.hasNumber) continue;
        if (r.number == 0) throw ScriptError(r.pos, "a named resource cannot have number 0");
        auto [it, added] = byKey.emplace(NameKey(r.name), names.size());
        if (added) {
            for (const NameEntry& other : names) {
                if (other.number == r.number) {
                    throw ScriptError(r.pos, "number " + std::to_string(r.number) +
                                                 " already belongs to \"" + other.spelling + "\"");
                }
            }
            names.push_back({r.name, r.number, r.pos});
        } else if (names[it->second].number != r.number) {
            throw ScriptError(r.pos, "\"" + r.name + "\" already has number " +
                                         std::to_string(names[it->second].number));
        }
    }
    // A name that an icon carries never gets the numbers of the built-in
    // icons: LoadIcon by number finds the newest icon first, so a loaded
    // icon numbered -1 to -5 would stand in for a built-in one.
    std::set<std::string> iconNames;
    for (const ParsedResource& r : script.resources) {
        if (r.named && r.type == res::kTypeIcon) iconNames.insert(NameKey(r.name));
    }
    for (ParsedResource& r : script.resources) {
        if (!r.named) continue;
        auto found = byKey.find(NameKey(r.name));
        if (found == byKey.end()) {
            int next = iconNames.count(NameKey(r.name)) ? -1 - kBuiltinIcons : -1;
            while (used.count(next)) --next;
            if (next < -32768) throw ScriptError(r.pos, "no resource number left for a name");
            used.insert(next);
            found = byKey.emplace(NameKey(r.name), names.size()).first;
            names.push_back({r.name, static_cast<int16_t>(next), r.pos});
        }
        r.number = names[found->second].number;
        r.hasNumber = true;
    }
    // The name table lists names in the order they first appear.
    std::vector<NameEntry> ordered;
    std::set<std::string> listed;
    for (const ParsedResource& r : script.resources) {
        if (r.named && listed.insert(NameKey(r.name)).second) {
            ordered.push_back(names[byKey[NameKey(r.name)]]);
            ordered.back().pos = r.pos;
        }
    }
    std::set<std::pair<uint16_t, int16_t>> seen;
    for (ParsedResource& r : script.resources) {
        if (!seen.emplace(r.type, r.number).second) {
            throw ScriptError(r.pos, "a resource of type " + std::to_string(r.type) +
                                         " with number " + std::to_string(r.number) +
                                         " is defined twice");
        }
        if (r.type == res::kTypeIcon && r.data.size() >= res::kIconHeaderSize) {
            res::Store16(r.data.data() + res::offsets::kIconNumber,
                         static_cast<uint16_t>(r.number));
        }
    }
    return ordered;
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
        for (const NameEntry& n : names) {
            res::WriteNameRecord(out, n.number, n.spelling);
            if (out.position() - tableStart > 0xFFFF) {
                throw ScriptError(n.pos, "the names take more than 65535 bytes");
            }
        }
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
