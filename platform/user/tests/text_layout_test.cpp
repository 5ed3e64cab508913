// DrawText's line layout, measured with a fixed-width font of 6 pixels.
#include <gtest/gtest.h>

#include "corvane/user/text_layout.h"

using namespace corvane::user;

namespace {

// Joins the segments of each laid-out line into one string, dropping positions and underlines. An
// empty line still yields "", so blank lines count in the comparison.
std::vector<std::string> lines_of(const char* text, unsigned format, int width) {
    TextMetricsForLayout m;
    m.width = [](std::string_view s) { return static_cast<int>(s.size()) * 6; };
    m.tab_width = 48;
    std::vector<std::string> out;
    for (const TextLine& l : layout_text(text, format, width, m)) {
        std::string s;
        for (const TextSegment& seg : l.segments) {
            s += seg.text;
        }
        out.push_back(s);
    }
    return out;
}

using Lines = std::vector<std::string>;

} // namespace

TEST(TextLayout, BreaksLinesAndWords) {
    constexpr unsigned kWordBreak = 0x10, kSingleLine = 0x20, kNoPrefix = 0x800;
    struct Case {
        const char* text;
        unsigned format;
        int width;
        Lines lines;
    };
    // With 6 pixels a character, 48 pixels hold eight: "one two" takes 42, while the whole text
    // would take 78, so it breaks and the space at the break is dropped. A word wider than the
    // limit stays whole (72 against 24), and a line exactly as wide as the limit does not break.
    const Case cases[] = {
        {"one two three", kWordBreak, 6 * 8, {"one two", "three"}},
        {"one two three", 0, 6 * 8, {"one two three"}},
        {"a\nb\r\nc", 0, 100, {"a", "b", "c"}},
        {"a\n\nb", kWordBreak, 100, {"a", "", "b"}},
        {"a\nb", kSingleLine, 100, {"a\nb"}},
        {"longwordhere x", kWordBreak, 6 * 4, {"longwordhere", "x"}},
        {"&File &&more", 0, 100, {"File &more"}},
        {"&File", kNoPrefix, 100, {"&File"}},
        {"fits exactly", kWordBreak, 6 * 12, {"fits exactly"}},
        {"", kWordBreak, 10, {""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lines_of(c.text, c.format, c.width), c.lines) << c.text;
    }
}

TEST(TextLayout, UnderlinesThePrefixedCharacterAndExpandsTabs) {
    TextMetricsForLayout m;
    m.width = [](std::string_view s) { return static_cast<int>(s.size()) * 6; };
    m.tab_width = 48;
    const auto lines = layout_text("Sa&ve\tCtrl+S", 0x40, 200, m);
    // Stops the test here if the count is off, since the checks below index into these vectors.
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].underlines.size(), 1u);
    EXPECT_EQ(lines[0].underlines[0].x, 12);
    EXPECT_EQ(lines[0].underlines[0].width, 6);
    ASSERT_EQ(lines[0].segments.size(), 2u);
    // "Save" ends at 24, so the tab moves on to the stop at 48; "Ctrl+S" then adds 36.
    EXPECT_EQ(lines[0].segments[1].x, 48);
    EXPECT_EQ(lines[0].width, 48 + 36);
}

TEST(TextLayout, Mnemonics) {
    EXPECT_EQ(mnemonic_of("&Radio1"), 'r');
    EXPECT_EQ(mnemonic_of("C&heck2"), 'h');
    // The doubled ampersand is a literal one and is passed over; the result is in lower case.
    EXPECT_EQ(mnemonic_of("a&&b&C"), 'c');
    EXPECT_EQ(mnemonic_of("C\x01heck2"), 0);
    EXPECT_EQ(mnemonic_of("none&"), 0);
    int index = 0;
    EXPECT_EQ(strip_prefix("Ra&dio3", &index), "Radio3");
    // Counted in the stripped text, where "d" follows "Ra".
    EXPECT_EQ(index, 2);
}
