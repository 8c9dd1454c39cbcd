// The resource script's top level: directives, resource statements with
// their names, numbers, types and entry options.
#pragma once

#include <string_view>

#include "tools/rc/script_model.h"

namespace tavix::rc {

// Throws ScriptError at the first error.
ParsedScript ParseScript(std::string_view script);

}  // namespace tavix::rc
