// Prints a resource block as resource script: what the compiler turns back
// into the same block when the block came from the compiler. Data that does
// not decode cleanly as its type is shown as the bytes of a RESOURCE
// statement with a comment saying why.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "res/block_format.h"

namespace tavix::rc {

// Why a block of blockSize bytes that starts with this header is no resource
// block: header words other than the compiler's, a name table that does not
// lie inside it, or more bytes than its 32-bit offsets reach. Empty when it
// may be one.
std::string HeaderProblem(const res::ResourceHeader& header, uint64_t blockSize);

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
