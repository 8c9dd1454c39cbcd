// The parser's view of the tokens: looking ahead, keywords (written in any
// letter case), expected punctuation, and constant expressions over numbers
// and named constants, each checked against the range of the field it fills.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/rc/script_lexer.h"

namespace tavix::rc {

class TokenStream {
  public:
    explicit TokenStream(std::vector<Token> tokens);

    const Token& peek(size_t ahead = 0) const;
    const Token& next();
    bool at(TokenKind kind) const { return peek().kind == kind; }

    // A name token equal to the keyword without regard to case.
    bool atKeyword(const char* keyword) const;
    bool acceptKeyword(const char* keyword);
    void expectKeyword(const char* keyword);
    bool accept(TokenKind kind);
    void expect(TokenKind kind, const char* what);
    std::string expectString(const char* what);

    // BEGIN or "{", and END or "}".
    void expectBegin();
    bool atBlockEnd() const;
    void expectBlockEnd();

    [[noreturn]] void fail(const Token& at, const std::string& message) const;
    [[noreturn]] void expected(const char* what) const;

    // Named constants: the built-in style and flag names and the script's
    // own #define names.
    bool isConstant(const std::string& name) const { return constants_.count(name) != 0; }
    void define(const Token& name, int64_t value);

    int64_t expression();
    int16_t signedWord(const char* what);
    uint16_t word(const char* what);  // -32768 to 65535, stored as 16 bits
    uint32_t dword(const char* what);
    uint8_t byte(const char* what);

  private:
    int64_t orExpression(int depth);
    int64_t sum(int depth);
    int64_t unary(int depth);
    int64_t ranged(const char* what, int64_t low, int64_t high);

    std::vector<Token> tokens_;
    size_t index_ = 0;
    std::map<std::string, int64_t> constants_;
};

}  // namespace tavix::rc
