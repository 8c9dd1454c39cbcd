// Every writer of screen cells tells the machine which rows it changed, so
// that a presentation looks at those rows alone: for each writer, every row
// whose cells changed lies in the range recorded, and the range reaches no
// further than the writer could write. A message round that draws nothing
// presents no row at all.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/window_system_fixture.h"
#include "tavix.h"

namespace {

using tavix::platform::Cell;
using tavix::testing::WindowSystemTest;

class WrittenRows : public WindowSystemTest {
  protected:
    // Rows whose cells differ from before, as (first, last); (-1, -1) when
    // none did.
    std::pair<int, int> ChangedRows(const std::vector<Cell>& before) const {
        int first = -1;
        int last = -1;
        for (int r = 0; r < vm.rows(); ++r) {
            for (int c = 0; c < vm.columns(); ++c) {
                if (vm.cell(r, c) == before[static_cast<size_t>(r) * vm.columns() + c]) continue;
                if (first < 0) first = r;
                last = r;
                break;
            }
        }
        return {first, last};
    }
    std::vector<Cell> Cells() const {
        const Cell* cells = vm.videoMemory();
        return std::vector<Cell>(cells, cells + static_cast<size_t>(vm.rows()) * vm.columns());
    }
};

// Draws one row when asked with WM_USER + 1, nothing otherwise.
LRESULT DrawsOnRequest(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER + 1) {
        WriteString(7, 0, "drawn", 0x1F);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(WrittenRows, EveryWriterRecordsTheRowsItChanges) {
    static uint16_t saved[80 * 3];
    struct Row {
        const char* writer;
        std::function<void()> write;
        int first;  // the range recorded
        int last;
    };
    const Row rows[] = {
        {"WriteSpan", [&] { WriteSpan(2, 1, 5, 0x1F, "abc"); }, 2, 2},
        {"WriteCell", [&] { WriteCell(3, 4, 'x', 0x4F); }, 3, 3},
        {"FillSpan", [&] { FillSpan(4, 0, 79, 0x2F, '#'); }, 4, 4},
        {"RepeatCell", [&] { RepeatCell(5, 3, '=', 0x3F, 10); }, 5, 5},
        {"WriteString", [&] { WriteString(6, 2, "text", 0x5F); }, 6, 6},
        {"DrawBox", [&] { DrawBox(7, 1, 10, 20, 0x1F, 0); }, 7, 10},
        {"FillScreenRect",
         [&] {
             RECT r = {2, 11, 30, 13};
             FillScreenRect(0, &r, '+', 0x6F);
         },
         11, 13},
        {"InvertScreenRect",
         [&] {
             RECT r = {0, 14, 79, 14};
             InvertScreenRect(0, &r);
         },
         14, 14},
        {"SetScreenRectAttr",
         [&] {
             RECT r = {0, 15, 9, 16};
             SetScreenRectAttr(0, &r, ' ', 0x4E);
         },
         15, 16},
        {"RestoreScreenRect",
         [&] {
             RECT r = {0, 2, 79, 4};
             SaveScreenRect(0, &r, saved);
             RECT to = {0, 17, 79, 19};
             RestoreScreenRect(0, &to, saved);
         },
         17, 19},
        {"MoveScreenRect",
         [&] {
             RECT from = {0, 2, 20, 3};
             RECT to = {5, 20, 25, 21};
             MoveScreenRect(0, &to, &from);
         },
         20, 21},
        {"ScrollScreenArea", [&] { ScrollScreenArea(0, 2, 79, 8, 1, 0x07); }, 2, 8},
        {"CellAddress and FillCells",
         [&] {
             FillCells(CellAddress(POINT{5, 22}), static_cast<WORD>(('q' << 8) | 0x70), 4);
         },
         22, 24},
        {"FillCells",
         [&] {
             static POINT at = {0, 0};
             uint16_t* cells = CellAddress(at);
             vm.writtenRows().clear();
             FillCells(cells + 80 * 23 + 70, static_cast<WORD>(('z' << 8) | 0x70), 12);
         },
         23, 24},
        {"Deferred drawing",
         [&] {
             BeginDeferredDrawing();
             WriteSpan(9, 0, 79, 0x1F, "deferred");
             // Nothing reached the screen yet.
             EXPECT_TRUE(vm.writtenRows().empty());
             EndDeferredDrawing();
         },
         9, 9},
        {"ClearScreen", [&] { ClearScreen(0x17); }, 0, 24},
        {"ClearOffscreenBuffer on the screen", [&] { ClearOffscreenBuffer(0x30); }, 0, 24},
        {"The cursor", [&] { SetCursorPosition(3, 3); }, tavix::platform::kMaxRows, -1},
    };
    for (const Row& row : rows) {
        vm.fillScreen(tavix::platform::MakeCell('.', 0x07));
        const std::vector<Cell> before = Cells();
        vm.writtenRows().clear();
        row.write();
        const tavix::platform::WrittenRows written = vm.writtenRows();
        EXPECT_EQ(written.first, row.first) << row.writer;
        EXPECT_EQ(written.last, row.last) << row.writer;
        const auto [first, last] = ChangedRows(before);
        if (first >= 0) {
            EXPECT_LE(written.first, first) << row.writer;
            EXPECT_GE(written.last, last) << row.writer;
        }
    }
}

TEST_F(WrittenRows, AMessageRoundThatDrawsNothingPresentsNoRow) {
    HWND hwnd = MakeWindow("w", WS_BORDER, 0, 0, 20, 5);
    SetWindowProc(hwnd, DrawsOnRequest);
    RepaintScreen();
    // Each wait lasts until the timer's next tick.
    vm.setWaitHandler([](tavix::vm::VirtualMachine& machine, std::optional<uint32_t> until) {
        if (until) machine.setTicks(*until);
    });
    SetTimer(hwnd, 1, 55, nullptr);
    // A round of a posted message and a wait that ends with the timer.
    auto round = [&](UINT posted) {
        PostMessage(hwnd, posted, 0, 0);
        MSG m = {};
        for (UINT wanted : {posted, static_cast<UINT>(WM_TIMER)}) {
            ASSERT_EQ(GetMessage(&m, 0, 0, 0), 1);
            EXPECT_EQ(m.message, wanted);
            DispatchMessage(&m);
        }
    };
    round(WM_USER);
    EXPECT_FALSE(vm.presentedRows().empty());  // the repaint
    const int drawn = vm.drawnPresentations();
    for (int i = 0; i < 3; ++i) round(WM_USER);
    EXPECT_TRUE(vm.presentedRows().empty());
    EXPECT_EQ(vm.drawnPresentations(), drawn);
    round(WM_USER + 1);
    EXPECT_EQ(vm.presentedRows().first, 7);
    EXPECT_EQ(vm.presentedRows().last, 7);
}

}  // namespace
