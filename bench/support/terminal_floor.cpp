// The floor's pricing (terminal_floor.h): SGR changes, cursor moves, how a
// cell looks, and the walk over each changed row.
#include "bench/support/terminal_floor.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace tavix::bench {
namespace {

// Prices in bytes, without producing any output, what a terminal must be sent to turn one screen
// into another. PriceFloor walks each changed row from left to right and carries the cursor and
// the rendition along; either is nullopt while unknown, which forces an absolute move or a full
// SGR. At each changed cell it takes the cheaper way to get there, then prices an erase, a run of
// blanks or a run of glyphs. Cells are compared by their Look, so differences that cannot be seen
// cost nothing.
constexpr int kReverseDefault = -2;  // a blank shown in the default foreground
// Greatest distance from the cursor at which rewriting unchanged cells is weighed against a move.
constexpr int kGapCells = 8;

struct Code {
    unsigned flag;
    long length;
};
constexpr Code kOnCodes[] = {{kFloorBold, 1},      {kFloorDim, 1},   {kFloorItalic, 1},
                             {kFloorUnderline, 1}, {kFloorBlink, 1}, {kFloorReverse, 1},
                             {kFloorInvisible, 1}, {kFloorStrike, 1}};
// Lengths are the digits of the SGR parameter, two for each off code. Bold and dim are absent
// because they share the off code 22, which SgrCost handles itself.
constexpr Code kOffCodes[] = {{kFloorItalic, 2},  {kFloorUnderline, 2}, {kFloorBlink, 2},
                              {kFloorReverse, 2}, {kFloorInvisible, 2}, {kFloorStrike, 2}};

long Digits(long n) {
    return static_cast<long>(std::to_string(n).size());
}

long Utf8Length(char32_t ch) {
    return ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4;
}

long ColourLength(int colour, bool foreground) {
    if (colour == kFloorDefaultColour) return 2;
    if (colour < 8) return 2;
    if (colour < 16) return foreground ? 2 : 3;
    return 5 + Digits(colour);  // 38;5;n
}

// Parameters and the separators between them.
struct Params {
    long count = 0;
    long length = 0;
    void add(long size) {
        length += size + (count ? 1 : 0);
        ++count;
    }
};

// The bytes of the shortest SGR sequence from one rendition to another
// (from unknown when from is null); 0 when they are equal.
long SgrCost(const FloorAttr* from, const FloorAttr& to) {
    if (from && *from == to) return 0;
    Params reset;
    reset.add(1);
    if (to.foreground != kFloorDefaultColour) reset.add(ColourLength(to.foreground, true));
    if (to.background != kFloorDefaultColour) reset.add(ColourLength(to.background, false));
    for (const Code& code : kOnCodes) {
        if (to.flags & code.flag) reset.add(code.length);
    }
    // The 3 is ESC, [ and m. A plain rendition needs no parameter at all, since ESC[m already
    // resets.
    long best = 3 + reset.length;
    if (to == FloorAttr{}) best = 3;
    if (!from) return best;
    Params delta;
    if (to.foreground != from->foreground) delta.add(ColourLength(to.foreground, true));
    if (to.background != from->background) delta.add(ColourLength(to.background, false));
    const unsigned off = from->flags & ~to.flags;
    unsigned on = to.flags & ~from->flags;
    // Code 22 ends bold and dim together, so the one that stays must be switched on again. Going
    // from red bold dim to red bold costs 7 bytes as ESC[22;1m, against 9 as ESC[0;31;1m.
    if (off & (kFloorBold | kFloorDim)) {
        delta.add(2);
        on |= to.flags & (kFloorBold | kFloorDim);
    }
    for (const Code& code : kOffCodes) {
        if (off & code.flag) delta.add(code.length);
    }
    for (const Code& code : kOnCodes) {
        if (on & code.flag) delta.add(code.length);
    }
    // Without a parameter the sequence would be ESC[m, a reset and not an empty change, so it is
    // not priced as a delta.
    if (delta.count) best = std::min(best, 3 + delta.length);
    return best;
}

// Starts from the absolute move, the only one possible from an unknown position, and lets relative
// moves undercut it. From column 10 to column 14 of row 5 the absolute form takes 7 bytes, the
// column form 5 and ESC[4C only 4. Single bytes stand for backspace, carriage return and line
// feed.
long MoveCost(const std::optional<FloorPosition>& from, int row, int col) {
    long cup = 4 + Digits(row + 1) + Digits(col + 1);
    if (col == 0) cup = std::min(cup, 3 + Digits(row + 1));
    if (row == 0 && col == 0) cup = 3;
    if (!from) return cup;
    if (from->row == row && from->col == col) return 0;
    long best = cup;
    if (from->row == row) {
        best = std::min(best, 3 + Digits(col + 1));
        const int d = col - from->col;
        if (d > 0) {
            best = std::min(best, 3 + (d > 1 ? Digits(d) : 0));
        } else {
            best = std::min(best, 3 + (d < -1 ? Digits(-d) : 0));
            if (d == -1) best = std::min(best, 1L);
        }
        if (col == 0) best = std::min(best, 1L);
    } else if (from->col == col) {
        const int d = row - from->row;
        if (d == 1) best = std::min(best, 1L);
        best = std::min(best, 3 + (std::abs(d) > 1 ? Digits(std::abs(d)) : 0));
    } else if (col == 0 && row == from->row + 1) {
        best = std::min(best, 2L);
    }
    return best;
}

// The colour a blank shows, or nullopt when a blank still shows something
// (underline, strike-through).
std::optional<int> SpaceColour(const FloorAttr& attr) {
    if (attr.flags & (kFloorUnderline | kFloorStrike)) return std::nullopt;
    if (attr.flags & kFloorReverse) {
        return attr.foreground == kFloorDefaultColour ? kReverseDefault : attr.foreground;
    }
    return attr.background;
}

// What a cell looks like: blanks by their colour alone.
struct Look {
    bool blank = false;
    int colour = 0;
    // Points at the cell given to LookOf, so a Look is valid only as long as that cell.
    const FloorCell* cell = nullptr;
    bool operator==(const Look& other) const {
        if (blank != other.blank) return false;
        if (blank) return colour == other.colour;
        return cell->ch == other.cell->ch && cell->continuation == other.cell->continuation &&
               cell->attr == other.cell->attr;
    }
};

Look LookOf(const FloorCell& cell) {
    // An invisible glyph counts as a blank too, unless underline or strike-through still shows.
    if (!cell.continuation && (cell.ch == U' ' || (cell.attr.flags & kFloorInvisible) != 0)) {
        if (const std::optional<int> colour = SpaceColour(cell.attr)) {
            return {true, *colour, &cell};
        }
    }
    return {false, 0, &cell};
}

// The cost of making the rendition paint blanks of a colour, and the new
// rendition.
long BlankSgr(std::optional<FloorAttr>& attr, int colour) {
    // An underlined or struck rendition yields nullopt, which equals no colour, so it is always
    // changed.
    if (attr && SpaceColour(*attr) == colour) return 0;
    FloorAttr to;
    if (colour == kReverseDefault) {
        to.flags = kFloorReverse;
    } else if (!attr) {
        to.background = colour;
    } else {
        // Keeping the foreground is often shorter: from red on default to blue blanks, ESC[44m
        // takes 5 bytes and ESC[0;44m takes 7. A tie keeps it as well, since text after the blanks
        // may need it again.
        FloorAttr kept{
            attr->foreground, colour,
            attr->flags & ~(kFloorReverse | kFloorUnderline | kFloorStrike | kFloorInvisible)};
        FloorAttr plain{kFloorDefaultColour, colour, 0};
        const long keptCost = SgrCost(&*attr, kept);
        const long plainCost = SgrCost(&*attr, plain);
        to = keptCost <= plainCost ? kept : plain;
    }
    const long cost = SgrCost(attr ? &*attr : nullptr, to);
    attr = to;
    return cost;
}

}  // namespace

FloorCost PriceFloor(const FloorScreen& before, const FloorScreen& after, bool useRepeat,
                     std::optional<FloorStart> start, std::optional<FloorPosition> endCursor) {
    const int rows = after.rows;
    const int cols = after.columns;
    FloorCost result;
    std::optional<FloorPosition> cursor;
    std::optional<FloorAttr> attr;
    if (start) {
        cursor = FloorPosition{start->row, start->col};
        attr = start->attr;
    }
    std::vector<Look> look(cols);
    std::vector<char> diff(cols);
    std::vector<std::optional<int>> eolColour(cols + 1);
    for (int y = 0; y < rows; ++y) {
        bool any = false;
        for (int x = 0; x < cols; ++x) {
            look[x] = LookOf(after.at(y, x));
            diff[x] = !(LookOf(before.at(y, x)) == look[x]);
            any = any || diff[x];
        }
        if (!any) continue;
        for (int x = 0; x < cols; ++x) {
            // A wide glyph counts once, by its first cell.
            if (diff[x] && !after.at(y, x).continuation) ++result.changedCells;
        }
        // eolColour[x]: the colour C when every cell from x on is a blank of C.
        std::fill(eolColour.begin(), eolColour.end(), std::nullopt);
        std::optional<int> tail;
        bool stopped = false;
        for (int x = cols - 1; x >= 0 && !stopped; --x) {
            const Look& v = look[x];
            // Erasing fills with the background colour, which cannot give the default foreground,
            // so such blanks end the tail.
            if (v.blank && v.colour != kReverseDefault && (!tail || *tail == v.colour)) {
                tail = v.colour;
                eolColour[x] = v.colour;
            } else {
                stopped = true;
            }
        }
        int x = 0;
        while (x < cols) {
            const FloorCell& cell = after.at(y, x);
            if (!diff[x] || (cell.continuation && x > 0)) {
                ++x;
                continue;
            }
            // The move to x, or writing a short gap of unchanged cells again.
            long move = MoveCost(cursor, y, x);
            std::optional<FloorAttr> gapAttr = attr;
            if (cursor && cursor->row == y && x - cursor->col > 0 && x - cursor->col <= kGapCells) {
                long gap = 0;
                // The gap is priced on a copy of the rendition, because rewriting its cells may
                // change it; the copy is adopted only if the gap wins. Two plain letters in the
                // current rendition cost 2 bytes, against 4 for ESC[2C.
                std::optional<FloorAttr> a = attr;
                for (int gx = cursor->col; gx < x; ++gx) {
                    const FloorCell& g = after.at(y, gx);
                    if (g.continuation) continue;
                    if (look[gx].blank) {
                        gap += BlankSgr(a, look[gx].colour) + 1;
                    } else {
                        gap += SgrCost(a ? &*a : nullptr, g.attr) + Utf8Length(g.ch);
                        a = g.attr;
                    }
                }
                if (gap < move) {
                    move = gap;
                    gapAttr = a;
                }
            }
            if (eolColour[x]) {
                // Erasing the line's blank tail against writing what changed.
                std::optional<FloorAttr> erased = gapAttr;
                const long sgr = BlankSgr(erased, *eolColour[x]);
                long rest = 0;
                long runs = 0;
                // No column follows -2, so the first changed cell always opens a run.
                int last = -2;
                for (int gx = x; gx < cols; ++gx) {
                    if (!diff[gx]) continue;
                    ++rest;
                    if (gx != last + 1) ++runs;
                    last = gx;
                }
                // Erasing takes 3 bytes, ESC[K. Writing takes one byte per changed blank plus an
                // estimated 4 for each further run, so three adjacent blanks are already erased,
                // and so are two separate ones (2 + 4).
                if (move + sgr + 3 <= move + sgr + rest + 4 * (runs - 1)) {
                    result.bytes += move + sgr + 3;
                    attr = erased;
                    // ESC[K leaves the cursor where it is, and nothing but the erased tail remains
                    // in this row.
                    cursor = FloorPosition{y, x};
                    break;
                }
            }
            result.bytes += move;
            attr = gapAttr;
            const Look v = look[x];
            if (v.blank) {
                result.bytes += BlankSgr(attr, v.colour);
                int k = 1;
                while (x + k < cols && diff[x + k] && look[x + k] == v) ++k;
                long spaces = k;
                // One space, then ESC[nb repeats it k - 1 times: 20 blanks cost 6 bytes.
                if (useRepeat && k > 1) spaces = std::min(spaces, 1 + 3 + Digits(k - 1));
                const long erase = 3 + (k > 1 ? Digits(k) : 0);
                const int next = x + k;
                // ESC[nX does not advance the cursor, so the move past the run must pay off too.
                // For 20 blanks from column 10 without repeat, 5 + 5 beats 20. Only the erase is
                // added here; the next changed cell prices its own move.
                if (erase + MoveCost(FloorPosition{y, x}, y, next) < spaces && next < cols) {
                    result.bytes += erase;
                    cursor = FloorPosition{y, x};
                    x = next;
                    continue;
                }
                result.bytes += spaces;
                x += k;
            } else {
                result.bytes += SgrCost(attr ? &*attr : nullptr, cell.attr);
                attr = cell.attr;
                const long glyph = Utf8Length(cell.ch);
                const int width = (x + 1 < cols && after.at(y, x + 1).continuation) ? 2 : 1;
                int k = 1;
                if (useRepeat && width == 1) {
                    while (x + k < cols && diff[x + k] && after.at(y, x + k).ch == cell.ch &&
                           after.at(y, x + k).attr == cell.attr) {
                        ++k;
                    }
                }
                // The first glyph is written in full, then repeated by sequence or by hand,
                // whichever is shorter: ten 3-byte glyphs cost 3 + 4 bytes with useRepeat.
                result.bytes +=
                    k > 1 ? glyph + std::min(3 + Digits(k - 1), glyph * (k - 1)) : glyph;
                x += k * width;
            }
            // After the last column the cursor may be waiting to wrap, so its position counts as
            // unknown and the next move is absolute.
            cursor = x < cols ? std::optional<FloorPosition>(FloorPosition{y, x}) : std::nullopt;
        }
    }
    if (endCursor) result.bytes += MoveCost(cursor, endCursor->row, endCursor->col);
    return result;
}

}  // namespace tavix::bench
