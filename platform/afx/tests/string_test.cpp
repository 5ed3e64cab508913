// CString: construction, editing, searching, comparison and the buffer protocol.
#include <gtest/gtest.h>

#include <cstring>

#include "afx.h"

namespace {

TEST(CString, ConstructsAndConcatenates) {
    CString a("Tab");
    CString b('-', 3);
    // The count takes the first six of the eight characters.
    CString c("Dialogue", 6);
    EXPECT_STREQ(a, "Tab");
    EXPECT_STREQ(b, "---");
    EXPECT_STREQ(c, "Dialog");
    // The cast selects the string constructor; a null pointer yields an empty string.
    EXPECT_EQ(CString(static_cast<LPCSTR>(nullptr)).GetLength(), 0);

    CString s = a + b + c + '!' + " end";
    EXPECT_STREQ(s, "Tab---Dialog! end");
    CString t = "x" + a;
    EXPECT_STREQ(t, "xTab");
    // Appending a string to itself, and assigning a pointer into itself.
    s = "ab";
    // Source and destination are the same buffer here, so the old text has to survive until it has
    // been copied.
    s += s;
    EXPECT_STREQ(s, "abab");
    // The source points into the string's own text, so it must be copied before that buffer is
    // overwritten or released.
    s = static_cast<LPCSTR>(s) + 2;
    EXPECT_STREQ(s, "ab");
    s.Empty();
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CString, ComparesLikeStrcmp) {
    CString hi("Hi!");
    EXPECT_TRUE(hi == "Hi!");
    EXPECT_TRUE("Hi!" == hi);
    EXPECT_TRUE(hi != "hi!");
    EXPECT_TRUE(hi == CString("Hi!"));
    EXPECT_LT(CString("Abc").Compare("Abd"), 0);
    EXPECT_EQ(CString("Check Boxes").CompareNoCase("CHECK boxes"), 0);
    EXPECT_TRUE(CString("a") < CString("b"));
    EXPECT_TRUE(CString("b") >= "a");
    EXPECT_TRUE("a" <= CString("a"));
}

TEST(CString, ExtractsAndSearches) {
    CString s("Radio Buttons");
    EXPECT_EQ(s.Find('o'), 4);
    EXPECT_EQ(s.Find("Butt"), 6);
    EXPECT_EQ(s.Find("xyz"), -1);
    EXPECT_EQ(s.ReverseFind('o'), 10);
    // The result is the lowest position of any listed character, whatever their order in the list:
    // 'u' at 7 comes before 't' at 8.
    EXPECT_EQ(s.FindOneOf("tu"), 7);
    EXPECT_STREQ(s.Left(5), "Radio");
    EXPECT_STREQ(s.Mid(6), "Buttons");
    EXPECT_STREQ(s.Mid(6, 3), "But");
    EXPECT_STREQ(s.Right(4), "tons");
    // Out-of-range counts are cut to the string.
    EXPECT_STREQ(s.Left(99), "Radio Buttons");
    EXPECT_STREQ(s.Mid(40), "");
    // A negative count is treated as zero.
    EXPECT_STREQ(s.Right(-2), "");
    EXPECT_EQ(s[0], 'R');
    s.SetAt(0, 'r');
    EXPECT_EQ(s.GetAt(0), 'r');

    CString t("  padded \t");
    t.TrimLeft();
    EXPECT_STREQ(t, "padded \t");
    t.TrimRight();
    EXPECT_STREQ(t, "padded");
    t.MakeUpper();
    EXPECT_STREQ(t, "PADDED");
    t.MakeLower();
    EXPECT_STREQ(t, "padded");
}

TEST(CString, BufferProtocolTakesTheLengthFromTheText) {
    CString s("old");
    // Asks for room for 100 characters. The pointer is good until the string is next changed, and
    // ReleaseBuffer without an argument measures up to the terminator, here 11.
    char* p = s.GetBuffer(100);
    std::strcpy(p, "Sample Text");
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 11);
    EXPECT_STREQ(s, "Sample Text");

    p = s.GetBuffer(0);
    // The terminator at index 6 cuts the text after "Sample" when the length is measured again.
    p[6] = '\0';
    s.ReleaseBuffer();
    EXPECT_STREQ(s, "Sample");

    p = s.GetBufferSetLength(3);
    // An explicit length is taken as given without measuring, so the three characters "Sam" become
    // "Sa".
    s.ReleaseBuffer(2);
    EXPECT_STREQ(s, "Sa");

    s.Format("%s : %d", "Tab", 5);
    EXPECT_STREQ(s, "Tab : 5");

    CString msg;
    LPCSTR args[] = {"a.crv", "two"};
    // Only two arguments are supplied, so %3 is replaced by nothing.
    AfxFormatStrings(msg, "Save changes to %1? (%2, %3)", args, 2);
    EXPECT_STREQ(msg, "Save changes to a.crv? (two, )");
}

} // namespace
