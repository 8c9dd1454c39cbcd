// The pure readers of menu templates and accelerator resources: the items
// and pairs they give, and the truncated, oversized and malformed data they
// refuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "res/accelerator_template.h"
#include "res/menu_template.h"
#include "res/res_support.h"

namespace {

using tavix::res::AcceleratorTemplate;
using tavix::res::MenuEntryKind;
using tavix::res::MenuTemplateEntry;
using tavix::testing::Bytes;
// The count is an argument of its own, so a test can make it disagree with the pairs that follow:
// Pairs(2, {{5, 1}}) is one pair short, and Pairs(1, {}) is a bare count.
constexpr auto Pairs = &tavix::testing::AcceleratorData;
using tavix::testing::Put16;
using tavix::testing::PutText;

// Template items written byte by byte.
void Item(Bytes& b, uint16_t flags, uint16_t more, uint16_t id) {
    // An item is three 16-bit words, 6 bytes in all. A separator ends here; a text item or a
    // pop-up goes on with its text.
    Put16(b, flags);
    Put16(b, more);
    Put16(b, id);
}
// The text follows the item as a 16-bit length and that many characters, so "&File" makes an item
// of 6 + 2 + 5 = 13 bytes.
void Text(Bytes& b, uint16_t flags, uint16_t more, uint16_t id, const std::string& text) {
    Item(b, flags, more, id);
    PutText(b, text);
}

// The entries as "level kind flags id text" lines, or "fails".
std::string Read(const Bytes& data) {
    std::vector<MenuTemplateEntry> entries;
    // Each refusal seen through this helper also checks that no half-read entries are handed out.
    // An accepted template without entries gives an empty string, which stays distinct from
    // "fails".
    if (!tavix::res::ReadMenuTemplate(data.data(), data.size(), entries)) {
        EXPECT_TRUE(entries.empty());
        return "fails";
    }
    std::string out;
    for (const MenuTemplateEntry& e : entries) {
        const char* kind = e.kind == MenuEntryKind::kSeparator ? "sep"
                           : e.kind == MenuEntryKind::kPopup   ? "popup"
                                                               : "text";
        char head[64];
        snprintf(head, sizeof head, "%d %s %04X %u ", e.level, kind, e.flags, e.id);
        out += head + std::string(e.text) + "\n";
    }
    return out;
}

// "&File" with "New &Hello" (10), a separator and "E&xit" (13); "&Help" (90).
Bytes DemoTemplate() {
    Bytes b;
    // A count covers its own menu only: 2 is "&File" and "&Help". The three items of the pop-up
    // are counted by the word that directly follows the pop-up's text, and "&Help" resumes the
    // outer menu after them.
    Put16(b, 2);
    Text(b, 0x0040, 0, 0, "&File");
    Put16(b, 3);
    Text(b, 0x0080, 0, 10, "New &Hello");
    Item(b, 0x1000, 0, 0);
    Text(b, 0x0080, 0, 13, "E&xit");
    Text(b, 0x8080, 0, 90, "&Help");
    return b;
}

TEST(MenuTemplate, GivesTheItemsInTemplateOrderWithTheirLevels) {
    EXPECT_EQ(Read(DemoTemplate()),
              "0 popup 0040 0 &File\n"
              "1 text 0080 10 New &Hello\n"
              "1 sep 1000 0 \n"
              "1 text 0080 13 E&xit\n"
              "0 text 8080 90 &Help\n");
}

// The kind comes from the first flag word alone, while the second only adds bits: 0x0480 with
// 0x0100 gives 0x0580. Bits of the low byte that do not name the kind are dropped from both words,
// so 0x0093 with 0x001C leaves 0x0080, and a 0x0040 in the second word makes no pop-up.
TEST(MenuTemplate, ItemFlagsAndTexts) {
    using namespace std::string_literals;
    struct Row {
        const char* what;
        uint16_t flags, more, id;
        bool hasText;
        // A std::string keeps the NUL inside "ab\0cd"s, so all five characters reach the template;
        // a plain C string would already end at "ab" and the row would test nothing.
        std::string text;
        const char* expected;
    } rows[] = {
        {"both flag words are kept", 0x0480, 0x0100, 7, true, "A", "0 text 0580 7 A\n"},
        {"action bits are never taken", 0x0093, 0x001C, 7, true, "A", "0 text 0080 7 A\n"},
        {"a text item's id is no menu", 0x0080, 0x0040, 7, true, "A", "0 text 0080 7 A\n"},
        {"a separator keeps nothing else", 0x1480, 0x0100, 9, false, "", "0 sep 1000 0 \n"},
        {"flags 0 add nothing", 0x0000, 0x0080, 9, false, "", ""},
        {"a high byte alone adds nothing", 0x0400, 0, 9, false, "", ""},
        {"a text ends at its first NUL", 0x0080, 0, 3, true, "ab\0cd"s, "0 text 0080 3 ab\n"},
        {"an empty text", 0x0080, 0, 3, true, "", "0 text 0080 3 \n"},
    };
    for (const Row& row : rows) {
        Bytes b;
        Put16(b, 1);
        // Separators and items without a kind have no length word or text behind them. This holds
        // for 0x1480 too, where the separator bit wins over the text bit 0x0080.
        if (row.hasText) {
            Text(b, row.flags, row.more, row.id, row.text);
        } else {
            Item(b, row.flags, row.more, row.id);
        }
        EXPECT_EQ(Read(b), row.expected) << row.what;
    }
}

TEST(MenuTemplate, TextsOfTheLongestLengthAndOneMore) {
    // 79 is also the longest item text the resource compiler accepts, so the two limits must
    // change together; otherwise a menu could compile and then fail to load.
    for (size_t length : {79u, 80u}) {
        Bytes b;
        Put16(b, 1);
        Text(b, 0x0080, 0, 1, std::string(length, 'x'));
        EXPECT_EQ(Read(b) != "fails", length == 79) << length;
    }
}

TEST(MenuTemplate, EveryCutOfATemplateFails) {
    const Bytes whole = DemoTemplate();
    // The template is 67 bytes long, so the cuts run from 0 to 66. None of them can pass as a
    // smaller whole template: the outer count of 2 still demands "&Help", whose last letter is the
    // last byte.
    for (size_t n = 0; n < whole.size(); ++n) {
        EXPECT_EQ(Read(Bytes(whole.begin(), whole.begin() + static_cast<long>(n))), "fails") << n;
    }
}

TEST(MenuTemplate, BytesBehindTheTemplateAreNotRead) {
    Bytes b = DemoTemplate();
    // The reader stops once its counts are used up; it does not demand that the data end there.
    b.insert(b.end(), {0xFF, 0xFF, 0xFF});
    EXPECT_EQ(Read(b), Read(DemoTemplate()));
}

// Each row breaks a different promise: an item count, the count word a pop-up needs after its
// text, a text length of 5 with one character there, and 65535 items of which one exists. That one
// item has flags 0 and adds nothing, so the reader must fail for want of bytes, not for a bad
// item.
TEST(MenuTemplate, MalformedCounts) {
    struct Row {
        const char* what;
        Bytes data;
    } rows[] = {
        {"more items counted than present",
         [] {
             Bytes b;
             Put16(b, 2);
             Text(b, 0x0080, 0, 1, "A");
             return b;
         }()},
        {"a pop-up without its template",
         [] {
             Bytes b;
             Put16(b, 1);
             Text(b, 0x0040, 0, 0, "P");
             return b;
         }()},
        {"a text longer than its data",
         [] {
             Bytes b;
             Put16(b, 1);
             Item(b, 0x0080, 0, 1);
             Put16(b, 5);
             b.push_back('A');
             return b;
         }()},
        {"a huge count over few bytes",
         [] {
             Bytes b;
             Put16(b, 0xFFFF);
             Item(b, 0, 0, 0);
             return b;
         }()},
    };
    for (const Row& row : rows) EXPECT_EQ(Read(row.data), "fails") << row.what;
}

// Pop-ups nested `depth` levels deep, counting the template's own menu.
Bytes Nested(int depth) {
    Bytes b;
    // The loop writes depth - 1 pop-ups, each the only item of its menu, and the final count of 0
    // closes the innermost one. Nested(1) is therefore just an empty menu.
    for (int i = 1; i < depth; ++i) {
        Put16(b, 1);
        Text(b, 0x0040, 0, 0, "P");
    }
    Put16(b, 0);
    return b;
}

// Sixteen menus are fifteen pop-ups plus the outer menu, the same bound at which the compiler
// stops nesting.
TEST(MenuTemplate, PopUpsNestAtMostSixteenDeep) {
    EXPECT_NE(Read(Nested(16)), "fails");
    EXPECT_EQ(Read(Nested(17)), "fails");
}

// ---- Accelerators ---------------------------------------------------------

std::string ReadPairs(const Bytes& data) {
    AcceleratorTemplate table;
    if (!tavix::res::ReadAcceleratorTemplate(data.data(), data.size(), table)) {
        // A refused table must report no pairs, even when the bad pair comes after good ones, as
        // with key 0 in second place.
        EXPECT_EQ(table.count, 0);
        return "fails";
    }
    std::string out;
    for (uint16_t i = 0; i < table.count; ++i) {
        out +=
            std::to_string(table.pairs[i].key) + ":" + std::to_string(table.pairs[i].command) + " ";
    }
    return out;
}

TEST(AcceleratorTemplate, Pairs) {
    std::vector<std::pair<uint16_t, uint16_t>> full;
    // Keys 1 to 255 fill a table to its limit. The command is the key plus 1000, so a shifted or
    // swapped pair shows up in the text.
    for (uint16_t k = 1; k <= 255; ++k) full.push_back({k, static_cast<uint16_t>(k + 1000)});
    struct Row {
        const char* what;
        Bytes data;
        std::string expected;
    } rows[] = {
        {"pairs in order", Pairs(2, {{225, 0x5000}, {'a', 7}}), "225:20480 97:7 "},
        {"an empty table", Pairs(0, {}), ""},
        {"a repeated key is kept", Pairs(2, {{5, 1}, {5, 2}}), "5:1 5:2 "},
        {"bytes behind the pairs", Pairs(1, {{5, 1}, {6, 2}}), "5:1 "},
        {"no count", {}, "fails"},
        {"half a count", {1}, "fails"},
        {"fewer pairs than counted", Pairs(2, {{5, 1}}), "fails"},
        {"half a pair",
         [] {
             Bytes b = Pairs(1, {});
             Put16(b, 5);
             return b;
         }(),
         "fails"},
        {"a pair for key 0", Pairs(2, {{5, 1}, {0, 2}}), "fails"},
        {"more pairs than a table holds", Pairs(256, {}), "fails"},
    };
    for (const Row& row : rows) EXPECT_EQ(ReadPairs(row.data), row.expected) << row.what;
    const std::string all = ReadPairs(Pairs(255, full));
    // Only the two ends are compared: the first two pairs take 7 characters each, the last two 9
    // each, hence 14 and 18.
    EXPECT_EQ(all.substr(0, 14), "1:1001 2:1002 ");
    EXPECT_EQ(all.substr(all.size() - 18), "254:1254 255:1255 ");
}

}  // namespace
