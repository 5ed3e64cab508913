/*
 * Turns a string into lines of positioned text segments and underline marks, drawing nothing
 * itself. Ampersands are resolved first into a Marked, so later indexes count display characters,
 * not source bytes. layout_text then cuts the result into paragraphs and, with word break on, into
 * runs that fit the width. LineBuilder measures and builds those lines with the caller's metrics.
 * strip_prefix shares the ampersand pass, while mnemonic_of scans the raw text on its own.
 */
#include "corvane/user/text_layout.h"

#include <cctype>

namespace corvane::user {

namespace {

constexpr unsigned kWordBreak = 0x0010;
constexpr unsigned kSingleLine = 0x0020;
constexpr unsigned kExpandTabs = 0x0040;
constexpr unsigned kNoPrefix = 0x0800;

// Display characters with their underline marks.
struct Marked {
    std::string chars;
    std::vector<bool> underlined;
};

// "&File" becomes "File" with the F marked, "A&&B" becomes "A&B" unmarked, and a lone ampersand at
// the end is dropped. Both members grow together, so an index into one is valid in the other.
Marked apply_prefix(std::string_view text, bool prefix) {
    Marked m;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool underline = false;
        if (prefix && c == '&') {
            if (i + 1 >= text.size()) {
                break;
            }
            c = text[++i];
            underline = c != '&';
        }
        m.chars.push_back(c);
        m.underlined.push_back(underline);
    }
    return m;
}

class LineBuilder {
public:
    // The metrics are held by reference and must outlive the builder.
    LineBuilder(const TextMetricsForLayout& metrics, bool tabs) : metrics_(metrics), tabs_(tabs) {}

    // Width of chars[from, to) laid out from the line start.
    int width(const Marked& m, std::size_t from, std::size_t to) const {
        // Advances x over tabs just as build() does; if the two differed, lines would be broken at
        // widths they do not have when built.
        int x = 0;
        std::size_t run = from;
        for (std::size_t i = from; i < to; ++i) {
            if (tabs_ && m.chars[i] == '\t') {
                x += metrics_.width(std::string_view(m.chars).substr(run, i - run));
                x = next_tab(x);
                run = i + 1;
            }
        }
        return x + metrics_.width(std::string_view(m.chars).substr(run, to - run));
    }

    TextLine build(const Marked& m, std::size_t from, std::size_t to) const {
        TextLine line;
        int x = 0;
        std::size_t run = from;
        // Closes the run before `end`. An empty run adds no segment, so consecutive tabs merely
        // move x.
        auto flush = [&](std::size_t end) {
            if (end > run) {
                TextSegment seg{x, m.chars.substr(run, end - run)};
                for (std::size_t k = run; k < end; ++k) {
                    if (m.underlined[k]) {
                        const std::string_view s(m.chars);
                        const int ux = x + metrics_.width(s.substr(run, k - run));
                        line.underlines.push_back({ux, metrics_.width(s.substr(k, 1))});
                    }
                }
                // Measured before the segment is moved from on the next line.
                x += metrics_.width(seg.text);
                line.segments.push_back(std::move(seg));
            }
        };
        for (std::size_t i = from; i < to; ++i) {
            if (tabs_ && m.chars[i] == '\t') {
                flush(i);
                x = next_tab(x);
                run = i + 1;
            }
        }
        flush(to);
        line.width = x;
        return line;
    }

private:
    int next_tab(int x) const {
        // The result lies strictly past x: with stops 40 apart, 39 gives 40 and 40 gives 80. A
        // width of zero or less counts as 1, which keeps the division defined.
        const int t = metrics_.tab_width > 0 ? metrics_.tab_width : 1;
        return (x / t + 1) * t;
    }

    const TextMetricsForLayout& metrics_;
    bool tabs_;
};

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

std::vector<TextLine> layout_text(std::string_view text, unsigned format, int rect_width,
                                  const TextMetricsForLayout& metrics) {
    const Marked m = apply_prefix(text, !(format & kNoPrefix));
    const LineBuilder builder(metrics, format & kExpandTabs);
    std::vector<TextLine> lines;
    const std::size_t n = m.chars.size();

    // Line breaks stay in the line as ordinary characters here, and rect_width plays no part.
    if (format & kSingleLine) {
        lines.push_back(builder.build(m, 0, n));
        return lines;
    }
    std::size_t pos = 0;
    // Runs at least once, so empty text still yields one empty line, and "a\n" yields two lines.
    for (;;) {
        // One paragraph: up to the next line break.
        std::size_t end = pos;
        while (end < n && m.chars[end] != '\r' && m.chars[end] != '\n') {
            ++end;
        }
        std::size_t start = pos;
        if (!(format & kWordBreak)) {
            lines.push_back(builder.build(m, start, end));
        } else {
            do {
                // The longest run of whole words that fits; at least one word.
                std::size_t fit = start;
                std::size_t i = start;
                while (i < end) {
                    std::size_t word_end = i;
                    while (word_end < end && !is_blank(m.chars[word_end])) {
                        ++word_end;
                    }
                    // The first word is taken unmeasured, so an overlong word gets its own line
                    // and the loop still advances. With 10-pixel characters and a width of 70,
                    // "one two three" gives "one two" and "three".
                    if (fit != start && builder.width(m, start, word_end) > rect_width) {
                        break;
                    }
                    fit = word_end;
                    i = word_end;
                    while (i < end && is_blank(m.chars[i])) {
                        ++i;
                    }
                    if (fit == start) {
                        fit = i; // the paragraph begins with blanks
                    }
                }
                if (fit == start) {
                    fit = end;
                }
                lines.push_back(builder.build(m, start, fit));
                start = fit;
                // Spaces at the break are swallowed, but a tab there starts the next line.
                while (start < end && m.chars[start] == ' ') {
                    ++start;
                }
            } while (start < end);
        }
        if (end >= n) {
            break;
        }
        pos = end + 1;
        // "\r\n" is one break; "\n\r" is two.
        if (m.chars[end] == '\r' && pos < n && m.chars[pos] == '\n') {
            ++pos;
        }
    }
    return lines;
}

std::string strip_prefix(std::string_view text, int* mnemonic_index) {
    // The index refers to the stripped text: "Save &As" gives "Save As" and 5, and text without a
    // mark gives -1.
    const Marked m = apply_prefix(text, true);
    if (mnemonic_index) {
        *mnemonic_index = -1;
        for (std::size_t i = 0; i < m.underlined.size(); ++i) {
            if (m.underlined[i]) {
                *mnemonic_index = static_cast<int>(i);
                break;
            }
        }
    }
    return m.chars;
}

char mnemonic_of(std::string_view text) {
    // Stopping one short ignores an ampersand at the end; a doubled one is skipped as a pair, so
    // "A&&B&X" gives 'x'.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '&') {
            if (text[i + 1] != '&') {
                return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
            }
            ++i;
        }
    }
    return 0;
}

} // namespace corvane::user
