// Integer expressions: #if conditions and the numbers of statements.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "corvane/rc16/lexer.h"

namespace corvane::rc16 {

// Reads tokens from a vector; past the end it yields an End token placed after the last one.
class TokenCursor {
public:
    explicit TokenCursor(const std::vector<Token>& tokens) : tokens_(tokens) {
        end_.kind = TokenKind::End;
        if (!tokens.empty())
            end_.loc = tokens.back().loc;
    }
    const Token& peek(std::size_t ahead = 0) const {
        return pos_ + ahead < tokens_.size() ? tokens_[pos_ + ahead] : end_;
    }
    const Token& take() {
        const Token& t = peek();
        if (pos_ < tokens_.size())
            ++pos_;
        return t;
    }
    bool at_end() const { return pos_ >= tokens_.size(); }

private:
    const std::vector<Token>& tokens_;
    std::size_t pos_ = 0;
    Token end_;
};

struct ExprValue {
    std::int64_t value = 0;
    bool is_long = false; // an operand carried the L suffix
};

using FailFn = std::function<void(Loc, const std::string&)>; // must throw

// In a #if every identifier left after macro expansion counts as 0; in a
// statement an identifier is an error, except NOT, which complements.
enum class ExprMode { Preprocessor, Statement };

class ExpressionParser {
public:
    ExpressionParser(TokenCursor& cursor, ExprMode mode, FailFn fail)
        : cursor_(cursor), mode_(mode), fail_(std::move(fail)) {}

    // A full expression (conditional operator included).
    ExprValue parse();
    // A style: terms joined by '|' applied in order to `start`; a term
    // "NOT x" clears the bits of x, every other term sets its bits.
    ExprValue parse_style(std::uint32_t start);
    // True when the next token can begin an expression.
    bool starts_expression() const;

private:
    ExprValue conditional();
    ExprValue binary(int level);
    ExprValue unary();
    ExprValue primary();
    [[noreturn]] void fail(Loc loc, const std::string& message) const;

    TokenCursor& cursor_;
    ExprMode mode_;
    FailFn fail_;
    int depth_ = 0;
};

// How deep parentheses and unary operators may nest.
inline constexpr int kMaxExpressionDepth = 256;

} // namespace corvane::rc16
