// Support for the resource tests: a temporary directory that roots the
// virtual machine's file system, blocks built byte by byte (independently
// of the compiler) and a minimal ELF executable to carry a block.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/virtual_machine.h"
#include "support/window_system_fixture.h"
#include "tavix.h"

namespace tavix::testing {

using Bytes = std::vector<uint8_t>;

class TempDir {
  public:
    TempDir() {
        char pattern[] = "/tmp/tavix-res-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        path_ = made ? made : "";
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string host(const std::string& relative) const { return path_ + "/" + relative; }

    // Writes a file below the directory, making its directories.
    void write(const std::string& relative, const Bytes& bytes) const {
        std::filesystem::path p = host(relative);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    void writeText(const std::string& relative, const std::string& text) const {
        write(relative, Bytes(text.begin(), text.end()));
    }

  private:
    std::string path_;
};

// Little-endian appenders for hand-made blocks.
inline void Put16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(Bytes& b, uint32_t v) {
    Put16(b, static_cast<uint16_t>(v & 0xFFFF));
    Put16(b, static_cast<uint16_t>(v >> 16));
}
inline void PutText(Bytes& b, const std::string& text) {
    Put16(b, static_cast<uint16_t>(text.size()));
    b.insert(b.end(), text.begin(), text.end());
}
// The data of an accelerator resource: a count, then (key, command) pairs.
inline Bytes AcceleratorData(uint16_t count,
                             const std::vector<std::pair<uint16_t, uint16_t>>& pairs) {
    Bytes b;
    Put16(b, count);
    for (auto [key, command] : pairs) {
        Put16(b, key);
        Put16(b, command);
    }
    return b;
}

// The path of the running test executable.
inline std::string OwnExecutablePath() {
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

inline void Patch32(Bytes& b, size_t at, uint32_t v) {
    if (at + 4 > b.size()) return;
    for (size_t i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A block: header, entries with their data, then (when names are given)
// the name table.
class BlockBuilder {
  public:
    BlockBuilder() {
        Put16(bytes_, 0x0031);
        Put16(bytes_, 0x1234);
        Put32(bytes_, 0);
        Put32(bytes_, 0);
    }
    // Returns the block offset of the entry.
    size_t add(uint16_t type, int16_t number, const Bytes& data) {
        size_t at = bytes_.size();
        bytes_.push_back(0xFF);
        Put16(bytes_, type);
        bytes_.push_back(0xFF);
        Put16(bytes_, static_cast<uint16_t>(number));
        Put16(bytes_, 0);
        Put32(bytes_, static_cast<uint32_t>(data.size()));
        bytes_.push_back(0x07);
        bytes_.insert(bytes_.end(), data.begin(), data.end());
        return at;
    }
    size_t size() const { return bytes_.size(); }
    Bytes withNames(std::initializer_list<std::pair<int16_t, std::string>> names) const {
        Bytes b = bytes_;
        const size_t table = b.size();
        for (const auto& [number, name] : names) {
            Put16(b, static_cast<uint16_t>(number));
            Put16(b, static_cast<uint16_t>(name.size() + 1));
            b.insert(b.end(), name.begin(), name.end());
            b.push_back(0);
        }
        Patch32(b, 4, static_cast<uint32_t>(table));
        Patch32(b, 8, static_cast<uint32_t>(b.size() - table));
        return b;
    }
    Bytes withoutNames() const { return bytes_; }

  private:
    Bytes bytes_;
};

// A minimal 64-bit ELF file: the header, one program header whose segment
// covers segmentBytes from offset 0, and a section header table of two
// entries at sectionOffset. The image ends at the larger of the two ends;
// the file is padded to it and the block follows.
inline Bytes FakeElf(const Bytes& block, uint64_t sectionOffset = 200,
                     uint64_t segmentBytes = 180) {
    const uint64_t end = std::max<uint64_t>(sectionOffset + 128, segmentBytes);
    Bytes b(end + block.size(), 0xEE);
    std::fill(b.begin(), b.begin() + 64 + 56, 0);
    const uint8_t ident[] = {0x7F, 'E', 'L', 'F', 2, 1, 1};
    std::copy(std::begin(ident), std::end(ident), b.begin());
    auto put = [&b](size_t at, uint64_t v, int width) {
        for (int i = 0; i < width; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put(16, 2, 2);              // executable
    put(18, 0x3E, 2);           // x86-64
    put(20, 1, 4);              // version
    put(32, 64, 8);             // program headers
    put(40, sectionOffset, 8);  // section headers
    put(52, 64, 2);
    put(54, 56, 2);
    put(56, 1, 2);
    put(58, 64, 2);
    put(60, 2, 2);
    put(64, 1, 4);      // loadable
    put(64 + 8, 0, 8);  // offset
    put(64 + 32, segmentBytes, 8);
    std::copy(block.begin(), block.end(), b.begin() + static_cast<long>(end));
    return b;
}

// A window system on a virtual machine whose file system is rooted in a
// fresh temporary directory. The program is /bin/app there.
class ResourceTest : public ::testing::Test {
  protected:
    explicit ResourceTest(vm::Config config = {}) : vm(Install(std::move(config), dir)) {
        InitWindowSystem();
    }

    static vm::VirtualMachine& Install(vm::Config config, const TempDir& dir) {
        config.dosRoot = dir.path();
        config.programPath = "/bin/app";
        return InstallMachine(std::move(config));
    }

    void AnswerLowMemory() { testing::AnswerLowMemory(); }

    TempDir dir;
    vm::VirtualMachine& vm;
};

}  // namespace tavix::testing
