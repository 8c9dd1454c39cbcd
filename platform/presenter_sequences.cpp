// The presenter's control sequences: the shortest SGR change, the cheapest
// cursor move, a cell, a repeat and the erases. Each appends its bytes and
// moves the pen on as the terminal does, so that a caller can price a choice
// by running it on a copy of the pen.
#include <string>

#include "platform/presenter.h"

namespace tavix::platform {
namespace {

void AppendNumber(std::string& out, unsigned value) {
    char digits[10];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    while (n) out += digits[--n];
}

// CSI, the count unless it is 1 (the default), and the final byte.
void AppendCounted(std::string& out, unsigned count, char final) {
    out += "\x1b[";
    if (count != 1) AppendNumber(out, count);
    out += final;
}

// Collects SGR parameters into one sequence.
class SgrBuilder {
  public:
    explicit SgrBuilder(std::string& out) : out_(out) {}
    void add(unsigned parameter) {
        out_ += first_ ? "\x1b[" : ";";
        first_ = false;
        AppendNumber(out_, parameter);
    }
    void finish() {
        out_ += first_ ? "\x1b[m" : "m";
        first_ = false;
    }

  private:
    std::string& out_;
    bool first_ = true;
};

}  // namespace

void Presenter::appendRendition(Pen& pen, const Rendition& wanted, std::string& out) const {
    if (pen.renditionKnown && pen.rendition == wanted) return;
    // A reset naming every part, and (when the pen is known) the parts that
    // changed; the shorter goes out.
    std::string reset;
    {
        SgrBuilder sgr(reset);
        if (!options_.monochrome) {
            sgr.add(0);
            sgr.add(wanted.foreground);
            sgr.add(wanted.background);
            if (wanted.blink) sgr.add(5);
        } else if (wanted.bold || wanted.underline || wanted.blink || wanted.reverse) {
            sgr.add(0);
            if (wanted.bold) sgr.add(1);
            if (wanted.underline) sgr.add(4);
            if (wanted.blink) sgr.add(5);
            if (wanted.reverse) sgr.add(7);
        }
        sgr.finish();
    }
    if (pen.renditionKnown) {
        const Rendition& was = pen.rendition;
        std::string delta;
        SgrBuilder sgr(delta);
        if (wanted.foreground != was.foreground) sgr.add(wanted.foreground);
        if (wanted.background != was.background) sgr.add(wanted.background);
        if (wanted.bold != was.bold) sgr.add(wanted.bold ? 1 : 22);
        if (wanted.underline != was.underline) sgr.add(wanted.underline ? 4 : 24);
        if (wanted.blink != was.blink) sgr.add(wanted.blink ? 5 : 25);
        if (wanted.reverse != was.reverse) sgr.add(wanted.reverse ? 7 : 27);
        sgr.finish();
        if (delta.size() <= reset.size()) reset.swap(delta);
    }
    out += reset;
    pen.rendition = wanted;
    pen.renditionKnown = true;
}

void Presenter::appendMove(Pen& pen, int row, int col, std::string& out) const {
    if (pen.row == row && pen.col == col) return;
    std::string best = "\x1b[";
    if (row != 0 || col != 0) AppendNumber(best, static_cast<unsigned>(row + 1));
    if (col != 0) {
        best += ';';
        AppendNumber(best, static_cast<unsigned>(col + 1));
    }
    best += 'H';
    auto consider = [&best](const std::string& candidate) {
        if (candidate.size() < best.size()) best = candidate;
    };
    if (pen.row >= 0 && pen.col >= 0) {
        std::string candidate;
        if (pen.row == row) {
            candidate = "\x1b[";
            AppendNumber(candidate, static_cast<unsigned>(col + 1));
            candidate += 'G';
            consider(candidate);
            const int distance = col - pen.col;
            candidate.clear();
            if (distance == -1) {
                candidate = "\b";
            } else {
                AppendCounted(candidate, static_cast<unsigned>(distance > 0 ? distance : -distance),
                              distance > 0 ? 'C' : 'D');
            }
            consider(candidate);
            if (col == 0) consider("\r");
        } else if (pen.col == col) {
            const int distance = row - pen.row;
            candidate.clear();
            if (distance == 1) {
                candidate = "\n";
            } else {
                AppendCounted(candidate, static_cast<unsigned>(distance > 0 ? distance : -distance),
                              distance > 0 ? 'B' : 'A');
            }
            consider(candidate);
        } else if (col == 0 && row == pen.row + 1) {
            consider("\r\n");
        }
    }
    out += best;
    pen.row = row;
    pen.col = col;
}

void Presenter::appendCell(Pen& pen, Cell visual, std::string& out) const {
    if (IsBlank(visual)) {
        appendRendition(pen, blankRendition(pen, visual), out);
        out += ' ';
    } else {
        appendRendition(pen, renditionOf(visual), out);
        const Glyph& glyph = glyphs_[CellChar(visual)];
        if (!options_.utf8) {
            // A blank is a blank in either set; a glyph may need the other.
            const Charset wanted = glyph.lineDrawing ? Charset::kLineDrawing : Charset::kAscii;
            if (pen.charset != wanted) out += glyph.lineDrawing ? "\x1b(0" : "\x1b(B";
            pen.charset = wanted;
        }
        out.append(glyph.bytes, glyph.length);
    }
    if (pen.col + 1 < columns_) {
        ++pen.col;
    } else {
        pen.row = pen.col = -1;  // pending wrap: the position is not trusted
    }
}

void Presenter::appendRepeat(Pen& pen, int count, std::string& out) const {
    AppendCounted(out, static_cast<unsigned>(count), 'b');
    if (pen.col + count < columns_) {
        pen.col += count;
    } else {
        pen.row = pen.col = -1;
    }
}

void Presenter::AppendErase(int count, std::string& out) {
    AppendCounted(out, static_cast<unsigned>(count), 'X');
}

void Presenter::AppendEraseLine(std::string& out) {
    out += "\x1b[K";
}

}  // namespace tavix::platform
