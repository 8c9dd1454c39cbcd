// Turns a parsed script into a resource block: numbers for the names, the
// entries and data in script order, the string directory with its groups,
// and the name table at the end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/rc/script_model.h"

namespace tavix::rc {

// Throws ScriptError for names and numbers that clash.
std::vector<uint8_t> WriteBlock(ParsedScript& script);

struct CompileResult {
    bool ok = false;
    std::vector<uint8_t> block;
    std::string error;  // "file:line:column: error: ..." when not ok
};

// Compiles a whole script; never throws.
CompileResult CompileScript(std::string_view script, const std::string& fileName);

}  // namespace tavix::rc
