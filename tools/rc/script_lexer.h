// The resource script's tokens: names, numbers, strings (as code-page-437
// bytes), punctuation, and the line-bounded tokens of a "#" directive.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/rc/diagnostic.h"

namespace tavix::rc {

enum class TokenKind {
    kEnd,
    kName,
    kNumber,
    kString,
    kComma,
    kBegin,  // "{" (BEGIN is a name until the parser reads it as a keyword)
    kEndBrace,
    kOpenParen,
    kCloseParen,
    kPipe,
    kPlus,
    kMinus,
    kTilde,
    kEquals,
    kDirective,     // "#" at the start of a line
    kEndDirective,  // the end of a directive's line
};

struct Token {
    TokenKind kind = TokenKind::kEnd;
    std::string text;   // a name as written; a string's bytes in code page 437
    int64_t value = 0;  // a number's value
    SourcePos pos;
};

// Splits a script into tokens; throws ScriptError at the first character
// that starts no token, an unterminated string or comment, a bad escape, a
// number too large, or text that is not UTF-8 or has no code-page-437 form.
std::vector<Token> Tokenize(std::string_view script);

// How a token is named in messages ("name \"MENU\"", "end of file", ...).
std::string Describe(const Token& token);

}  // namespace tavix::rc
