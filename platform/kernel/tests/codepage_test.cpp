// The ANSI code page against UTF-8, both ways.
#include <gtest/gtest.h>

#include "corvane/kernel/codepage.h"

namespace {

using corvane::kernel::ansi_to_utf8;
using corvane::kernel::utf8_to_ansi;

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

} // namespace
