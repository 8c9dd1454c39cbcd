// Tokenizer of the resource script. Scripts are UTF-8; the text of strings
// is turned into code page 437, the character set of the screen, so that
// box-drawing and other PC characters can be written as themselves.
#include "tools/rc/script_lexer.h"

#include <cstdio>

#include "platform/cp437.h"

namespace tavix::rc {
namespace {

// Turns the script text into a flat list of tokens in one left-to-right pass. run() alternates
// between skipping blanks and comments and lexing one token, whose kind is chosen by its first
// byte. Text is consumed only through advance(), which keeps the line and column for messages and
// closes a directive when its newline goes by. The first error throws ScriptError, so a caller
// gets the whole list or nothing. Describe and FormatError supply the wording for messages about
// tokens and positions.
constexpr int64_t kMaxNumber = 0xFFFFFFFFLL;

// Good for one run: run() moves the token list out. The script is held as a view, so its text must
// outlive the lexer.
class Lexer {
  public:
    explicit Lexer(std::string_view text) : text_(text) {}

    std::vector<Token> run() {
        // Editors that write a byte-order mark hide it; skipping it would
        // make the script's first column mean different bytes to different
        // tools, so it is refused where it stands.
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") {
            fail(pos_, "the script starts with a UTF-8 byte-order mark; save it without one");
        }
        while (true) {
            skipSpaceAndComments();
            if (atEnd()) break;
            lexToken();
        }
        // A directive on a last line without a newline is closed here, so the parser finds the
        // same end token either way.
        if (inDirective_) push(TokenKind::kEndDirective, pos_);
        push(TokenKind::kEnd, pos_);
        return std::move(tokens_);
    }

  private:
    bool atEnd() const { return index_ >= text_.size(); }
    char peek(size_t ahead = 0) const {
        // Past the end this gives '\0', which matches no digit, letter or quote, so scanning loops
        // stop by themselves. A NUL byte in the script looks the same; only atEnd() tells them
        // apart.
        return index_ + ahead < text_.size() ? text_[index_ + ahead] : '\0';
    }

    // Advances one byte; columns count characters, not the continuation
    // bytes of UTF-8.
    void advance() {
        // There is no bounds check here: callers must know that a byte is left.
        char c = text_[index_++];
        if (c == '\n') {
            // A directive ends at its own line's end, where a message about
            // what is missing from it belongs.
            if (inDirective_) {
                inDirective_ = false;
                push(TokenKind::kEndDirective, pos_);
            }
            ++pos_.line;
            pos_.column = 1;
            lineHasToken_ = false;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            // For example, a character stored as C3 A9 moves the column once: A9 & C0 is 80, so
            // the second byte is not counted.
            ++pos_.column;
        }
    }

    [[noreturn]] void fail(SourcePos at, const std::string& message) {
        throw ScriptError(at, message);
    }

    void push(TokenKind kind, SourcePos at, std::string text = {}, int64_t value = 0) {
        tokens_.push_back(Token{kind, std::move(text), value, at});
    }

    void skipSpaceAndComments() {
        while (!atEnd()) {
            char c = peek();
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
                advance();
            } else if (c == '/' && peek(1) == '/') {
                while (!atEnd() && peek() != '\n') advance();
            } else if (c == '/' && peek(1) == '*') {
                // Kept so that an unterminated comment is reported where it opens, not at the end
                // of the file.
                SourcePos start = pos_;
                advance();
                advance();
                while (!(peek() == '*' && peek(1) == '/')) {
                    if (atEnd()) fail(start, "unterminated comment");
                    advance();
                }
                advance();
                advance();
            } else {
                return;
            }
        }
    }

    static bool NameStart(char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    }
    // Names are ASCII only; an accented letter outside a string ends the name and is then refused
    // as an unexpected byte.
    static bool NameChar(char c) { return NameStart(c) || (c >= '0' && c <= '9'); }
    // The digit's value, or -1 for anything else, including the '\0' that peek() gives at the end.
    static int HexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    void lexToken() {
        // A copy, because pos_ moves on while the token is read and messages should point at its
        // start.
        const SourcePos at = pos_;
        const char c = peek();
        const bool first = !lineHasToken_;
        lineHasToken_ = true;
        if (NameStart(c)) {
            std::string name;
            while (NameChar(peek())) {
                name += peek();
                advance();
            }
            push(TokenKind::kName, at, std::move(name));
            return;
        }
        if (c >= '0' && c <= '9') {
            lexNumber(at);
            return;
        }
        if (c == '"') {
            lexString(at);
            return;
        }
        if (c == '#') {
            if (!first) fail(at, "a directive must start its line");
            advance();
            inDirective_ = true;
            push(TokenKind::kDirective, at);
            return;
        }
        TokenKind kind;
        switch (c) {
            case ',':
                kind = TokenKind::kComma;
                break;
            case '{':
                kind = TokenKind::kBegin;
                break;
            case '}':
                kind = TokenKind::kEndBrace;
                break;
            case '(':
                kind = TokenKind::kOpenParen;
                break;
            case ')':
                kind = TokenKind::kCloseParen;
                break;
            case '|':
                kind = TokenKind::kPipe;
                break;
            case '+':
                kind = TokenKind::kPlus;
                break;
            case '-':
                kind = TokenKind::kMinus;
                break;
            case '~':
                kind = TokenKind::kTilde;
                break;
            case '=':
                kind = TokenKind::kEquals;
                break;
            // fail() does not return, so kind is set whenever control reaches the push below the
            // switch.
            default: {
                char what[48];
                unsigned char u = static_cast<unsigned char>(c);
                if (u >= 0x20 && u < 0x7F) {
                    std::snprintf(what, sizeof what, "unexpected character '%c'", c);
                } else {
                    std::snprintf(what, sizeof what, "unexpected byte 0x%02X", u);
                }
                fail(at, what);
            }
        }
        // Every kind chosen in the switch is a single byte long, so one step passes it.
        advance();
        push(kind, at);
    }

    // Reads an unsigned number; a minus sign is a token of its own, applied by the expression
    // parser. A leading zero does not mean octal: "010" is ten.
    void lexNumber(SourcePos at) {
        int64_t value = 0;
        if (peek() == '0' && (peek(1) == 'x' || peek(1) == 'X')) {
            advance();
            advance();
            if (HexDigit(peek()) < 0) fail(at, "expected hexadecimal digits after \"0x\"");
            while (HexDigit(peek()) >= 0) {
                value = value * 16 + HexDigit(peek());
                // Tested after each digit: the value before a step is at most 32 bits wide, so
                // times 16 plus 15 stays far inside int64_t however many digits follow.
                if (value > kMaxNumber) fail(at, "number too large");
                advance();
            }
        } else {
            while (peek() >= '0' && peek() <= '9') {
                value = value * 10 + (peek() - '0');
                if (value > kMaxNumber) fail(at, "number too large");
                advance();
            }
        }
        // The suffixes of C constants are accepted and mean nothing.
        while (peek() == 'L' || peek() == 'l' || peek() == 'U' || peek() == 'u') advance();
        // Without this, "12ab" would split into the number 12 and the name "ab", and the mistake
        // would surface later, if at all.
        if (NameChar(peek())) fail(pos_, "expected the end of the number");
        push(TokenKind::kNumber, at, {}, value);
    }

    // One UTF-8 character at the cursor as a code-page-437 byte.
    uint8_t lexCharacter() {
        const SourcePos at = pos_;
        const auto lead = static_cast<unsigned char>(peek());
        char32_t code;
        int more;
        // ASCII bytes, control characters included, pass through unchanged and skip the code page
        // lookup.
        if (lead < 0x80) {
            advance();
            return lead;
        } else if ((lead & 0xE0) == 0xC0) {
            code = lead & 0x1F;
            more = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            code = lead & 0x0F;
            more = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            code = lead & 0x07;
            more = 3;
        } else {
            fail(at, "text is not UTF-8");
        }
        advance();
        for (int i = 0; i < more; ++i) {
            const auto next = static_cast<unsigned char>(peek());
            // A sequence cut short or broken is reported at its lead byte, where the character
            // begins.
            if (atEnd() || (next & 0xC0) != 0x80) fail(at, "text is not UTF-8");
            // Each continuation byte adds six bits. For E2 94 80 the code goes from 2 to 2 * 64 +
            // 20 = 148, then to 148 * 64 + 0 = 9472, which is U+2500, a box-drawing line.
            code = (code << 6) | (next & 0x3F);
            advance();
        }
        int byte = platform::UnicodeToCp437(code);
        if (byte < 0) {
            char what[64];
            std::snprintf(what, sizeof what, "character U+%04X has no code page 437 form",
                          static_cast<unsigned>(code));
            fail(at, what);
        }
        return static_cast<uint8_t>(byte);
    }

    // Collects the string's bytes up to the closing quote. The result may hold NUL bytes, from
    // "\0" for one, so its length must come from the std::string and not from a terminator.
    void lexString(SourcePos at) {
        advance();  // the opening quote
        std::string bytes;
        while (true) {
            // A string stays on one line. Stopping at '\r' as well keeps the error the same in
            // files with CRLF line ends.
            if (atEnd() || peek() == '\n' || peek() == '\r') fail(at, "unterminated string");
            char c = peek();
            if (c == '"') {
                advance();
                // The quote just passed closes the string unless another follows at once: "a""b"
                // is one string holding a"b, whereas "a" "b" with a space gives two tokens.
                if (peek() != '"') break;  // "" stands for one quote
                bytes += '"';
                advance();
            } else if (c == '\\') {
                // An escape yields its byte directly, without conversion: "\xC4" is byte C4 of
                // code page 437, not the character U+00C4.
                bytes += static_cast<char>(lexEscape());
            } else {
                bytes += static_cast<char>(lexCharacter());
            }
        }
        push(TokenKind::kString, at, std::move(bytes));
    }

    uint8_t lexEscape() {
        const SourcePos at = pos_;
        advance();  // the backslash
        char c = peek();
        // At the end of the text c is '\0', which would otherwise be reported as an unknown
        // escape.
        if (atEnd()) fail(at, "unterminated string");
        switch (c) {
            case 'n':
                advance();
                return '\n';
            case 't':
                advance();
                return '\t';
            case 'r':
                advance();
                return '\r';
            case 'a':
                advance();
                return '\a';
            // Takes the one digit only, not a C octal escape: "\012" is a NUL followed by the
            // characters 1 and 2.
            case '0':
                advance();
                return '\0';
            case '\\':
                advance();
                return '\\';
            case '"':
                advance();
                return '"';
            // Takes exactly two digits, where C would take as many as follow: "\x41B" is byte 41
            // and then the letter B.
            case 'x': {
                advance();
                int high = HexDigit(peek());
                // A bad first digit makes low -1 as well, so the single test below covers both
                // digits.
                int low = high >= 0 ? HexDigit(peek(1)) : -1;
                if (low < 0) fail(at, "expected two hexadecimal digits after \"\\x\"");
                advance();
                advance();
                return static_cast<uint8_t>(high * 16 + low);
            }
            default:
                fail(at, "unknown escape in string");
        }
    }

    std::string_view text_;
    size_t index_ = 0;
    SourcePos pos_;
    bool inDirective_ = false;
    bool lineHasToken_ = false;
    std::vector<Token> tokens_;
};

}  // namespace

std::vector<Token> Tokenize(std::string_view script) {
    return Lexer(script).run();
}

// Numbers are shown in decimal however they were written, so 0x10 appears as "number 16". The
// contents of a string are left out.
std::string Describe(const Token& token) {
    switch (token.kind) {
        case TokenKind::kEnd:
            return "end of file";
        case TokenKind::kName:
            return "\"" + token.text + "\"";
        case TokenKind::kNumber:
            return "number " + std::to_string(token.value);
        case TokenKind::kString:
            return "a string";
        case TokenKind::kComma:
            return "\",\"";
        case TokenKind::kBegin:
            return "\"{\"";
        case TokenKind::kEndBrace:
            return "\"}\"";
        case TokenKind::kOpenParen:
            return "\"(\"";
        case TokenKind::kCloseParen:
            return "\")\"";
        case TokenKind::kPipe:
            return "\"|\"";
        case TokenKind::kPlus:
            return "\"+\"";
        case TokenKind::kMinus:
            return "\"-\"";
        case TokenKind::kTilde:
            return "\"~\"";
        case TokenKind::kEquals:
            return "\"=\"";
        case TokenKind::kDirective:
            return "\"#\"";
        case TokenKind::kEndDirective:
            return "end of line";
    }
    // Reached only if the kind is none of the enumerators.
    return "?";
}

std::string FormatError(const std::string& file, SourcePos pos, const std::string& message) {
    return file + ":" + std::to_string(pos.line) + ":" + std::to_string(pos.column) +
           ": error: " + message;
}

}  // namespace tavix::rc
