/*
 * Pins down the Win16 string functions on ordinary, null and oversized arguments. Buffers are
 * filled with '#' beforehand where a test has to show which bytes stayed untouched. The wsprintf
 * tests rely on int being 16 bits wide in the formats, whatever its width in the host compiler.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "win16/kernel.h"

TEST(Strings, CopyConcatenateAndMeasure) {
    char buffer[16];
    EXPECT_EQ(lstrcpy(buffer, "Tab"), buffer);
    EXPECT_EQ(lstrcat(buffer, "Dialog"), buffer);
    EXPECT_STREQ(buffer, "TabDialog");
    EXPECT_EQ(lstrlen(buffer), 9);
    EXPECT_EQ(lstrlen(nullptr), 0);

    std::memset(buffer, '#', sizeof buffer);
    // The count includes the NUL: 4 gives three letters and a NUL at index 3, and index 4 keeps
    // its '#'.
    lstrcpyn(buffer, "Corvane", 4);
    EXPECT_STREQ(buffer, "Cor");
    EXPECT_EQ(buffer[4], '#');
    lstrcpyn(buffer, "ab", 16);
    EXPECT_STREQ(buffer, "ab");
    // A count of 0 writes nothing, not even a NUL, so the "ab" from before remains.
    lstrcpyn(buffer, "xyz", 0);
    EXPECT_STREQ(buffer, "ab");
    lstrcpy(buffer, nullptr);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(lstrcpy(nullptr, "x"), nullptr);
}

// Results are exactly -1, 0 or 1, and swapping the arguments must flip the sign.
TEST(Strings, CompareWithAndWithoutCase) {
    struct Case {
        const char* a;
        const char* b;
        int cmp;
        int cmpi;
    };
    // 0xE9 sorts after 'e', so bytes compare as unsigned. "[" stays below "a" without case too,
    // which means letters fold to small ones: against 'A' it would come out above.
    const Case cases[] = {
        {"Hi!", "Hi!", 0, 0}, {"Hi!", "hi!", -1, 0}, {"Check Boxes", "Hi!", -1, -1},
        {"abc", "ab", 1, 1},  {"", "", 0, 0},        {nullptr, "", 0, 0},
        {"\xE9", "e", 1, 1},  {"[", "a", -1, -1},    {"Z", "a", -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a ? c.a : "(null)") + " vs " + c.b);
        EXPECT_EQ(lstrcmp(c.a, c.b), c.cmp);
        EXPECT_EQ(lstrcmp(c.b, c.a), -c.cmp);
        EXPECT_EQ(lstrcmpi(c.a, c.b), c.cmpi);
    }
}

TEST(Strings, WsprintfFormats) {
    char buffer[1100];
    // Formats into the shared buffer and checks that the returned count leaves out the NUL.
    auto f = [&](const char* format, auto... args) {
        int n = wsprintf(buffer, format, args...);
        EXPECT_EQ(n, static_cast<int>(std::strlen(buffer)));
        return std::string(buffer);
    };
    EXPECT_EQ(f("%d items", 42), "42 items");
    EXPECT_EQ(f("%d", -7), "-7");
    EXPECT_EQ(f("%i|%u", -1, 65535), "-1|65535");
    // 40000 - 65536 = -25536.
    EXPECT_EQ(f("%d", 40000), "-25536"); // int is 16 bits wide
    EXPECT_EQ(f("%u", -1), "65535");
    EXPECT_EQ(f("%ld", 40000), "40000");
    EXPECT_EQ(f("%ld", -2147483647 - 1), "-2147483648");
    EXPECT_EQ(f("%lu", 0xFFFFFFFFu), "4294967295");
    EXPECT_EQ(f("%x %X", 0xBEEF, 0xbeef), "beef BEEF");
    EXPECT_EQ(f("%x", 0x12345), "2345");
    EXPECT_EQ(f("%lx", 0x12345), "12345");
    EXPECT_EQ(f("%#x %#X %#x", 255, 255, 0), "0xff 0XFF 0");
    // Zero fill goes between the sign and the digits, and the sign counts towards the width.
    EXPECT_EQ(f("[%5d][%-5d][%05d]", 42, 42, -42), "[   42][42   ][-0042]");
    // Precision sets the least number of digits, and width then pads the result with blanks.
    EXPECT_EQ(f("[%.3d][%6.3d][%08lX]", 7, 7, 0xABCDu), "[007][   007][0000ABCD]");
    EXPECT_EQ(f("%c%c", 'O', 'K'), "OK");
    EXPECT_EQ(f("[%3c]", 'x'), "[  x]");
    EXPECT_EQ(f("%s : %s", "Display Help For", "About..."), "Display Help For : About...");
    EXPECT_EQ(f("[%-6s][%6s][%.2s]", "ab", "ab", "abc"), "[ab    ][    ab][ab]");
    EXPECT_EQ(f("%s", static_cast<const char*>(nullptr)), "(null)");
    // An unknown conversion is copied as it stands, as is a lone '%' at the end.
    EXPECT_EQ(f("100%% %q %"), "100% %q %");
    EXPECT_EQ(f("%"), "%");
}

TEST(Strings, WsprintfNeverWritesMoreThan1024Bytes) {
    // Larger than the limit, so that the byte just past it can be examined.
    char buffer[1100];
    std::memset(buffer, '#', sizeof buffer);
    std::string long_text(2000, 'y');
    // The limit of 1024 bytes includes the NUL, which leaves 1023 characters.
    EXPECT_EQ(wsprintf(buffer, "%s", long_text.c_str()), 1023);
    EXPECT_EQ(buffer[1023], '\0');
    EXPECT_EQ(buffer[1024], '#');
    EXPECT_EQ(wsprintf(buffer, "%99999d", 1), 1023);
    EXPECT_EQ(wsprintf(buffer, "%.99999d", 1), 1023);
    EXPECT_EQ(buffer[1024], '#');
    EXPECT_EQ(wsprintf(nullptr, "%d", 1), 0);
    EXPECT_EQ(wsprintf(buffer, nullptr), 0);
    EXPECT_STREQ(buffer, "");
}
