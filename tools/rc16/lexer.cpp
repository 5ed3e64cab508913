/*
 * Walks a text once with a single position, pos_, and hands out one token for each call to next().
 * skip_space() first passes blanks, comments and line joins, then the first character picks the
 * reader: name, number, string, character constant or punctuation. line_has_tokens_ links the two:
 * skip_space() swallows line ends until a line has a token, then leaves the line end standing for
 * next() to report. read_include_name() and read_rest_of_line() read raw text from the same
 * position, so call them before next() has taken that text as tokens. Faults throw through fail(),
 * except those that lenient mode passes over.
 */
#include "corvane/rc16/lexer.h"

#include <array>
#include <cstdio>

#include "corvane/kernel/codepage.h"

namespace corvane::rc16 {

namespace {

// What each byte can be, looked up once per character in place of a chain of comparisons.
enum CharClass : std::uint8_t { kIdentStart = 1, kIdentChar = 2, kBlank = 4 };

// Built at compile time. Digits and the dot carry kIdentChar without kIdentStart, so "tab2.bmp" is
// one name while "2" starts a number. Bytes from 0x80 up have no class and cannot be part of a
// name.
constexpr std::array<std::uint8_t, 256> kCharClasses = [] {
    std::array<std::uint8_t, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        // A dot may continue a name so that unquoted file names (tab.bmp) stay one token.
        bool rest = letter || (c >= '0' && c <= '9') || c == '.';
        // '\n' is left out on purpose: skip_space() has to see it to count lines and to stop at
        // the end of a directive.
        bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
        classes[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(
            (letter ? kIdentStart : 0) | (rest ? kIdentChar : 0) | (blank ? kBlank : 0));
    }
    return classes;
}();

bool has_class(char c, CharClass k) {
    // char may be signed; without the cast a byte such as 0xE9 would become a negative number and
    // index outside the table.
    return (kCharClasses[static_cast<unsigned char>(c)] & k) != 0;
}

} // namespace

bool is_ident_start(char c) {
    return has_class(c, kIdentStart);
}

bool is_ident_char(char c) {
    return has_class(c, kIdentChar);
}

// The scanner keeps a view of the text and a reference to the file table, so both must outlive it.
Scanner::Scanner(std::string_view text, std::uint32_t file, const FileTable& files)
    : text_(text), file_(file), files_(files) {
    // line_start_ moves along with pos_, so the first character after the mark is still column 1.
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") {
        pos_ = line_start_ = 3;
    }
}

// A UTF-8 sequence at pos_, appended as its code page 1252 byte.
void Scanner::utf8_character(std::string& out) {
    Loc at = here();
    auto lead = static_cast<unsigned char>(peek());
    // A lead below 0xC2 gives -1: it is either a continuation byte or the start of a two-byte form
    // for a code that fits in one byte. ASCII does not get here, as string_literal() calls this
    // for bytes from 0x80 up.
    int extra = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
    std::uint32_t code = extra == 3 ? lead & 0x07u : extra == 2 ? lead & 0x0Fu : lead & 0x1Fu;
    for (int i = 1; i <= extra && extra > 0; ++i) {
        auto c = static_cast<unsigned char>(peek(static_cast<std::size_t>(i)));
        if ((c & 0xC0) != 0x80) {
            extra = -1;
            break;
        }
        // Each continuation byte adds six bits. For E2 82 AC the code goes 0x02, 0x82, 0x20AC, the
        // euro sign.
        code = code << 6 | (c & 0x3Fu);
    }
    // The lower bounds refuse overlong forms, codes written in more bytes than they need, such as
    // a three-byte form of a code below 0x800.
    if (extra < 0 || (extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000)) {
        if (!lenient_) {
            fail(at, "invalid UTF-8 in a string (the code page is 65001)");
        }
        // Stepping a single byte guarantees progress and lets the bytes after it, perhaps the
        // closing quote, be looked at afresh.
        ++pos_;
        return;
    }
    pos_ += static_cast<std::size_t>(extra) + 1;
    const unsigned char byte = kernel::ansi_of_unicode(code);
    // A '?' that did not come from a '?' is taken to mean that the code page lacks the character.
    // pos_ is already past the sequence, so lenient mode just drops it.
    if (byte == '?' && code != '?') {
        if (!lenient_) {
            char name[16];
            std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
            fail(at, std::string("character ") + name +
                         " has no place in the Western code page (1252)");
        }
        return;
    }
    out += static_cast<char>(byte);
}

void Scanner::fail(Loc loc, const std::string& message) const {
    throw CompileError(files_.name(loc.file), loc, message);
}

// The one place where lines are counted. Code that steps over a '\n' must do it through here, or
// the lines and columns given by here() go wrong.
void Scanner::newline_at_pos() {
    ++pos_;
    ++line_;
    line_start_ = pos_;
}

// Sets any_space when something was passed but does not clear it, so the caller starts it at
// false.
bool Scanner::skip_space(bool& any_space) {
    bool newline = false;
    while (!at_end()) {
        char c = peek();
        if (has_class(c, kBlank)) {
            ++pos_;
        } else if (c == '\n') {
            // The '\n' is not consumed here: next() turns it into the Newline token that ends a
            // directive. On a line without tokens it is skipped, so blank lines yield nothing.
            if (line_has_tokens_) {
                return true;
            }
            newline_at_pos();
            newline = true;
        } else if (c == '\\' && (peek(1) == '\n' || (peek(1) == '\r' && peek(2) == '\n'))) {
            // Moves onto the '\n' itself, which newline_at_pos() expects. line_has_tokens_ stays
            // set, so a directive carries on over the join.
            pos_ += peek(1) == '\r' ? 2 : 1;
            newline_at_pos();
        } else if (c == '/' && peek(1) == '/') {
            while (!at_end() && peek() != '\n') {
                ++pos_;
            }
        } else if (c == '/' && peek(1) == '*') {
            Loc start = here();
            pos_ += 2;
            while (!at_end() && !(peek() == '*' && peek(1) == '/')) {
                if (peek() == '\n') {
                    newline_at_pos();
                } else {
                    ++pos_;
                }
            }
            if (at_end()) {
                if (lenient_) {
                    return newline;
                }
                fail(start, "unterminated comment");
            }
            pos_ += 2;
        } else {
            break;
        }
        any_space = true;
    }
    return newline;
}

// The loop goes round again only when lenient mode has dropped a character that starts no token.
Token Scanner::next() {
    for (;;) {
        bool space = false;
        skip_space(space);
        Token token;
        token.space_before = space;
        token.loc = here();
        if (at_end()) {
            // A last line without a line end still gets its Newline, and the call after that gives
            // End.
            if (line_has_tokens_) {
                line_has_tokens_ = false;
                token.kind = TokenKind::Newline;
                return token;
            }
            token.kind = TokenKind::End;
            return token;
        }
        char c = peek();
        if (c == '\n') {
            newline_at_pos();
            line_has_tokens_ = false;
            token.kind = TokenKind::Newline;
            return token;
        }
        line_has_tokens_ = true;
        // Tested before names, since L can also start one. The token's location stays on the L,
        // although pos_ moves to the quote.
        if ((c == 'L' || c == 'l') && (peek(1) == '"' || peek(1) == '\'')) {
            ++pos_;
            Token t =
                peek() == '"' ? string_literal(token.loc, true) : char_literal(token.loc, true);
            t.space_before = space;
            return t;
        }
        if (is_ident_start(c)) {
            // A backslash before a line end is not taken into the name, so skip_space() can still
            // treat it as a line join.
            std::size_t start = pos_;
            // A back slash inside a name keeps an unquoted path (res\app.ico) one token.
            while (!at_end() &&
                   (is_ident_char(peek()) || (peek() == '\\' && is_ident_char(peek(1))))) {
                ++pos_;
            }
            token.kind = TokenKind::Identifier;
            token.text.assign(text_.substr(start, pos_ - start));
            return token;
        }
        if (c >= '0' && c <= '9') {
            Token t = number(token.loc);
            t.space_before = space;
            return t;
        }
        if (c == '"') {
            Token t = string_literal(token.loc, false);
            t.space_before = space;
            return t;
        }
        if (c == '\'') {
            Token t = char_literal(token.loc, false);
            t.space_before = space;
            return t;
        }
        // Pairs are tried before single characters, or "<<" would come out as two "<" tokens.
        static constexpr std::string_view two[] = {
            "<<", ">>", "<=", ">=", "==", "!=", "&&", "||", "##"};
        token.kind = TokenKind::Punct;
        for (std::string_view op : two) {
            if (c == op[0] && peek(1) == op[1]) {
                token.text = op;
                pos_ += 2;
                return token;
            }
        }
        static constexpr std::string_view one = "(),|&^~!+-*/%<>=?:#{};[].";
        if (one.find(c) != std::string_view::npos) {
            token.text.assign(1, c);
            ++pos_;
            return token;
        }
        if (!lenient_) {
            unsigned code = static_cast<unsigned char>(c);
            if (code >= 0x20 && code < 0x7F) {
                fail(token.loc, std::string("unexpected character '") + c + "'");
            }
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", code);
            fail(token.loc, std::string("unexpected character ") + hex);
        }
        ++pos_;
    }
}

// A leading zero does not mean octal: 010 is ten. A sign is not part of the number but a token of
// its own.
Token Scanner::number(Loc loc) {
    Token token;
    token.kind = TokenKind::Number;
    token.loc = loc;
    std::size_t start = pos_;
    std::uint64_t value = 0;
    bool overflow = false;
    bool digits = false;
    if (peek() == '0' && (peek(1) == 'x' || peek(1) == 'X')) {
        pos_ += 2;
        for (;;) {
            char c = peek();
            int d = (c >= '0' && c <= '9')   ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
            if (d < 0) {
                break;
            }
            value = value * 16 + static_cast<unsigned>(d);
            // The flag is sticky and is set at the first digit that passes 32 bits, long before 64
            // bits can wrap, so later wrapping cannot hide it. 0x100000000 gives value 0 with
            // overflow set.
            overflow |= value > 0xFFFFFFFFu;
            digits = true;
            ++pos_;
        }
    } else {
        while (peek() >= '0' && peek() <= '9') {
            value = value * 10 + static_cast<unsigned>(peek() - '0');
            overflow |= value > 0xFFFFFFFFu;
            digits = true;
            ++pos_;
        }
    }
    // Takes L and U in any order and number; only L leaves a trace in the token.
    while (peek() == 'L' || peek() == 'l' || peek() == 'U' || peek() == 'u') {
        token.is_long |= peek() == 'L' || peek() == 'l';
        ++pos_;
    }
    // Catches "0x" without digits and numbers that run into a name, such as 12ab or 1.5, since a
    // dot counts as a name character. The rest is passed first so that the message shows the whole
    // word and lenient mode does not resume in its middle.
    if (!digits || is_ident_char(peek())) {
        while (is_ident_char(peek())) {
            ++pos_;
        }
        if (lenient_) {
            return token;
        }
        fail(loc, "invalid number '" + std::string(text_.substr(start, pos_ - start)) + "'");
    }
    token.overflow = overflow;
    token.value = static_cast<std::uint32_t>(value);
    token.text.assign(text_.substr(start, pos_ - start));
    return token;
}

// One escape after a backslash (pos_ is past the backslash). Unknown escapes
// keep the backslash, as the classic compiler does. False at a line end.
bool Scanner::escape(std::string& out) {
    char c = peek();
    // pos_ stays at the line end, so the line can still be ended properly by the caller or by
    // next().
    if (at_end() || c == '\n') {
        return false;
    }
    ++pos_;
    switch (c) {
    case 'n':
        out += '\n';
        break;
    case 't':
        out += '\t';
        break;
    case 'r':
        out += '\r';
        break;
    case 'a':
        out += '\b';
        break; // right-aligns the rest of a menu item's text
    case 'b':
        out += '\b';
        break;
    case 'f':
        out += '\f';
        break;
    case 'v':
        out += '\v';
        break;
    case '\\':
        out += '\\';
        break;
    case '"':
        out += '"';
        break;
    case '\'':
        out += '\'';
        break;
    case 'x':
    case 'X': {
        unsigned value = 0;
        int count = 0;
        // At most two digits are read: "\x414" is 'A' followed by '4'. With no digit at all, the
        // backslash and the x are kept as text.
        while (count < 2) {
            char h = peek();
            int d = (h >= '0' && h <= '9')   ? h - '0'
                    : (h >= 'a' && h <= 'f') ? h - 'a' + 10
                    : (h >= 'A' && h <= 'F') ? h - 'A' + 10
                                             : -1;
            if (d < 0) {
                break;
            }
            value = value * 16 + static_cast<unsigned>(d);
            ++pos_;
            ++count;
        }
        if (count == 0) {
            out += '\\';
            out += c;
        } else {
            out += static_cast<char>(value);
        }
        break;
    }
    default:
        if (c >= '0' && c <= '7') {
            unsigned value = static_cast<unsigned>(c - '0');
            // Up to three octal digits in all: "\101" goes 1, 8, 65, which is 'A'. Three digits
            // can reach 511, so the result is cut to its low byte and "\777" gives 255.
            for (int i = 0; i < 2 && peek() >= '0' && peek() <= '7'; ++i, ++pos_) {
                value = value * 8 + static_cast<unsigned>(peek() - '0');
            }
            out += static_cast<char>(value & 0xFF);
        } else {
            out += '\\';
            out += c;
        }
    }
    return true;
}

Token Scanner::string_literal(Loc loc, bool wide) {
    Token token;
    token.kind = TokenKind::String;
    token.loc = loc;
    token.wide = wide;
    ++pos_; // opening quote
    for (;;) {
        // The line end is left unread, so in lenient mode an open quote spoils no more than the
        // rest of its line.
        if (at_end() || peek() == '\n') {
            if (lenient_) {
                return token;
            }
            fail(loc, "unterminated string");
        }
        char c = peek();
        if (c == '"') {
            // Because of this rule "a""b" is a single string holding a"b; two separate strings
            // need something between them.
            if (peek(1) == '"') { // "" stands for one quote
                token.text += '"';
                pos_ += 2;
                continue;
            }
            ++pos_;
            return token;
        }
        if (c == '\\') {
            // A join adds nothing to the text, but blanks at the start of the following line do
            // become part of the string. It must be tested before escape(), which reports a line
            // end as a failure.
            if (peek(1) == '\n' || (peek(1) == '\r' && peek(2) == '\n')) {
                pos_ += peek(1) == '\r' ? 2 : 1;
                newline_at_pos();
                continue;
            }
            ++pos_;
            if (!escape(token.text)) {
                if (lenient_) {
                    return token;
                }
                fail(loc, "unterminated string");
            }
            continue;
        }
        // Applies to bytes written directly in the string. A byte given as an escape, such as
        // \xE9, goes in unchanged.
        if (utf8_ && static_cast<unsigned char>(c) >= 0x80) {
            utf8_character(token.text);
            continue;
        }
        token.text += c;
        ++pos_;
    }
}

Token Scanner::char_literal(Loc loc, bool wide) {
    Token token;
    token.kind = TokenKind::Number;
    token.loc = loc;
    token.wide = wide;
    ++pos_;
    std::string chars;
    while (!at_end() && peek() != '\'' && peek() != '\n') {
        if (peek() == '\\') {
            ++pos_;
            if (!escape(chars)) {
                break;
            }
        } else {
            chars += peek();
            ++pos_;
        }
    }
    if (peek() != '\'' || chars.size() != 1) {
        while (!at_end() && peek() != '\'' && peek() != '\n') {
            ++pos_;
        }
        // Passing the closing quote keeps it from opening another constant. In lenient mode an
        // apostrophe in prose thus takes the text up to the next apostrophe or the line end, and
        // yields a Number of value 0 with no text.
        if (peek() == '\'') {
            ++pos_;
        }
        if (lenient_) {
            return token;
        }
        fail(loc, "a character constant holds exactly one character");
    }
    ++pos_;
    // Through unsigned char, so byte 0xE9 gives 233 and is not sign-extended.
    token.value = static_cast<unsigned char>(chars[0]);
    token.text = "'" + chars + "'";
    return token;
}

bool Scanner::read_include_name(std::string& name, bool& angled, Loc& loc) {
    bool space = false;
    // Stops at the line end as long as the directive's own tokens were read from this line, so a
    // missing name is not looked for on the next one.
    skip_space(space);
    loc = here();
    char open = peek();
    // Nothing but space has been consumed at this point, so the caller can still read the operand
    // as ordinary tokens.
    if (open != '"' && open != '<') {
        return false;
    }
    char close = open == '"' ? '"' : '>';
    angled = open == '<';
    ++pos_;
    std::size_t start = pos_;
    // Backslashes are plain characters here: in "res\new.h" the \n is not a line feed.
    while (!at_end() && peek() != close && peek() != '\n') {
        ++pos_;
    }
    // Unlike the first false return, this one leaves pos_ at the line end, with angled and loc set
    // and name untouched.
    if (peek() != close) {
        return false;
    }
    name.assign(text_.substr(start, pos_ - start));
    ++pos_;
    return true;
}

std::string Scanner::read_rest_of_line() {
    bool space = false;
    skip_space(space);
    std::size_t start = pos_;
    // The '\n' stays unread, so the next call to next() still gives the Newline that ends the
    // directive.
    while (!at_end() && peek() != '\n') {
        ++pos_;
    }
    std::string rest(text_.substr(start, pos_ - start));
    // Drops the '\r' of a CR LF line end along with trailing blanks.
    while (!rest.empty() && (rest.back() == '\r' || rest.back() == ' ' || rest.back() == '\t')) {
        rest.pop_back();
    }
    return rest;
}

} // namespace corvane::rc16
