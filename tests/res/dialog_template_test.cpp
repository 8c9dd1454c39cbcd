// The dialog-template reader: whole templates read field by field, and
// every way a template can be short or malformed refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "res/dialog_template.h"

namespace {

using Bytes = std::vector<uint8_t>;
using tavix::res::ByteWriter;
using tavix::res::DialogControl;
using tavix::res::DialogHeader;
using tavix::res::DialogTemplate;

// The count comes from the caller, not from controls.size(), so a test can announce more controls
// than it writes: Template(3, ...) with two controls promises a third that has no bytes.
Bytes Template(uint16_t count, const std::vector<DialogControl>& controls,
               std::string_view title = "Title") {
    Bytes b;
    ByteWriter out(b);
    DialogHeader h;
    h.count = count;
    h.id = 9;
    h.x = 10;
    h.y = 5;
    h.width = 40;
    h.height = 8;
    h.attr = 0x1F;
    h.style = 0x4000;
    h.title = title;
    tavix::res::WriteDialogHeader(out, h);
    for (const DialogControl& c : controls) tavix::res::WriteDialogControl(out, c);
    return b;
}

// text and className arrive as views. The temporary strings passed by the table of malformed
// templates live until the end of its initializer, so Template has written their bytes by then.
// Only class code 20 is given a className here, because that code's control carries a name behind
// its style.
DialogControl Control(uint16_t classCode, std::string_view text, std::string_view className = {}) {
    DialogControl c;
    c.classCode = classCode;
    c.id = 7;
    c.x = 12;
    c.y = 6;
    c.width = 8;
    c.height = 1;
    c.attr = 255;
    c.text = text;
    c.style = 0x00400000;
    c.className = className;
    return c;
}

TEST(DialogTemplate, AWholeTemplateIsRead) {
    const Bytes b = Template(2, {Control(6, "~OK"), Control(20, "x", "MYCLASS")});
    DialogTemplate t;
    ASSERT_TRUE(tavix::res::ReadDialogTemplate(b.data(), b.size(), t));
    EXPECT_EQ(t.header.id, 9);
    EXPECT_EQ(t.header.x, 10);
    EXPECT_EQ(t.header.y, 5);
    EXPECT_EQ(t.header.width, 40);
    EXPECT_EQ(t.header.height, 8);
    EXPECT_EQ(t.header.attr, 0x1F);
    EXPECT_EQ(t.header.title, "Title");
    ASSERT_EQ(t.controls.size(), 2u);
    EXPECT_EQ(t.controls[0].classCode, 6);
    EXPECT_EQ(t.controls[0].text, "~OK");
    EXPECT_EQ(t.controls[0].style, 0x00400000u);
    EXPECT_EQ(t.controls[1].className, "MYCLASS");
}

TEST(DialogTemplate, ShortAndMalformedTemplatesAreRefused) {
    const Bytes good = Template(2, {Control(6, "OK"), Control(9, "label")});
    struct Case {
        const char* name;
        Bytes bytes;
        bool ok;
    };
    // The cuts end in different fields. Ten bytes stop inside the fixed header words; 22 bytes
    // hold the 18 fixed bytes, the 2-byte title length and two of the five letters of "Title".
    std::vector<Case> cases = {
        {"whole", good, true},
        {"trailing bytes are ignored",
         [&] {
             Bytes b = good;
             b.push_back(0xAA);
             return b;
         }(),
         true},
        {"no controls", Template(0, {}), true},
        {"empty", {}, false},
        {"header cut", Bytes(good.begin(), good.begin() + 10), false},
        {"title cut", Bytes(good.begin(), good.begin() + 22), false},
        {"last control cut", {}, false},
        {"count beyond the bytes", Template(3, {Control(6, "OK"), Control(9, "label")}), false},
        {"huge count", Template(0xFFFF, {Control(6, "OK")}), false},
        {"title too long", Template(0, {}, std::string(80, 't')), false},
        {"text too long", Template(1, {Control(6, std::string(80, 'x'))}), false},
        {"class code 14", Template(1, {Control(14, "x")}), false},
        {"class code 21", Template(1, {Control(21, "x")}), false},
        {"class name too long", Template(1, {Control(20, "x", std::string(64, 'N'))}), false},
    };
    // Index 6 must stay the row "last control cut"; a row inserted above it shifts the index. The
    // template ends with the second control's 4-byte style, so dropping three bytes leaves one
    // byte of it.
    cases[6].bytes = Bytes(good.begin(), good.end() - 3);
    for (const Case& c : cases) {
        DialogTemplate t;
        // The leftover control shows that a refused read clears old results; with a fresh vector
        // the emptiness check below would pass even if the reader never touched it.
        t.controls.resize(1);
        EXPECT_EQ(tavix::res::ReadDialogTemplate(c.bytes.data(), c.bytes.size(), t), c.ok)
            << c.name;
        if (!c.ok) {
            EXPECT_TRUE(t.controls.empty()) << c.name;
        }
    }
}

}  // namespace
