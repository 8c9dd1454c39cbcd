// The clipboard: the open lock and its owner, the private copy of the text,
// the one format and its name, and the viewer that is only recorded.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/virtual_machine.h"
#include "tavix.h"

namespace {

using tavix::vm::VirtualMachine;

// Runs the clipboard calls against a virtual machine that is installed before each test body and
// detached after it. Two pieces of state are followed: the open lock with its recorded owner, and
// the one stored text, which can be set and emptied without taking the lock. The machine's count
// of live heap blocks and its list of offered texts show effects that return values don't. Some
// tests end with the lock held or a text stored, so each relies on starting closed and empty.
class Clipboard : public ::testing::Test {
  protected:
    void SetUp() override { tavix::platform::UseMachine(&vm); }
    // Detaching here comes before the fixture's members are destroyed, so the platform is not left
    // pointing at a dead machine.
    void TearDown() override { tavix::platform::UseMachine(nullptr); }
    VirtualMachine vm;
};

TEST_F(Clipboard, StartsEmptyClosedAndWithoutOwnerOrViewer) {
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_EQ(GetClipboardOwner(), 0);
    EXPECT_EQ(GetClipboardViewer(), 0);
    // A successful open is the evidence for "closed", since an open on a held lock returns 0.
    EXPECT_EQ(OpenClipboard(3), 1);
}

TEST_F(Clipboard, ASecondOpenFailsAndKeepsTheOwner) {
    ASSERT_EQ(OpenClipboard(5), 1);
    EXPECT_EQ(OpenClipboard(9), 0);
    EXPECT_EQ(GetClipboardOwner(), 5);
    EXPECT_EQ(CloseClipboard(), 1);
    // Closing leaves the owner recorded; the next open takes the lock again.
    EXPECT_EQ(GetClipboardOwner(), 5);
    EXPECT_EQ(OpenClipboard(9), 1);
    EXPECT_EQ(GetClipboardOwner(), 9);
}

TEST_F(Clipboard, AnUnknownFormatIsRefusedAndTheOldTextStays) {
    char* first = SetClipboardData(CF_TEXT, "first");
    ASSERT_NE(first, nullptr);
    // Counted once "first" is stored, so an equal count at the end shows that the refused calls
    // neither freed that copy nor left another behind.
    size_t blocks = vm.liveAllocations();
    EXPECT_EQ(SetClipboardData(2, "second"), nullptr);
    EXPECT_EQ(SetClipboardData(0, "second"), nullptr);
    EXPECT_EQ(GetClipboardData(CF_TEXT), first);
    EXPECT_STREQ(GetClipboardData(CF_TEXT), "first");
    EXPECT_EQ(GetClipboardData(2), nullptr);
    EXPECT_EQ(vm.liveAllocations(), blocks);
}

TEST_F(Clipboard, TheClipboardKeepsItsOwnCopy) {
    char* text = estrdup("cut me");
    char* stored = SetClipboardData(CF_TEXT, text);
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored, text);
    // Changing the caller's buffer, and later freeing it, would show through if the clipboard had
    // kept the pointer instead of copying.
    text[0] = 'p';
    EXPECT_STREQ(GetClipboardData(CF_TEXT), "cut me");
    myfree(text);
    EXPECT_STREQ(GetClipboardData(CF_TEXT), "cut me");
    EXPECT_EQ(GetClipboardData(CF_TEXT), stored);
}

TEST_F(Clipboard, NewTextReplacesTheOldCopyWithoutLeaking) {
    ASSERT_NE(SetClipboardData(CF_TEXT, "one"), nullptr);
    ASSERT_NE(SetClipboardData(CF_TEXT, "two"), nullptr);
    EXPECT_STREQ(GetClipboardData(CF_TEXT), "two");
    // The one live block is the copy of "two"; the copy of "one" had to be freed on replacement.
    EXPECT_EQ(vm.liveAllocations(), 1u);
    EXPECT_EQ(EmptyClipboard(), 1);
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_EQ(vm.liveAllocations(), 0u);
    EXPECT_EQ(EmptyClipboard(), 1);  // nothing left to free
}

TEST_F(Clipboard, SettingTheTextItAlreadyHoldsKeepsIt) {
    ASSERT_NE(SetClipboardData(CF_TEXT, "again"), nullptr);
    // The source is the stored block itself, so freeing the old copy before duplicating the
    // argument would read freed memory.
    ASSERT_NE(SetClipboardData(CF_TEXT, GetClipboardData(CF_TEXT)), nullptr);
    EXPECT_STREQ(GetClipboardData(CF_TEXT), "again");
    EXPECT_EQ(vm.liveAllocations(), 1u);
}

TEST_F(Clipboard, ANullTextIsRefusedAndThePreviousTextStays) {
    ASSERT_NE(SetClipboardData(CF_TEXT, "kept"), nullptr);
    EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr);
    EXPECT_STREQ(GetClipboardData(CF_TEXT), "kept");
}

TEST_F(Clipboard, TextSetIsOfferedToTheMachineAndRefusedTextIsNot) {
    ASSERT_NE(SetClipboardData(CF_TEXT, "line one\nline two"), nullptr);
    EXPECT_EQ(SetClipboardData(2, "other format"), nullptr);
    EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr);
    EmptyClipboard();
    // One offer remains from three sets and an emptying: the refused sets add none, and emptying
    // neither adds nor withdraws one.
    EXPECT_EQ(vm.clipboardOffers(), std::vector<std::string>{"line one\nline two"});
}

TEST_F(Clipboard, EmptyingDoesNotNeedTheClipboardOpen) {
    ASSERT_NE(SetClipboardData(CF_TEXT, "x"), nullptr);
    EXPECT_EQ(EmptyClipboard(), 1);
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
}

TEST_F(Clipboard, EnumeratingFindsTheOneFormat) {
    EXPECT_EQ(EnumClipboardFormats(0), CF_TEXT);
    // Passing 0 starts the enumeration and passing the last format ends it with 0. No text is
    // stored here, so the format is listed even on an empty clipboard.
    EXPECT_EQ(EnumClipboardFormats(CF_TEXT), 0);
    EXPECT_EQ(EnumClipboardFormats(7), 0);
}

TEST_F(Clipboard, TheFormatNameFillsTheRestOfTheBufferWithZeros) {
    char buffer[20];
    std::memset(buffer, 'x', sizeof buffer);
    // The result counts the 7 name characters, not the zeros in bytes 7 to 15. Bytes 16 to 19 lie
    // past the limit and act as guards.
    EXPECT_EQ(GetClipboardFormatName(CF_TEXT, buffer, 16), 7);
    EXPECT_EQ(std::string(buffer, 7), "CF_TEXT");
    for (int i = 7; i < 16; ++i) EXPECT_EQ(buffer[i], '\0') << "byte " << i;
    for (int i = 16; i < 20; ++i) EXPECT_EQ(buffer[i], 'x') << "byte " << i;
}

struct NameRow {
    UINT format;
    int maxLength;
    int result;
    const char* written;  // the maxLength bytes expected in the buffer
};

TEST_F(Clipboard, AShortBufferGetsTheNameCutWithoutTerminator) {
    const NameRow rows[] = {
        {CF_TEXT, 8, 7, "CF_TEXT"},  // exactly room for the terminator
        {CF_TEXT, 7, 7, "CF_TEXT"},  // no room for it: cut, no terminator
        {CF_TEXT, 4, 4, "CF_T"},
        {CF_TEXT, 1, 1, "C"},
        {CF_TEXT, 0, 0, ""},   // nothing written
        {CF_TEXT, -5, 0, ""},  // nothing written
        {2, 16, 0, ""},        // unknown format: nothing written
        {0, 16, 0, ""},        // unknown format: nothing written
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("format " + std::to_string(row.format) + ", maxLength " +
                     std::to_string(row.maxLength));
        char buffer[24];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(GetClipboardFormatName(row.format, buffer, row.maxLength), row.result);
        // The padding counts as written, so the length comes from maxLength, not result: with
        // maxLength 8 the result is 7, yet 8 bytes are compared, the last a NUL added by resize.
        // An unknown format with maxLength 16 gives 0, so the whole buffer must still hold 'x'.
        size_t written =
            row.maxLength > 0 && row.result > 0 ? static_cast<size_t>(row.maxLength) : 0;
        std::string expected(row.written);
        expected.resize(written, '\0');
        EXPECT_EQ(std::string(buffer, written), expected);
        for (size_t i = written; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], 'x') << "byte " << i;
    }
    EXPECT_EQ(GetClipboardFormatName(CF_TEXT, nullptr, 16), 0);
}

TEST_F(Clipboard, TheViewerIsRecordedAndThePreviousReturned) {
    EXPECT_EQ(SetClipboardViewer(4), 0);
    // Each call hands back the viewer it displaces, here 4; passing 0 later clears the record the
    // same way.
    EXPECT_EQ(SetClipboardViewer(6), 4);
    EXPECT_EQ(GetClipboardViewer(), 6);
    EXPECT_EQ(SetClipboardViewer(0), 6);
    EXPECT_EQ(GetClipboardViewer(), 0);
}

}  // namespace
