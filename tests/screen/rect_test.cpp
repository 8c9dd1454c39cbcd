// Rectangle arithmetic: intersection, union, the five-band split and the
// small operations, as tables of (input, expected) rows.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/window_system_fixture.h"
#include "tavix.h"

namespace {

// Checks the rectangle routines in cell coordinates, where the right and bottom edges belong to
// the rectangle. Most tests run a table of rows through one routine and compare both the rectangle
// and the returned flag, printing the operands as "(left,top,right,bottom)" on failure. The later
// fixture tests need a window system, because converting between client and screen cells depends
// on a window's position.
std::string Str(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

bool Same(const RECT& a, const RECT& b) {
    return EqualRect(&a, &b) != 0;
}

// With inclusive edges the width is right - left + 1, here 0 - 1 + 1 = 0. All zeros would not do
// as the empty value, since (0,0,0,0) is one cell.
constexpr RECT kEmpty = {1, 1, 0, 0};

// An empty result comes back as exactly (1,1,0,0) whatever the operands were. Columns 0-9 and
// 10-19 are neighbours without a common cell, while two rectangles that both contain (9,9) do
// intersect.
TEST(IntersectRect, Table) {
    struct Row {
        RECT a, b, expected;
        BOOL result;
    };
    const Row rows[] = {
        {{0, 0, 9, 9}, {10, 0, 19, 9}, kEmpty, 0},        // touching edges, no common cell
        {{0, 0, 9, 9}, {9, 9, 20, 20}, {9, 9, 9, 9}, 1},  // one common cell
        {{0, 0, 9, 9}, {2, 3, 4, 5}, {2, 3, 4, 5}, 1},    // b inside a
        {{2, 3, 4, 5}, {0, 0, 9, 9}, {2, 3, 4, 5}, 1},    // a inside b
        {{-5, -5, 3, 3}, {0, 0, 79, 24}, {0, 0, 3, 3}, 1},
        {{0, 0, 9, 9}, {0, 20, 9, 30}, kEmpty, 0},  // apart vertically
        {{0, 0, 9, 9}, kEmpty, kEmpty, 0},          // with the empty rectangle
        {{5, 5, 4, 4}, {0, 0, 9, 9}, kEmpty, 0},    // an empty operand of another shape
    };
    for (const Row& row : rows) {
        // No row expects sevens, so a routine that leaves the destination unwritten fails in every
        // row.
        RECT dst = {7, 7, 7, 7};
        BOOL result = IntersectRect(&dst, &row.a, &row.b);
        EXPECT_TRUE(Same(dst, row.expected) && result == row.result)
            << Str(row.a) << " x " << Str(row.b) << " gave " << Str(dst) << " and " << result;
    }
}

TEST(IntersectRect, DestinationMayBeAnOperand) {
    RECT a = {0, 0, 9, 9};
    const RECT b = {5, 5, 20, 20};
    EXPECT_EQ(IntersectRect(&a, &a, &b), 1);
    EXPECT_EQ(Str(a), "(5,5,9,9)");
}

// The union is the bounding box, including cells that lie in neither operand: (0,0,1,1) and
// (5,5,6,6) give (0,0,6,6). The flag is 0 only in the rows where both operands are empty.
TEST(UnionRect, Table) {
    struct Row {
        RECT a, b, expected;
        BOOL result;
    };
    const Row rows[] = {
        {{0, 0, 1, 1}, {5, 5, 6, 6}, {0, 0, 6, 6}, 1},
        {{2, 2, 4, 4}, {10, 10, 12, 12}, {2, 2, 12, 12}, 1},
        // One empty operand gives the other unchanged, however far the empty
        // one lies.
        {{100, 100, 50, 50}, {2, 3, 4, 5}, {2, 3, 4, 5}, 1},
        {{2, 3, 4, 5}, {-300, -300, -400, -400}, {2, 3, 4, 5}, 1},
        {kEmpty, kEmpty, kEmpty, 0},
        // b empty: a is taken as it is, even an empty a of another shape.
        {{9, 9, 0, 0}, kEmpty, {9, 9, 0, 0}, 0},
    };
    for (const Row& row : rows) {
        RECT dst;
        BOOL result = UnionRect(&dst, &row.a, &row.b);
        EXPECT_TRUE(Same(dst, row.expected) && result == row.result)
            << Str(row.a) << " u " << Str(row.b) << " gave " << Str(dst) << " and " << result;
    }
}

// The left and right bands take the full height of a, the top and bottom ones only the columns of
// b, and the middle is the part common to both. For (3,4,5,6) in a ten by ten square the areas are
// 30 + 12 + 9 + 9 + 40 = 100, so each cell falls in exactly one band. When b misses a, one band
// receives all of a: the left band if b lies to the right, the top band if b lies below.
TEST(SubtractRect, Table) {
    struct Row {
        const char* name;
        RECT a, b;
        RECT bands[5];  // left, top, middle, bottom, right
    };
    const Row rows[] = {
        {"b equal to a",
         {0, 0, 9, 9},
         {0, 0, 9, 9},
         {kEmpty, kEmpty, {0, 0, 9, 9}, kEmpty, kEmpty}},
        {"b in the middle",
         {0, 0, 9, 9},
         {3, 4, 5, 6},
         {{0, 0, 2, 9}, {3, 0, 5, 3}, {3, 4, 5, 6}, {3, 7, 5, 9}, {6, 0, 9, 9}}},
        {"b over the left half",
         {0, 0, 9, 9},
         {0, 0, 4, 9},
         {kEmpty, kEmpty, {0, 0, 4, 9}, kEmpty, {5, 0, 9, 9}}},
        {"b over the top rows",
         {0, 0, 9, 9},
         {0, 0, 9, 2},
         {kEmpty, kEmpty, {0, 0, 9, 2}, {0, 3, 9, 9}, kEmpty}},
        // Bands never leave a, even when b reaches past it or misses it.
        {"b reaching past a",
         {0, 0, 9, 9},
         {5, -5, 20, 20},
         {{0, 0, 4, 9}, kEmpty, {5, 0, 9, 9}, kEmpty, kEmpty}},
        {"b right of a",
         {0, 0, 9, 9},
         {20, 0, 30, 9},
         {{0, 0, 9, 9}, kEmpty, kEmpty, kEmpty, kEmpty}},
        {"b left of a",
         {10, 0, 19, 9},
         {0, 0, 5, 9},
         {kEmpty, kEmpty, kEmpty, kEmpty, {10, 0, 19, 9}}},
        {"b below a", {0, 0, 9, 9}, {0, 20, 9, 30}, {kEmpty, {0, 0, 9, 9}, kEmpty, kEmpty, kEmpty}},
        {"b empty", {2, 2, 12, 12}, kEmpty, {kEmpty, kEmpty, kEmpty, kEmpty, {2, 2, 12, 12}}},
    };
    // The band array is indexed 0 left, 1 top, 2 middle, 3 bottom, 4 right;
    // the table lists them in that order.
    for (const Row& row : rows) {
        RECT bands[5];
        SubtractRect(&row.a, &row.b, bands);
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(Same(bands[i], row.bands[i]))
                << row.name << ": band " << i << " is " << Str(bands[i]) << ", want "
                << Str(row.bands[i]);
        }
    }
}

TEST(RectOperations, SmallOnes) {
    RECT r;
    SetRect(&r, 1, 2, 3, 4);
    EXPECT_EQ(Str(r), "(1,2,3,4)");
    OffsetRect(&r, 10, -2);
    EXPECT_EQ(Str(r), "(11,0,13,2)");
    // Only the right and bottom edges move: 13 + 2 = 15 and 2 + 3 = 5, while the corner (11,0)
    // stays.
    GrowRect(&r, 2, 3);
    EXPECT_EQ(Str(r), "(11,0,15,5)");
    // Columns 11 to 15 are five and rows 0 to 5 are six, as both ends count.
    EXPECT_EQ(RectArea(&r), 5 * 6);
    SetRectEmpty(&r);
    EXPECT_EQ(Str(r), "(1,1,0,0)");
    EXPECT_EQ(IsRectEmpty(&r), 1);
    EXPECT_EQ(IsRectEmptyValue(r), 1);
    RECT copy;
    SetRect(&r, 0, 0, 0, 0);
    CopyRect(&copy, &r);
    EXPECT_EQ(EqualRect(&copy, &r), 1);
    EXPECT_EQ(IsRectEmpty(&copy), 0);  // one cell
}

// Each axis is put in order by itself: the second row has only top and bottom reversed, the third
// only left and right, and the last must pass through unchanged.
TEST(RectOperations, NormalizeSwapsReversedEdges) {
    struct Row {
        RECT in, out;
    };
    const Row rows[] = {
        {{5, 9, 1, 2}, {1, 2, 5, 9}},
        {{1, 9, 5, 2}, {1, 2, 5, 9}},
        {{5, 2, 1, 9}, {1, 2, 5, 9}},
        {{1, 2, 5, 9}, {1, 2, 5, 9}},
    };
    for (const Row& row : rows) {
        RECT r = row.in;
        NormalizeRect(&r);
        EXPECT_TRUE(Same(r, row.out)) << Str(row.in) << " gave " << Str(r);
    }
}

// The corner (4,5) is inside, and (5,5), one column further, is not. The pointer and value forms
// must agree on every point.
TEST(RectOperations, PointInRectIsInclusive) {
    const RECT r = {2, 3, 4, 5};
    struct Row {
        POINT p;
        BOOL inside;
    };
    const Row rows[] = {{{2, 3}, 1}, {{4, 5}, 1}, {{3, 4}, 1}, {{1, 3}, 0},
                        {{5, 5}, 0}, {{2, 6}, 0}, {{2, 2}, 0}};
    for (const Row& row : rows) {
        EXPECT_EQ(PtInRect(&r, row.p), row.inside) << row.p.x << "," << row.p.y;
        EXPECT_EQ(PtInRectValue(r, row.p), row.inside) << row.p.x << "," << row.p.y;
    }
}

// A null operand gives 0, except that a null rectangle counts as empty. The final check on r also
// shows that UnionRect leaves its destination alone when an operand is null.
TEST(RectOperations, NullPointersAreIgnored) {
    RECT r = {1, 2, 3, 4};
    EXPECT_EQ(IntersectRect(nullptr, &r, &r), 0);
    EXPECT_EQ(UnionRect(&r, nullptr, &r), 0);
    EXPECT_EQ(IsRectEmpty(nullptr), 1);
    EXPECT_EQ(PtInRect(nullptr, POINT{1, 1}), 0);
    OffsetRect(nullptr, 1, 1);
    SubtractRect(&r, nullptr, nullptr);
    EXPECT_EQ(Str(r), "(1,2,3,4)");
}

class Coordinates : public tavix::testing::WindowSystemTest {};

TEST_F(Coordinates, ClientAndScreenCells) {
    HWND hwnd = MakeWindow("w", WS_BORDER, 10, 5, 20, 8);  // client starts at (11, 6)
    POINT p = {2, 3};
    // The client origin is added to the point: (2 + 11, 3 + 6) = (13, 9). Converting back must
    // restore the starting values.
    ClientToScreen(hwnd, &p);
    EXPECT_EQ(p.x, 13);
    EXPECT_EQ(p.y, 9);
    ScreenToClient(hwnd, &p);
    EXPECT_EQ(p.x, 2);
    EXPECT_EQ(p.y, 3);
    RECT r = {0, 0, 4, 1};
    // Both corners shift by the same origin, so the size is kept.
    ClientToScreenRect(hwnd, &r);
    EXPECT_EQ(Str(r), "(11,6,15,7)");
    ScreenToClientRect(hwnd, &r);
    EXPECT_EQ(Str(r), "(0,0,4,1)");
}

// The origin used is (1,1), the corner of the empty rectangle, and not (0,0). Going to the screen
// adds it, so (2,3) becomes (3,4); going to the client subtracts it, so (0,0,4,1) becomes
// (-1,-1,3,0).
TEST_F(Coordinates, AnInvalidHandleConvertsWithTheEmptyRectanglesOrigin) {
    POINT p = {2, 3};
    ClientToScreen(999, &p);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 4);
    RECT r = {0, 0, 4, 1};
    ScreenToClientRect(0, &r);
    EXPECT_EQ(Str(r), "(-1,-1,3,0)");
}

}  // namespace

namespace {

// The left band would end at b.left - 1 = -32769 and the right one start at b.right + 1 = 32768.
// Kept in 16 bits these wrap to 32767 and -32768, and bands that should be empty would cover a.
// Since b contains a, only the middle band may hold cells.
TEST(SubtractRect, EdgesAtTheEndsOfTheRangeDoNotWrap) {
    const RECT a = {-32768, -32768, 10, 10};
    const RECT b = {-32768, -32768, 32767, 32767};
    RECT bands[5];
    SubtractRect(&a, &b, bands);
    for (int i : {0, 1, 3, 4}) EXPECT_EQ(IsRectEmpty(&bands[i]), 1) << "band " << i;
    EXPECT_EQ(Str(bands[2]), "(-32768,-32768,10,10)");
}

}  // namespace
