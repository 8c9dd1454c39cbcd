// Code page 437 for applications: a byte's glyph as UTF-8 and the byte that
// shows a Unicode character, against the screen's own table.
#include <gtest/gtest.h>

#include <string>

#include "tavix.h"

namespace {

TEST(CodePage, GlyphsAsUtf8AndBack) {
    const struct {
        BYTE ch;
        const char* utf8;
    } rows[] = {
        {'A', "A"},
        {0x81, "\xc3\xbc"},
        {0xC9, "\xe2\x95\x94"},
        {0xFF, "\xc2\xa0"},
        // The control range shows pictures; 0 shows as a space.
        {0x01, "\xe2\x98\xba"},
        {0x00, " "},
    };
    for (const auto& row : rows) {
        char out[4] = {};
        const int length = CodePage437ToUtf8(row.ch, out);
        EXPECT_EQ(std::string(out, static_cast<size_t>(length)), row.utf8) << int(row.ch);
    }
    EXPECT_EQ(UnicodeToCodePage437(0xFC), 0x81);
    EXPECT_EQ(UnicodeToCodePage437(0x2554), 0xC9);
    EXPECT_EQ(UnicodeToCodePage437(0xA0), 0xFF);
    EXPECT_EQ(UnicodeToCodePage437('A'), 'A');
    EXPECT_EQ(UnicodeToCodePage437(0x20AC), -1);  // the euro sign
    EXPECT_EQ(UnicodeToCodePage437(0x263A), -1);  // a control-range picture
    EXPECT_EQ(UnicodeToCodePage437(0x0A), -1);
}

}  // namespace
