// The core cell writer and the writers built on it: clipping, the hot-key
// prefix, the transparent character, padding, and the raw cell helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/screen_internal.h"
#include "screen/video_fixture.h"
#include "tavix.h"

namespace {

using tavix::platform::MakeCell;
using tavix::testing::VideoScreen;

// The tests draw on very small screens and compare the result with a dump, in which the characters
// of the rows are followed by their attributes as two hex digits per cell. WriteSpan takes an
// inclusive end column and leaves cells after its text alone, while FillSpan pads the whole range
// through a pad character and counter that it must reset. Prefix, highlight attribute and mono
// mapping are driver settings made by separate calls before the write. The last tests cover the
// raw helpers, which work on cell addresses and byte counts instead of rows and columns.
TEST(WriteSpan, HotkeyPrefixIsHiddenAndHighlightsNextLetter) {
    VideoScreen screen({.rows = 3, .columns = 16});
    screen.dots();
    WriteSpan(1, 5, 15, 0x70, "~Restore");
    EXPECT_EQ(screen.vm.dumpRows(1, 1),
              ".....Restore....\n"
              "07070707077870707070707007070707\n");
}

TEST(WriteSpan, HotkeyAttrReplacesIntensityToggle) {
    VideoScreen screen({.rows = 1, .columns = 8});
    SetHotkeyAttr(0x4E);
    // The prefix takes no column, so b lands in column 1 with 4Eh. The highlight lasts for one
    // letter and c is back to 70h.
    WriteSpan(0, 0, 7, 0x70, "a~bc");
    EXPECT_EQ(screen.vm.dump(), "abc     \n704E700707070707\n");
}

TEST(WriteSpan, StringEndingInPrefixStopsBeforeIt) {
    VideoScreen screen({.rows = 1, .columns = 8});
    screen.dots();
    // The text starts at column 1 and the lone prefix has no letter to highlight. It is not drawn,
    // and column 3 keeps its dot.
    WriteSpan(0, 1, 7, 0x1F, "ab~");
    EXPECT_EQ(screen.vm.dump(), ".ab.....\n071F1F0707070707\n");
}

TEST(WriteSpan, PrefixZeroMeansNoPrefix) {
    VideoScreen screen({.rows = 1, .columns = 6});
    SetHotkeyPrefix(0);
    WriteSpan(0, 0, 5, 0x70, "~x");
    EXPECT_EQ(screen.vm.textRow(0), "~x    ");
    // With the prefix switched off, x gets the plain 70h and not the highlighted 78h.
    EXPECT_EQ(screen.vm.attrAt(0, 1), 0x70);
}

TEST(WriteSpan, TransparentCharacterKeepsTheCellUnderIt) {
    VideoScreen screen({.rows = 1, .columns = 6});
    screen.vm.videoMemory()[2] = MakeCell('Z', 0x4F);
    // The literal is split because c and d are hex digits and would otherwise be read as part of
    // the \x escape. Column 2 keeps both its character and its 4Fh attribute, and the text goes on
    // in column 3.
    WriteSpan(0, 0, 5, 0x70,
              "ab\xFF"
              "cd");
    EXPECT_EQ(screen.vm.dump(), "abZcd \n70704F707007\n");
}

// Clipping of spans against the screen; the screen is 1 row of 10 columns
// filled with dots.
struct ClipCase {
    int row;
    int col;
    // Inclusive: a span from column 2 to 4 writes three characters.
    int endCol;
    const char* text;
    const char* expected;
};

TEST(WriteSpan, ClipsToTheScreen) {
    // Characters left of column 0 are used up, not shifted: from column -3, a, b and c fall on -3
    // to -1 and d on 0. In the last case the prefix has no width, so a and b take -2 and -1 and c
    // appears in column 0.
    const ClipCase cases[] = {
        {0, -3, 9, "abcdef", "def......."},   // starts left of column 0
        {0, -6, 9, "abcdef", ".........."},   // wholly left of the screen
        {0, 7, 50, "abcdef", ".......abc"},   // end column beyond the screen
        {0, 2, 4, "abcdef", "..abc....."},    // stops at its end column
        {0, 10, 20, "abcdef", ".........."},  // starts right of the screen
        {0, 3, 2, "abcdef", ".........."},    // end column before the start
        {-1, 0, 9, "abcdef", ".........."},   // row above the screen
        {1, 0, 9, "abcdef", ".........."},    // row below the screen
        {0, -2, 9, "~abc", "c........."},     // prefix left of the screen
    };
    for (const ClipCase& c : cases) {
        VideoScreen screen({.rows = 1, .columns = 10});
        screen.dots();
        WriteSpan(c.row, c.col, c.endCol, 0x70, c.text);
        EXPECT_EQ(screen.vm.textRow(0), c.expected)
            << "row " << c.row << " col " << c.col << " endCol " << c.endCol << " text " << c.text;
    }
}

TEST(WriteSpan, NullStringWritesNothing) {
    VideoScreen screen({.rows = 1, .columns = 4});
    screen.dots();
    WriteSpan(0, 0, 3, 0x70, nullptr);
    EXPECT_EQ(screen.vm.textRow(0), "....");
}

TEST(WriteSpan, NothingIsWrittenBeforeInitVideo) {
    // The machine is installed by hand because VideoScreen would call InitVideo. The driver must
    // then ignore writes even though a current machine exists.
    tavix::vm::VirtualMachine vm({.rows = 1, .columns = 4});
    tavix::platform::UseMachine(&vm);
    WriteSpan(0, 0, 3, 0x70, "abcd");
    FillSpan(0, 0, 3, 0x70, 'x');
    EXPECT_EQ(vm.textRow(0), "    ");
    // The machine is a local variable, so it has to be deselected before it goes out of scope.
    tavix::platform::UseMachine(nullptr);
}

TEST(WriteSpan, DoesNotMapAttributesThroughTheMonoTable) {
    VideoScreen screen({.rows = 1, .columns = 4});
    EnableMonoMap(1);
    // Mapping is on, yet 1Eh is stored as given. FillSpan and WriteCell turn the same attribute
    // into 07h.
    WriteSpan(0, 0, 3, 0x1E, "ab");
    EXPECT_EQ(screen.vm.attrAt(0, 0), 0x1E);
}

TEST(WriteSpan, WorksOnScreensWiderThan255Columns) {
    VideoScreen screen({.rows = 2, .columns = 300});
    EXPECT_EQ(GetScreenCols(), 300);
    // Only columns 296 to 299 are left, so four letters fit. A width kept in one byte would turn
    // 300 into 44 and put them elsewhere.
    WriteSpan(1, 296, 400, 0x70, "abcdefgh");
    EXPECT_EQ(screen.vm.textRow(1).substr(294), "  abcd");
    EXPECT_EQ(screen.vm.charAt(0, 0), ' ');
}

TEST(FillSpan, PadsFromStartToEndColumnAndRestoresPadChar) {
    VideoScreen screen({.rows = 1, .columns = 10});
    screen.dots();
    // Columns -2 to 3 are six cells, of which the two left of the screen are dropped, leaving
    // four.
    FillSpan(0, -2, 3, 0x1F, '#');
    EXPECT_EQ(screen.vm.dump(), "####......\n1F1F1F1F070707070707\n");
    EXPECT_EQ(tavix::screen::PadChar(), ' ');
    // The pad counter is back to zero: a plain span is not padded.
    WriteSpan(0, 6, 9, 0x70, "x");
    EXPECT_EQ(screen.vm.textRow(0), "####..x...");
}

TEST(FillSpan, MapsAttributeWhenMonoMapIsOn) {
    VideoScreen screen({.rows = 1, .columns = 4});
    EnableMonoMap(1);
    FillSpan(0, 0, 1, 0x1E, 'x');
    WriteCell(0, 2, 'y', 0x1E);
    EXPECT_EQ(screen.vm.dump(), "xxy \n07070707\n");
}

TEST(RepeatCell, WritesCountCellsAndNothingForZero) {
    VideoScreen screen({.rows = 1, .columns = 8});
    screen.dots();
    RepeatCell(0, 1, '=', 0x70, 3);
    RepeatCell(0, 6, '=', 0x70, 0);
    RepeatCell(0, 6, '=', 0x70, -4);
    // Adding this count to the start column would overflow an int, so the limit has to be found
    // without that sum. Just column 7 is written.
    RepeatCell(0, 7, '=', 0x70, 2147483647);
    EXPECT_EQ(screen.vm.textRow(0), ".===...=");
}

TEST(WriteCell, WritesPrefixAndNulCharactersAsThemselves) {
    VideoScreen screen({.rows = 1, .columns = 4});
    screen.dots();
    WriteCell(0, 0, '~', 0x70);
    // A zero would end the text in WriteSpan; for a single cell it is an ordinary character and is
    // stored with its attribute.
    WriteCell(0, 1, 0, 0x1F);
    WriteCell(0, 2, 0xFF, 0x1F);  // transparent
    WriteCell(0, 4, 'x', 0x1F);   // off the screen
    EXPECT_EQ(screen.vm.cell(0, 0), MakeCell('~', 0x70));
    EXPECT_EQ(screen.vm.cell(0, 1), MakeCell(0, 0x1F));
    EXPECT_EQ(screen.vm.cell(0, 2), MakeCell('.', 0x07));
}

TEST(CellAddress, PointsIntoTheDrawingTarget) {
    VideoScreen screen({.rows = 3, .columns = 5});
    // POINT holds x first, so this is row 2, column 3: 2 * 5 + 3 = cell 13.
    EXPECT_EQ(CellAddress(POINT{3, 2}), screen.vm.videoMemory() + 2 * 5 + 3);
    EXPECT_EQ(CellAddress(POINT{5, 0}), nullptr);
    EXPECT_EQ(CellAddress(POINT{0, 3}), nullptr);
    EXPECT_EQ(CellAddress(POINT{-1, 0}), nullptr);
}

TEST(FillCells, SwapsTheWordBeforeStoring) {
    VideoScreen screen({.rows = 1, .columns = 5});
    // Attribute 1Fh in the low byte, character 'A' in the high byte.
    FillCells(CellAddress(POINT{1, 0}), static_cast<WORD>(('A' << 8) | 0x1F), 3);
    EXPECT_EQ(screen.vm.dump(), " AAA \n071F1F1F07\n");
}

TEST(CopyCells, HandlesOverlappingAreasInBothDirections) {
    uint16_t cells[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The count is in bytes. The target lies above the source, so a plain forward copy would
    // overwrite the 3 and 4 before reading them and repeat 1, 2 instead.
    CopyCells(cells + 2, cells, 4 * sizeof(uint16_t));
    EXPECT_EQ(std::vector<uint16_t>(cells, cells + 8),
              (std::vector<uint16_t>{1, 2, 1, 2, 3, 4, 7, 8}));
    uint16_t back[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Here the target lies below the source, and a copy running from the end would destroy values
    // it still needs.
    CopyCells(back, back + 3, 5 * sizeof(uint16_t));
    EXPECT_EQ(std::vector<uint16_t>(back, back + 8),
              (std::vector<uint16_t>{4, 5, 6, 7, 8, 6, 7, 8}));
}

}  // namespace
