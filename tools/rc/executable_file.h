// Files for the tools: reading a whole file, finding the resource block
// behind the load image of an ELF executable, and writing a file or an
// executable with a new block so that nothing is left half-written: the new
// contents go to a temporary file beside the target, which is then renamed
// over it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavix::rc {

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

// Where the image of an ELF executable in memory ends; nullopt when the
// bytes are no ELF file or their headers point outside them.
std::optional<size_t> ElfImageEnd(const std::vector<uint8_t>& file);

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string& error);

// Replaces whatever follows the image of the executable with the block,
// keeping the file's permissions.
bool AppendBlockToExecutable(const std::string& path, const std::vector<uint8_t>& block,
                             std::string& error);

}  // namespace tavix::rc
