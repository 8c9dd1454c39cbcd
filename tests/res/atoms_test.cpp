// Atoms: bucket numbering, exact names, deletion, the table size, and
// copying names out.
#include <cstring>
#include <string>

#include "support/window_system_fixture.h"

namespace {

using tavix::testing::WindowSystemTest;

class Atoms : public WindowSystemTest {};

// Two-letter names whose bytes add up to 131 (bucket 20 of 37), and one
// three-letter name that does too.
constexpr const char* kBucket20[] = {"AB", "BA", "!!A"};

TEST_F(Atoms, NumbersCountWithinTheirBucket) {
    EXPECT_EQ(HashAtomName("AB"), 20);
    EXPECT_EQ(HashAtomName("!!A"), 20);
    EXPECT_EQ(AddAtom(kBucket20[0]), 5121);
    EXPECT_EQ(AddAtom(kBucket20[1]), 5122);
    EXPECT_EQ(DeleteAtom(5121), 5121);
    EXPECT_EQ(AddAtom(kBucket20[2]), 5123);  // one more than the largest left
    EXPECT_EQ(FindAtom("AB"), 0);
    EXPECT_EQ(AddAtom("AB"), 5124);
    EXPECT_EQ(AddAtom("A"), 65 % 37 * 256 + 1);
}

TEST_F(Atoms, NamesAreExactAndAddedOnce) {
    ATOM a = AddAtom("MdiFrameTitle");
    ASSERT_NE(a, 0);
    EXPECT_EQ(AddAtom("MdiFrameTitle"), a);
    EXPECT_EQ(FindAtom("MdiFrameTitle"), a);
    EXPECT_EQ(FindAtom("mdiframetitle"), 0);
    EXPECT_EQ(FindAtom("MdiFrame"), 0);
    // No reference count: one delete removes it.
    EXPECT_EQ(DeleteAtom(a), a);
    EXPECT_EQ(FindAtom("MdiFrameTitle"), 0);
    EXPECT_EQ(DeleteAtom(a), 0);
    EXPECT_EQ(GetAtomNamePtr(a), nullptr);
    EXPECT_EQ(AddAtom(nullptr), 0);
    EXPECT_EQ(FindAtom(nullptr), 0);
    EXPECT_EQ(DeleteAtom(0), 0);
    EXPECT_EQ(DeleteAtom(0xFFFF), 0);  // bucket 255 of 37
}

TEST_F(Atoms, GetAtomNameCopiesAtMostSizeMinusOne) {
    ATOM a = AddAtom("AB");
    struct Row {
        int size;
        int result;
        const char* text;
    } rows[] = {{10, 2, "AB"}, {3, 2, "AB"}, {2, 1, "A"}, {1, 0, ""}};
    for (const Row& row : rows) {
        char buffer[10];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(GetAtomName(a, buffer, row.size), row.result) << "size " << row.size;
        EXPECT_STREQ(buffer, row.text) << "size " << row.size;
    }
    char buffer[4] = "zzz";
    EXPECT_EQ(GetAtomName(a, buffer, 0), 0);
    EXPECT_STREQ(buffer, "zzz");
    EXPECT_EQ(GetAtomName(a + 1, buffer, 4), 0);  // no such atom: empty text
    EXPECT_STREQ(buffer, "");
    EXPECT_STREQ(GetAtomNamePtr(a), "AB");
}

TEST_F(Atoms, InitAtomTableStartsAnEmptyTableOfTheGivenSize) {
    ATOM a = AddAtom("AB");
    EXPECT_EQ(InitAtomTable(10), 1);
    EXPECT_EQ(FindAtom("AB"), 0);  // the old atoms are gone
    EXPECT_EQ(GetAtomNamePtr(a), nullptr);
    EXPECT_EQ(HashAtomName("AB"), 131 % 10);
    EXPECT_EQ(AddAtom("AB"), 1 * 256 + 1);
    EXPECT_EQ(InitAtomTable(1000), 1);  // becomes 255 buckets
    EXPECT_EQ(HashAtomName("\xFF\x01"), 1);
    EXPECT_EQ(HashAtomName("\xFF"), 0);
    EXPECT_EQ(AddAtom("\xFF"), 1);
    EXPECT_EQ(InitAtomTable(0), 0);  // refused: the table stays
    EXPECT_EQ(FindAtom("\xFF"), 1);
}

TEST_F(Atoms, TheByteSumIsSixteenBits) {
    // 300 bytes of 0xFF add up to 76500, which is 10964 in 16 bits.
    std::string name(300, '\xFF');
    EXPECT_EQ(HashAtomName(name.c_str()), 76500 % 65536 % 37);
}

TEST_F(Atoms, AFullBucketTakesNoMore) {
    EXPECT_EQ(InitAtomTable(1), 1);  // every name in bucket 0
    for (int i = 1; i <= 255; ++i) {
        std::string name = "n";
        name += std::to_string(i);
        ASSERT_EQ(AddAtom(name.c_str()), i) << name;
    }
    EXPECT_EQ(AddAtom("one too many"), 0);
    // A gap below the largest number is used again.
    EXPECT_EQ(DeleteAtom(7), 7);
    EXPECT_EQ(AddAtom("fills the gap"), 7);
    EXPECT_EQ(AddAtom("one too many"), 0);
}

TEST_F(Atoms, OutOfMemoryAddsNothing) {
    WNDCLASS cls = {};
    cls.lpszClassName = "GIVESMEMORY";
    cls.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        return message == WM_COMPACTING ? 1 : DefWindowProc(hwnd, message, wParam, lParam);
    };
    RegisterClass(&cls);
    CreateWindow("GIVESMEMORY", "m", 0, 0, 0, 1, 1, 0, 0, 0, nullptr);
    EXPECT_NE(AddAtom("first"), 0);  // the table exists
    const size_t live = vm.liveAllocations();
    for (int after = 0; after < 3; ++after) {
        vm.failNextAllocations(2, after);
        EXPECT_EQ(AddAtom("second"), 0) << "failing allocation " << after;
        EXPECT_EQ(vm.liveAllocations(), live) << "failing allocation " << after;
    }
    EXPECT_NE(AddAtom("second"), 0);
}

}  // namespace
