// The presenter against a full redraw: random screens of overlapping windows
// and random changes to them (moves, new text, colours, scattered cells,
// blank runs, the mouse text cursor, the hardware cursor, a forgotten
// screen) are presented one after another into libvterm, and after every
// presentation each cell libvterm shows must look as video memory says: the
// glyph, and for a blank only what a blank shows. Every capability set runs
// at 80x25 and 200x60. Half the screens tell the presenter exactly which
// rows changed, as the machines do; the other half leave it every row.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/presenter.h"
#include "tests/platform/pty_terminal.h"

namespace {

using tavix::platform::Cell;
using tavix::platform::CellAttr;
using tavix::platform::CellChar;
using tavix::platform::Cp437ToUnicode;
using tavix::platform::Frame;
using tavix::platform::MakeCell;
using tavix::platform::Presenter;
using tavix::platform::PresenterOptions;
using tavix::testing::VirtualTerminal;

// The ANSI palette index libvterm reports for each PC colour.
constexpr int kAnsiIndexOfPc[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
// Step 0 is presented as well as the ten changes, so one case compares 30 * (10 + 1) = 330
// presentations cell by cell.
constexpr int kScreens = 30;
constexpr int kChangesPerScreen = 10;

// The text is not stored: draw() regenerates it from seed, so a window that moves or changes
// colour keeps its text and a new seed replaces it. textAttr colours the text, attr the frame and
// the blanks. The position may lie partly outside the screen.
struct Window {
    int top, left, height, width;
    uint8_t attr;
    uint8_t textAttr;
    uint8_t seed;
};

// A desktop of windows with frames, text of every kind of character, blanks
// of the window's colour and a shadow, drawn back to front.
class Desktop {
  public:
    Desktop(int rows, int columns, std::mt19937& random)
        : rows_(rows), columns_(columns), random_(random) {
        frame.rows = rows;
        frame.columns = columns;
        cells.assign(static_cast<size_t>(rows) * columns, 0);
    }

    // Makes at least one window, and change() does not erase the last one, so
    // pick(windows_.size()) cannot divide by zero. The cursor keeps the position it had on the
    // previous screen.
    void shuffle() {
        desktop_ = MakeCell(pick(4) ? ' ' : 0xB0, anyAttr());
        windows_.clear();
        const int count = 1 + pick(6);
        for (int i = 0; i < count; ++i) windows_.push_back(newWindow());
        frame.cursorStart = pick(2) ? 0x20 : 6;
        frame.cursorEnd = 7;
        frame.mouseShown = false;
        draw();
    }

    // One random change; afterwards the cells hold the new screen.
    void change() {
        // Values 7 and 8 alter nothing here, but draw() below rebuilds every cell from the
        // windows. That wipes the scattered cells and the blank run of the previous step, so even
        // these steps can change the screen.
        switch (pick(9)) {
            case 0:
            case 1: {  // a window moves
                Window& w = windows_[pick(windows_.size())];
                w.top += pick(5) - 2;
                w.left += pick(9) - 4;
                break;
            }
            case 2:  // new text
                windows_[pick(windows_.size())].seed = static_cast<uint8_t>(random_());
                break;
            case 3:  // new colours
                windows_[pick(windows_.size())].attr = anyAttr();
                break;
            case 4:  // a window opens or closes
                if (windows_.size() > 1 && pick(2)) {
                    windows_.erase(windows_.begin() + pick(windows_.size()));
                } else {
                    windows_.push_back(newWindow());
                }
                break;
            case 5:
                // pick(rows_ + 1) gives 0 to rows_, so the cursor sometimes lands one row or
                // column outside the screen, where the test expects it to be hidden.
                frame.cursorRow = pick(rows_ + 1);
                frame.cursorCol = pick(columns_ + 1);
                frame.cursorStart = static_cast<uint8_t>(pick(3) ? pick(8) : 0x20);
                break;
            case 6:
                frame.mouseShown = pick(4) != 0;
                frame.mouseRow = pick(rows_);
                frame.mouseCol = pick(columns_);
                // shown() applies these masks. 0x77FF with 0x7700 keeps the low byte and changes
                // the colours: 0x1F41 & 0x77FF is 0x1741, and ^ 0x7700 makes it 0x6041. With
                // 0x0000 and 0x0F18 the cell becomes 0x0F18 whatever lay below.
                frame.mouseAnd = pick(2) ? 0x77FF : 0x0000;
                frame.mouseXor = pick(2) ? 0x7700 : 0x0F18;
                break;
            case 7:
                break;  // nothing at all
            default:
                break;  // only the scattered cells below
        }
        draw();
        const int scattered = pick(3) ? 0 : pick(40);
        for (int i = 0; i < scattered; ++i) {
            at(pick(rows_), pick(columns_)) = MakeCell(anyChar(), anyAttr());
        }
        if (!pick(4)) {
            // A blank run, as a cleared line or an erased field.
            const int row = pick(rows_);
            const int from = pick(columns_);
            // Two runs in three reach the end of the row. Otherwise, with 80 columns and from at
            // 70, pick(10) gives 0 to 9, so to is 71 to 80 and the run holds at least one cell.
            const int to = pick(3) ? columns_ : from + pick(columns_ - from) + 1;
            const Cell blank = MakeCell(pick(2) ? ' ' : 0, anyAttr());
            for (int c = from; c < to; ++c) at(row, c) = blank;
        }
    }

    const Frame& view() {
        frame.cells = cells.data();
        return frame;
    }

    // Names as written the rows whose cells differ from before (none when
    // nothing changed), or every row.
    void nameWrittenRows(const std::vector<Cell>& before, bool everyRow) {
        // kMaxRows to -1 is an empty range that also suits the loop: min() takes the first
        // differing row, and lastRow follows the latest one.
        frame.firstRow = everyRow ? 0 : tavix::platform::kMaxRows;
        frame.lastRow = everyRow ? tavix::platform::kMaxRows - 1 : -1;
        if (everyRow) return;
        for (int r = 0; r < rows_; ++r) {
            const auto row = cells.begin() + static_cast<ptrdiff_t>(r) * columns_;
            if (std::equal(row, row + columns_,
                           before.begin() + static_cast<ptrdiff_t>(r) * columns_)) {
                continue;
            }
            frame.firstRow = std::min(frame.firstRow, r);
            frame.lastRow = r;
        }
    }

    // What a cell shows, with the mouse text cursor applied.
    Cell shown(int row, int col) const {
        const Cell cell = cells[static_cast<size_t>(row) * columns_ + col];
        if (frame.mouseShown && frame.mouseRow == row && frame.mouseCol == col) {
            return static_cast<Cell>((cell & frame.mouseAnd) ^ frame.mouseXor);
        }
        return cell;
    }

    Frame frame;
    std::vector<Cell> cells;

  private:
    int pick(size_t n) { return static_cast<int>(random_() % n); }
    uint8_t anyAttr() { return static_cast<uint8_t>(random_()); }
    uint8_t anyChar() {
        static const uint8_t kCommon[] = {' ', 0, 0xFF, 0xC4, 0xB3, 0xDA, 0xCD, 0xB0, 'a', 'Z'};
        return pick(2) ? kCommon[pick(sizeof kCommon)] : static_cast<uint8_t>(random_());
    }
    Window newWindow() {
        Window w;
        w.height = 3 + pick(rows_ / 2);
        w.width = 4 + pick(columns_ / 2);
        w.top = pick(rows_) - 1;
        w.left = pick(columns_) - 2;
        w.attr = anyAttr();
        w.textAttr = pick(3) ? w.attr : anyAttr();
        w.seed = static_cast<uint8_t>(random_());
        return w;
    }
    Cell& at(int row, int col) { return cells[static_cast<size_t>(row) * columns_ + col]; }
    // at() checks no bounds, so a window that overhangs the screen relies on this test.
    void put(int row, int col, Cell cell) {
        if (row >= 0 && row < rows_ && col >= 0 && col < columns_) at(row, col) = cell;
    }
    // Repaints everything from desktop_ and windows_, later windows covering earlier ones and
    // their shadows. Nothing written straight into cells survives it.
    void draw() {
        std::fill(cells.begin(), cells.end(), desktop_);
        for (const Window& w : windows_) {
            // The generator restarts for each window and is drawn from even for cells that put()
            // clips, so the text does not depend on where the window stands.
            std::minstd_rand text(w.seed);
            for (int r = 0; r < w.height; ++r) {
                for (int c = 0; c < w.width; ++c) {
                    const bool edge = r == 0 || c == 0 || r == w.height - 1 || c == w.width - 1;
                    uint8_t ch = edge ? 0xC4 : ' ';
                    uint8_t attr = w.attr;
                    if (!edge && text() % 3 == 0) {
                        ch = static_cast<uint8_t>(text() % 4 ? 'a' + text() % 26 : text() % 256);
                        attr = w.textAttr;
                    }
                    put(w.top + r, w.left + c, MakeCell(ch, attr));
                }
            }
            // The shadow: the characters below in grey on black.
            for (int r = 1; r <= w.height; ++r) {
                for (int c = 1; c <= w.width + 1; ++c) {
                    // Skips what the window itself covers. For 3 rows by 4 columns this leaves
                    // columns 4 and 5 beside rows 1 and 2, and columns 1 to 5 of row 3 below.
                    if (r < w.height && c < w.width) continue;
                    const int row = w.top + r;
                    const int col = w.left + c;
                    // Must come before at(), which reads the cell below before put() can clip
                    // anything.
                    if (row >= 0 && row < rows_ && col >= 0 && col < columns_) {
                        put(row, col, MakeCell(CellChar(at(row, col)), 0x08));
                    }
                }
            }
        }
    }

    int rows_;
    int columns_;
    std::mt19937& random_;
    Cell desktop_ = MakeCell(' ', 0x70);
    std::vector<Window> windows_;
};

// Where the shown cell differs from what the cell should look like, a
// description of both; empty when they look alike.
std::string Mismatch(const VTermScreenCell& got, Cell want, bool monochrome) {
    const uint8_t ch = CellChar(want);
    const uint8_t attr = CellAttr(want);
    const uint8_t fg = attr & 0x07;
    // Bit 7 is blink, so the background has three bits while the foreground has four. For 0x1E the
    // background is 1, expected as ANSI 4, and the foreground is 14, expected as ANSI 11.
    const uint8_t bg = (attr >> 4) & 0x07;
    bool blank = ch == ' ' || ch == 0;
    bool reverse = false, underline = false, bold = false;
    if (monochrome) {
        // Monochrome turns colours into attributes: 0x70 is reverse and 0x01 underlined, while a
        // foreground of 0 on any background but 7 shows nothing. The window shadow, 0x08, must
        // therefore look blank.
        reverse = fg == 0 && bg == 7;
        if (fg == 0 && !reverse) blank = true;
        underline = !reverse && fg == 1;
        bold = (attr & 0x08) != 0;
    }
    const char32_t gotChar = got.chars[0] ? got.chars[0] : U' ';
    const bool gotBlank = gotChar == U' ';
    std::string out;
    auto fail = [&](const char* what) { out += std::string(what) + " "; };
    if (gotBlank != blank || (!blank && gotChar != Cp437ToUnicode(ch))) fail("character");
    if (!monochrome) {
        // A colour that is not a palette entry counts as a mismatch, and its index is not read.
        // The background is compared for blanks too, because it shows there; foreground and blink
        // are not.
        if (!VTERM_COLOR_IS_INDEXED(&got.bg) || got.bg.indexed.idx != kAnsiIndexOfPc[bg]) {
            fail("background");
        }
        if (!blank) {
            if (!VTERM_COLOR_IS_INDEXED(&got.fg) ||
                got.fg.indexed.idx != kAnsiIndexOfPc[attr & 0x0F]) {
                fail("foreground");
            }
            if (got.attrs.blink != ((attr & 0x80) != 0)) fail("blink");
        }
    } else {
        // Reverse and underline are visible on a blank as well, so unlike bold and blink they must
        // match there.
        if (got.attrs.reverse != reverse) fail("reverse");
        if ((got.attrs.underline != 0) != underline) fail("underline");
        if (!blank && got.attrs.bold != bold) fail("bold");
        if (!blank && got.attrs.blink != ((attr & 0x80) != 0)) fail("blink");
    }
    return out;
}

struct Capabilities {
    const char* name;
    PresenterOptions options;
};

struct Case {
    Capabilities capabilities;
    int rows;
    int columns;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.capabilities.name << " at " << c.columns << "x" << c.rows;
}

class PresenterOracle : public ::testing::TestWithParam<Case> {};

TEST_P(PresenterOracle, EveryPresentationShowsWhatAFullRedrawShows) {
    const Case& c = GetParam();
    // The seed depends on the size alone and desktop is the only user of the generator, so every
    // capability set sees the same screens at a given size, and a failure repeats on the next run.
    std::mt19937 random(static_cast<unsigned>(c.rows * 1000 + c.columns));
    VirtualTerminal terminal(c.rows, c.columns);
    Presenter presenter(c.capabilities.options);
    Desktop desktop(c.rows, c.columns, random);
    for (int screen = 0; screen < kScreens; ++screen) {
        std::vector<Cell> before = desktop.cells;
        desktop.shuffle();
        // Screens 9, 19 and 29 forget. Their numbers are odd, so they also name every row.
        if (screen % 10 == 9) presenter.forget();
        for (int step = 0; step <= kChangesPerScreen; ++step) {
            if (step > 0) {
                before = desktop.cells;
                desktop.change();
            }
            desktop.nameWrittenRows(before, screen % 2 == 1);
            std::string out;
            presenter.present(desktop.view(), out);
            terminal.feed(out);
            int mismatches = 0;
            for (int r = 0; r < c.rows; ++r) {
                for (int col = 0; col < c.columns; ++col) {
                    const std::string why = Mismatch(terminal.cell(r, col), desktop.shown(r, col),
                                                     c.capabilities.options.monochrome);
                    if (why.empty()) continue;
                    ADD_FAILURE() << "screen " << screen << " step " << step << " cell (" << r
                                  << ", " << col << "): " << why;
                    // ADD_FAILURE() lets the test go on, so the fifth bad cell of one presentation
                    // ends it; a wholly wrong 200x60 screen would otherwise report 12000 cells.
                    if (++mismatches == 5) return;
                }
            }
            const Frame& f = desktop.frame;
            if (f.cursorStart < 0x20 && f.cursorRow < c.rows && f.cursorCol < c.columns) {
                const VTermPos pos = terminal.cursorPosition();
                ASSERT_EQ(pos.row, f.cursorRow) << "screen " << screen << " step " << step;
                ASSERT_EQ(pos.col, f.cursorCol) << "screen " << screen << " step " << step;
            }
            ASSERT_EQ(terminal.cursor.visible,
                      f.cursorStart < 0x20 && f.cursorRow < c.rows && f.cursorCol < c.columns);
            // Presenting the same screen again writes nothing; with no row
            // written it looks at none.
            out.clear();
            presenter.present(desktop.view(), out);
            ASSERT_EQ(out, "") << "screen " << screen << " step " << step;
            // Comparing the cells with themselves leaves the range empty, so rowsScanned() must
            // stay where it was.
            desktop.nameWrittenRows(desktop.cells, false);
            const uint64_t scanned = presenter.rowsScanned();
            presenter.present(desktop.view(), out);
            ASSERT_EQ(out, "") << "screen " << screen << " step " << step;
            ASSERT_EQ(presenter.rowsScanned(), scanned) << "screen " << screen << " step " << step;
        }
    }
}

// Designated initializers must follow the member order of PresenterOptions. Each name becomes part
// of a test name, so it must be unique and hold just letters, digits or underscores.
const Capabilities kCapabilities[] = {
    {"Neither", {}},
    {"Repeat", {.repeat = true}},
    {"SynchronizedUpdate", {.synchronizedUpdate = true}},
    {"RepeatAndSynchronizedUpdate", {.synchronizedUpdate = true, .repeat = true}},
    {"Monochrome", {.monochrome = true}},
    {"MonochromeRepeat", {.monochrome = true, .repeat = true}},
};

// Six capability sets at two sizes give 12 cases. Rows come before columns, so {25, 80} is the
// 80x25 screen.
std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const Capabilities& capabilities : kCapabilities) {
        cases.push_back({capabilities, 25, 80});
        cases.push_back({capabilities, 60, 200});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Capabilities, PresenterOracle, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.capabilities.name) + "_" +
                                    std::to_string(info.param.columns) + "x" +
                                    std::to_string(info.param.rows);
                         });

}  // namespace
