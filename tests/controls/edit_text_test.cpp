// The edit control's text store: insertions and erasures anywhere keep the
// text and its line index in step (checked against a plain string after
// every step), whole-text replacement and adoption, and a failed
// allocation that changes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "controls/edit_text.h"
#include "support/window_system_fixture.h"

namespace {

using tavix::controls::EditText;

class TextStore : public tavix::testing::WindowSystemTest {
  protected:
    ~TextStore() override { store.Release(); }
    std::string Text() {
        std::string out(store.Length(), '?');
        store.CopyOut(0, store.Length(), out.data());
        return out;
    }
    // The line index against the text itself.
    void ExpectLinesMatch(const std::string& text) {
        ASSERT_EQ(Text(), text);
        uint32_t line = 0;
        uint32_t start = 0;
        for (uint32_t pos = 0; pos <= text.size(); ++pos) {
            ASSERT_EQ(store.LineOf(pos), line) << "position " << pos;
            if (pos == text.size() || text[pos] == '\n') {
                ASSERT_EQ(store.LineStart(line), start) << "line " << line;
                ASSERT_EQ(store.LineEnd(line), pos) << "line " << line;
                ++line;
                start = pos + 1;
            }
        }
        ASSERT_EQ(store.LineCount(), line);
    }
    EditText store{};
};

TEST_F(TextStore, EditsAnywhereKeepTheLineIndex) {
    struct Step {
        bool insert;
        uint32_t pos;
        const char* text;  // inserted, or for an erasure its length as digits
    };
    const Step steps[] = {
        {true, 0, "hello\nworld"}, {true, 5, "\n\n"},   {true, 0, "\n"},
        {true, 14, "!\nend"},      {false, 3, "4"},     {false, 0, "1"},
        {true, 2, "x\ny"},         {false, 4, "100"},   {true, 0, "a\nb\nc\nd\ne\nf\ng\nh\n"},
        {false, 1, "2"},           {true, 17, "\ttab"}, {false, 0, "1000"},
    };
    std::string model;
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.insert ? "insert " : "erase ") + std::to_string(s.pos) + " " +
                     s.text);
        if (s.insert) {
            const uint32_t n = static_cast<uint32_t>(std::strlen(s.text));
            ASSERT_TRUE(store.Insert(s.pos, s.text, n));
            model.insert(s.pos, s.text);
        } else {
            const uint32_t n = static_cast<uint32_t>(std::stoul(s.text));
            store.Erase(s.pos, n);
            if (s.pos < model.size()) model.erase(s.pos, n);
        }
        ExpectLinesMatch(model);
    }
}

TEST_F(TextStore, AssignAdoptAndContiguous) {
    ASSERT_TRUE(store.Assign("one\ntwo", 7));
    ASSERT_TRUE(store.Insert(3, "!", 1));
    EXPECT_STREQ(store.Contiguous(), "one!\ntwo");
    ExpectLinesMatch("one!\ntwo");
    // An adopted block without a NUL is cut to its size less one.
    char* block = static_cast<char*>(emalloc(6));
    std::memcpy(block, "a\nbcdef", 6);
    ASSERT_TRUE(store.Adopt(block, 6));
    ExpectLinesMatch("a\nbcd");
    EXPECT_EQ(store.Capacity(), 6u);
}

TEST_F(TextStore, FailedGrowthChangesNothing) {
    tavix::testing::AnswerLowMemory();
    ASSERT_TRUE(store.Reserve(8));
    ASSERT_TRUE(store.Insert(0, "ab\ncd", 5));
    // Both the text and the line index must grow for this one.
    const std::string lines(40, '\n');
    for (int after = 0; after < 2; ++after) {
        SCOPED_TRACE(after);
        vm.failNextAllocations(2, after);
        EXPECT_FALSE(store.Insert(2, lines.data(), 40));
        vm.failNextAllocations(0);
        ExpectLinesMatch("ab\ncd");
    }
    ASSERT_TRUE(store.Insert(2, lines.data(), 40));
    ExpectLinesMatch("ab" + lines + "\ncd");
}

}  // namespace
