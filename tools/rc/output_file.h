// Writing what tavix-rc produces without destroying anything: the output
// never replaces the script it came from (by whatever name or link), a
// symbolic link is written through to its target, a regular file is
// replaced only once its new contents are complete (a temporary file beside
// it, renamed over it), and a device or FIFO is written directly, since
// renaming over it would replace the node itself. Every failed write or
// close is an error.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavix::rc {

// False, with the reason, when target is the script file itself: the same
// file by device and inode, so other spellings, hard links and symbolic
// links are caught.
bool CheckNotTheScript(const std::string& script, const std::string& target, std::string& error);

bool WriteOutputFile(const std::string& path, const std::vector<uint8_t>& bytes,
                     std::string& error);

// Replaces whatever follows the image of the executable with the block,
// keeping the file's permissions. Only a regular file can be appended to.
bool AppendBlockToExecutable(const std::string& path, const std::vector<uint8_t>& block,
                             std::string& error);

}  // namespace tavix::rc
