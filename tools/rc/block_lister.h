// Prints a resource block as resource script: what the compiler turns back
// into the same block when the block came from the compiler. Data that does
// not decode cleanly as its type is shown as the bytes of a RESOURCE
// statement with a comment saying why.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tavix::rc {

struct ListResult {
    bool ok = false;      // false when the block's structure is broken
    std::string text;     // everything that could be listed
    std::string problem;  // what is broken, when not ok
};

ListResult ListBlock(const uint8_t* data, size_t size);

// A string in script form: quoted, with escapes, code page 437 shown as
// the characters it stands for where they read back the same.
std::string QuoteText(const uint8_t* bytes, size_t length);

}  // namespace tavix::rc
