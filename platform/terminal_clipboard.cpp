// The OSC 52 write: code page 437 to UTF-8, then base64, in the clipboard
// selection ("c"), ended by ST.
#include "platform/terminal_clipboard.h"

#include <cstdint>

#include "platform/cp437.h"

namespace tavix::platform::terminal {
namespace {

// Builds a complete clipboard sequence in memory and appends it to the caller's string. The text
// is first converted whole to UTF-8, because the size limit applies to the encoded result, and
// only then wrapped in the start and end sequences. A refused write leaves the caller's string
// untouched.
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kWriteStart[] = "\x1b]52;c;";
constexpr char kWriteEnd[] = "\x1b\\";
// Not base64: kitty empties the clipboard instead of appending to it, and
// other terminals ignore the write.
constexpr char kReset[] = "\x1b]52;c;!\x1b\\";

void AppendBase64(std::string& out, const std::string& bytes) {
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = static_cast<uint8_t>(bytes[i]) << 16 |
                           static_cast<uint8_t>(bytes[i + 1]) << 8 |
                           static_cast<uint8_t>(bytes[i + 2]);
        out += kBase64[v >> 18];
        out += kBase64[(v >> 12) & 63];
        out += kBase64[(v >> 6) & 63];
        out += kBase64[v & 63];
    }
    const size_t left = bytes.size() - i;
    if (left == 0) return;
    // The missing bytes count as zero and '=' pads the group to four characters: "M" gives "TQ=="
    // and "Ma" gives "TWE=".
    uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
    if (left == 2) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    out += kBase64[v >> 18];
    out += kBase64[(v >> 12) & 63];
    out += left == 2 ? kBase64[(v >> 6) & 63] : '=';
    out += '=';
}

}  // namespace

bool AppendClipboardWrite(std::string& out, const char* text, size_t length, ClipboardWrites how) {
    if (how == ClipboardWrites::kNone) return false;
    std::string utf8;
    utf8.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        const uint8_t ch = static_cast<uint8_t>(text[i]);
        if (ch == '\n' || ch == '\r' || ch == '\t') {
            utf8 += static_cast<char>(ch);
        } else {
            AppendCp437Utf8(utf8, ch);
        }
    }
    // Base64 length, rounded up to whole groups: 786432 UTF-8 bytes just fit, one more gives
    // 1048580 and is refused. Testing before the first append keeps out unchanged on failure.
    if ((utf8.size() + 2) / 3 * 4 > kMaxClipboardPayload) return false;
    if (how == ClipboardWrites::kOsc52Replace) out += kReset;
    out += kWriteStart;
    AppendBase64(out, utf8);
    out += kWriteEnd;
    return true;
}

}  // namespace tavix::platform::terminal
