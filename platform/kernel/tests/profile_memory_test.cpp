// The profile calls hold no more than their input and its edited copy, for
// any input: every allocation of this test program is counted, and each
// case's peak is measured from where the call starts.
#include <gtest/gtest.h>

#include <string>

#include "corvane/kernel/profile.h"
#include "peak_memory.h"

namespace {

using corvane::kernel::read_profile_text;
using corvane::kernel::write_profile_text;
using corvane::testing::peak_of;

std::string repeated(const std::string& piece, std::size_t bytes) {
    std::string s;
    while (s.size() < bytes) {
        s += piece;
    }
    return s;
}

// Shapes that cost the most per byte: lines of nothing, sections of one
// name each, entries of one character.
TEST(ProfileMemory, ReadsAndWritesHoldNoMoreThanTheTextTwice) {
    constexpr std::size_t kSize = 4u << 20;
    std::string sections;
    for (int i = 0; sections.size() < kSize; ++i) {
        sections += "[" + std::to_string(i) + "]\n";
    }
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"line ends only", std::string(kSize, '\n')},
        {"one section after another", sections},
        {"one-letter entries", "[s]\n" + repeated("k=v\r\n", kSize)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        char buffer[1024];
        const std::size_t listed = peak_of([&] {
            read_profile_text(c.text, nullptr, nullptr, "", buffer, sizeof buffer);
            read_profile_text(c.text, "s", nullptr, "", buffer, sizeof buffer);
            read_profile_text(c.text, "s", "missing", "", buffer, sizeof buffer);
        });
        EXPECT_LE(listed, 64u << 10) << "a list is cut to its buffer";
        std::string text = c.text;
        const std::size_t written =
            peak_of([&] { EXPECT_TRUE(write_profile_text(text, "s", "new", "value")); });
        EXPECT_LE(written, 2 * c.text.size() + (64u << 10));
        EXPECT_GT(text.size(), c.text.size());
    }
}

} // namespace
