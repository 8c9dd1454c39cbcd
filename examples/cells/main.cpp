// cells: starts the window system on the terminal machine and shows what
// the video driver can put into cells: boxes of the three styles, spans
// with hot keys, all 16 foreground and 8 background colours, and the code
// page 437 glyphs. It ends on any key.
//
// The layout follows the screen: at 80x25 everything fits with one row per
// background colour; larger screens get larger boxes and colour samples.
// The glyph table keeps to the right-hand 34 columns.

#include <algorithm>
#include <cstring>

#include "tavix.h"

namespace {

constexpr BYTE kTitleAttr = 0x70;
constexpr BYTE kLabelAttr = 0x0E;
constexpr BYTE kTextAttr = 0x07;
constexpr int kGlyphTableWidth = 34;  // row label, then 16 glyphs two columns apart

const char kHexDigits[] = "0123456789ABCDEF";

// Where the parts go on a screen of the given size.
struct Layout {
    int rows;
    int cols;
    int leftRight;  // last column of the left-hand area
    int boxTop, boxBottom, boxWidth;
    int hotkeyRow;
    int colourTop, colourRowHeight, colourCellWidth;
    int glyphLeft, glyphTop;

    Layout(int screenRows, int screenCols) : rows(screenRows), cols(screenCols) {
        leftRight = std::max(cols - kGlyphTableWidth - 3, 20);
        boxTop = 2;
        boxBottom = boxTop + std::max(2, rows / 8 - 1);
        boxWidth = std::max(5, (leftRight - 3) / 3);
        hotkeyRow = boxBottom + 2;
        colourTop = hotkeyRow + 4;
        colourRowHeight = std::clamp((rows - colourTop - 3) / 8, 1, 3);
        colourCellWidth = std::max(2, (leftRight - 1) / 16);
        glyphLeft = cols - kGlyphTableWidth;
        glyphTop = 2;
    }
};

void DrawTitle(const Layout& layout) {
    FillSpan(0, 0, layout.cols - 1, kTitleAttr, ' ');
    WriteString(0, 1, "tavix cells: boxes, hot keys, colours and code page 437", kTitleAttr);
    FillSpan(layout.rows - 1, 0, layout.cols - 1, kTitleAttr, ' ');
    WriteString(layout.rows - 1, 1, "Press any key to end.", kTitleAttr);
}

void DrawBoxes(const Layout& layout) {
    static const char* const kNames[] = {"single line", "double line", "plain"};
    static const BYTE kAttrs[] = {0x1F, 0x2F, 0x4E};
    for (int style = 0; style < 3; ++style) {
        const int left = 1 + style * (layout.boxWidth + 1);
        const int right = left + layout.boxWidth - 1;
        FillBlock(layout.boxTop + 1, left + 1, layout.boxBottom - 1, right - 1, kAttrs[style]);
        DrawBox(layout.boxTop, left, layout.boxBottom, right, kAttrs[style], style);
        // The name is centred inside and cut at the right border.
        const int middle = (layout.boxTop + layout.boxBottom) / 2;
        const int length = static_cast<int>(std::strlen(kNames[style]));
        const int start = left + std::max(1, (layout.boxWidth - length) / 2);
        WriteSpan(middle, start, right - 1, kAttrs[style], kNames[style]);
    }
}

void DrawHotkeySpans(const Layout& layout) {
    // A menu bar: the letter after '~' shows with the intensity bit flipped.
    FillSpan(layout.hotkeyRow, 1, layout.leftRight, kTitleAttr, ' ');
    WriteStringWithHotkeys(layout.hotkeyRow, 2, "~File  ~Edit  ~Search  ~Window  ~Help",
                           kTitleAttr);
    // The same through the span writer, stopped at the span's end column.
    FillSpan(layout.hotkeyRow + 1, 1, layout.leftRight, 0x1F, ' ');
    WriteSpan(layout.hotkeyRow + 1, 2, layout.leftRight, 0x1F,
              "~Restore ~Move ~Size Mi~nimize Ma~ximize");
}

void DrawColours(const Layout& layout) {
    WriteString(layout.colourTop - 1, 1, "16 foregrounds on 8 backgrounds", kLabelAttr);
    for (int background = 0; background < 8; ++background) {
        for (int line = 0; line < layout.colourRowHeight; ++line) {
            const int row = layout.colourTop + background * layout.colourRowHeight + line;
            for (int foreground = 0; foreground < 16; ++foreground) {
                const BYTE attr = static_cast<BYTE>((background << 4) | foreground);
                const int left = 1 + foreground * layout.colourCellWidth;
                FillSpan(row, left, left + layout.colourCellWidth - 1, attr, ' ');
                if (line == layout.colourRowHeight / 2) {
                    WriteCell(row, left + layout.colourCellWidth / 2, kHexDigits[foreground], attr);
                }
            }
        }
    }
    const int below = layout.colourTop + 8 * layout.colourRowHeight + 1;
    WriteString(below, 1, "blinking", 0x8F);
    WriteString(below, 11, "bright on red", 0x4F);
}

void DrawGlyphs(const Layout& layout) {
    WriteString(layout.glyphTop - 1, layout.glyphLeft, "Code page 437", kLabelAttr);
    for (int column = 0; column < 16; ++column) {
        WriteCell(layout.glyphTop, layout.glyphLeft + 2 + column * 2, kHexDigits[column],
                  kLabelAttr);
    }
    for (int high = 0; high < 16; ++high) {
        const int row = layout.glyphTop + 1 + high;
        WriteCell(row, layout.glyphLeft, kHexDigits[high], kLabelAttr);
        for (int low = 0; low < 16; ++low) {
            WriteCell(row, layout.glyphLeft + 2 + low * 2, static_cast<BYTE>(high * 16 + low),
                      kTextAttr);
        }
    }
}

// Waits for a key and takes it. The program runs on a terminal whatever its
// standard input and output are: without one it never gets this far.
void WaitForAnyKey() {
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0) && msg.message != WM_CHAR) {
    }
}

}  // namespace

int main() {
    InitWindowSystem();
    const Layout layout(GetScreenRows(), GetScreenCols());
    ClearScreen(kTextAttr);
    DrawTitle(layout);
    DrawBoxes(layout);
    DrawHotkeySpans(layout);
    DrawColours(layout);
    DrawGlyphs(layout);
    WaitForAnyKey();
    // The exit handlers shut the window system down and give the terminal back.
    return 0;
}
