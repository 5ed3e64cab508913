// Line layout for DrawText: prefix characters, line breaks, word wrap and tabs,
// measured through a callback so that it can be used (and tested) without a DC.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::user {

struct TextSegment {
    int x = 0; // from the start of the line
    std::string text;
};

struct TextLine {
    std::vector<TextSegment> segments;
    int width = 0;
    // Underlined characters ('&' prefix): x from the line start and width.
    struct Underline {
        int x = 0;
        int width = 0;
    };
    std::vector<Underline> underlines;
};

struct TextMetricsForLayout {
    std::function<int(std::string_view)> width; // pixel width of a run without tabs
    int tab_width = 64;                         // distance between tab stops (DT_EXPANDTABS)
};

// Lays out `text` for a rectangle `rect_width` pixels wide with DT_* flags.
std::vector<TextLine> layout_text(std::string_view text, unsigned format, int rect_width,
                                  const TextMetricsForLayout& metrics);

// The text without its prefix characters, and the index of the mnemonic
// character in it (the first character after a single '&'), or -1.
std::string strip_prefix(std::string_view text, int* mnemonic_index = nullptr);

// The mnemonic of a control text: the character after the first single '&',
// lower-cased; 0 when there is none. A text whose '&' was replaced by the
// character 1 has none.
char mnemonic_of(std::string_view text);

} // namespace corvane::user
