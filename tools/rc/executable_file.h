// Reading files for the resource tools: a whole file (a script), and where
// the load image of an ELF executable ends, which is where its resource
// block begins. The image end is found from the ELF header and program
// headers alone, read where they lie, so an executable of any size costs a
// few small reads.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavix::rc {

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

// Reads an open file from where it stands to its end. After each piece,
// check (when given) sees what has arrived and may end the read with an
// error, so that an endless stream need not be read to its end.
using ReadCheck = std::function<bool(const std::vector<uint8_t>& bytes, std::string& error)>;
bool ReadToEnd(int fd, const std::string& path, std::vector<uint8_t>& bytes, std::string& error,
               const ReadCheck& check = {});

// Reads exactly size bytes at offset of an open file; false on an error or
// when the file ends first.
bool ReadAt(int fd, uint64_t offset, void* buffer, size_t size);

// Where the image of an ELF executable in memory ends; nullopt when the
// bytes are no ELF file or their headers point outside them.
std::optional<uint64_t> ElfImageEnd(const std::vector<uint8_t>& file);

// The same for an open file of fileSize bytes.
std::optional<uint64_t> ElfImageEnd(int fd, uint64_t fileSize);

}  // namespace tavix::rc
