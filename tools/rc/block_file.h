// Reading the resource block of a file for tavix-reslist: a ".res" file is
// a block from its first byte, an ELF executable carries its block behind
// its load image. Only the block is read, and only after its header has
// shown it to be one, so a large file that is no block costs a few small
// reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavix::rc {

// False with the reason when the file cannot be read or holds no resource
// block.
bool ReadBlockOfFile(const std::string& path, std::vector<uint8_t>& block, std::string& error);

}  // namespace tavix::rc
