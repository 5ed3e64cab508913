/*
 * Reads JSON text by recursive descent into a tree of Json values and gives checked access to that
 * tree. The parser moves one offset forward through the text, and each parse method leaves it just
 * past what it consumed, so the caller can go on with the next comma or bracket. Malformed text
 * throws with an offset. Lookups by key tolerate absent members, while the typed accessors throw
 * on a value of another kind.
 */
#include "json.h"

#include <cstdlib>
#include <stdexcept>

namespace corvane::sample_test {

class JsonParser {
public:
    explicit JsonParser(std::string_view text) : text_(text) {}

    Json document() {
        Json value = parse_value();
        skip_space();
        // Whitespace may follow the value but nothing else: "{} x" fails here at offset 3.
        if (pos_ != text_.size()) {
            fail("trailing text");
        }
        return value;
    }

private:
    // A view, not a copy: the text must outlive the parser. The values built from it own their
    // strings.
    std::string_view text_;
    std::size_t pos_ = 0;

    // Being noreturn lets parse_value end in a call to it without a return. The offset is where
    // the parser stands, which in hex4 is already one past the bad digit.
    [[noreturn]] void fail(const char* what) const {
        throw std::runtime_error(std::string("json: ") + what + " at offset " +
                                 std::to_string(pos_));
    }

    void skip_space() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n' ||
                                       text_[pos_] == '\r' || text_[pos_] == '\t')) {
            ++pos_;
        }
    }

    // Skips whitespace but does not consume the character it returns, so a caller that accepts it
    // advances pos_ itself. It throws at the end of the text, so callers need no bounds check of
    // their own.
    char peek() {
        skip_space();
        if (pos_ >= text_.size()) {
            fail("unexpected end");
        }
        return text_[pos_];
    }

    void expect(char c) {
        if (peek() != c) {
            fail("unexpected character");
        }
        ++pos_;
    }

    bool take_word(std::string_view word) {
        // substr shortens its count near the end of the text, so a cut-off word such as "tru"
        // compares unequal instead of reading past the end.
        if (text_.substr(pos_, word.size()) != word) {
            return false;
        }
        pos_ += word.size();
        return true;
    }

    Json parse_value() {
        Json value;
        const char c = peek();
        if (c == '{') {
            value.kind_ = Json::Kind::Object;
            ++pos_;
            if (peek() == '}') {
                ++pos_;
                return value;
            }
            for (;;) {
                if (peek() != '"') {
                    fail("expected a member name");
                }
                std::string key = parse_string();
                expect(':');
                // A repeated member name overwrites the earlier value, so the last one wins.
                value.object_[key] = parse_value();
                if (peek() == ',') {
                    // After a comma the loop demands another member, so {"a":1,} fails on the
                    // closing brace. Arrays refuse a trailing comma in the same way, through
                    // parse_value.
                    ++pos_;
                    continue;
                }
                expect('}');
                return value;
            }
        }
        if (c == '[') {
            value.kind_ = Json::Kind::Array;
            ++pos_;
            if (peek() == ']') {
                ++pos_;
                return value;
            }
            for (;;) {
                value.array_.push_back(parse_value());
                if (peek() == ',') {
                    ++pos_;
                    continue;
                }
                expect(']');
                return value;
            }
        }
        if (c == '"') {
            value.kind_ = Json::Kind::String;
            value.string_ = parse_string();
            return value;
        }
        if (take_word("true")) {
            value.kind_ = Json::Kind::Bool;
            value.bool_ = true;
            return value;
        }
        if (take_word("false")) {
            value.kind_ = Json::Kind::Bool;
            return value;
        }
        if (take_word("null")) {
            return value;
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            // strtod needs a terminated string, which a view does not promise, so a bounded piece
            // is copied. The end pointer then tells how far to advance: for "-12.5,7" it moves
            // five characters and leaves the comma to the caller.
            const std::string rest(text_.substr(pos_, 64));
            char* end = nullptr;
            value.kind_ = Json::Kind::Number;
            value.number_ = std::strtod(rest.c_str(), &end);
            pos_ += static_cast<std::size_t>(end - rest.c_str());
            return value;
        }
        fail("unexpected character");
    }

    unsigned hex4() {
        if (pos_ + 4 > text_.size()) {
            fail("short \\u escape");
        }
        unsigned v = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = text_[pos_++];
            // Each digit shifts the earlier ones up by four bits: 00e9 goes 0, 0, 0xE, 0xE9.
            v <<= 4;
            if (h >= '0' && h <= '9') {
                v |= static_cast<unsigned>(h - '0');
            } else if (h >= 'a' && h <= 'f') {
                v |= static_cast<unsigned>(h - 'a' + 10);
            } else if (h >= 'A' && h <= 'F') {
                v |= static_cast<unsigned>(h - 'A' + 10);
            } else {
                fail("bad \\u escape");
            }
        }
        return v;
    }

    // Texts of the platform are 8-bit: \u escapes below 0x100 are kept as one byte.
    std::string parse_string() {
        expect('"');
        std::string out;
        for (;;) {
            // Bounds are checked directly here because peek would skip spaces, which belong to the
            // string.
            if (pos_ >= text_.size()) {
                fail("unterminated string");
            }
            const char c = text_[pos_++];
            if (c == '"') {
                return out;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size()) {
                fail("unterminated escape");
            }
            const char e = text_[pos_++];
            switch (e) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'u': {
                const unsigned v = hex4();
                if (v > 0xFF) {
                    fail("escape beyond 8 bits");
                }
                out += static_cast<char>(v);
                break;
            }
            default:
                // Covers the quote, the backslash and the slash, which stand for themselves; other
                // letters without a case are kept the same way, without the backslash.
                out += e;
                break;
            }
        }
    }
};

Json Json::parse(std::string_view text) {
    return JsonParser(text).document();
}

bool Json::boolean() const {
    if (kind_ != Kind::Bool) {
        throw std::runtime_error("json: not a boolean");
    }
    return bool_;
}

double Json::number() const {
    if (kind_ != Kind::Number) {
        throw std::runtime_error("json: not a number");
    }
    return number_;
}

const std::string& Json::string() const {
    if (kind_ != Kind::String) {
        throw std::runtime_error("json: not a string");
    }
    return string_;
}

const std::vector<Json>& Json::array() const {
    if (kind_ != Kind::Array) {
        throw std::runtime_error("json: not an array");
    }
    return array_;
}

const Json& Json::operator[](const std::string& key) const {
    // One shared static value stands for every absent member, so the returned reference stays
    // valid and lookups can be chained: a missing outer key yields this value again for the inner
    // key.
    static const Json none;
    if (kind_ != Kind::Object) {
        return none;
    }
    auto it = object_.find(key);
    return it == object_.end() ? none : it->second;
}

bool Json::has(const std::string& key) const {
    // Tells an absent member from one that is present with the value null.
    return kind_ == Kind::Object && object_.count(key) != 0;
}

} // namespace corvane::sample_test
