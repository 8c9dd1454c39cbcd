// The line-drawing and ASCII stand-ins for the code page 437 glyphs.
#include "platform/cp437_ascii.h"

namespace tavix::platform {
namespace {

// One character per byte for 00h-1Fh and 7Fh-FFh: the stand-in, or the
// line-drawing final byte where kHighLineDrawn has an 'L'.
constexpr char kControls[] = " oo+`++*ooomfdd*><|!PS-|^v><L-^v";
constexpr char kHigh[] =
    "^"                  // 7F house
    "CueaaaaceeeiiiAA"   // 80-8F
    "EeEooouuyOUc}YPf"   // 90-9F (9C pound: line-drawing)
    "aiounNao?--//!<>"   // A0-AF
    "aaaxuuukkuxkjjjk"   // B0-BF
    "mvwtqnttmlvwtqnv"   // C0-CF
    "vwwmmllnnjl#####"   // D0-DF
    "asG{SsutFOOd8fen"   // E0-EF (E3 pi: line-drawing)
    "=gzy||/~f~~vn2# ";  // F0-FF
// Which of kHigh's entries come from the line-drawing set.
constexpr char kHighLineDrawn[] =
    " "
    "                "
    "            L   "
    "                "
    "LLLLLLLLLLLLLLLL"
    "LLLLLLLLLLLLLLLL"
    "LLLLLLLLLLL     "
    "   L            "
    " LLL    LLL     ";
static_assert(sizeof kControls == 33 && sizeof kHigh == 130 && sizeof kHighLineDrawn == 130);

}  // namespace

AsciiGlyph Cp437ToAscii(uint8_t ch) {
    if (ch < 0x20) return {kControls[ch], ch == 0x04};  // the diamond
    if (ch < 0x7F) return {static_cast<char>(ch), false};
    const int i = ch - 0x7F;
    return {kHigh[i], kHighLineDrawn[i] == 'L'};
}

}  // namespace tavix::platform
