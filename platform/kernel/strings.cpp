// The lstr functions and wsprintf.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "win16/kernel.h"

namespace {

// Folds ASCII letters only, whatever the locale; bytes from 0x80 up pass unchanged. The unsigned
// result makes those bytes sort after ASCII in lstrcmpi.
unsigned char lower(char c) {
    auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

// The classic output limit: 1024 bytes with the NUL.
constexpr int wsprintf_limit = 1024;

// Writes into the caller's buffer and silently drops what exceeds the limit. length_ never passes
// 1023, which leaves room for the NUL that finish adds. The buffer's real size is not known here,
// so the caller must provide enough room.
class Output {
public:
    explicit Output(char* buffer) : buffer_(buffer) {}
    void put(char c) {
        if (length_ < wsprintf_limit - 1) {
            buffer_[length_++] = c;
        }
    }
    void put(std::string_view text) {
        for (char c : text) {
            put(c);
        }
    }
    void repeat(char c, int count) {
        for (int i = 0; i < count; ++i) {
            put(c);
        }
    }
    int finish() {
        buffer_[length_] = '\0';
        return length_;
    }

private:
    char* buffer_;
    int length_ = 0;
};

struct Conversion {
    bool left = false;
    bool alternate = false;
    bool zero = false;
    int width = 0;
    // -1 means no precision was given, which differs from an explicit 0: any precision of 0 or
    // more turns off zero padding in emit_padded.
    int precision = -1;
};

int read_number(const char*& f) {
    int n = 0;
    while (*f >= '0' && *f <= '9') {
        // Digits are still consumed once n reaches the limit, but no longer added, so a long run
        // cannot overflow int: "99999" stops at 9999.
        if (n < wsprintf_limit) {
            n = n * 10 + (*f - '0');
        }
        ++f;
    }
    return n;
}

// Pads `sign_and_prefix` + `digits` (already carrying the precision's zeroes) to the width.
void emit_padded(Output& out, const Conversion& conv, std::string_view sign_and_prefix,
                 std::string_view digits) {
    int length = static_cast<int>(sign_and_prefix.size() + digits.size());
    int pad = conv.width > length ? conv.width - length : 0;
    if (conv.left) {
        out.put(sign_and_prefix);
        out.put(digits);
        out.repeat(' ', pad);
    } else if (conv.zero && conv.precision < 0) {
        // Zeroes go between sign and digits: -42 with width 6 gives "-00042". With a precision the
        // padding is spaces on the left instead.
        out.put(sign_and_prefix);
        out.repeat('0', pad);
        out.put(digits);
    } else {
        out.repeat(' ', pad);
        out.put(sign_and_prefix);
        out.put(digits);
    }
}

void emit_integer(Output& out, const Conversion& conv, std::uint32_t magnitude, bool negative,
                  unsigned base, bool upper) {
    char digits[wsprintf_limit + 16];
    int n = 0;
    const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    // Digits are produced lowest first, and the do loop gives zero its one "0". Precision zeroes
    // are added at the end and the reversal puts them in front: 42 with precision 4 is stored as
    // "2400" and comes out as "0042".
    do {
        digits[n++] = alphabet[magnitude % base];
        magnitude /= base;
    } while (magnitude != 0);
    while (n < conv.precision && n < wsprintf_limit) {
        digits[n++] = '0';
    }
    char ordered[sizeof digits];
    for (int i = 0; i < n; ++i) {
        ordered[i] = digits[n - 1 - i];
    }
    std::string_view prefix;
    if (negative) {
        prefix = "-";
    } else if (base == 16 && conv.alternate && !(n == 1 && ordered[0] == '0')) {
        prefix = upper ? "0X" : "0x";
    }
    emit_padded(out, conv, prefix, std::string_view(ordered, n));
}

} // namespace

int lstrlen(LPCSTR string) {
    return string ? static_cast<int>(std::strlen(string)) : 0;
}

LPSTR lstrcpy(LPSTR dest, LPCSTR source) {
    if (!dest) {
        return nullptr;
    }
    if (!source) {
        source = "";
    }
    // memmove allows the two strings to overlap; the extra byte is the NUL.
    std::memmove(dest, source, std::strlen(source) + 1);
    return dest;
}

// max_count includes the NUL: 5 with "abcdefg" stores "abcd". A null source stores an empty
// string, and a count of zero or less leaves dest untouched.
LPSTR lstrcpyn(LPSTR dest, LPCSTR source, int max_count) {
    if (!dest || max_count <= 0) {
        return dest;
    }
    int i = 0;
    if (source) {
        for (; i < max_count - 1 && source[i] != '\0'; ++i) {
            dest[i] = source[i];
        }
    }
    dest[i] = '\0';
    return dest;
}

LPSTR lstrcat(LPSTR dest, LPCSTR source) {
    if (!dest) {
        return nullptr;
    }
    if (source) {
        // Both lengths are taken before any byte moves, so appending a string to itself works:
        // "ab" becomes "abab".
        std::memmove(dest + std::strlen(dest), source, std::strlen(source) + 1);
    }
    return dest;
}

int lstrcmp(LPCSTR a, LPCSTR b) {
    int r = std::strcmp(a ? a : "", b ? b : "");
    // strcmp promises only a sign, so the result is narrowed to -1, 0 or 1.
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

int lstrcmpi(LPCSTR a, LPCSTR b) {
    if (!a) {
        a = "";
    }
    if (!b) {
        b = "";
    }
    for (;; ++a, ++b) {
        unsigned char ca = lower(*a);
        unsigned char cb = lower(*b);
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
        // Both bytes are equal here, so a zero means both strings ended together. A shorter string
        // has already returned -1 above, as its NUL is below any other byte.
        if (ca == 0) {
            return 0;
        }
    }
}

// Copies plain text and expands each % sequence in the order flags, width, precision, size letter,
// type. Returns the length stored, without the NUL.
int wvsprintf(LPSTR buffer, LPCSTR format, va_list args) {
    if (!buffer) {
        return 0;
    }
    Output out(buffer);
    for (const char* f = format ? format : ""; *f != '\0';) {
        if (*f != '%') {
            out.put(*f++);
            continue;
        }
        const char* start = f++;
        Conversion conv;
        for (;; ++f) {
            if (*f == '-') {
                conv.left = true;
            } else if (*f == '#') {
                conv.alternate = true;
            } else if (*f == '0') {
                conv.zero = true;
            } else {
                break;
            }
        }
        conv.width = read_number(f);
        if (*f == '.') {
            ++f;
            conv.precision = read_number(f);
        }
        bool is_long = false;
        if (*f == 'l' || *f == 'L') {
            is_long = true;
            ++f;
        } else if (*f == 'h') {
            ++f;
        }
        char type = *f;
        // The format ended inside a conversion: its text is copied as written, and the loop stops
        // before f can step past the NUL.
        if (type == '\0') {
            out.put(std::string_view(start, f - start));
            break;
        }
        ++f;
        switch (type) {
        case '%':
            out.put('%');
            break;
        case 'd':
        case 'i': {
            // Without l the value is cut to 16 bits, as int was in Win16: 70000 prints as 4464,
            // and -1 under %u as 65535.
            int raw = va_arg(args, int);
            std::int32_t value =
                is_long ? static_cast<std::int32_t>(raw) : static_cast<std::int16_t>(raw);
            // Subtracting in unsigned arithmetic avoids the overflow of negating the lowest value:
            // -2147483648 gives 2147483648.
            std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value)
                                                : static_cast<std::uint32_t>(value);
            emit_integer(out, conv, magnitude, value < 0, 10, false);
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            unsigned raw = va_arg(args, unsigned);
            std::uint32_t value =
                is_long ? static_cast<std::uint32_t>(raw) : static_cast<std::uint16_t>(raw);
            emit_integer(out, conv, value, false, type == 'u' ? 10 : 16, type == 'X');
            break;
        }
        case 'c': {
            char c = static_cast<char>(va_arg(args, int));
            emit_padded(out, conv, {}, std::string_view(&c, 1));
            break;
        }
        case 's': {
            const char* s = va_arg(args, const char*);
            // The length is measured before the precision cuts it, so the argument must end in a
            // NUL even when a precision is given.
            std::string_view text = s ? std::string_view(s) : std::string_view("(null)");
            if (conv.precision >= 0 && static_cast<std::size_t>(conv.precision) < text.size()) {
                text = text.substr(0, conv.precision);
            }
            Conversion padded = conv;
            // Strings are padded with spaces even when the 0 flag is set.
            padded.zero = false;
            emit_padded(out, padded, {}, text);
            break;
        }
        default:
            // Not a conversion: the text stands as it was written.
            out.put(std::string_view(start, f - start));
            break;
        }
    }
    return out.finish();
}

int wsprintf(LPSTR buffer, LPCSTR format, ...) {
    va_list args;
    va_start(args, format);
    int n = wvsprintf(buffer, format, args);
    va_end(args);
    return n;
}
