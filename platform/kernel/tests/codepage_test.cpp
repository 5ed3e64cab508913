// The ANSI code page against UTF-8, both ways; its letter case; ANSI and OEM.
#include <gtest/gtest.h>

#include <set>

#include "corvane/kernel/codepage.h"

namespace {

using namespace corvane::kernel;

TEST(CodePage, EveryAnsiByteSurvivesTheRoundTrip) {
    std::string all;
    for (int c = 1; c < 256; ++c) {
        all += static_cast<char>(c);
    }
    EXPECT_EQ(utf8_to_ansi(ansi_to_utf8(all)), all);
}

TEST(CodePage, Utf8ToAnsi) {
    struct Case {
        const char* utf8;
        const char* ansi;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"\xC3\xBC\xC3\x9F\xC3\xA9", "\xFC\xDF\xE9"}, // u-umlaut, sharp s, e-acute: Latin-1
        {"\xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D", "\x80 \x93q\x94"}, // euro, curly quotes
        {"\xE2\x82\xB9", "?"},                                        // rupee: not in the code page
        {"a\xF0\x9F\x98\x80z", "a?z"},                                // beyond the BMP
        {"\xCE\xA9", "?"},                                            // Greek omega
        {"\xC3", "?"},                                                // cut short
        {"\x80x", "?x"},                                              // a stray continuation byte
        {"\xC0\xAF", "??"},                                           // overlong '/'
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8_to_ansi(c.utf8), c.ansi) << c.utf8;
    }
}

TEST(CodePage, AnsiToUtf8) {
    EXPECT_EQ(ansi_to_utf8("\xFC\x80\x99"), "\xC3\xBC\xE2\x82\xAC\xE2\x84\xA2");
}

TEST(CodePage, LetterCase) {
    struct Case {
        unsigned char c, upper, lower;
        bool is_upper, is_lower;
    };
    const Case cases[] = {
        {'a', 'A', 'a', false, true},    {'Z', 'Z', 'z', true, false},
        {'1', '1', '1', false, false},   {'[', '[', '[', false, false},
        {0xE9, 0xC9, 0xE9, false, true}, // e acute
        {0xC0, 0xC0, 0xE0, true, false}, // A grave
        {0x9A, 0x8A, 0x9A, false, true}, // s caron
        {0x8C, 0x8C, 0x9C, true, false}, // OE
        {0xFF, 0x9F, 0xFF, false, true}, // y diaeresis, whose capital is in 0x80..0x9F
        {0xDF, 0xDF, 0xDF, false, true}, // sharp s: no capital
        {0xB5, 0xB5, 0xB5, false, true}, // micro
        {0xD7, 0xD7, 0xD7, false, false}, // times
        {0xF7, 0xF7, 0xF7, false, false}, // divide
        {0xAA, 0xAA, 0xAA, false, false}, // ordinal: a letter without case
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ansi_upper(c.c), c.upper) << int(c.c);
        EXPECT_EQ(ansi_lower(c.c), c.lower) << int(c.c);
        EXPECT_EQ(ansi_is_upper(c.c), c.is_upper) << int(c.c);
        EXPECT_EQ(ansi_is_lower(c.c), c.is_lower) << int(c.c);
    }
    EXPECT_TRUE(ansi_is_alpha(0xAA));
    EXPECT_FALSE(ansi_is_alpha(0xD7));
    // Over every byte: a pair maps each way, and only letters have case.
    for (int i = 0; i < 256; ++i) {
        const auto c = static_cast<unsigned char>(i);
        EXPECT_FALSE(ansi_is_upper(c) && ansi_is_lower(c)) << i;
        if (ansi_upper(c) != c) {
            EXPECT_TRUE(ansi_is_lower(c) && ansi_is_upper(ansi_upper(c))) << i;
            EXPECT_EQ(ansi_lower(ansi_upper(c)), c) << i;
        }
        if (ansi_lower(c) != c) {
            EXPECT_EQ(ansi_upper(ansi_lower(c)), c) << i;
        }
        if (ansi_is_upper(c) || ansi_is_lower(c)) {
            EXPECT_TRUE(ansi_is_alpha(c)) << i;
        }
    }
}

TEST(CodePage, AnsiAndOem) {
    // The characters both code pages have go there and back.
    int shared = 0;
    for (int i = 0; i < 256; ++i) {
        const auto o = static_cast<unsigned char>(i);
        if (i == '?' || ansi_of_unicode(unicode_of_oem(o)) != '?') {
            EXPECT_EQ(oem_of_ansi(ansi_of_oem(o)), o) << i;
            ++shared;
        }
    }
    EXPECT_EQ(shared, 128 + 54) << "ASCII and the Latin-1 letters and signs of 437";
    struct Case {
        unsigned char from, to;
    };
    const Case to_oem[] = {
        {'x', 'x'},   {0x00, 0x00}, {0xE9, 0x82}, {0xC4, 0x8E}, {0xFC, 0x81}, {0xB0, 0xF8},
        {0xC0, 'A'},  {0xF8, 'o'},  {0x80, 'E'},  {0x93, '"'},  {0x95, 0xF9}, {0x8A, 'S'},
        {0xA9, 'c'},  {0xA4, '?'},  {0x81, '?'},
    };
    for (const Case& c : to_oem) {
        EXPECT_EQ(oem_of_ansi(c.from), c.to) << int(c.from);
    }
    const Case to_ansi[] = {
        {0x82, 0xE9}, {0xE1, 0xDF}, {0xFA, 0xB7}, {0xC4, '-'}, {0xCD, '-'}, {0xB3, '|'},
        {0xBA, '|'},  {0xDA, '+'},  {0xCE, '+'},  {0xDB, '#'}, {0xB0, '#'}, {0xE0, 'a'},
        {0xEA, 'O'},  {0xF9, 0xB7}, {0xA9, 0xAC}, {0x9E, 'P'}, {0xF2, '>'},
    };
    for (const Case& c : to_ansi) {
        EXPECT_EQ(ansi_of_oem(c.from), c.to) << int(c.from);
    }
    // What has no look-alike: ANSI's unused bytes and a few signs; every OEM byte has one.
    std::set<int> lost;
    for (int i = 0; i < 256; ++i) {
        if (i != '?' && oem_of_ansi(static_cast<unsigned char>(i)) == '?') {
            lost.insert(i);
        }
        EXPECT_TRUE(i == '?' || ansi_of_oem(static_cast<unsigned char>(i)) != '?') << i;
    }
    EXPECT_EQ(lost, (std::set<int>{0x81, 0x8D, 0x8F, 0x90, 0x9D, 0xA4, 0xA7, 0xB6, 0xBE, 0xDE,
                                   0xFE}));
}

} // namespace
