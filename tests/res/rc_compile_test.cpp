// The resource compiler: every statement's bytes, names and numbers, the
// limits the loaders need, and the error messages with file, line and
// column.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "res/res_support.h"
#include "tools/rc/block_lister.h"
#include "tools/rc/block_writer.h"

namespace {

using tavix::testing::Bytes;
using tavix::testing::Put16;
using tavix::testing::Put32;
using tavix::testing::PutText;

// EXPECT is used because ASSERT macros cannot stand in a function that returns a value. The caller
// goes on with r.block even after a failure, and the message is already recorded.
Bytes Compile(const std::string& script) {
    tavix::rc::CompileResult r = tavix::rc::CompileScript(script, "test.rc");
    EXPECT_TRUE(r.ok) << r.error;
    return r.block;
}

std::string Error(const std::string& script) {
    tavix::rc::CompileResult r = tavix::rc::CompileScript(script, "test.rc");
    // The word "compiled" lets a limit be tested from both sides with the same comparison: the
    // longest accepted input and the first refused one.
    if (r.ok) return "compiled";
    EXPECT_TRUE(r.block.empty());  // nothing comes out of a failed compilation
    return r.error;
}

// The data of the resource whose entry starts at `at`.
Bytes DataAt(const Bytes& block, size_t at) {
    // An entry is 13 bytes: 0xFF and the type word, 0xFF and the number word, the flags word, the
    // 32-bit size at offset 8 and the pad byte at 12. The top size byte is cast before its shift,
    // since shifting it as an int could reach the sign bit.
    uint32_t size = block[at + 8] | (block[at + 9] << 8) | (block[at + 10] << 16) |
                    (static_cast<uint32_t>(block[at + 11]) << 24);
    // No bounds are checked here, so `at` must be the start of a real entry. The first one is at
    // 12, behind the block's header.
    return Bytes(block.begin() + at + 13, block.begin() + at + 13 + size);
}

Bytes EntryAt(const Bytes& block, size_t at) {
    return Bytes(block.begin() + at, block.begin() + at + 13);
}

// Builds the 13 bytes an entry should have, so EntryAt can be compared whole. The number lands at
// offsets 4 and 5, low byte first, which is where other tests read it directly.
Bytes Entry(uint16_t type, int16_t number, uint32_t size, uint16_t flags = 0, uint8_t pad = 0) {
    Bytes e;
    e.push_back(0xFF);
    Put16(e, type);
    e.push_back(0xFF);
    Put16(e, static_cast<uint16_t>(number));
    Put16(e, flags);
    Put32(e, size);
    e.push_back(pad);
    return e;
}

// MENUITEM adds 0x0080 and POPUP 0x0040 to the flags written in the script, while MORE fills the
// second flag word. RAW takes its three words as they stand and adds nothing.
TEST(Compiler, MenuItemsTakeTheirFlags) {
    Bytes block = Compile(
        "5 MENU FLAGS 0x1030 PAD 9 {\n"
        "  MENUITEM \"&A\", 1, CHECKED, GRAYED\n"
        "  MENUITEM \"B\", 2, MF_HELP | 0x0200, MORE 0x0100\n"
        "  POPUP \"&P\", SHADOW, ID 77 { MENUITEM SEPARATOR }\n"
        "  MENUITEM RAW 0, 0, 9\n"
        "}\n");
    Bytes expected;
    // Four items: "&A", "B", the pop-up and the RAW item. The separator belongs to the pop-up and
    // is counted by the 1 behind the text "&P".
    Put16(expected, 4);
    Put16(expected, 0x0080 | 0x0100 | 0x0400);
    Put16(expected, 0);
    Put16(expected, 1);
    PutText(expected, "&A");
    Put16(expected, 0x0080 | 0x8000 | 0x0200);
    Put16(expected, 0x0100);
    Put16(expected, 2);
    PutText(expected, "B");
    Put16(expected, 0x0040 | 0x4000);
    Put16(expected, 0);
    Put16(expected, 77);
    PutText(expected, "&P");
    Put16(expected, 1);
    Put16(expected, 0x1000);
    Put16(expected, 0);
    Put16(expected, 0);
    // The RAW item is three words without a text. Its flags are 0, the kind of item the menu
    // reader passes over without an entry.
    Put16(expected, 0);
    Put16(expected, 0);
    Put16(expected, 9);
    EXPECT_EQ(EntryAt(block, 12),
              Entry(RT_MENU, 5, static_cast<uint32_t>(expected.size()), 0x1030, 9));
    EXPECT_EQ(DataAt(block, 12), expected);
    // Here the data is 45 bytes, so the block must be 12 + 13 + 45 = 70 bytes with nothing behind
    // it.
    EXPECT_EQ(block.size(), 12 + 13 + expected.size());  // numbered only: no name table
    // Bytes 4 to 7 of the header place the name table; 0 means there is none.
    EXPECT_EQ(block[4] | block[5] | block[6] | block[7], 0);
}

// The order in the data differs from the order in the script. A CONTROL line gives text, id,
// class, style and position, but the data holds class, id, position, size and color first, then
// the text, then the style. In the header the style likewise follows the color, wherever the STYLE
// line stands.
TEST(Compiler, DialogTemplate) {
    Bytes block = Compile(
        "About DIALOG 10, 5, 40, 12\n"
        "CAPTION \"About\"\n"
        "STYLE WS_BORDER | WS_SHADOW\n"
        "COLOR 0x70\n"
        "ID 3\n"
        "BEGIN\n"
        "  CONTROL \"OK\", 1, PUSHBUTTON, WS_TABSTOP, 15, 9, 10, 1\n"
        "  CONTROL \"\", 2, \"MDICLIENT\", 0, -1, 0, 5, 6, 0x1F\n"
        "  CONTROL \"x\", 3, 9, 0, 0, 0, 1, 1\n"
        "END\n");
    Bytes expected;
    // The first 3 is the number of controls, counted by the compiler; the second is the value of
    // the ID line.
    Put16(expected, 3);
    Put16(expected, 3);
    Put16(expected, 10);
    Put16(expected, 5);
    Put16(expected, 40);
    Put16(expected, 12);
    Put16(expected, 0x70);
    Put32(expected, WS_BORDER | WS_SHADOW);
    PutText(expected, "About");
    // PUSHBUTTON is class code 6. The line gives no color, and 255 is written in its place.
    for (int v : {6, 1, 15, 9, 10, 1, 255}) Put16(expected, static_cast<uint16_t>(v));
    PutText(expected, "OK");
    Put32(expected, WS_TABSTOP);
    // A class in quotes becomes code 20, with the name behind the style. The x of -1 is stored as
    // the 16-bit word 0xFFFF.
    for (int v : {20, 2, 0xFFFF, 0, 5, 6, 0x1F}) Put16(expected, static_cast<uint16_t>(v));
    PutText(expected, "");
    Put32(expected, 0);
    PutText(expected, "MDICLIENT");
    // A class given by number has no name behind its style, so the data ends with the last
    // control's 4-byte style.
    for (int v : {9, 3, 0, 0, 1, 1, 255}) Put16(expected, static_cast<uint16_t>(v));
    PutText(expected, "x");
    Put32(expected, 0);
    EXPECT_EQ(DataAt(block, 12), expected);
    // The name "About" gets the first free negative number, -1, which is 0xFFFF as a word; offset
    // 4 holds its low byte.
    EXPECT_EQ(EntryAt(block, 12)[4], 0xFF);  // named: number -1
}

// A key may be a code or a name, and both spellings of one key give one code: 225 and "Ctrl+F4"
// are the same. Modifier and key names ignore letter case, as "shift+f5" shows, whereas a single
// character stands for itself, so "a" is 97.
TEST(Compiler, AcceleratorsByCodeOrName) {
    Bytes block = Compile(
        "#define IDM_CLOSE 0x5000\n"
        "Keys ACCELERATORS {\n"
        "  225, IDM_CLOSE\n"
        "  \"Ctrl+F4\", 1\n"
        "  \"shift+f5\", 2\n"
        "  \"Alt+X\", 3\n"
        "  \"^C\", 4\n"
        "  \"a\", 5\n"
        "  \"Del\", 6\n"
        "  \"Ctrl+Break\", 7\n"
        "}\n");
    Bytes expected;
    Put16(expected, 8);
    // Keys and commands alternate, 16 pairs of bytes for 8 keys. "Ctrl+Break" is 256, which would
    // not fit a byte, so a key needs the full word.
    for (int v : {225, 0x5000, 225, 1, 216, 2, 173, 3, 3, 4, int{'a'}, 5, 211, 6, 256, 7}) {
        Put16(expected, static_cast<uint16_t>(v));
    }
    EXPECT_EQ(DataAt(block, 12), expected);
}

// Strings are grouped by sixteens: 0x21 and 0x2F share the group that starts at 0x20, though they
// come from different tables, and 0x30 begins the next. The menu written between the two tables
// follows the merged directory in the block.
TEST(Compiler, StringTablesMergeIntoOneDirectoryWithItsGroups) {
    Bytes block = Compile(
        "STRINGTABLE { 0x21, \"one\" 0x30 \"two\" }\n"
        "1 MENU { }\n"
        "STRINGTABLE BEGIN 0x2F, \"three\" END\n");
    // The directory comes where the first string table stands.
    Bytes expected;
    Put16(expected, 2);
    // Positions in the directory count from the start of the block, not of the data: 12 header
    // bytes, 13 of the entry, a 2-byte count and two 12-byte records put the first group at 51.
    const uint32_t groups = 12 + 13 + 2 + 24;
    Put16(expected, 0x20);
    Put16(expected, 0);
    // Each record holds the group's first and past-the-end positions. "one" takes 2 + 2 + 3 = 7
    // bytes with its id and length, "three" takes 9, so the first group runs from 51 to 67.
    Put32(expected, groups);
    Put32(expected, groups + 7 + 9);
    Put16(expected, 0x30);
    Put16(expected, 0);
    // The second group starts exactly where the first ends, at 67, and its single 7-byte string
    // ends at 74, the end of the directory's data.
    Put32(expected, groups + 16);
    Put32(expected, groups + 16 + 7);
    Put16(expected, 0x21);
    PutText(expected, "one");
    Put16(expected, 0x2F);
    PutText(expected, "three");
    Put16(expected, 0x30);
    PutText(expected, "two");
    EXPECT_EQ(EntryAt(block, 12), Entry(RT_STRINGDIR, 0, static_cast<uint32_t>(expected.size())));
    EXPECT_EQ(DataAt(block, 12), expected);
}

// The three rows give their attributes in different ways: from the ATTR line, from one number for
// the whole row, and from a string with two hexadecimal digits per cell. An attribute on a ROW
// overrides ATTR for that row only.
TEST(Compiler, IconFromAGridOfCharactersAndAttributes) {
    Bytes block = Compile(
        "Pict = 4 ICON {\n"
        "  ATTR 0x1E\n"
        "  ROW \"▀█\"\n"
        "  ROW \"\\x01 \", 0x70\n"
        "  ROW \"ab\", \"0F 4E\"\n"
        "}\n");
    Bytes expected;
    // The header is 22 bytes, with width 2 and height 3 counted from the rows. The cells follow as
    // 2 * 3 pairs of character and attribute, 12 bytes.
    Put16(expected, 0x0103);
    Put32(expected, 0);
    Put16(expected, 2);
    Put16(expected, 3);
    Put32(expected, 0);
    Put16(expected, 4);  // the icon's number is the resource's
    Put16(expected, 0);
    Put32(expected, 0);
    // Script text is UTF-8, but cells hold code page 437: the upper half block becomes 0xDF and
    // the full block 0xDB. The escape \x01 puts in a code directly.
    expected.insert(expected.end(),
                    {0xDF, 0x1E, 0xDB, 0x1E, 0x01, 0x70, ' ', 0x70, 'a', 0x0F, 'b', 0x4E});
    EXPECT_EQ(DataAt(block, 12), expected);
}

TEST(Compiler, RawResources) {
    Bytes block = Compile("9 RESOURCE 99 { 1, 0xFF, \"ab\", WORD 0x1234, DWORD -1 }\n");
    // A plain number is one byte and a string is only its characters, with neither length nor NUL.
    // WORD and DWORD are written low byte first, and the whole comes to 10 bytes.
    EXPECT_EQ(DataAt(block, 12), (Bytes{1, 0xFF, 'a', 'b', 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(EntryAt(block, 12), Entry(99, 9, 10));
}

// Numbers for names can be chosen only after the whole script is known: A comes first, yet must
// leave -1 to "B c", which claims it on the next line. One name keeps one number across types,
// whatever its letter case.
TEST(Compiler, NamesGetNumbersOfTheirOwnOrTheFirstFreeNegativeOne) {
    Bytes block = Compile(
        "A MENU {}\n"
        "\"B c\" = -1 MENU {}\n"           // takes -1 although it comes second
        "a DIALOG 0, 0, 1, 1 BEGIN END\n"  // the same name, another type: same number
        "C MENU {}\n"
        "7 MENU {}\n");
    // A is -2 (-1 is taken), C is -3.
    // Empty menus hold 2 bytes, the empty dialog 20.
    const size_t entries[] = {12, 12 + 13 + 2, 12 + 2 * (13 + 2), 12 + 2 * (13 + 2) + 13 + 20,
                              12 + 3 * (13 + 2) + 13 + 20};
    const int16_t numbers[] = {-2, -1, -2, -3, 7};
    for (int i = 0; i < 5; ++i) {
        // The two bytes are joined and cast to a signed word, so 0xFFFE compares as -2.
        EXPECT_EQ(static_cast<int16_t>(block[entries[i] + 4] | (block[entries[i] + 5] << 8)),
                  numbers[i])
            << i;
    }
    // The name table: A (first spelling), "B c", C.
    Bytes table;
    // A name record is the number, the length with its NUL, and the characters. The dialog "a"
    // adds no record, and neither does the menu numbered 7.
    Put16(table, static_cast<uint16_t>(-2));
    Put16(table, 2);
    table.insert(table.end(), {'A', 0});
    Put16(table, static_cast<uint16_t>(-1));
    Put16(table, 4);
    table.insert(table.end(), {'B', ' ', 'c', 0});
    Put16(table, static_cast<uint16_t>(-3));
    Put16(table, 2);
    table.insert(table.end(), {'C', 0});
    // The table is the last thing in the block, so it is compared from the end, without reading
    // its position from the header.
    EXPECT_EQ(Bytes(block.end() - static_cast<long>(table.size()), block.end()), table);
}

// Carries compiled bytes through the real loaders, which the byte comparisons of the other tests
// cannot do: strings, icons and raw resource data are fetched from a file made by the compiler.
TEST(Compiler, WhatCompilesLoads) {
    tavix::testing::TempDir dir;
    Bytes block = Compile(
        "STRINGTABLE { 0x21, \"Hello, World!\" }\n"
        "Pict ICON { ROW \"ab\" }\n"
        "\"Menu\" MENU { MENUITEM \"x\", 1 }\n");  // a keyword as a name is quoted
    dir.write("c.res", block);
    tavix::vm::VirtualMachine& vm = tavix::testing::InstallMachine({.dosRoot = dir.path()});
    (void)vm;
    WORD h = OpenResourceFile("c");
    ASSERT_NE(h, 0);
    char text[32];
    // The limit of 31 leaves the last byte of the buffer for the NUL. The result is the length
    // without it, 13 for "Hello, World!".
    EXPECT_EQ(LoadString(h, 0x21, text, 31), 13);
    EXPECT_STREQ(text, "Hello, World!");
    // Handles 1 to 5 belong to the built-in icons, so the first loaded icon gets 6. The name is
    // found although its letter case differs.
    EXPECT_EQ(LoadIcon(h, "pict"), 6);
    // The icon's name got -6, so the built-in -1 stays what -1 finds.
    EXPECT_EQ(LoadIcon(h, MAKEINTRESOURCE(-1)), 1);
    // The number leads to the icon already loaded by name, and the handle stays 6; its being equal
    // to the 6 in -6 is a coincidence.
    EXPECT_EQ(LoadIcon(h, MAKEINTRESOURCE(-6)), 6);
    void* menu = LoadResourceData(h, RT_MENU, "MENU");
    EXPECT_NE(menu, nullptr);
    // LoadResourceData hands over a block of its own, which the caller has to free.
    myfree(menu);
    CloseResourceFile(h);
}

// The script gathers the awkward cases: escapes, characters outside ASCII, FLAGS and PAD, nested
// and RAW items, named and numbered control classes, negative numbers. Listing it and compiling
// the listing must bring back every byte, including the numbers given to names. A new statement or
// option belongs in this script too.
TEST(Compiler, TheListingOfEveryStatementCompilesToTheSameBlock) {
    Bytes block = Compile(
        "#define ID_OK 1\n"
        "STRINGTABLE FLAGS 2 { 1, \"tab\\there \\\"quoted\\\" \\\\ é\" 40000, \"\\x01\\x7F\" }\n"
        "Main = 100 MENU PAD 0xCD {\n"
        "  POPUP \"&File\", GRAYED, MORE 3, ID 4 {\n"
        "    MENUITEM \"&Open\", 10, CHECKED, 0x0002\n"
        "    MENUITEM SEPARATOR\n"
        "    MENUITEM RAW 0x1000, 0, 5\n"
        "    POPUP \"Deep\" { POPUP \"Deeper\" {} }\n"
        "  }\n"
        "}\n"
        "Box DIALOG -1, 2, 30, 8 FLAGS 1\n"
        "CAPTION \"Box ─\" STYLE 0x80000001 COLOR 0x1F ID 9\n"
        "BEGIN CONTROL \"&OK\", ID_OK, PUSHBUTTON, 0, 1, 2, 3, 4, 0x2F\n"
        "      CONTROL \"n\", 2, \"MYCLASS\", 5, 6, 7, 8, 9\n"
        "      CONTROL \"n\", 3, \"BUTTON\", 5, 6, 7, 8, 9\n"
        "      CONTROL \"m\", 4, 300, 0, 0, 0, 0, 0 END\n"
        "Keys ACCELERATORS { \"Ctrl+F4\", 1 \"^A\", 2 \"x\", 3 999, 4 \"Space\", 5 }\n"
        "-5 ICON { ROW \"╔═╗\", \"01 02 03\" ROW \"║ ║\" }\n"
        "Raw RESOURCE 77 PAD 1 { \"data\" }\n"
        "-4 RESOURCE 3 { 1, 2, 3 }\n");  // not a menu template: listed as bytes
    // The listing is made from the block alone, so names defined with #define, such as ID_OK, can
    // come back only as their values.
    tavix::rc::ListResult listed = tavix::rc::ListBlock(block.data(), block.size());
    ASSERT_TRUE(listed.ok) << listed.problem;
    tavix::rc::CompileResult again = tavix::rc::CompileScript(listed.text, "listing");
    // A failure prints the listing, because the error's line and column refer to that text and not
    // to the script above.
    ASSERT_TRUE(again.ok) << again.error << "\n" << listed.text;
    EXPECT_EQ(again.block, block) << listed.text;
    EXPECT_NE(listed.text.find("\"Box ─\""), std::string::npos) << listed.text;
    // The bytes 1, 2, 3 cannot be a menu: the first two would count 0x0201 = 513 items, with one
    // byte left. The lister must then fall back to raw bytes and still compile to the same block.
    EXPECT_NE(listed.text.find("// The data does not decode as its type"), std::string::npos);
}

// The limits are 79 characters for texts and 63 for class names, one below the 80 and 64 that the
// template readers already refuse. Each column is that of the text's opening quote.
TEST(Compiler, TextsLongerThanTheLoadersBuffersAreRefused) {
    const std::string t79(79, 't'), t80(80, 't'), c63(63, 'c'), c64(64, 'c');
    EXPECT_EQ(Error("1 MENU { MENUITEM \"" + t79 + "\", 1 }"), "compiled");
    EXPECT_EQ(Error("1 MENU { MENUITEM \"" + t80 + "\", 1 }"),
              "test.rc:1:19: error: item text longer than 79 characters");
    EXPECT_EQ(Error("1 MENU { POPUP \"" + t80 + "\" {} }"),
              "test.rc:1:16: error: pop-up text longer than 79 characters");
    EXPECT_EQ(Error("1 DIALOG 0,0,1,1 CAPTION \"" + t80 + "\" {}"),
              "test.rc:1:26: error: caption longer than 79 characters");
    EXPECT_EQ(Error("1 DIALOG 0,0,1,1 { CONTROL \"" + t80 + "\", 1, 0, 0, 0, 0, 0, 0 }"),
              "test.rc:1:28: error: control text longer than 79 characters");
    EXPECT_EQ(Error("1 DIALOG 0,0,1,1 { CONTROL \"\", 1, \"" + c63 + "\", 0, 0, 0, 0, 0 }"),
              "compiled");
    EXPECT_EQ(Error("1 DIALOG 0,0,1,1 { CONTROL \"\", 1, \"" + c64 + "\", 0, 0, 0, 0, 0 }"),
              "test.rc:1:35: error: class name longer than 63 characters");
}

// Lines and columns count from 1. An error usually points at the token that does not fit, and at
// the end of the input just behind the last character: "1 MENU {" has 8, so column 9. Errors about
// an item's combined flags point at the start of the item, since they show only when all flags are
// read. For a duplicate it is the second definition.
TEST(Compiler, ErrorsNameTheFileLineAndColumn) {
    struct Row {
        std::string script;
        std::string error;
    } rows[] = {
        {"1 MENU {\n  MENUITEM \"a\" 1\n}",
         "test.rc:2:16: error: expected \",\" and the item id, found number 1"},
        {"1 MENU {\n  ITEM \"a\", 1\n}",
         "test.rc:2:3: error: expected MENUITEM, POPUP or END, found \"ITEM\""},
        {"1 MENU {", "test.rc:1:9: error: expected MENUITEM, POPUP or END, found end of file"},
        {"1 WINDOW {}",
         "test.rc:1:3: error: expected a resource type (MENU, DIALOG, ACCELERATORS, ICON or "
         "RESOURCE), found \"WINDOW\""},
        {"MENU {}",
         "test.rc:1:1: error: expected a resource name or number before the type, found \"MENU\""},
        {"1 MENU { MENUITEM \"a\", UNKNOWN }", "test.rc:1:24: error: unknown constant \"UNKNOWN\""},
        {"1 MENU { MENUITEM \"a\", 70000 }", "test.rc:1:24: error: item id out of range (70000)"},
        {"40000 MENU {}", "test.rc:1:1: error: resource number out of range (40000)"},
        {"\"é\" MENU { MENUITEM \"x\", 1 }\n\"ab\nc\" MENU {}",
         "test.rc:2:1: error: unterminated string"},
        {"1 MENU { MENUITEM \"€\", 1 }",
         "test.rc:1:20: error: character U+20AC has no code page 437 form"},
        {"1 MENU { MENUITEM \"\\q\", 1 }", "test.rc:1:20: error: unknown escape in string"},
        {"1 MENU { MENUITEM \"\\x4\", 1 }",
         "test.rc:1:20: error: expected two hexadecimal digits after \"\\x\""},
        {"/* never ends", "test.rc:1:1: error: unterminated comment"},
        {"1 MENU { } @", "test.rc:1:12: error: unexpected character '@'"},
        {"0x MENU {}", "test.rc:1:1: error: expected hexadecimal digits after \"0x\""},
        {"99999999999 MENU {}", "test.rc:1:1: error: number too large"},
        {"12ab MENU {}", "test.rc:1:3: error: expected the end of the number"},
        {"1 MENU {} #define X 1", "test.rc:1:11: error: a directive must start its line"},
        {"#include \"x.h\"",
         "test.rc:1:2: error: expected \"define\" after \"#\", found \"include\""},
        {"#define X 1 2\n", "test.rc:1:13: error: expected the end of the line, found number 2"},
        {"#define X 1\n#define X 2\n",
         "test.rc:2:9: error: \"X\" is already defined with another value"},
        {"A = 0 MENU {}", "test.rc:1:1: error: a named resource cannot have number 0"},
        {"A = -1 MENU {}\nA = -2 DIALOG 0,0,1,1 {}",
         "test.rc:2:1: error: \"A\" already has number -1"},
        {"A = -1 MENU {}\nB = -1 DIALOG 0,0,1,1 {}",
         "test.rc:2:1: error: number -1 already belongs to \"A\""},
        {"1 MENU {}\n\n  1 MENU {}", "test.rc:3:3: error: the menu numbered 1 is defined twice"},
        {"A MENU {}\na MENU {}", "test.rc:2:1: error: the menu \"a\" is defined twice"},
        {"A = -1 ICON { ROW \"x\" }\n-1 ICON { ROW \"y\" }",
         "test.rc:2:1: error: the icon numbered -1 (\"A\") is defined twice"},
        {"K ACCELERATORS {}\nK ACCELERATORS {}",
         "test.rc:2:1: error: the accelerator table \"K\" is defined twice"},
        {"D DIALOG 0,0,1,1 {}\nD DIALOG 0,0,1,1 {}",
         "test.rc:2:1: error: the dialog \"D\" is defined twice"},
        {"R RESOURCE 77 {}\nR RESOURCE 77 {}",
         "test.rc:2:1: error: the resource of type 77 \"R\" is defined twice"},
        {"#define X\n1 MENU {}", "test.rc:1:10: error: expected a number, found end of line"},
        {"\xEF\xBB\xBF"
         "1 MENU {}",
         "test.rc:1:1: error: the script starts with a UTF-8 byte-order mark; save it without "
         "one"},
        {"STRINGTABLE { 1, \"a\" 1, \"b\" }", "test.rc:1:22: error: string 1 is defined twice"},
        {"STRINGTABLE { 1, \"a\" }\nSTRINGTABLE FLAGS 1 { 2, \"b\" }",
         "test.rc:2:1: error: FLAGS or PAD differ from the first STRINGTABLE"},
        {"1 MENU { MENUITEM \"a\", 1, MF_POPUP }",
         "test.rc:1:10: error: these flags make no text item; use POPUP or MENUITEM RAW"},
        {"1 MENU { MENUITEM RAW 0x80, 0, 1 }",
         "test.rc:1:23: error: a RAW item takes no text; use MENUITEM \"text\" or POPUP"},
        {"1 MENU { POPUP \"a\", MF_SEPARATOR {} }",
         "test.rc:1:10: error: these flags make no pop-up item"},
        {"1 DIALOG 0,0,1,1 { CONTROL \"a\", 1, 20, 0, 0, 0, 0, 0 }",
         "test.rc:1:36: error: class code 20 needs a class name in quotes"},
        {"1 DIALOG 0,0,1,1 { CONTROL \"a\", 1, \"\", 0, 0, 0, 0, 0 }",
         "test.rc:1:36: error: a class name cannot be empty"},
        {"1 ACCELERATORS { \"Hyper+Q\", 1 }", "test.rc:1:18: error: unknown key name \"Hyper+Q\""},
        {"1 ACCELERATORS { 0, 1 }",
         "test.rc:1:18: error: key code 0 ends a table and cannot be a key"},
        {"1 ICON { }", "test.rc:1:10: error: an icon needs at least one ROW"},
        {"1 ICON { ROW \"ab\" ROW \"abc\" }",
         "test.rc:1:23: error: every row must be 2 cells wide"},
        {"1 ICON { ROW \"ab\", \"0F\" }",
         "test.rc:1:20: error: expected two hexadecimal digits for each of the 2 cells"},
        {"1 ICON { ROW \"ab\", \"0FXX\" }", "test.rc:1:20: error: expected hexadecimal digits"},
        {"1 ICON { ROW \"\" }", "test.rc:1:14: error: an icon row cannot be empty"},
        {"1 RESOURCE 9 { 256 }", "test.rc:1:16: error: byte out of range (256)"},
        {"\"\" MENU {}", "test.rc:1:1: error: a resource name cannot be empty"},
        {"\"a\\0b\" MENU {}", "test.rc:1:1: error: a resource name cannot hold a NUL"},
        {"1 MENU { MENUITEM \"a\", ((((1 }", "test.rc:1:30: error: expected \")\", found \"}\""},
    };
    // The message is compared whole, so any change of wording has to be made in the table as well.
    for (const Row& row : rows) EXPECT_EQ(Error(row.script), row.error) << row.script;
}

TEST(Compiler, NestingAndCountsAreBounded) {
    std::string deep = "1 MENU {";
    // Fifteen pop-ups inside the menu make sixteen levels, the most that the menu reader accepts.
    for (int i = 0; i < 15; ++i) deep += " POPUP \"p\" {";
    std::string closing(15, '}');
    EXPECT_EQ(Error(deep + closing + "}"), "compiled");
    // "1 MENU {" is 8 characters and each pop-up adds 12, the last being its brace. The sixteenth
    // brace is thus at 8 + 16 * 12 = 200, and the error points there, not at the word POPUP.
    EXPECT_EQ(Error(deep + " POPUP \"p\" {}" + closing + "}"),
              "test.rc:1:" + std::to_string(8 + 16 * 12) + ": error: pop-ups nested too deeply");
    std::string parens =
        "1 MENU { MENUITEM \"a\", " + std::string(100, '(') + "1" + std::string(100, ')') + " }";
    // The first parenthesis is in column 24, so column 89 is the 66th. Only the first 30
    // characters are compared, which fixes the place and leaves the rest of the wording open.
    EXPECT_EQ(Error(parens).substr(0, 30), "test.rc:1:89: error: expressio");
    std::string keys = "1 ACCELERATORS {";
    // 255 keys are also the most that the accelerator reader takes.
    for (int i = 1; i <= 255; ++i) {
        keys += ' ';
        keys += std::to_string(i);
        keys += ", 1";
    }
    EXPECT_EQ(Error(keys + " }"), "compiled");
    // One space follows the keys collected so far, so the refused code 300 starts at keys.size() +
    // 2.
    EXPECT_EQ(Error(keys + " 300, 1 }"),
              "test.rc:1:" + std::to_string(keys.size() + 2) +
                  ": error: an accelerator table holds at most 255 keys");
}

// Each name takes 4 + its length + 1 bytes of the name table, whose size is
// a 16-bit word; the compiler stops at the resource whose name passes it,
// before it reads what follows.
TEST(Compiler, TheNameTableLimitStopsAtTheNameThatPassesIt) {
    // 6553 names of 5 characters fill 65530 bytes; a 6554th passes 65535.
    std::string script;
    // The names N0000 to N6552 are all different and have 5 characters, so each costs 4 + 5 + 1 =
    // 10 bytes.
    for (int i = 0; i < 6553; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "N%04d", i);
        script += std::string(name) + " MENU {}\n";
    }
    // 5 bytes remain, too few for any further name, since even one character needs 6.
    EXPECT_EQ(Error(script), "compiled");
    // A name used again, in any letter case, takes no more room.
    EXPECT_EQ(Error(script + "n0000 DIALOG 0,0,1,1 {}\n"), "compiled");
    EXPECT_EQ(Error(script + "Extra MENU {}\n1 MENU { ITEM }\n"),
              "test.rc:6554:1: error: the names take more than 65535 bytes");
}

// The example script of docs/resource-script.md.
std::string DocumentedExample() {
    std::ifstream in(std::string(TAVIX_SOURCE_DIR) + "/docs/resource-script.md");
    std::stringstream text;
    text << in.rdbuf();
    const std::string doc = text.str();
    const size_t example = doc.find("## Example");
    // The search starts at the heading, so code blocks earlier in the document are not taken. The
    // fence must be bare, without a language name, because it is matched together with its line
    // break.
    const size_t open = doc.find("```\n", example);
    const size_t close = doc.find("```", open + 4);
    // A file that cannot be opened ends here too: its text is empty and no heading is found. The
    // empty result makes the callers fail.
    if (example == std::string::npos || close == std::string::npos) return "";
    return doc.substr(open + 4, close - open - 4);
}

TEST(Compiler, TheDocumentedExampleCompiles) {
    const std::string script = DocumentedExample();
    // Checked before compiling, so a moved heading or changed fence is reported as such and not as
    // a compiler error.
    ASSERT_FALSE(script.empty());
    Bytes block = Compile(script);
    EXPECT_FALSE(block.empty());
}

// Control positions in a template are screen cells: the example's controls
// lie inside its dialog box.
class DocumentedDialog : public tavix::testing::ResourceTest {};

TEST_F(DocumentedDialog, ItsControlsLieInsideTheDialog) {
    dir.write("doc.res", Compile(DocumentedExample()));
    WORD h = OpenResourceFile("doc");
    ASSERT_NE(h, 0);
    HWND dlg = CreateDialog(h, "About", 0, nullptr);
    // The file is closed before the dialog is examined, so the window and its controls must live
    // on without it.
    CloseResourceFile(h);
    ASSERT_NE(dlg, 0);
    RECT inside, control;
    GetClientRect(dlg, &inside);
    int controls = 0;
    // Starts at the last child and steps through its siblings until there is none, counting on the
    // way.
    for (HWND c = GetLastChild(dlg); c; c = GetNextWindow(c, 1), ++controls) {
        GetWindowRect(c, &control);
        // The two rectangles are compared directly, without conversion, so both calls have to
        // answer in the same coordinates. A control may touch the edge of the client area but not
        // cross it.
        EXPECT_TRUE(control.left >= inside.left && control.right <= inside.right &&
                    control.top >= inside.top && control.bottom <= inside.bottom)
            << "control " << GetWindowWord(c, GWW_ID) << " at column " << control.left << ", row "
            << control.top;
    }
    // Without this count, a dialog with no controls would pass, because the loop body would never
    // run.
    EXPECT_EQ(controls, 2);
}

TEST(Compiler, AListingOfABrokenBlockSaysWhatIsWrong) {
    Bytes block = Compile("1 MENU { MENUITEM \"x\", 1 }\n2 MENU {}\n");
    // The block ends with the second menu's two data bytes. The first entry takes 13 + 11 bytes
    // from 12, so the second starts at 36, as the message says, and has one byte left.
    Bytes cut(block.begin(), block.end() - 1);
    tavix::rc::ListResult listed = tavix::rc::ListBlock(cut.data(), cut.size());
    EXPECT_FALSE(listed.ok);
    EXPECT_EQ(listed.problem, "the entry at 36 announces 2 bytes, 1 are there");
    // The entries before the damage are still listed, so the text is useful even when ok is false.
    EXPECT_NE(listed.text.find("MENUITEM \"x\", 1"), std::string::npos);
    // Eleven bytes are one short of the block's header.
    listed = tavix::rc::ListBlock(block.data(), 11);
    EXPECT_FALSE(listed.ok);
    Bytes named = Compile("A MENU {}\n");
    // Offset 4 is the low byte of the name table's position; the block is only 33 bytes long.
    named[4] = 200;  // the name table would lie past the end
    listed = tavix::rc::ListBlock(named.data(), named.size());
    EXPECT_FALSE(listed.ok);
    EXPECT_EQ(listed.problem, "the name table lies outside the block");
}

}  // namespace
