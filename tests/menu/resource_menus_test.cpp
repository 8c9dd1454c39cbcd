// The menu and accelerator loaders: round trips through a script that the
// build compiled and appended to this executable, and hand-made blocks that
// are truncated or malformed, which load nothing and leave nothing behind.
#include <unistd.h>

#include <climits>
#include <string>

#include "msg/msg_internal.h"
#include "res/res_support.h"

namespace {

using tavix::testing::BlockBuilder;
using tavix::testing::Bytes;
using tavix::testing::Put16;
using tavix::testing::PutText;
using tavix::testing::TempDir;

std::string OwnPath() {
    char path[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

// The host's file system, this executable as the program, and a temporary
// directory for hand-made blocks.
class ResourceMenus : public tavix::testing::WindowSystemTest {
  protected:
    ResourceMenus() : WindowSystemTest({.programPath = OwnPath()}) {}

    // Opens a hand-made block written as a .res file.
    WORD OpenBlock(const Bytes& block) {
        dir.write("made.res", block);
        return OpenResourceFile(dir.host("made.res").c_str());
    }

    TempDir dir;
};

// The pairs of a table up to its end, as "key:command ".
std::string PairsOf(HACCEL table) {
    const ACCELERATOR* pair = tavix::msg::AcceleratorPairs(table);
    if (!pair) return "no table";
    std::string out;
    for (; pair->key != 0; ++pair) {
        out += std::to_string(pair->key) + ":" + std::to_string(pair->command) + " ";
    }
    return out;
}

Bytes AcceleratorData(uint16_t count, std::initializer_list<std::pair<uint16_t, uint16_t>> pairs) {
    Bytes b;
    Put16(b, count);
    for (auto [key, command] : pairs) {
        Put16(b, key);
        Put16(b, command);
    }
    return b;
}

TEST_F(ResourceMenus, AcceleratorsFromTheCompiledScript) {
    const HACCEL keys = LoadAccelerators(0, "keys");
    ASSERT_NE(keys, 0);
    // Ctrl+F4, Shift+F5, ^C, and 225 again: the pairs as written, the first
    // for a key being the one the lookup finds.
    EXPECT_EQ(PairsOf(keys), "225:20480 216:31 3:60 225:20481 ");
    EXPECT_EQ(tavix::msg::CurrentAcceleratorTable(), nullptr);  // loading selects nothing
    const HACCEL none = LoadAccelerators(0, MAKEINTRESOURCE(-4));
    EXPECT_NE(none, 0);
    EXPECT_EQ(PairsOf(none), "");
    EXPECT_EQ(LoadAccelerators(0, "Frame"), 0);  // a menu, not a table
    EXPECT_EQ(LoadAccelerators(0, "Missing"), 0);
}

TEST_F(ResourceMenus, MalformedAcceleratorsTakeNoSlot) {
    const Bytes whole = AcceleratorData(2, {{225, 1}, {'a', 2}});
    std::vector<std::pair<std::string, Bytes>> rows = {
        {"a pair for key 0", AcceleratorData(2, {{225, 1}, {0, 2}})},
        {"more pairs than a table holds", AcceleratorData(256, {})},
    };
    for (size_t n = 0; n < whole.size(); ++n) {
        rows.push_back({"cut at " + std::to_string(n),
                        Bytes(whole.begin(), whole.begin() + static_cast<long>(n))});
    }
    for (const auto& [what, data] : rows) {
        BlockBuilder b;
        b.add(RT_ACCELERATOR, 1, data);
        const WORD h = OpenBlock(b.withoutNames());
        ASSERT_NE(h, 0);
        const auto live = vm.liveAllocations();
        EXPECT_EQ(LoadAccelerators(h, MAKEINTRESOURCE(1)), 0) << what;
        EXPECT_EQ(vm.liveAllocations(), live) << what;
        CloseResourceFile(h);
    }
    EXPECT_EQ(CreateAcceleratorTable(), 1);  // every slot is still free
}

}  // namespace
