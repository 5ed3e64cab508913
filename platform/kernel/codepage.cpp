// Windows-1252 and UTF-8. The code page is Latin-1 but for 0x80..0x9F, where
// it has typographic characters; its five unused bytes stand for themselves.
#include <array>
#include <cctype>
#include <cstdint>

#include "corvane/kernel/codepage.h"

namespace corvane::kernel {

namespace {

constexpr std::array<std::uint16_t, 32> k80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void append_utf8(std::string& out, unsigned u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

} // namespace

unsigned unicode_of_ansi(unsigned char c) {
    return c >= 0x80 && c < 0xA0 ? k80[c - 0x80] : c;
}

unsigned char ansi_of_unicode(unsigned u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        return static_cast<unsigned char>(u);
    }
    for (std::size_t i = 0; i < k80.size(); ++i) {
        if (k80[i] == u) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return '?';
}

bool same_letters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::string ansi_to_utf8(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size());
    for (char c : ansi) {
        append_utf8(out, unicode_of_ansi(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string utf8_to_ansi(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = b < 0x80         ? 1
                                   : (b >> 5) == 6  ? 2
                                   : (b >> 4) == 14 ? 3
                                   : (b >> 3) == 30 ? 4
                                                    : 0;
        unsigned u = length == 1   ? b
                     : length == 2 ? b & 0x1Fu
                     : length == 3 ? b & 0x0Fu
                                   : b & 0x07u;
        bool good = length != 0 && i + length <= utf8.size();
        for (std::size_t k = 1; good && k < length; ++k) {
            const auto t = static_cast<unsigned char>(utf8[i + k]);
            good = (t & 0xC0) == 0x80;
            u = (u << 6) | (t & 0x3Fu);
        }
        // Overlong forms are malformed, not another way to write a character.
        static constexpr unsigned kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!good || u < kLeast[length]) {
            out += '?';
            ++i;
            continue;
        }
        out += static_cast<char>(ansi_of_unicode(u));
        i += length;
    }
    return out;
}

} // namespace corvane::kernel
