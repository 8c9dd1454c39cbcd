// examples/editor: reading and writing text files (see text_file.h).
#include "text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "tavix.h"

namespace editor {
namespace {

// Decodes the UTF-8 character at bytes[i]; its length, or 0 when malformed.
size_t DecodeUtf8(const std::string& bytes, size_t i, uint32_t& code) {
    const uint8_t b = static_cast<uint8_t>(bytes[i]);
    // C0 and C1 get 0 because they could start only overlong forms, and 80 to BF because they
    // continue a character. ASCII gets 0 too, so the caller must handle bytes below 80h first.
    const size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
    if (length == 0 || b > 0xF4 || i + length > bytes.size()) return 0;
    // The mask keeps the lead byte's payload bits: 1Fh for two bytes, 0Fh for three, 07h for four.
    // C3 BC gives 3, then 3 << 6 | 3Ch = FCh, which is ü.
    code = b & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        const uint8_t c = static_cast<uint8_t>(bytes[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        code = (code << 6) | (c & 0x3F);
    }
    // The least code that needs each length, indexed by the length. E0 80 AF would decode to 2Fh,
    // below 800h, and is refused as overlong.
    static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

std::string Describe(const std::string& path, const char* what, int error) {
    return "Cannot " + std::string(what) + " " + path + ": " + std::strerror(error) + ".";
}

// Every line feed has a carriage return before it, and there is one.
bool EveryLineEndsInCrLf(const std::string& bytes) {
    // Stays false for a file without a line feed, which then counts as kLf and keeps a lone CR.
    bool any = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n') continue;
        if (i == 0 || bytes[i - 1] != '\r') return false;
        any = true;
    }
    return any;
}

// write may take only part of the bytes, so the loop goes on from done. On false errno holds the
// reason; a write of 0 bytes sets none, so EIO is put there.
bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

// On false, text may hold what was converted before the refused byte, so use it only after true.
bool BytesToText(const std::string& bytes, std::string& text, LineEnds& ends, std::string& reason) {
    ends = EveryLineEndsInCrLf(bytes) ? LineEnds::kCrLf : LineEnds::kLf;
    text.clear();
    for (size_t i = 0; i < bytes.size();) {
        const uint8_t b = static_cast<uint8_t>(bytes[i]);
        if (b == 0) {
            reason = "it holds a NUL byte (is it a binary file?)";
            return false;
        }
        // Only the CR directly before a line feed is dropped: "a\r\r\n" becomes "a\r\n" and comes
        // back whole. For a CR at the very end, bytes[i + 1] is the string's terminating NUL, so
        // looking ahead stays in bounds.
        if (b < 0x80) {
            // CR LF is one line end when every line ends so.
            if (!(ends == LineEnds::kCrLf && b == '\r' && bytes[i + 1] == '\n')) {
                text += static_cast<char>(b);
            }
            ++i;
            continue;
        }
        uint32_t code = 0;
        const size_t length = DecodeUtf8(bytes, i, code);
        // The -1 sends a malformed sequence through the same refusal as an unshowable character;
        // length then picks the reason.
        const int ch = length ? UnicodeToCodePage437(code) : -1;
        // Below 80h the code page shows pictures of control bytes, which
        // would be written back as the control bytes themselves.
        if (ch < 0x80) {
            reason =
                length ? "it holds characters code page 437 cannot show" : "it is not UTF-8 text";
            return false;
        }
        text += static_cast<char>(ch);
        i += length;
    }
    return true;
}

std::string TextToBytes(const std::string& text, LineEnds ends) {
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        const uint8_t ch = static_cast<uint8_t>(c);
        if (ch < 0x80) {
            if (ch == '\n' && ends == LineEnds::kCrLf) bytes += '\r';
            bytes += c;
        } else {
            char glyph[4];
            bytes.append(glyph, static_cast<size_t>(CodePage437ToUtf8(ch, glyph)));
        }
    }
    return bytes;
}

bool LoadTextFile(const std::string& path, std::string& text, LineEnds& ends,
                  std::string& message) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        message = Describe(path, "open", errno);
        return false;
    }
    std::string bytes;
    char buffer[8192];
    // At most three bytes of UTF-8 make one character the control holds,
    // so a file longer than that cannot fit whatever it holds.
    const size_t limit = 3 * kMaxText;
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            message = Describe(path, "read", errno);
            close(fd);
            return false;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
        // Stopping here keeps a huge file from being read into memory whole; at most one buffer
        // goes past the limit.
        if (bytes.size() > limit) break;
    }
    close(fd);
    const std::string tooLarge = "Cannot open " + path + ": it is too large (the editor holds " +
                                 std::to_string(kMaxText) + " characters).";
    if (bytes.size() > limit) {
        message = tooLarge;
        return false;
    }
    std::string reason;
    if (!BytesToText(bytes, text, ends, reason)) {
        message = "Cannot open " + path + ": " + reason + ".";
        return false;
    }
    // This check counts characters after conversion, so a file of more than kMaxText bytes still
    // fits when dropped CRs and multi-byte characters shrink it enough.
    if (text.size() > kMaxText) {
        message = tooLarge;
        return false;
    }
    return true;
}

bool SaveTextFile(const std::string& path, const std::string& text, LineEnds ends,
                  std::string& message) {
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // The temporary file shares the target's directory because rename cannot cross file systems.
    // For "a/b.txt" the template is "a/.b.txt.XXXXXX", and mkstemp fills in the X's.
    std::string temp = (slash == std::string::npos ? "" : dir) + "." + base + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        message = Describe(path, "save", errno);
        return false;
    }
    // A new file gets the permissions the umask gives; an existing one
    // keeps its own.
    struct stat original;
    mode_t mode = 0666;
    if (stat(path.c_str(), &original) == 0) {
        mode = original.st_mode & 07777;
    } else {
        // umask returns the old mask only while setting a new one, so it is set to 0 and put
        // straight back. A mask of 022 makes the mode 0644.
        const mode_t mask = umask(0);
        umask(mask);
        mode &= ~mask;
    }
    // The data is forced to disk before the rename, so the file's name is not moved to content
    // still waiting to be written.
    const bool written =
        WriteAll(fd, TextToBytes(text, ends)) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
    // Kept because the close below may overwrite errno.
    const int writeError = errno;
    if (close(fd) != 0 && written) {
        message = Describe(path, "save", errno);
        unlink(temp.c_str());
        return false;
    }
    // After a failed write the rename is skipped, so the original stays as it was and the
    // temporary file is removed.
    if (!written || rename(temp.c_str(), path.c_str()) != 0) {
        message = Describe(path, "save", written ? errno : writeError);
        unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace editor
