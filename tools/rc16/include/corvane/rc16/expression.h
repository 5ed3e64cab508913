// Integer expressions: #if conditions and the numbers of statements.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "corvane/rc16/lexer.h"

namespace corvane::rc16 {

// Reads tokens from a vector, or from a source that hands them over a piece at
// a time, so that a whole script is never held as tokens at once. Past the end
// it yields an End token placed after the last one. A reference to a token
// stays valid while fewer than kKeptBehind tokens after it have been taken.
class TokenCursor {
public:
    using Refill = std::function<bool(std::vector<Token>&)>; // false at the end of input

    explicit TokenCursor(const std::vector<Token>& tokens) {
        end_.kind = TokenKind::End;
        if (!tokens.empty()) {
            chunks_.push_back(tokens);
            end_.loc = tokens.back().loc;
        }
    }
    explicit TokenCursor(Refill refill) : refill_(std::move(refill)) { end_.kind = TokenKind::End; }

    const Token& peek(std::size_t ahead = 0) {
        const Token* t = at(ahead);
        return t ? *t : end_;
    }
    const Token& take();
    bool at_end() { return at(0) == nullptr; }

    static constexpr std::size_t kKeptBehind = 64;

private:
    const Token* at(std::size_t ahead);
    bool fill();

    // Pieces as they came; the next token is chunks_[chunk_][offset_]. A piece
    // is dropped once kKeptBehind tokens after it have been taken.
    std::vector<std::vector<Token>> chunks_;
    std::size_t chunk_ = 0;
    std::size_t offset_ = 0;
    std::size_t taken_after_first_ = 0; // tokens taken from chunks_[1] on
    std::vector<Token> piece_;
    Refill refill_;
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
    bool starts_expression();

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
