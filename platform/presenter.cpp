// The presenter's rules (listed in presenter.h): how cells look, clearing an
// unknown screen, the choices per run of changed cells, the mouse text
// cursor and the hardware cursor.
#include "platform/presenter.h"

#include <algorithm>
#include <cstring>

#include "platform/cp437.h"
#include "platform/cp437_ascii.h"

namespace tavix::platform {
namespace {

constexpr char kSyncBegin[] = "\x1b[?2026h";
constexpr char kSyncEnd[] = "\x1b[?2026l";
constexpr char kClear[] = "\x1b[2J";
constexpr char kCursorShow[] = "\x1b[?25h";
constexpr char kCursorHide[] = "\x1b[?25l";
constexpr char kShapeBlock[] = "\x1b[1 q";
constexpr char kShapeUnderline[] = "\x1b[3 q";
// A start line with bit 5 set (20h and above) switches the cursor off.
constexpr uint8_t kCursorOffLine = 0x20;
// Writing the changed blanks of a line's tail instead of erasing it costs
// a byte each and about a short move (CSI n C) between their runs.
constexpr size_t kShortMove = 4;
constexpr size_t kEraseLineBytes = 3;  // CSI K

// Canonical monochrome attributes: what the adapter shows, one value each.
constexpr uint8_t kMonoPlain = 0x07;
constexpr uint8_t kMonoUnderline = 0x01;
constexpr uint8_t kMonoReverse = 0x70;
constexpr uint8_t kMonoBold = 0x08;
constexpr uint8_t kBlinkBit = 0x80;

}  // namespace

Presenter::Presenter(PresenterOptions options) : options_(options) {
    buildGlyphs();
}

void Presenter::buildGlyphs() {
    for (int ch = 0; ch < 256; ++ch) {
        Glyph& glyph = glyphs_[ch];
        if (!options_.utf8) {
            const AsciiGlyph ascii = Cp437ToAscii(static_cast<uint8_t>(ch));
            glyph.bytes[0] = ascii.ch;
            glyph.length = 1;
            glyph.lineDrawing = ascii.lineDrawing;
            continue;
        }
        std::string utf8;
        AppendCp437Utf8(utf8, static_cast<uint8_t>(ch));
        glyph.length = static_cast<uint8_t>(utf8.size());
        glyph.lineDrawing = false;
        std::memcpy(glyph.bytes, utf8.data(), utf8.size());
    }
}

void Presenter::setUtf8(bool utf8) {
    if (options_.utf8 == utf8) return;
    options_.utf8 = utf8;
    buildGlyphs();
    valid_ = false;
    pen_.charset = Charset::kUnknown;
}

void Presenter::forget() {
    valid_ = false;
    pen_ = Pen{};
    shape_ = Shape::kUnknown;
    visibility_ = Visibility::kUnknown;
}

void Presenter::setMonochrome(bool monochrome) {
    if (options_.monochrome == monochrome) return;
    options_.monochrome = monochrome;
    valid_ = false;
    pen_.renditionKnown = false;
}

Cell Presenter::visualOf(Cell cell) const {
    const uint8_t ch = CellChar(cell);
    const uint8_t attr = CellAttr(cell);
    const bool blank = ch == ' ' || ch == 0;
    if (!options_.monochrome) return blank ? MakeCell(' ', attr & 0x70) : cell;
    const uint8_t fg = attr & 0x07;
    const uint8_t bg = (attr >> 4) & 0x07;
    const uint8_t bold = (attr & 0x08) ? kMonoBold : 0;
    const uint8_t blink = attr & kBlinkBit;
    if (fg == 0 && bg == 7) {
        return blank ? MakeCell(' ', kMonoReverse) : MakeCell(ch, kMonoReverse | bold | blink);
    }
    if (fg == 0 || blank) {
        // Black on anything but the reverse background shows nothing; a
        // blank shows only its underline.
        return MakeCell(' ', (fg == 1) ? kMonoUnderline : kMonoPlain);
    }
    return MakeCell(ch, ((fg == 1) ? kMonoUnderline : kMonoPlain) | bold | blink);
}

bool Presenter::erasable(Cell visual) const {
    return !options_.monochrome || CellAttr(visual) == kMonoPlain;
}

Presenter::Rendition Presenter::renditionOf(Cell visual) const {
    const uint8_t attr = CellAttr(visual);
    Rendition r;
    r.blink = (attr & kBlinkBit) != 0;
    const uint8_t fg = attr & 0x07;
    const bool bright = (attr & 0x08) != 0;
    if (!options_.monochrome) {
        r.foreground = static_cast<uint8_t>((bright ? 90 : 30) + kPcToAnsi[fg]);
        r.background = static_cast<uint8_t>(40 + kPcToAnsi[(attr >> 4) & 0x07]);
        return r;
    }
    r.bold = bright;
    r.reverse = (attr & 0x70) == kMonoReverse;
    r.underline = !r.reverse && fg == 1;
    return r;
}

Presenter::Rendition Presenter::blankRendition(const Pen& pen, Cell visual) const {
    if (!pen.renditionKnown) return renditionOf(visual);
    const Rendition shows = renditionOf(visual);
    Rendition r = pen.rendition;
    if (!options_.monochrome) {
        r.background = shows.background;
    } else {
        r.reverse = shows.reverse;
        r.underline = shows.underline;
    }
    return r;
}

void Presenter::clearScreen(const Cell* cells, std::string& out) {
    // The commonest blank that an erase can leave: one count per background.
    int counts[8] = {};
    const size_t total = static_cast<size_t>(rows_) * columns_;
    for (size_t i = 0; i < total; ++i) {
        if (IsBlank(wanted_[i]) && erasable(wanted_[i])) ++counts[(CellAttr(wanted_[i]) >> 4) & 7];
    }
    const int background = static_cast<int>(std::max_element(counts, counts + 8) - counts);
    const Cell blank = options_.monochrome ? MakeCell(' ', kMonoPlain)
                                           : MakeCell(' ', static_cast<uint8_t>(background << 4));
    Rendition rendition = blankRendition(pen_, blank);
    if (!options_.monochrome && !pen_.renditionKnown) {
        // A blank's foreground is free: take the one the first such blank
        // has in video memory, as text on the desktop is likely to be in it.
        const Cell* first = std::find(wanted_.data(), wanted_.data() + total, blank);
        if (first != wanted_.data() + total) {
            rendition.foreground = renditionOf(cells[first - wanted_.data()]).foreground;
        }
    }
    appendRendition(pen_, rendition, out);
    appendMove(pen_, 0, 0, out);
    out += kClear;
    std::fill(shown_.begin(), shown_.end(), blank);
}

void Presenter::reach(int row, int col, const Cell* wanted, std::string& out) {
    if (pen_.row == row && pen_.col == col) return;
    Pen moved = pen_;
    std::string move;
    appendMove(moved, row, col, move);
    if (pen_.row == row && pen_.col >= 0 && pen_.col < col && col - pen_.col <= kGapCells &&
        move.size() > 1) {
        // Every cell left of col already shows what it should, so writing
        // them again changes nothing on the screen.
        Pen rewritten = pen_;
        std::string gap;
        for (int c = pen_.col; c < col; ++c) appendCell(rewritten, wanted[c], gap);
        if (gap.size() < move.size()) {
            out += gap;
            pen_ = rewritten;
            return;
        }
    }
    out += move;
    pen_ = moved;
}

void Presenter::presentRow(int row, const Cell* wanted, std::string& out) {
    Cell* shown = shown_.data() + static_cast<size_t>(row) * columns_;
    // From tailStart on, every cell is the same blank, which EL can leave.
    int tailStart = columns_;
    const Cell tail = wanted[columns_ - 1];
    if (IsBlank(tail) && erasable(tail)) {
        tailStart = columns_ - 1;
        while (tailStart > 0 && wanted[tailStart - 1] == tail) --tailStart;
    }
    int col = 0;
    while (col < columns_) {
        if (wanted[col] == shown[col]) {
            ++col;
            continue;
        }
        reach(row, col, wanted, out);
        const Cell visual = wanted[col];
        if (col >= tailStart) {
            // Erasing the tail against writing the changed cells in it.
            Pen erased = pen_;
            std::string sgr;
            appendRendition(erased, blankRendition(pen_, visual), sgr);
            size_t changed = 0;
            size_t runs = 0;
            for (int c = col; c < columns_; ++c) {
                if (wanted[c] == shown[c]) continue;
                ++changed;
                if (c == col || wanted[c - 1] == shown[c - 1]) ++runs;
            }
            if (kEraseLineBytes <= changed + kShortMove * (runs - 1)) {
                out += sgr;
                pen_ = erased;
                AppendEraseLine(out);
                std::fill(shown + col, shown + columns_, visual);
                return;
            }
        }
        // The run of changed cells that look like this one.
        int count = 1;
        while (col + count < columns_ && wanted[col + count] == visual &&
               shown[col + count] != visual) {
            ++count;
        }
        if (IsBlank(visual) && erasable(visual) && col + count < columns_) {
            std::string erase;
            AppendErase(count, erase);
            Pen after = pen_;
            after.col = col;
            appendMove(after, row, col + count, erase);
            size_t spaces = static_cast<size_t>(count);
            if (options_.repeat && count > 1) {
                std::string repeat;
                Pen ignored = pen_;
                appendRepeat(ignored, count - 1, repeat);
                spaces = std::min(spaces, 1 + repeat.size());
            }
            if (erase.size() < spaces) {
                appendRendition(pen_, blankRendition(pen_, visual), out);
                AppendErase(count, out);
                std::fill(shown + col, shown + col + count, visual);
                col += count;
                continue;
            }
        }
        appendCell(pen_, visual, out);
        if (count > 1) {
            std::string repeat;
            Pen repeated = pen_;
            const size_t glyph = IsBlank(visual) ? 1 : glyphs_[CellChar(visual)].length;
            // Some terminals (libvterm) leave the cursor waiting to wrap,
            // not standing in the last column, after a repeat that ends
            // just before it; such a run writes its last glyph out.
            const int repeats = count - 1 - (col + count == columns_ - 1 ? 1 : 0);
            if (options_.repeat && repeats > 0) appendRepeat(repeated, repeats, repeat);
            if (!repeat.empty() && repeat.size() < glyph * repeats) {
                out += repeat;
                pen_ = repeated;
                for (int c = 1 + repeats; c < count; ++c) appendCell(pen_, visual, out);
            } else {
                for (int c = 1; c < count; ++c) appendCell(pen_, visual, out);
            }
        }
        std::fill(shown + col, shown + col + count, visual);
        col += count;
    }
}

void Presenter::emitCursor(const Frame& frame, std::string& out) {
    const bool visible = frame.cursorStart < kCursorOffLine && frame.cursorRow >= 0 &&
                         frame.cursorRow < rows_ && frame.cursorCol >= 0 &&
                         frame.cursorCol < columns_;
    if (!visible) {
        if (visibility_ != Visibility::kHidden) out += kCursorHide;
        visibility_ = Visibility::kHidden;
        return;
    }
    appendMove(pen_, frame.cursorRow, frame.cursorCol, out);
    const int start = frame.cursorStart & 0x1F;
    const int end = frame.cursorEnd & 0x1F;
    const Shape shape = (start * 2 <= end) ? Shape::kBlock : Shape::kUnderline;
    if (shape != shape_) out += (shape == Shape::kBlock) ? kShapeBlock : kShapeUnderline;
    shape_ = shape;
    if (visibility_ != Visibility::kShown) out += kCursorShow;
    visibility_ = Visibility::kShown;
}

Presenter::Pointer Presenter::pointerOf(const Frame& frame) const {
    Pointer p;
    if (frame.mouseShown && frame.mouseRow >= 0 && frame.mouseRow < rows_ && frame.mouseCol >= 0 &&
        frame.mouseCol < columns_) {
        p = {frame.mouseRow, frame.mouseCol, frame.mouseAnd, frame.mouseXor};
    }
    return p;
}

void Presenter::refreshRow(const Frame& frame, const Pointer& pointer, int row) {
    const size_t base = static_cast<size_t>(row) * columns_;
    for (int col = 0; col < columns_; ++col)
        wanted_[base + col] = visualOf(frame.cells[base + col]);
    if (pointer.row == row) {
        const size_t at = base + pointer.col;
        wanted_[at] =
            visualOf(static_cast<Cell>((frame.cells[at] & pointer.andMask) ^ pointer.xorMask));
    }
}

namespace {

// Calls f once for each row of [first, last] and of extra (-1 for none), in
// ascending order.
template <typename F>
void ForEachRow(int first, int last, int extraA, int extraB, F f) {
    if (extraA > extraB) std::swap(extraA, extraB);
    int previous = -1;
    auto one = [&](int row) {
        if (row <= previous) return;
        f(row);
        previous = row;
    };
    for (int row : {extraA, extraB}) {
        if (row >= 0 && row < first) one(row);
    }
    for (int row = first; row <= last; ++row) one(row);
    for (int row : {extraA, extraB}) {
        if (row > last) one(row);
    }
}

}  // namespace

void Presenter::present(const Frame& frame, std::string& out) {
    if (!frame.cells || frame.rows <= 0 || frame.columns <= 0) return;
    if (frame.rows != rows_ || frame.columns != columns_) {
        rows_ = frame.rows;
        columns_ = frame.columns;
        shown_.assign(static_cast<size_t>(rows_) * columns_, 0);
        valid_ = false;
        // The terminal may have moved its cursor with the new size.
        pen_.row = pen_.col = -1;
    }
    wanted_.resize(static_cast<size_t>(rows_) * columns_);
    // Rows outside the written range still show what wanted_ holds for
    // them; an unknown screen is looked at whole.
    const int first = valid_ ? std::max(frame.firstRow, 0) : 0;
    const int last = valid_ ? std::min(frame.lastRow, rows_ - 1) : rows_ - 1;
    const Pointer pointer = pointerOf(frame);
    const bool pointerMoved = pointer != pointer_;
    // (The old row may lie beyond a screen that has since become smaller.)
    const int left = pointerMoved && pointer_.row < rows_ ? pointer_.row : -1;
    const int entered = pointerMoved ? pointer.row : -1;
    pointer_ = pointer;
    ForEachRow(first, last, left, entered, [&](int row) { refreshRow(frame, pointer, row); });

    const size_t start = out.size();
    if (options_.synchronizedUpdate) out += kSyncBegin;
    const size_t body = out.size();
    if (!valid_) clearScreen(frame.cells, out);
    valid_ = true;
    ForEachRow(first, last, left, entered, [&](int row) {
        ++rowsScanned_;
        const size_t base = static_cast<size_t>(row) * columns_;
        if (std::memcmp(wanted_.data() + base, shown_.data() + base, columns_ * sizeof(Cell)) !=
            0) {
            presentRow(row, wanted_.data() + base, out);
        }
    });
    emitCursor(frame, out);
    if (out.size() == body) {
        out.resize(start);  // nothing changed: not even the bracket goes out
    } else if (options_.synchronizedUpdate) {
        out += kSyncEnd;
    }
}

}  // namespace tavix::platform
