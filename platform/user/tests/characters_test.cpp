// USER's character calls: case in place and for one character, stepping
// through a string, the kinds of characters, ANSI to OEM and back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "windows.h"

namespace {

// Feeds USER's ANSI character calls fixed strings and bytes and compares both what they return and
// what they leave in memory. AnsiUpper and AnsiLower take either a string or one character carried
// in the pointer's own value, so two small helpers pack a byte into an LPSTR and take the low byte
// back out; such a pointer must not be dereferenced here. The tests share no state, but inside a
// test the steps build on one another, since later checks read a buffer that earlier calls
// changed.
LPSTR as_character(unsigned char c) {
    return reinterpret_cast<LPSTR>(static_cast<std::uintptr_t>(c));
}

unsigned char character_of(LPSTR p) {
    return static_cast<unsigned char>(reinterpret_cast<std::uintptr_t>(p));
}

TEST(Characters, CaseOfAStringInPlaceAndOfOneCharacter) {
    // The e after 0xDF is spelled \x65 because a hex escape takes in every hex digit that follows
    // it.
    char text[] = "Gr\xFC\xDF\x65 \xE0 \x9Cuvre \xFF!";
    EXPECT_EQ(AnsiUpper(text), text);
    // The distance between the cases is not fixed: 0xFC drops by 0x20 to 0xDC, but 0xFF drops by
    // 0x60 to 0x9F. 0xDF stays as it is.
    EXPECT_STREQ(text, "GR\xDC\xDF\x45 \xC0 \x8CUVRE \x9F!");
    EXPECT_EQ(AnsiLower(text), text);
    EXPECT_STREQ(text, "gr\xFC\xDF\x65 \xE0 \x9Cuvre \xFF!");

    EXPECT_EQ(character_of(AnsiUpper(as_character('q'))), 'Q');
    EXPECT_EQ(character_of(AnsiUpper(as_character(0xE9))), 0xC9);
    EXPECT_EQ(character_of(AnsiLower(as_character(0x8A))), 0x9A);
    EXPECT_EQ(character_of(AnsiLower(as_character('7'))), '7');
    EXPECT_EQ(AnsiUpper(nullptr), nullptr) << "the character 0";

    // The buffer forms go past NULs and stop at the count.
    char buffer[] = "ab\0cd";
    EXPECT_EQ(AnsiUpperBuff(buffer, 4), 4u);
    // Four bytes cover a, b, the NUL and c, so d stays small. The explicit length keeps the
    // comparison from ending at the NUL.
    EXPECT_EQ(std::string(buffer, 5), std::string("AB\0Cd", 5));
    EXPECT_EQ(AnsiLowerBuff(buffer, 2), 2u);
    EXPECT_EQ(std::string(buffer, 5), std::string("ab\0Cd", 5));
    EXPECT_EQ(AnsiLowerBuff(buffer, 0), 0u);
    EXPECT_EQ(AnsiUpperBuff(nullptr, 3), 0u);
}

TEST(Characters, NextAndPrevStopAtTheEnds) {
    const char text[] = "ab";
    EXPECT_EQ(AnsiNext(text), text + 1);
    EXPECT_EQ(AnsiNext(text + 2), text + 2) << "never past the NUL";
    EXPECT_EQ(AnsiPrev(text, text + 2), text + 1);
    EXPECT_EQ(AnsiPrev(text, text), text) << "never before the start";
    EXPECT_EQ(AnsiNext(nullptr), nullptr);
}

TEST(Characters, KindsOfCharacters) {
    struct Case {
        unsigned char c;
        BOOL alpha, alnum, upper, lower;
    };
    // Alphabetic does not imply a case: 0xAA is a letter that is neither upper nor lower.
    const Case cases[] = {
        {'a', TRUE, TRUE, FALSE, TRUE},     {'Q', TRUE, TRUE, TRUE, FALSE},
        {'5', FALSE, TRUE, FALSE, FALSE},   {'_', FALSE, FALSE, FALSE, FALSE},
        {0xC9, TRUE, TRUE, TRUE, FALSE},    {0xDF, TRUE, TRUE, FALSE, TRUE},
        {0x8E, TRUE, TRUE, TRUE, FALSE},    {0xAA, TRUE, TRUE, FALSE, FALSE},
        {0xB2, FALSE, FALSE, FALSE, FALSE}, {0xD7, FALSE, FALSE, FALSE, FALSE},
    };
    for (const Case& c : cases) {
        const char ch = static_cast<char>(c.c);
        EXPECT_EQ(IsCharAlpha(ch), c.alpha) << int(c.c);
        EXPECT_EQ(IsCharAlphaNumeric(ch), c.alnum) << int(c.c);
        EXPECT_EQ(IsCharUpper(ch), c.upper) << int(c.c);
        EXPECT_EQ(IsCharLower(ch), c.lower) << int(c.c);
    }
}

TEST(Characters, AnsiAndOemStringsAndBuffers) {
    char oem[32];
    // The mapping loses detail: 0xC0 becomes a plain A, and 0x93 and 0x94 both become the same
    // straight quote.
    EXPECT_EQ(AnsiToOem("Caf\xE9 \xC0 \x93ok\x94", oem), -1);
    EXPECT_STREQ(oem, "Caf\x82 A \"ok\"");
    char ansi[32];
    EXPECT_EQ(OemToAnsi("\xDA\xC4\xBF \x82\xE1", ansi), -1);
    EXPECT_STREQ(ansi, "+-+ \xE9\xDF");

    // In place, and a buffer converts its count, NULs included.
    char same[] = "\xFC\xE9";
    AnsiToOem(same, same);
    EXPECT_STREQ(same, "\x81\x82");
    char buffer[] = "\x81\0\x82x";
    OemToAnsiBuff(buffer, buffer, 3);
    EXPECT_EQ(std::string(buffer, 4), std::string("\xFC\0\xE9x", 4));
    // A count of 1 turns only 0xFC back into 0x81; 0xE9 past the NUL keeps its ANSI value.
    AnsiToOemBuff(buffer, buffer, 1);
    EXPECT_EQ(std::string(buffer, 4), std::string("\x81\0\xE9x", 4));
    AnsiToOemBuff(nullptr, buffer, 3);
    OemToAnsi(nullptr, buffer);
    EXPECT_EQ(std::string(buffer, 4), std::string("\x81\0\xE9x", 4)) << "null sources write nothing";
}

} // namespace
