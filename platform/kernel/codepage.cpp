// Windows-1252 and UTF-8, its letter case, and the OEM code page 437. The ANSI
// code page is Latin-1 but for 0x80..0x9F, where it has typographic
// characters; its five unused bytes stand for themselves.
#include <array>
#include <cctype>
#include <cstdint>
#include <string_view>

#include "corvane/kernel/codepage.h"

namespace corvane::kernel {

namespace {

// The index is the byte minus 0x80, so the order of the entries is the mapping: k80[0] gives byte
// 0x80 the character 0x20AC. ansi_of_unicode searches the same table backwards.
constexpr std::array<std::uint16_t, 32> k80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// 437 from 0x80: accented letters, box drawing, blocks, Greek and mathematics.
constexpr std::array<std::uint16_t, 128> k437 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8,
    0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2,
    0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1,
    0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD,
    0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562,
    0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534,
    0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
    0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393,
    0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
    0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0,
    0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The letter of Latin-1's 0xC0..0xFF without its accent ('?': none).
constexpr std::string_view kLatinBase = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUY??"
                                        "aaaaaaaceeeeiiiidnooooo?ouuuuy?y";

// Both fields are Unicode, so a result still has to go through oem_of_unicode or ansi_of_unicode.
// The bullet 0x2022 becomes 0x2219, which 437 holds at 0xF9.
struct Fit {
    std::uint16_t from, to;
};
// Look-alikes of the characters one code page has and the other lacks.
constexpr Fit kFits[] = {
    {0x00A6, '|'},    {0x00A8, '"'},  {0x00A9, 'c'},  {0x00AD, '-'},  {0x00AE, 'r'},
    {0x00AF, '-'},    {0x00B3, '3'},  {0x00B4, '\''}, {0x00B8, ','},  {0x00B9, '1'},
    {0x0152, 'O'},    {0x0153, 'o'},  {0x0160, 'S'},  {0x0161, 's'},  {0x0178, 'Y'},
    {0x017D, 'Z'},    {0x017E, 'z'},  {0x02C6, '^'},  {0x02DC, '~'},  {0x0393, 'G'},
    {0x0398, 'T'},    {0x03A3, 'S'},  {0x03A6, 'F'},  {0x03A9, 'O'},  {0x03B1, 'a'},
    {0x03B4, 'd'},    {0x03B5, 'e'},  {0x03C0, 'p'},  {0x03C3, 's'},  {0x03C4, 't'},
    {0x03C6, 'f'},    {0x2013, '-'},  {0x2014, '-'},  {0x2018, '\''}, {0x2019, '\''},
    {0x201A, ','},    {0x201C, '"'},  {0x201D, '"'},  {0x201E, '"'},  {0x2020, '+'},
    {0x2021, '+'},    {0x2022, 0x2219}, {0x2026, '.'}, {0x2030, '%'}, {0x2039, '<'},
    {0x203A, '>'},    {0x207F, 'n'},  {0x20A7, 'P'},  {0x20AC, 'E'},  {0x2122, 'T'},
    {0x2219, 0x00B7}, {0x221A, 'v'},  {0x221E, '8'},  {0x2229, 'n'},  {0x2248, '~'},
    {0x2261, '='},    {0x2264, '<'},  {0x2265, '>'},  {0x2310, 0x00AC}, {0x2320, '|'},
    {0x2321, '|'},
};

unsigned look_alike(unsigned u) {
    if (u >= 0xC0 && u <= 0xFF) {
        // kLatinBase has exactly 64 characters, one for each code of this range. For 0xC9 the
        // index is 9, which gives 'E'.
        return static_cast<unsigned char>(kLatinBase[u - 0xC0]);
    }
    if (u >= 0x2500 && u < 0x2580) {
        // Single and double lines keep their direction; corners, tees and crossings all become
        // '+'.
        return u == 0x2500 || u == 0x2550 ? '-' : u == 0x2502 || u == 0x2551 ? '|' : '+';
    }
    if (u >= 0x2580 && u <= 0x25A0) {
        return '#';
    }
    for (const Fit& f : kFits) {
        if (f.from == u) {
            return f.to;
        }
    }
    return '?';
}

// The 437 byte of a Unicode character, or 0 when 437 lacks it.
unsigned char oem_of_unicode(unsigned u) {
    // A 0 result is ambiguous for u == 0 alone, and the callers here never pass that.
    if (u < 0x80) {
        return static_cast<unsigned char>(u);
    }
    for (std::size_t i = 0; i < k437.size(); ++i) {
        if (k437[i] == u) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return 0;
}

} // namespace

// The lead byte tells the length and each later byte carries six bits. 0x20AC takes the three-byte
// branch: 0xE0 | 2, 0x80 | 2 and 0x80 | 0x2C give E2 82 AC.
void append_utf8(std::string& out, unsigned u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

unsigned unicode_of_ansi(unsigned char c) {
    return c >= 0x80 && c < 0xA0 ? k80[c - 0x80] : c;
}

// '?' is the answer both for a real question mark and for a character the code page lacks, so a
// caller that cares must compare u itself, as ansi_of_oem does.
unsigned char ansi_of_unicode(unsigned u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        return static_cast<unsigned char>(u);
    }
    // Codes 0x80..0x9F also come here, and only the five that k80 maps to themselves are found;
    // the others give '?'.
    for (std::size_t i = 0; i < k80.size(); ++i) {
        if (k80[i] == u) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return '?';
}

bool ansi_is_upper(unsigned char c) {
    // The four single bytes are capitals outside the Latin-1 block. 0xD7 is the multiplication
    // sign, in the middle of the letters.
    return (c >= 'A' && c <= 'Z') || c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9F ||
           (c >= 0xC0 && c <= 0xDE && c != 0xD7);
}

bool ansi_is_lower(unsigned char c) {
    // 0x83, 0xB5 and 0xDF count as lower case though the code page has no capital for them, so
    // ansi_upper returns them unchanged. 0xF7 is the division sign.
    return (c >= 'a' && c <= 'z') || c == 0x83 || c == 0x9A || c == 0x9C || c == 0x9E ||
           c == 0xB5 || (c >= 0xDF && c != 0xF7);
}

bool ansi_is_alpha(unsigned char c) {
    // 0xAA and 0xBA are the ordinal signs, letters without case, so a letter need not be upper or
    // lower.
    return ansi_is_upper(c) || ansi_is_lower(c) || c == 0xAA || c == 0xBA;
}

unsigned char ansi_upper(unsigned char c) {
    // The range stops at 0xFE because 0xFF - 0x20 would be 0xDF, a different letter; the capital
    // of 0xFF is 0x9F, handled last.
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) {
        return static_cast<unsigned char>(c - 0x20);
    }
    // In the 0x80..0x9F block the two cases are 0x10 apart, not 0x20: 0x9A becomes 0x8A.
    if (c == 0x9A || c == 0x9C || c == 0x9E) {
        return static_cast<unsigned char>(c - 0x10);
    }
    return c == 0xFF ? 0x9F : c;
}

// Undoes ansi_upper for each byte that ansi_is_upper accepts. Keep the ranges and exceptions of
// the two in step.
unsigned char ansi_lower(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
        return static_cast<unsigned char>(c + 0x20);
    }
    if (c == 0x8A || c == 0x8C || c == 0x8E) {
        return static_cast<unsigned char>(c + 0x10);
    }
    return c == 0x9F ? 0xFF : c;
}

unsigned unicode_of_oem(unsigned char c) {
    return c < 0x80 ? c : k437[c - 0x80];
}

// Tries the exact character first, then its look-alike, then '?'. Byte 0x95 is 0x2022, which 437
// lacks; its look-alike 0x2219 gives 0xF9.
unsigned char oem_of_ansi(unsigned char c) {
    if (c < 0x80) {
        return c;
    }
    const unsigned u = unicode_of_ansi(c);
    if (const unsigned char o = oem_of_unicode(u)) {
        return o;
    }
    const unsigned char fit = oem_of_unicode(look_alike(u));
    return fit ? fit : '?';
}

unsigned char ansi_of_oem(unsigned char c) {
    const unsigned u = unicode_of_oem(c);
    const unsigned char a = ansi_of_unicode(u);
    // A '?' that came from a real question mark is kept; any other means the character is missing
    // and its look-alike is used. Byte 0xE0 is 0x03B1, which becomes 'a'.
    return a != '?' || u == '?' ? a : ansi_of_unicode(look_alike(u));
}

// Uses the C library's case rules, not ansi_lower: in the default "C" locale only A to Z fold, and
// accented letters must match byte for byte.
bool same_letters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values, which a plain char above 0x7F can be, hence
        // the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::string ansi_to_utf8(std::string_view ansi) {
    std::string out;
    // A lower bound: a byte from 0x80 up grows to two or three bytes.
    out.reserve(ansi.size());
    for (char c : ansi) {
        append_utf8(out, unicode_of_ansi(static_cast<unsigned char>(c)));
    }
    return out;
}

// Never fails: what cannot be converted becomes '?'. A sequence cut short, such as E2 82 at the
// end, gives one '?' per byte.
std::string utf8_to_ansi(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // The high bits of the lead byte give the length. 0 marks a byte that cannot start a
        // character: a continuation byte, or 0xF8 and above.
        const std::size_t length = b < 0x80         ? 1
                                   : (b >> 5) == 6  ? 2
                                   : (b >> 4) == 14 ? 3
                                   : (b >> 3) == 30 ? 4
                                                    : 0;
        unsigned u = length == 1   ? b
                     : length == 2 ? b & 0x1Fu
                     : length == 3 ? b & 0x0Fu
                                   : b & 0x07u;
        // The length is checked against the end before the loop reads ahead.
        bool good = length != 0 && i + length <= utf8.size();
        for (std::size_t k = 1; good && k < length; ++k) {
            const auto t = static_cast<unsigned char>(utf8[i + k]);
            good = (t & 0xC0) == 0x80;
            u = (u << 6) | (t & 0x3Fu);
        }
        // Overlong forms are malformed, not another way to write a character.
        static constexpr unsigned kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0, below the least value 0x80 for two bytes, and is refused. Moving on
        // by a single byte lets a valid character right after the bad byte still be read.
        if (!good || u < kLeast[length]) {
            out += '?';
            ++i;
            continue;
        }
        // A well-formed character that the code page lacks gives a single '?', since all its bytes
        // are skipped.
        out += static_cast<char>(ansi_of_unicode(u));
        i += length;
    }
    return out;
}

} // namespace corvane::kernel
