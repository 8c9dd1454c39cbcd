// What the parser makes of a script: the resources in script order, each
// with its data already in block form, and the strings of the string table,
// whose data is laid out only when the block is written (its groups carry
// block offsets).
#pragma once

#include <cstdint>
#include <map>
#include <string>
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
};

}  // namespace tavix::rc
