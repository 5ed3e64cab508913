// Integer expressions: #if conditions and the numbers of statements.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "corvane/rc16/lexer.h"

namespace corvane::rc16 {

// Reads tokens from a vector, or from a source that hands over more as they
// are needed, so that a whole script is never held as tokens at once. Past
// the end it yields an End token placed after the last one. A reference to a
// token stays valid for the next kKeptBehind tokens taken.
class TokenCursor {
public:
    using Refill = std::function<bool(std::vector<Token>&)>; // false at the end of input

    explicit TokenCursor(const std::vector<Token>& tokens) : buffer_(tokens.begin(), tokens.end()) {
        end_.kind = TokenKind::End;
        if (!tokens.empty())
            end_.loc = tokens.back().loc;
    }
    explicit TokenCursor(Refill refill) : refill_(std::move(refill)) { end_.kind = TokenKind::End; }

    const Token& peek(std::size_t ahead = 0) {
        while (pos_ + ahead >= buffer_.size() && fill()) {
        }
        return pos_ + ahead < buffer_.size() ? buffer_[pos_ + ahead] : end_;
    }
    const Token& take() {
        const Token& t = peek();
        if (pos_ < buffer_.size())
            ++pos_;
        if (pos_ > 2 * kKeptBehind) {
            buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(kKeptBehind));
            pos_ -= kKeptBehind;
        }
        return t;
    }
    bool at_end() { return &peek() == &end_; }

    static constexpr std::size_t kKeptBehind = 64;

private:
    bool fill() {
        if (!refill_)
            return false;
        chunk_.clear();
        if (!refill_(chunk_)) {
            refill_ = nullptr;
            return false;
        }
        for (Token& t : chunk_)
            buffer_.push_back(std::move(t));
        if (!buffer_.empty())
            end_.loc = buffer_.back().loc;
        return true;
    }

    std::deque<Token> buffer_;
    std::vector<Token> chunk_;
    Refill refill_;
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
