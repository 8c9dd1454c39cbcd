// What the parser makes of a script: the resources in script order, each
// with its data already in block form, and the strings of the string table,
// whose data is laid out only when the block is written (its groups carry
// block offsets).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "tools/rc/diagnostic.h"

namespace tavix::rc {

struct ParsedResource {
    SourcePos pos;
    bool named = false;
    std::string name;
    bool hasNumber = false;
    int16_t number = 0;
    uint16_t type = 0;
    uint16_t flags = 0;  // the entry's flags word
    uint8_t pad = 0;     // the byte behind the entry's size
    bool isStringTable = false;
    std::vector<uint8_t> data;
};

struct ParsedScript {
    std::vector<ParsedResource> resources;
    std::map<uint16_t, std::string> strings;
    // The names seen so far (by NameKey) and the bytes their name table
    // records take, so that a table too large for its 16-bit size is
    // refused at the resource that passes the limit.
    std::unordered_set<std::string> nameKeys;
    size_t nameTableBytes = 0;
    // Where the one string directory stands among the resources, once a
    // STRINGTABLE has been read.
    std::optional<size_t> stringTable;
};

// A name as the loader compares it: without regard to letter case.
inline std::string NameKey(std::string_view name) {
    std::string key(name);
    for (char& c : key) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return key;
}

}  // namespace tavix::rc
