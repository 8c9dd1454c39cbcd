// The demonstration's script compiles to exactly the block of the worked
// example, the lister prints it back, and what it prints compiles to the
// same bytes again; the block loads.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "res/res_support.h"
#include "support/golden.h"
#include "tools/rc/block_lister.h"
#include "tools/rc/block_writer.h"

namespace {

using tavix::testing::Bytes;
using tavix::testing::Put16;
using tavix::testing::Put32;
using tavix::testing::PutText;

// Reads in binary mode so that the compiler gets the script's bytes unaltered. A file that can't
// be opened gives an empty string rather than an error here, so the failure shows up only in the
// checks of the caller.
std::string ReadDemoScript() {
    std::ifstream in(std::string(TAVIX_SOURCE_DIR) + "/app/demo.rc", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A menu template built from the menu trees, independently of the
// compiler: text items MF_STRING, pop-ups MF_POPUP with id 0, separators
// MF_SEPARATOR with id 0, the second flags word 0.
struct Item {
    // The kind of an item follows from its fields, tested in the order separator, non-empty popup,
    // plain text. A pop-up without children would therefore be written as a text item.
    std::string text;
    uint16_t id = 0;
    std::vector<Item> popup;
    bool separator = false;
};

void PutItems(Bytes& b, const std::vector<Item>& items) {
    // The count covers this level only, since a pop-up's children are counted by the recursive
    // call. The first menu starts with 1 for "&File", whose own list then starts with 4.
    Put16(b, static_cast<uint16_t>(items.size()));
    for (const Item& item : items) {
        if (item.separator) {
            Put16(b, 0x1000);
            Put16(b, 0);
            Put16(b, 0);
        } else if (!item.popup.empty()) {
            Put16(b, 0x0040);
            Put16(b, 0);
            Put16(b, 0);
            PutText(b, item.text);
            PutItems(b, item.popup);
        } else {
            Put16(b, 0x0080);
            Put16(b, 0);
            Put16(b, item.id);
            PutText(b, item.text);
        }
    }
}

Item Text(const std::string& text, uint16_t id) {
    return Item{text, id, {}, false};
}
Item Separator() {
    return Item{"", 0, {}, true};
}
Item Popup(const std::string& text, std::vector<Item> items) {
    return Item{text, 0, std::move(items), false};
}

Bytes MenuTemplate(const std::vector<Item>& items) {
    Bytes b;
    PutItems(b, items);
    return b;
}

// Builds the expected block by hand, without the compiler: a 12-byte header, three entries, then
// the name table. The offsets and sizes written here have to agree with the menu trees, so a
// changed menu text moves 601 and the sizes in the tests too.
Bytes WorkedExample() {
    const Item file4 = Popup("&File", {Text("New &Hello", 10), Text("New &Rectangles", 11),
                                       Separator(), Text("E&xit", 13)});
    const Item file5 = Popup("&File", {Text("New &Hello", 10), Text("New &Rectangles", 11),
                                       Text("&Close", 12), Separator(), Text("E&xit", 13)});
    const Item color = Popup("&Color", {Text("&Black", 20), Text("&Red", 21), Text("&Green", 22),
                                        Text("B&lue", 23), Text("&White", 24)});
    const Item window =
        Popup("&Window", {Text("&Cascade\tShift+F5", 31), Text("&Tile\tShift+F4", 30),
                          Text("Arrange &Icons", 32), Text("Close &All", 33)});
    const Bytes menus[] = {MenuTemplate({file4}), MenuTemplate({file5, color, window}),
                           MenuTemplate({file5, window})};
    const int16_t numbers[] = {-1, -6, -19};
    const uint8_t pads[] = {0xCD, 0x07, 0x07};
    const char* names[] = {"MdiMenuInit", "MdiMenuHello", "MdiMenuRect"};

    Bytes b;
    Put16(b, 0x0031);
    Put16(b, 0x1234);
    // Offset of the name table, then its length. The entries take 13 bytes of header each plus
    // their data: 12 + (13 + 77) + (13 + 278) + (13 + 195) = 601. The names take (4 + 12) + (4 +
    // 13) + (4 + 12) = 49, which ends the block at 650.
    Put32(b, 601);
    Put32(b, 49);
    for (int i = 0; i < 3; ++i) {
        b.push_back(0xFF);
        Put16(b, 3);
        b.push_back(0xFF);
        // Negative numbers are stored as their 16-bit two's complement, so -6 becomes 0xFFFA.
        Put16(b, static_cast<uint16_t>(numbers[i]));
        Put16(b, 0);
        Put32(b, static_cast<uint32_t>(menus[i].size()));
        // One byte stands between the size and the data and isn't counted in the size; it makes
        // the entry header 13 bytes long.
        b.push_back(pads[i]);
        b.insert(b.end(), menus[i].begin(), menus[i].end());
    }
    for (int i = 0; i < 3; ++i) {
        // A name is tied to its entry by repeating the entry's number, not by an offset.
        Put16(b, static_cast<uint16_t>(numbers[i]));
        Put16(b, static_cast<uint16_t>(std::string(names[i]).size() + 1));
        b.insert(b.end(), names[i], names[i] + std::string(names[i]).size() + 1);
    }
    return b;
}

uint32_t At32(const Bytes& b, size_t at) {
    // The top byte is widened before the shift because a byte promotes to a signed int, which a
    // value of 0x80 or more would overflow. The caller must make sure that four bytes exist at the
    // offset.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t At16(const Bytes& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

TEST(DemoBlock, CompilesToTheWorkedExample) {
    tavix::rc::CompileResult result = tavix::rc::CompileScript(ReadDemoScript(), "demo.rc");
    ASSERT_TRUE(result.ok) << result.error;
    const Bytes& block = result.block;
    // Has to stop the test on a mismatch, as the reads below index the block without bounds
    // checks.
    ASSERT_EQ(block.size(), 650u);
    EXPECT_EQ(At16(block, 0), 0x0031);
    EXPECT_EQ(At16(block, 2), 0x1234);
    EXPECT_EQ(At32(block, 4), 601u);
    EXPECT_EQ(At32(block, 8), 49u);
    struct Entry {
        size_t offset;
        int16_t number;
        uint32_t size;
        uint8_t pad;
    } entries[] = {{12, -1, 77, 0xCD}, {102, -6, 278, 0x07}, {393, -19, 195, 0x07}};
    for (const Entry& e : entries) {
        SCOPED_TRACE("entry at " + std::to_string(e.offset));
        EXPECT_EQ(block[e.offset], 0xFF);
        EXPECT_EQ(At16(block, e.offset + 1), RT_MENU);
        EXPECT_EQ(block[e.offset + 3], 0xFF);
        EXPECT_EQ(static_cast<int16_t>(At16(block, e.offset + 4)), e.number);
        EXPECT_EQ(At16(block, e.offset + 6), 0);
        EXPECT_EQ(At32(block, e.offset + 8), e.size);
        EXPECT_EQ(block[e.offset + 12], e.pad);
    }
    // The name lengths count the NUL: 12, 13 and 12.
    EXPECT_EQ(At16(block, 601 + 2), 12);
    // Each name record is two words plus the text with its NUL, so the second starts 4 + 12 = 16
    // bytes into the table and the third another 4 + 13 = 17 further on.
    EXPECT_EQ(At16(block, 601 + 16 + 2), 13);
    EXPECT_EQ(At16(block, 601 + 16 + 17 + 2), 12);
    // Comes after the single fields so that a difference is first reported by field; this
    // comparison also covers the menu data and the names.
    EXPECT_EQ(block, WorkedExample());
}

TEST(DemoBlock, TheListerPrintsItBack) {
    tavix::rc::CompileResult result = tavix::rc::CompileScript(ReadDemoScript(), "demo.rc");
    ASSERT_TRUE(result.ok) << result.error;
    tavix::rc::ListResult listed = tavix::rc::ListBlock(result.block.data(), result.block.size());
    ASSERT_TRUE(listed.ok) << listed.problem;
    EXPECT_GOLDEN("demo-block-listing", listed.text);
    // The listing itself serves as a script here, so it must keep whatever determines the bytes,
    // including the entry numbers and the pad bytes.
    tavix::rc::CompileResult again = tavix::rc::CompileScript(listed.text, "listing");
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_EQ(again.block, result.block);
}

class DemoBlockLoads : public tavix::testing::ResourceTest {};

TEST_F(DemoBlockLoads, AppendedToAnExecutable) {
    tavix::rc::CompileResult result = tavix::rc::CompileScript(ReadDemoScript(), "demo.rc");
    ASSERT_TRUE(result.ok) << result.error;
    dir.write("bin/app", tavix::testing::FakeElf(result.block));
    const Bytes expected = WorkedExample();
    struct Row {
        const char* name;
        size_t offset;
        size_t size;
    } rows[] = {{"MdiMenuInit", 12, 77}, {"mdimenuhello", 102, 278}, {"MDIMENURECT", 393, 195}};
    for (const Row& row : rows) {
        void* data = LoadResourceData(0, RT_MENU, row.name);
        ASSERT_NE(data, nullptr) << row.name;
        const auto* bytes = static_cast<const uint8_t*>(data);
        // The data starts 13 bytes after the entry's offset, so the first menu is compared with
        // bytes 25 to 101 of the expected block.
        EXPECT_EQ(Bytes(bytes, bytes + row.size),
                  Bytes(expected.begin() + row.offset + 13,
                        expected.begin() + row.offset + 13 + row.size))
            << row.name;
        myfree(data);
    }
}

}  // namespace
