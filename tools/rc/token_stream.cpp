// Token look-ahead, keywords and constant expressions of the resource
// script.
#include "tools/rc/token_stream.h"

#include <cstring>

#include "tavix.h"

namespace tavix::rc {
namespace {

// Parentheses and unary operators nest at most this deep.
constexpr int kMaxExpressionDepth = 64;

struct NamedConstant {
    const char* name;
    int64_t value;
};

// The names a script may use without defining them: window styles, menu
// item flags and resource types.
constexpr NamedConstant kBuiltinConstants[] = {
    {"WS_BORDER", WS_BORDER},
    {"WS_DISABLED", WS_DISABLED},
    {"WS_HIDDEN", WS_HIDDEN},
    {"WS_MAXIMIZE", WS_MAXIMIZE},
    {"WS_SHADOW_ABOVELEFT", WS_SHADOW_ABOVELEFT},
    {"WS_SHADOW_BELOWLEFT", WS_SHADOW_BELOWLEFT},
    {"WS_SHADOW_ABOVERIGHT", WS_SHADOW_ABOVERIGHT},
    {"WS_CHILDLIKE", WS_CHILDLIKE},
    {"WS_CHILD", WS_CHILD},
    {"WS_MINIMIZEBOX", WS_MINIMIZEBOX},
    {"WS_MAXIMIZEBOX", WS_MAXIMIZEBOX},
    {"WS_VSCROLL", WS_VSCROLL},
    {"WS_HSCROLL", WS_HSCROLL},
    {"WS_SHADOW", WS_SHADOW},
    {"WS_MINIMIZE", WS_MINIMIZE},
    {"WS_CANACTIVATE", WS_CANACTIVATE},
    {"WS_SYSMENU", WS_SYSMENU},
    {"WS_SIZABLE", WS_SIZABLE},
    {"WS_MOVABLE", WS_MOVABLE},
    {"WS_TABSTOP", WS_TABSTOP},
    {"WS_GROUP", WS_GROUP},
    {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS},
    {"WS_SYSCOLORS", WS_SYSCOLORS},
    {"WS_CLIPCHILDREN", WS_CLIPCHILDREN},
    {"ES_READONLY", ES_READONLY},
    {"ES_MULTILINE", ES_MULTILINE},
    {"ES_AUTOVSCROLL", ES_AUTOVSCROLL},
    {"ES_AUTOHSCROLL", ES_AUTOHSCROLL},
    {"ES_PASSWORD", ES_PASSWORD},
    {"CBS_DROPDOWN", CBS_DROPDOWN},
    {"CBS_DROPDOWNLIST", CBS_DROPDOWNLIST},
    {"CBS_AUTOHSCROLL", CBS_AUTOHSCROLL},
    {"CBS_SORT", CBS_SORT},
    {"MF_POPUP", 0x0040},
    {"MF_STRING", 0x0080},
    {"MF_CHECKED", 0x0100},
    {"MF_UNCHECKED", 0x0200},
    {"MF_GRAYED", 0x0400},
    {"MF_ENABLED", 0x0800},
    {"MF_SEPARATOR", 0x1000},
    {"MF_SHADOW", 0x4000},
    {"MF_HELP", 0x8000},
    {"RT_MENU", RT_MENU},
    {"RT_DIALOG", RT_DIALOG},
    {"RT_STRINGDIR", RT_STRINGDIR},
    {"RT_ICON", RT_ICON},
    {"RT_ACCELERATOR", RT_ACCELERATOR},
};

// Only the script's text is folded to upper case, so keyword itself must be given in capitals or
// it never matches.
bool SameKeyword(const std::string& text, const char* keyword) {
    size_t n = std::strlen(keyword);
    if (text.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != keyword[i]) return false;
    }
    return true;
}

}  // namespace

// Makes sure that the list ends in a kEnd token, which peek() and next() rely on. The built-in
// constants go in before any directive is read, so a script can repeat one only with the same
// value.
TokenStream::TokenStream(std::vector<Token> tokens) : tokens_(std::move(tokens)) {
    if (tokens_.empty() || tokens_.back().kind != TokenKind::kEnd) tokens_.push_back(Token{});
    for (const NamedConstant& c : kBuiltinConstants) constants_[c.name] = c.value;
}

// Looking past the end gives the last token, kEnd, so callers need no bounds check.
const Token& TokenStream::peek(size_t ahead) const {
    size_t i = index_ + ahead;
    return i < tokens_.size() ? tokens_[i] : tokens_.back();
}

// Stays on the last token once it is reached, so repeated calls keep returning kEnd. The result
// refers into tokens_, not to a copy; ParseDirective holds on to a name this way while it reads
// the value behind it.
const Token& TokenStream::next() {
    const Token& t = peek();
    if (index_ + 1 < tokens_.size()) ++index_;
    return t;
}

bool TokenStream::atKeyword(const char* keyword) const {
    return at(TokenKind::kName) && SameKeyword(peek().text, keyword);
}

bool TokenStream::acceptKeyword(const char* keyword) {
    if (!atKeyword(keyword)) return false;
    next();
    return true;
}

// The keyword doubles as the wording of the error message.
void TokenStream::expectKeyword(const char* keyword) {
    if (!acceptKeyword(keyword)) expected(keyword);
}

bool TokenStream::accept(TokenKind kind) {
    if (!at(kind)) return false;
    next();
    return true;
}

void TokenStream::expect(TokenKind kind, const char* what) {
    if (!accept(kind)) expected(what);
}

std::string TokenStream::expectString(const char* what) {
    if (!at(TokenKind::kString)) expected(what);
    return next().text;
}

// The two styles of bracket are interchangeable: a block opened with BEGIN may be closed with "}",
// and one opened with "{" with END.
void TokenStream::expectBegin() {
    if (!accept(TokenKind::kBegin) && !acceptKeyword("BEGIN")) expected("BEGIN or \"{\"");
}

bool TokenStream::atBlockEnd() const {
    return at(TokenKind::kEndBrace) || atKeyword("END");
}

void TokenStream::expectBlockEnd() {
    if (!atBlockEnd()) expected("END or \"}\"");
    next();
}

void TokenStream::fail(const Token& at, const std::string& message) const {
    throw ScriptError(at.pos, message);
}

// Reports the current token, so it must be called before that token is consumed.
void TokenStream::expected(const char* what) const {
    fail(peek(), std::string("expected ") + what + ", found " + Describe(peek()));
}

// Constants are looked up by their exact spelling, unlike keywords: "ws_border" is a different
// name from "WS_BORDER". Repeating a definition with the same value is allowed.
void TokenStream::define(const Token& name, int64_t value) {
    auto found = constants_.find(name.text);
    if (found != constants_.end() && found->second != value) {
        fail(name, "\"" + name.text + "\" is already defined with another value");
    }
    constants_[name.text] = value;
}

int64_t TokenStream::expression() {
    return orExpression(0);
}

// "|" binds more loosely than "+" and "-": 1 | 2 + 4 is 1 | 6, which is 7.
int64_t TokenStream::orExpression(int depth) {
    int64_t value = sum(depth);
    while (accept(TokenKind::kPipe)) value |= sum(depth);
    return value;
}

// Works from left to right, so 10 - 3 - 2 is 5.
int64_t TokenStream::sum(int depth) {
    int64_t value = unary(depth);
    while (true) {
        if (accept(TokenKind::kPlus)) {
            value += unary(depth);
        } else if (accept(TokenKind::kMinus)) {
            value -= unary(depth);
        } else {
            return value;
        }
        // Keeps every intermediate value within 32 bits either way, so the
        // arithmetic can never overflow.
        if (value > 0xFFFFFFFFLL || value < -0xFFFFFFFFLL) {
            fail(peek(), "value out of range");
        }
    }
}

// Reads one operand with its signs. Each "-", "~" or "(" goes one level deeper, and the limit on
// depth keeps a long run of them from exhausting the stack. A sign covers only its own operand: -2
// + 5 is 3.
int64_t TokenStream::unary(int depth) {
    if (depth > kMaxExpressionDepth) fail(peek(), "expression nested too deeply");
    if (accept(TokenKind::kMinus)) return -unary(depth + 1);
    // The complement is cut to 32 unsigned bits, so ~1 is 0xFFFFFFFE and not -2. As a result
    // dword() accepts ~0, while word() and signedWord() refuse it as out of range.
    if (accept(TokenKind::kTilde)) return ~unary(depth + 1) & 0xFFFFFFFFLL;
    if (accept(TokenKind::kOpenParen)) {
        int64_t value = orExpression(depth + 1);
        expect(TokenKind::kCloseParen, "\")\"");
        return value;
    }
    if (at(TokenKind::kNumber)) return next().value;
    if (at(TokenKind::kName)) {
        auto found = constants_.find(peek().text);
        // Checked before the name is consumed, so that the message points at the name.
        if (found == constants_.end()) fail(peek(), "unknown constant \"" + peek().text + "\"");
        next();
        return found->second;
    }
    expected("a number");
}

int64_t TokenStream::ranged(const char* what, int64_t low, int64_t high) {
    // Taken before the expression is read, so a range error points at its first token and not at
    // what follows it.
    const Token& start = peek();
    int64_t value = expression();
    if (value < low || value > high) {
        fail(start, std::string(what) + " out of range (" + std::to_string(value) + ")");
    }
    return value;
}

int16_t TokenStream::signedWord(const char* what) {
    return static_cast<int16_t>(ranged(what, -32768, 32767));
}

uint16_t TokenStream::word(const char* what) {
    // Negative values are accepted and stored in two's complement: -1 becomes 0xFFFF and -32768
    // becomes 0x8000.
    return static_cast<uint16_t>(ranged(what, -32768, 0xFFFF) & 0xFFFF);
}

uint32_t TokenStream::dword(const char* what) {
    // Works like word() at 32 bits: -1 becomes 0xFFFFFFFF.
    return static_cast<uint32_t>(ranged(what, -0x80000000LL, 0xFFFFFFFFLL) & 0xFFFFFFFF);
}

uint8_t TokenStream::byte(const char* what) {
    // Takes no negative values, unlike the wider readers: -1 is an error here, not 0xFF.
    return static_cast<uint8_t>(ranged(what, 0, 0xFF));
}

}  // namespace tavix::rc
