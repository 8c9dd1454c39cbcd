// Extra bytes: element indexing by access width, missing elements, the
// negative indexes, and the pointer-wide accessor.
#include "support/window_system_fixture.h"

namespace {

using tavix::testing::WindowSystemTest;

// Reads and writes a window's extra bytes through accessors of different widths. Each test starts
// with four bytes, 0x10 to 0x13, written through the raw pointer so that each one can be
// recognised inside a wider value. Indexes from 0 up count elements of the accessor's width and
// are checked against the size of the block, while negative ones reach fields of the window
// itself. Allocating again replaces the block, which the tests that need another size do first.
class ExtraBytes : public WindowSystemTest {
  protected:
    ExtraBytes() {
        hwnd = MakeWindow();
        AllocWindowExtraBytes(hwnd, 4);
        auto* bytes = static_cast<uint8_t*>(GetWindowExtraPtr(hwnd));
        for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(0x10 + i);
    }
    HWND hwnd;
};

TEST_F(ExtraBytes, ElementsCountInTheAccessWidth) {
    EXPECT_EQ(GetWindowByte(hwnd, 3), 0x13);
    EXPECT_EQ(GetWindowByte(hwnd, 4), 0);
    // Word 1 is bytes 2 and 3, low byte first: 0x12 and 0x13 give 0x1312.
    EXPECT_EQ(GetWindowWord(hwnd, 1), 0x1312);
    EXPECT_EQ(GetWindowWord(hwnd, 2), 0);
    EXPECT_EQ(GetWindowLong(hwnd, 0), 0x13121110);
    // Long 1 would begin at byte 4, just past the block, so it reads 0.
    EXPECT_EQ(GetWindowLong(hwnd, 1), 0);
    EXPECT_EQ(GetWindowExtraLong(hwnd, 0), 0x13121110);
    EXPECT_EQ(GetWindowByte(hwnd, -1), 0);  // the byte accessors have no negative indexes
}

TEST_F(ExtraBytes, WritesReturnThePreviousValueAndMissingElementsIgnoreWrites) {
    EXPECT_EQ(SetWindowWord(hwnd, 0, 0xBEEF), 0x1110);
    EXPECT_EQ(GetWindowWord(hwnd, 0), 0xBEEF);
    EXPECT_EQ(SetWindowWord(hwnd, 2, 1), 0);
    EXPECT_EQ(SetWindowLong(hwnd, 1, 5), 0);
    EXPECT_EQ(SetWindowByte(hwnd, 9, 5), 0);
    // The writes past the end were dropped and spilled into no neighbour: byte 2 is as it was set
    // up.
    EXPECT_EQ(GetWindowByte(hwnd, 2), 0x12);
    // The old value mixes the word written above with the untouched upper half: 0xBEEF low, 0x1312
    // high.
    EXPECT_EQ(SetWindowExtraLong(hwnd, 0, -1), static_cast<LONG>(0x1312BEEF));
    EXPECT_EQ(GetWindowLong(hwnd, 0), -1);
}

TEST_F(ExtraBytes, ReallocationStartsFromZero) {
    EXPECT_TRUE(AllocWindowExtraBytes(hwnd, 2));
    // Two bytes hold just word 0, and its 0 in place of 0x1110 shows that the new block was
    // cleared. Word 1 reads 0 because it no longer exists.
    EXPECT_EQ(GetWindowWord(hwnd, 0), 0);
    EXPECT_EQ(GetWindowWord(hwnd, 1), 0);
    HWND bare = MakeWindow();
    EXPECT_EQ(GetWindowExtraPtr(bare), nullptr);
    EXPECT_EQ(GetWindowWord(bare, 0), 0);
    EXPECT_EQ(SetWindowWord(bare, 0, 1), 0);
}

LRESULT AnswerCompacting(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return message == WM_COMPACTING ? 1 : DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(ExtraBytes, FailedAllocationKeepsThePreviousBlock) {
    SetWindowWord(hwnd, 0, 0x4242);
    SetWindowProc(hwnd, AnswerCompacting);  // so running out does not stop the program
    vm.failNextAllocations(2);
    EXPECT_FALSE(AllocWindowExtraBytes(hwnd, 8));
    // Disarms whatever failures the call above did not use up.
    vm.failNextAllocations(0);
    EXPECT_EQ(GetWindowWord(hwnd, 0), 0x4242);
    // The size has to stay at 4 along with the block. Word 2 would exist in 8 bytes but lies past
    // the end of the block that was kept.
    EXPECT_EQ(GetWindowWord(hwnd, 2), 0);
}

TEST_F(ExtraBytes, NegativeIndexes) {
    HWND child = MakeWindow("c", WS_CHILD, 1, 1, 2, 2, hwnd);
    // The result is the previous id, 0 for a child created without one.
    EXPECT_EQ(SetWindowWord(child, GWW_ID, 42), 0);
    EXPECT_EQ(GetWindowWord(child, GWW_ID), 42);
    EXPECT_EQ(GetWindowWord(child, GWW_HWNDPARENT), hwnd);
    // Writing the parent index changes nobody's handle or parent.
    SetWindowWord(child, GWW_HWNDPARENT, 7);
    EXPECT_EQ(GetParent(child), hwnd);
    EXPECT_EQ(GetWindowWord(child, GWW_HINSTANCE), 0);
    // CreateWindow passes the window's colour as "system colours".
    EXPECT_EQ(SetWindowLong(child, GWL_STYLE, WS_BORDER),
              static_cast<LONG_PTR>(WS_CHILD | WS_SYSCOLORS));
    // The style is replaced as a whole, not merged, so WS_CHILD is gone.
    EXPECT_EQ(GetWindowLong(child, GWL_STYLE), static_cast<LONG_PTR>(WS_BORDER));
    EXPECT_EQ(GetWindowLong(child, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&DefWindowProc));
    SetWindowLong(child, GWL_STATE, 0x1234);
    EXPECT_EQ(GetWindowState(child), 0x1234u);
}

TEST_F(ExtraBytes, PointersKeepTheirFullWidth) {
    // Room for two pointers makes indexes 0 and 1 valid, and index 2 reads as null.
    AllocWindowExtraBytes(hwnd, 2 * sizeof(void*));
    int marker = 0;
    EXPECT_EQ(SetWindowLongPtr(hwnd, 1, &marker), nullptr);
    EXPECT_EQ(GetWindowLongPtr(hwnd, 1), &marker);
    EXPECT_EQ(GetWindowLongPtr(hwnd, 2), nullptr);
}

}  // namespace
