// Layout of the string directory and its groups.
#include "tools/rc/string_directory.h"

#include "res/block_format.h"

namespace tavix::rc {

// Sorts the strings into groups of 16 ids and writes the groups to a buffer of their own first,
// because each directory record needs its group's start and end. Count, records and groups are
// then joined in that order. Any limit passed gives nullopt instead of partial data.
std::optional<std::vector<uint8_t>> LayOutStringDirectory(
    const std::map<uint16_t, std::string>& strings, uint64_t dataStart) {
    std::map<uint16_t, std::vector<std::pair<uint16_t, const std::string*>>> groups;
    for (const auto& [id, text] : strings) {
        // Clearing the low four bits gives the group's first id: 37 goes to group 32.
        groups[static_cast<uint16_t>(id & ~0xF)].push_back({id, &text});
    }
    std::vector<uint8_t> groupBytes;
    res::ByteWriter groupOut(groupBytes);
    std::vector<res::StringDirRecord> records;
    // The records hold block offsets, so this must equal the bytes written ahead of the groups:
    // the 16-bit count and the records.
    const uint64_t firstGroup = dataStart + 2 + groups.size() * res::kStringDirRecordSize;
    for (const auto& [key, members] : groups) {
        const size_t start = groupOut.position();
        for (const auto& [id, text] : members) {
            if (text->size() > 0xFFFF) return std::nullopt;
            res::WriteStringRecord(groupOut, id, *text);
        }
        if (groupOut.position() - start > 0xFFFF) return std::nullopt;
        if (firstGroup + groupOut.position() > UINT32_MAX) return std::nullopt;
        res::StringDirRecord record;
        record.key = key;
        record.start = static_cast<uint32_t>(firstGroup + start);
        record.end = static_cast<uint32_t>(firstGroup + groupOut.position());
        records.push_back(record);
    }
    std::vector<uint8_t> data;
    res::ByteWriter out(data);
    out.u16(static_cast<uint16_t>(records.size()));
    for (const res::StringDirRecord& r : records) res::WriteStringDirRecord(out, r);
    data.insert(data.end(), groupBytes.begin(), groupBytes.end());
    return data;
}

}  // namespace tavix::rc
