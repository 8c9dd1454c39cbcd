// The presenter's rules (listed in presenter.h): cell runs, SGR changes,
// code page 437 as UTF-8, the mouse text cursor and the hardware cursor.
#include "platform/presenter.h"

#include <cstring>

#include "platform/cp437.h"
#include "platform/cp437_ascii.h"

namespace tavix::platform {
namespace {

constexpr char kSyncBegin[] = "\x1b[?2026h";
constexpr char kSyncEnd[] = "\x1b[?2026l";
constexpr char kCursorShow[] = "\x1b[?25h";
constexpr char kCursorHide[] = "\x1b[?25l";
constexpr char kShapeBlock[] = "\x1b[1 q";
constexpr char kShapeUnderline[] = "\x1b[3 q";
constexpr char kLineDrawingSet[] = "\x1b(0";
constexpr char kAsciiSet[] = "\x1b(B";
// A start line with bit 5 set (20h and above) switches the cursor off.
constexpr uint8_t kCursorOffLine = 0x20;

void AppendNumber(std::string& out, unsigned value) {
    char digits[10];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    while (n) out += digits[--n];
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
    ~SgrBuilder() {
        if (!first_) out_ += 'm';
    }

  private:
    std::string& out_;
    bool first_ = true;
};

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
    charset_ = Charset::kUnknown;
}

void Presenter::emitGlyph(uint8_t ch, std::string& out) {
    const Glyph& glyph = glyphs_[ch];
    if (!options_.utf8) {
        const Charset wanted = glyph.lineDrawing ? Charset::kLineDrawing : Charset::kAscii;
        if (charset_ != wanted) out += glyph.lineDrawing ? kLineDrawingSet : kAsciiSet;
        charset_ = wanted;
    }
    out.append(glyph.bytes, glyph.length);
}

void Presenter::forget() {
    valid_ = false;
    renditionKnown_ = false;
    termRow_ = termCol_ = -1;
    shape_ = Shape::kUnknown;
    visibility_ = Visibility::kUnknown;
    charset_ = Charset::kUnknown;
}

void Presenter::setMonochrome(bool monochrome) {
    if (options_.monochrome == monochrome) return;
    options_.monochrome = monochrome;
    valid_ = false;
    renditionKnown_ = false;
}

Presenter::Rendition Presenter::renditionOf(uint8_t attr, bool& invisible) const {
    Rendition r;
    r.blink = (attr & 0x80) != 0;
    const uint8_t fg = attr & 0x07;
    const uint8_t bg = (attr >> 4) & 0x07;
    const bool bright = (attr & 0x08) != 0;
    invisible = false;
    if (!options_.monochrome) {
        r.foreground = static_cast<uint8_t>((bright ? 90 : 30) + kPcToAnsi[fg]);
        r.background = static_cast<uint8_t>(40 + kPcToAnsi[bg]);
        return r;
    }
    if (fg == 0 && bg == 7) {
        r.reverse = true;
        r.bold = bright;
    } else if (fg == 0) {
        // Black on anything but the reverse background shows nothing; the
        // cell is sent as a blank in the plain rendition.
        invisible = true;
        r.blink = false;
    } else {
        r.underline = (fg == 1);
        r.bold = bright;
    }
    return r;
}

void Presenter::emitRendition(const Rendition& wanted, std::string& out) {
    SgrBuilder sgr(out);
    const bool known = renditionKnown_;
    if (!known) sgr.add(0);
    if (!options_.monochrome) {
        if (!known || wanted.foreground != rendition_.foreground) sgr.add(wanted.foreground);
        if (!known || wanted.background != rendition_.background) sgr.add(wanted.background);
        if (known ? wanted.blink != rendition_.blink : wanted.blink) sgr.add(wanted.blink ? 5 : 25);
    } else {
        if (known ? wanted.bold != rendition_.bold : wanted.bold) sgr.add(wanted.bold ? 1 : 22);
        if (known ? wanted.underline != rendition_.underline : wanted.underline) {
            sgr.add(wanted.underline ? 4 : 24);
        }
        if (known ? wanted.blink != rendition_.blink : wanted.blink) sgr.add(wanted.blink ? 5 : 25);
        if (known ? wanted.reverse != rendition_.reverse : wanted.reverse) {
            sgr.add(wanted.reverse ? 7 : 27);
        }
    }
    rendition_ = wanted;
    renditionKnown_ = true;
}

void Presenter::emitMove(int row, int col, std::string& out) {
    out += "\x1b[";
    AppendNumber(out, static_cast<unsigned>(row + 1));
    out += ';';
    AppendNumber(out, static_cast<unsigned>(col + 1));
    out += 'H';
    termRow_ = row;
    termCol_ = col;
}

void Presenter::emitCells(const Frame& frame, std::string& out) {
    const bool mouse = frame.mouseShown && frame.mouseRow >= 0 && frame.mouseRow < rows_ &&
                       frame.mouseCol >= 0 && frame.mouseCol < columns_;
    for (int row = 0; row < rows_; ++row) {
        const size_t base = static_cast<size_t>(row) * columns_;
        const Cell* source = frame.cells + base;
        Cell* shown = shown_.data() + base;
        const bool mouseRow = mouse && frame.mouseRow == row;
        if (valid_ && !mouseRow && std::memcmp(source, shown, columns_ * sizeof(Cell)) == 0) {
            continue;
        }
        for (int col = 0; col < columns_; ++col) {
            Cell cell = source[col];
            if (mouseRow && col == frame.mouseCol) {
                cell = static_cast<Cell>((cell & frame.mouseAnd) ^ frame.mouseXor);
            }
            if (valid_ && shown[col] == cell) continue;
            if (termRow_ != row || termCol_ != col) emitMove(row, col, out);
            bool invisible = false;
            const Rendition rendition = renditionOf(CellAttr(cell), invisible);
            if (!renditionKnown_ || !(rendition == rendition_)) emitRendition(rendition, out);
            if (invisible) {
                out += ' ';  // a blank in either set
            } else {
                emitGlyph(CellChar(cell), out);
            }
            shown[col] = cell;
            if (col + 1 < columns_) {
                termCol_ = col + 1;
            } else {
                termRow_ = termCol_ = -1;  // pending wrap: the position is not trusted
            }
        }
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
    if (termRow_ != frame.cursorRow || termCol_ != frame.cursorCol) {
        emitMove(frame.cursorRow, frame.cursorCol, out);
    }
    const int start = frame.cursorStart & 0x1F;
    const int end = frame.cursorEnd & 0x1F;
    const Shape shape = (start * 2 <= end) ? Shape::kBlock : Shape::kUnderline;
    if (shape != shape_) out += (shape == Shape::kBlock) ? kShapeBlock : kShapeUnderline;
    shape_ = shape;
    if (visibility_ != Visibility::kShown) out += kCursorShow;
    visibility_ = Visibility::kShown;
}

void Presenter::present(const Frame& frame, std::string& out) {
    if (!frame.cells || frame.rows <= 0 || frame.columns <= 0) return;
    if (frame.rows != rows_ || frame.columns != columns_) {
        rows_ = frame.rows;
        columns_ = frame.columns;
        shown_.assign(static_cast<size_t>(rows_) * columns_, 0);
        valid_ = false;
    }
    const size_t start = out.size();
    if (options_.synchronizedUpdate) out += kSyncBegin;
    const size_t body = out.size();
    emitCells(frame, out);
    emitCursor(frame, out);
    valid_ = true;
    if (out.size() == body) {
        out.resize(start);  // nothing changed: not even the bracket goes out
    } else if (options_.synchronizedUpdate) {
        out += kSyncEnd;
    }
}

}  // namespace tavix::platform
