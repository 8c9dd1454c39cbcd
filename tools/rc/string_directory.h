// The data of the string directory resource as the compiler lays it out:
// the directory records, then the groups of 16 ids in ascending order, each
// string as id, length and text. The lister uses the same layout to tell
// whether a directory is one the compiler would write.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tavix::rc {

// For data that starts at block offset dataStart; nullopt when a group
// would take more than 65535 bytes or the block would pass 4 GiB.
std::optional<std::vector<uint8_t>> LayOutStringDirectory(
    const std::map<uint16_t, std::string>& strings, uint64_t dataStart);

}  // namespace tavix::rc
