// The cascade and tile arithmetic as tables: for a rectangle and a number
// of windows, where each record goes (left, top, width, height).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mdi/mdi_internal.h"

namespace {

using tavix::mdi::ArrangeRecord;

std::string Describe(const std::vector<ArrangeRecord>& records) {
    std::string out;
    for (const ArrangeRecord& r : records) {
        out += std::to_string(r.left) + "," + std::to_string(r.top) + " " +
               std::to_string(r.width) + "x" + std::to_string(r.height) + "; ";
    }
    return out;
}

std::vector<ArrangeRecord> Layout(bool tile, RECT rect, int n) {
    std::vector<ArrangeRecord> records(static_cast<size_t>(n), ArrangeRecord{});
    if (tile) {
        tavix::mdi::TileLayout(rect, n, records.data());
    } else {
        tavix::mdi::CascadeLayout(rect, n, records.data());
    }
    return records;
}

// The client of 80 × 22 cells at column 0, row 2, and one of 80 × 20.
constexpr RECT kClient = {0, 2, 79, 23};
constexpr RECT kTwenty = {0, 2, 79, 21};

TEST(MdiLayout, Cascade) {
    struct Case {
        RECT rect;
        int n;
        const char* expected;
    } cases[] = {
        {kClient, 1, "0,2 71x14; "},
        {kClient, 2, "0,2 71x14; 2,4 71x14; "},
        {kClient, 3, "0,2 71x14; 2,4 71x14; 4,6 71x14; "},
        // Groups of five, each starting again at the top-left corner.
        {kClient, 7,
         "0,2 71x14; 2,4 71x14; 4,6 71x14; 6,8 71x14; 8,10 71x14; 0,2 71x14; 2,4 71x14; "},
        // A client of 3 rows: s = 0, one window per group.
        {{5, 1, 24, 3}, 2, "5,1 19x3; 5,1 19x3; "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Describe(Layout(false, c.rect, c.n)), c.expected) << c.n;
    }
}

TEST(MdiLayout, Tile) {
    struct Case {
        RECT rect;
        int n;
        const char* expected;
    } cases[] = {
        {kTwenty, 1, "0,2 80x20; "},
        {kTwenty, 2, "0,2 40x20; 40,2 40x20; "},
        // Record 0 at the left at full height, the active record 2 at the
        // top right, record 1 below it.
        {kTwenty, 3, "0,2 40x20; 40,12 40x10; 40,2 40x10; "},
        {kTwenty, 4, "0,12 40x10; 40,12 40x10; 0,2 40x10; 40,2 40x10; "},
        // Three columns: column 0 holds record 0 at full height; records 3
        // and 4 on top of records 1 and 2.
        {kTwenty, 5, "0,2 26x20; 26,12 27x10; 53,12 27x10; 26,2 27x10; 53,2 27x10; "},
        {kTwenty, 7,
         "0,12 26x10; 26,12 27x10; 53,15 27x7; 0,2 26x10; 26,2 27x10; 53,8 27x7; 53,2 27x6; "},
        // Twelve: four columns of three rows; the short row is full.
        {kClient, 12,
         "0,16 20x8; 20,16 20x8; 40,16 20x8; 60,16 20x8; 0,9 20x7; 20,9 20x7; 40,9 20x7; "
         "60,9 20x7; 0,2 20x7; 20,2 20x7; 40,2 20x7; 60,2 20x7; "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Describe(Layout(true, c.rect, c.n)), c.expected) << c.n;
    }
}

// Every cell of the rectangle is covered exactly once by a tiling.
TEST(MdiLayout, TilingCoversTheRectangleOnce) {
    for (int n = 1; n <= 30; ++n) {
        std::vector<int> cover(80 * 22, 0);
        for (const ArrangeRecord& r : Layout(true, kClient, n)) {
            for (int row = r.top; row < r.top + r.height; ++row) {
                for (int col = r.left; col < r.left + r.width; ++col) {
                    ++cover[static_cast<size_t>((row - 2) * 80 + col)];
                }
            }
        }
        for (int count : cover) ASSERT_EQ(count, 1) << n;
    }
}

}  // namespace
