// Turns .rc and header text into tokens, one file at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "corvane/rc16/source.h"

namespace corvane::rc16 {

enum class TokenKind : std::uint8_t { Identifier, Number, String, Punct, Newline, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;        // identifier or punctuator spelling; a string's decoded bytes
    std::uint32_t value = 0; // a number's value
    bool is_long = false;    // the number had an L suffix
    bool wide = false;       // L"..." or L'x'
    bool space_before = false;
    bool overflow = false; // a number past 32 bits: an error only where its value is used
    Loc loc;

    bool is(TokenKind k, std::string_view spelling) const { return kind == k && text == spelling; }
    bool is_punct(std::string_view spelling) const { return is(TokenKind::Punct, spelling); }
};

// Scans one file. Backslash-newline joins lines; comments count as spaces. A
// Newline token ends every line that has tokens, so directives can be found.
class Scanner {
public:
    // A UTF-8 byte order mark at the start is passed over.
    Scanner(std::string_view text, std::uint32_t file, const FileTable& files);

    Token next();

    // After "#include": reads "name" or <name> without escapes; false when neither follows.
    bool read_include_name(std::string& name, bool& angled, Loc& loc);
    // The raw text up to the end of the line (for #error), without the newline.
    std::string read_rest_of_line();
    // In a block that a conditional skips, characters that are not tokens (an
    // apostrophe in prose, an unterminated string) are passed over silently.
    void set_lenient(bool lenient) { lenient_ = lenient; }
    // Under code page 65001 the text of strings is UTF-8, converted to the
    // Western code page (1252) as it is read.
    void set_utf8(bool utf8) { utf8_ = utf8; }

    Loc here() const { return {file_, line_, static_cast<std::uint32_t>(pos_ - line_start_ + 1)}; }
    [[noreturn]] void fail(Loc loc, const std::string& message) const;

private:
    char peek(std::size_t ahead = 0) const {
        return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
    }
    bool at_end() const { return pos_ >= text_.size(); }
    void newline_at_pos(); // pos_ is on '\n': step over it
    // Skips spaces, comments and line joins; true when a newline was passed.
    bool skip_space(bool& any_space);
    Token number(Loc loc);
    Token string_literal(Loc loc, bool wide);
    Token char_literal(Loc loc, bool wide);
    bool escape(std::string& out);
    void utf8_character(std::string& out);

    std::string_view text_;
    std::uint32_t file_;
    const FileTable& files_;
    std::size_t pos_ = 0;
    std::uint32_t line_ = 1;
    std::size_t line_start_ = 0;
    bool line_has_tokens_ = false;
    bool lenient_ = false;
    bool utf8_ = false;
};

bool is_ident_start(char c);
bool is_ident_char(char c);

} // namespace corvane::rc16
