/*
 * Evaluates integer constant expressions directly from a token stream, without building a tree:
 * the parsing methods return a 64-bit value together with a long flag. parse() descends from
 * conditional() through binary() and unary() to primary(), which goes back up to conditional() for
 * a parenthesis. parse_style() enters lower down, because it gives "|" and a leading NOT a meaning
 * of their own. Tokens arrive through the cursor, which calls its refill function for another
 * piece when it runs out and drops old pieces behind the reader. Errors leave through fail(),
 * which does not return to the parser.
 */
#include "corvane/rc16/expression.h"

#include <limits>

namespace corvane::rc16 {

namespace {

// Setting bit 0x20 turns an upper-case ASCII letter into its lower-case form ('N' 0x4E becomes
// 0x6E), so NOT, Not and not all match.
bool is_keyword_not(const Token& t) {
    if (t.kind != TokenKind::Identifier || t.text.size() != 3) {
        return false;
    }
    return (t.text[0] | 0x20) == 'n' && (t.text[1] | 0x20) == 'o' && (t.text[2] | 0x20) == 't';
}

// Binary operators from the loosest to the tightest binding level.
struct BinaryLevel {
    // Rows with fewer than four spellings leave empty views, which operator_level() has to skip.
    std::string_view ops[4];
};
// A row's index is its binding level, so moving or inserting a row changes precedence and must be
// matched in kOrLevel.
constexpr BinaryLevel kLevels[] = {
    {{"||"}},
    {{"&&"}},
    {{"|"}},
    {{"^"}},
    {{"&"}},
    {{"==", "!="}},
    {{"<", ">", "<=", ">="}},
    {{"<<", ">>"}},
    {{"+", "-"}},
    {{"*", "/", "%"}},
};
constexpr int kLevelCount = static_cast<int>(std::size(kLevels));

// The level of the binary operator `t`, when it is one of `from` or tighter,
// with its spelling in `op`; -1 otherwise.
int operator_level(const Token& t, int from, std::string_view& op) {
    if (t.kind != TokenKind::Punct) {
        return -1;
    }
    for (int level = from; level < kLevelCount; ++level) {
        for (std::string_view candidate : kLevels[level].ops) {
            if (!candidate.empty() && t.text == candidate) {
                op = candidate;
                return level;
            }
        }
    }
    return -1;
}
// Index of the "|" row in kLevels. parse_style() starts one level above it to keep "|" for its own
// loop.
constexpr int kOrLevel = 2;

// Signed overflow is undefined in C++, so the sum is formed in unsigned arithmetic and wraps
// modulo 2^64: the largest value plus 1 gives the smallest. wrap_sub() and wrap_mul() do the same.
std::int64_t wrap_add(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}
std::int64_t wrap_sub(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}
std::int64_t wrap_mul(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
}

} // namespace

// Finds the token `ahead` places past the next one without taking it, or null once the input is
// exhausted. With offset_ 2 in a piece of 4 tokens, ahead 3 gives 5, less 4 is 1: the second token
// of the following piece. When the pieces run out, c already names the one fill() will append, so
// the search simply goes on.
const Token* TokenCursor::at(std::size_t ahead) {
    std::size_t c = chunk_;
    std::size_t o = offset_ + ahead;
    for (;;) {
        while (c < chunks_.size() && o >= chunks_[c].size()) {
            o -= chunks_[c++].size();
        }
        if (c < chunks_.size()) {
            return &chunks_[c][o];
        }
        if (!fill()) {
            return nullptr;
        }
    }
}

// Returns a reference into a stored piece. The front piece is dropped once kKeptBehind tokens have
// been taken from later pieces, so a caller that reads many more tokens must copy the token first.
// At the end of input it returns end_ and does not advance.
const Token& TokenCursor::take() {
    const Token* t = at(0);
    if (!t) {
        return end_;
    }
    if (chunk_ >= 1) {
        ++taken_after_first_;
    }
    if (++offset_ == chunks_[chunk_].size()) {
        ++chunk_;
        offset_ = 0;
    }
    while (chunk_ >= 1 && taken_after_first_ >= kKeptBehind) {
        // Moving the pieces keeps their tokens where they are.
        taken_after_first_ -= chunk_ > 1 ? chunks_[1].size() : offset_;
        // Its storage holds the next piece, so a long input grows no vector again.
        if (piece_.capacity() == 0) {
            piece_ = std::move(chunks_.front());
            piece_.clear();
        }
        chunks_.erase(chunks_.begin());
        --chunk_;
    }
    return *t;
}

// Appends one non-empty piece, or returns false when the input has ended.
bool TokenCursor::fill() {
    if (!refill_) {
        return false;
    }
    piece_.clear();
    if (piece_.capacity() == 0) {
        piece_.reserve(16); // room for a typical line, so it is not grown a token at a time
    }
    // The refill function may succeed without yielding a token, so it is asked again until one
    // arrives. After it reports the end it is cleared and not called again.
    while (piece_.empty()) {
        if (!refill_(piece_)) {
            refill_ = nullptr;
            return false;
        }
    }
    // Lets the end token carry the location of the last token read, so an error at the end of
    // input points at real text.
    end_.loc = piece_.back().loc;
    chunks_.push_back(std::move(piece_));
    piece_ = {};
    return true;
}

// The parser relies on this never returning: primary() ends in a call to it with no value to
// return. The throw upholds that if the callback comes back.
void ExpressionParser::fail(Loc loc, const std::string& message) const {
    fail_(loc, message);
    throw std::logic_error("FailFn returned");
}

// Looks at the next token without taking it. NOT needs no case of its own, being an identifier.
bool ExpressionParser::starts_expression() {
    const Token& t = cursor_.peek();
    switch (t.kind) {
    case TokenKind::Number:
        return true;
    case TokenKind::Identifier: // in a statement, an undefined name is reported by primary()
        return true;
    case TokenKind::Punct:
        return t.text == "(" || t.text == "-" || t.text == "+" || t.text == "~" || t.text == "!";
    default:
        return false;
    }
}

ExprValue ExpressionParser::parse() {
    return conditional();
}

// Applies style terms to the default bits in `start`, from left to right. With start 0x50000000,
// "NOT 0x10000000 | 2" first clears a bit, giving 0x40000000, then sets one, giving 0x40000002.
// Here NOT removes bits from the result rather than yielding a complement to be ORed in.
ExprValue ExpressionParser::parse_style(std::uint32_t start) {
    ExprValue result{static_cast<std::int64_t>(start), false};
    for (;;) {
        if (is_keyword_not(cursor_.peek())) {
            cursor_.take();
            ExprValue bits = unary();
            result.value &= ~bits.value;
            result.is_long |= bits.is_long;
        } else {
            // Operators tighter than "|" belong to the term, so "1 + 2 | 4" ORs in 3 and then 4.
            ExprValue bits = binary(kOrLevel + 1);
            result.value |= bits.value;
            result.is_long |= bits.is_long;
        }
        if (!cursor_.peek().is_punct("|")) {
            return result;
        }
        cursor_.take();
    }
}

// Both branches are parsed and evaluated whatever the condition, so an error in the unchosen one
// is still reported. The long flag comes from the chosen branch alone. The recursion for the last
// operand makes a ? b : c ? d : e group to the right.
ExprValue ExpressionParser::conditional() {
    ExprValue condition = binary(0);
    if (!cursor_.peek().is_punct("?")) {
        return condition;
    }
    if (++depth_ > kMaxExpressionDepth) {
        fail(cursor_.peek().loc, "expression nested too deeply");
    }
    cursor_.take();
    ExprValue yes = conditional();
    if (!cursor_.peek().is_punct(":")) {
        fail(cursor_.peek().loc, "expected ':' in conditional expression");
    }
    cursor_.take();
    ExprValue no = conditional();
    --depth_;
    return condition.value ? yes : no;
}

// Precedence climbing: an operand, then each operator of at least `level` with
// its right operand, which takes every operator binding tighter than its own.
ExprValue ExpressionParser::binary(int level) {
    ExprValue left = unary();
    for (;;) {
        const Token& next = cursor_.peek();
        std::string_view o;
        int op_level = operator_level(next, level, o);
        if (op_level < 0) {
            return left;
        }
        const Loc op_loc = next.loc;
        cursor_.take();
        // Asking for a tighter level makes equal operators group to the left: in 10 - 4 - 3 the
        // right operand is just 4, left becomes 6, and the loop then subtracts 3.
        ExprValue right = binary(op_level + 1);
        std::int64_t a = left.value;
        std::int64_t b = right.value;
        std::int64_t r = 0;
        // Both operands have been evaluated by now, so "&&" and "||" do not short-circuit: 0 && 1
        // / 0 reports the division.
        if (o == "||") {
            r = (a || b);
        } else if (o == "&&") {
            r = (a && b);
        } else if (o == "|") {
            r = a | b;
        } else if (o == "^") {
            r = a ^ b;
        } else if (o == "&") {
            r = a & b;
        } else if (o == "==") {
            r = a == b;
        } else if (o == "!=") {
            r = a != b;
        } else if (o == "<") {
            r = a < b;
        } else if (o == ">") {
            r = a > b;
        } else if (o == "<=") {
            r = a <= b;
        } else if (o == ">=") {
            r = a >= b;
        } else if (o == "+") {
            r = wrap_add(a, b);
        } else if (o == "-") {
            r = wrap_sub(a, b);
        } else if (o == "*") {
            r = wrap_mul(a, b);
        } else if (o == "<<" || o == ">>") {
            // C++ leaves shifts of a 64-bit value by a negative count or by 64 and more undefined.
            if (b < 0 || b > 63) {
                fail(op_loc, "shift count " + std::to_string(b) + " is out of range");
            }
            // The left shift goes through unsigned so that bits may leave at the top; the right
            // shift keeps the sign, so -8 >> 1 is -4.
            r = o == "<<" ? static_cast<std::int64_t>(static_cast<std::uint64_t>(a) << b) : a >> b;
        } else { // "/" or "%"
            if (b == 0) {
                fail(op_loc, "division by zero");
            }
            // This quotient, 2^63, does not fit in 64 signed bits and the division would be
            // undefined. It wraps to the dividend itself, with remainder 0.
            if (a == std::numeric_limits<std::int64_t>::min() && b == -1) {
                r = o == "/" ? a : 0;
            } else {
                r = o == "/" ? a / b : a % b;
            }
        }
        left = ExprValue{r, left.is_long || right.is_long};
    }
}

ExprValue ExpressionParser::unary() {
    const Token& t = cursor_.peek();
    // In preprocessor mode NOT stays an ordinary identifier, which primary() evaluates as 0.
    bool is_not = mode_ == ExprMode::Statement && is_keyword_not(t);
    if (!is_not && !(t.kind == TokenKind::Punct &&
                     (t.text == "-" || t.text == "+" || t.text == "~" || t.text == "!"))) {
        return primary();
    }
    if (++depth_ > kMaxExpressionDepth) {
        fail(t.loc, "expression nested too deeply");
    }
    // Copied rather than referenced, because the operand may run over many tokens and the cursor
    // may drop this one's piece meanwhile.
    Token op = cursor_.take();
    ExprValue v = unary();
    --depth_;
    if (is_not || op.text == "~") {
        v.value = ~v.value;
    } else if (op.text == "-") {
        v.value = wrap_sub(0, v.value);
    } else if (op.text == "!") {
        v.value = !v.value;
    }
    return v;
}

ExprValue ExpressionParser::primary() {
    const Token& t = cursor_.peek();
    if (t.kind == TokenKind::Number) {
        if (t.overflow) {
            fail(t.loc, "number '" + t.text + "' does not fit in 32 bits");
        }
        cursor_.take();
        // `t` is still readable after take() because the cursor keeps recently taken tokens.
        return {static_cast<std::int64_t>(t.value), t.is_long};
    }
    if (t.is_punct("(")) {
        if (++depth_ > kMaxExpressionDepth) {
            fail(t.loc, "expression nested too deeply");
        }
        cursor_.take();
        ExprValue v = conditional();
        if (!cursor_.peek().is_punct(")")) {
            fail(cursor_.peek().loc, "expected ')'");
        }
        cursor_.take();
        --depth_;
        return v;
    }
    if (t.kind == TokenKind::Identifier) {
        if (mode_ == ExprMode::Preprocessor) {
            cursor_.take();
            return {0, false};
        }
        fail(t.loc, "'" + t.text + "' is not a number (undefined symbol?)");
    }
    // These kinds get messages of their own instead of quoting the token's text.
    if (t.kind == TokenKind::End || t.kind == TokenKind::Newline) {
        fail(t.loc, "expected a number");
    }
    if (t.kind == TokenKind::String) {
        fail(t.loc, "expected a number, found a string");
    }
    fail(t.loc, "expected a number, found '" + t.text + "'");
}

} // namespace corvane::rc16
