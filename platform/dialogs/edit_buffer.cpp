/*
 * Keeps an edit control's text with one selection and one undo snapshot, and works out the edits
 * and caret positions. Typing and replacing take a snapshot, change the text, then call
 * changed_from(), while the two erase methods only stretch the selection and hand over to
 * replace_selection(). Caret movement ends in set_caret() or set_selection(), which clamp to the
 * text and end the typing run, so the next character starts a new undo step. A CR LF pair is
 * stepped over and erased as one.
 */
#include "edit_buffer.h"

#include <algorithm>

namespace corvane::user {

namespace {

// Only blanks and line breaks part words, so punctuation belongs to them: "a.b" is one word.
bool is_word_char(char c) {
    return c != ' ' && c != '\t' && c != '\r' && c != '\n';
}

} // namespace

void EditBuffer::set_limit(std::size_t limit) {
    limit_ = (limit == 0 || limit > kMaxLimit) ? kMaxLimit : limit;
}

std::string EditBuffer::filtered(std::string_view text) const {
    if (!multiline_) {
        // find() answers npos for a break that is absent, so min() picks the first one present, or
        // else the whole text: "ab\r\ncd" becomes "ab".
        text = text.substr(0, std::min(text.find('\r'), text.find('\n')));
    }
    return std::string(text);
}

void EditBuffer::set_text(std::string_view text) {
    text_ = filtered(text);
    changed_from(0);
    anchor_ = caret_ = 0;
    modified_ = false;
    has_undo_ = false;
    typing_run_ = false;
}

void EditBuffer::set_caret(std::size_t caret, Extend extend) {
    typing_run_ = false;
    caret_ = std::min(caret, text_.size());
    if (extend == Extend::No) {
        anchor_ = caret_;
    }
}

void EditBuffer::set_selection(std::size_t anchor, std::size_t caret) {
    typing_run_ = false;
    anchor_ = std::min(anchor, text_.size());
    caret_ = std::min(caret, text_.size());
}

void EditBuffer::remember_for_undo() {
    typing_run_ = false;
    has_undo_ = true;
    undo_text_ = text_;
    undo_anchor_ = anchor_;
    undo_caret_ = caret_;
}

bool EditBuffer::type_char(char c) {
    std::size_t from = sel_start();
    std::size_t to = sel_end();
    // A line break is not overtyped: at the end of a line the character is inserted, and the lines
    // stay apart.
    if (from == to && overtype_ && to < text_.size() && text_[to] != '\r' && text_[to] != '\n') {
        ++to;
    }
    if (text_.size() - (to - from) + 1 > limit_) {
        return false;
    }
    // A run of typing is undone as one.
    if (!typing_run_ || from != to || from != caret_) {
        remember_for_undo();
    }
    text_.replace(from, to - from, 1, c);
    changed_from(from);
    anchor_ = caret_ = from + 1;
    modified_ = true;
    // Set after remember_for_undo(), which clears it.
    typing_run_ = true;
    return true;
}

bool EditBuffer::replace_selection(std::string_view text) {
    std::string insert = filtered(text);
    const std::size_t from = sel_start();
    const std::size_t to = sel_end();
    // The inner min() keeps the subtraction from wrapping when the text is already over the limit,
    // which set_text() does not apply. With a limit of 10, 8 characters and 3 selected, room is 10
    // - 5 = 5, so a paste of 7 is cut to 5.
    const std::size_t room = limit_ - std::min(limit_, text_.size() - (to - from));
    const bool fits = insert.size() <= room;
    if (!fits) {
        insert.resize(room);
    }
    // With nothing to insert or remove, the undo snapshot and the serial stay as they are.
    if (insert.empty() && from == to) {
        return fits;
    }
    remember_for_undo();
    text_.replace(from, to - from, insert);
    changed_from(from);
    anchor_ = caret_ = from + insert.size();
    modified_ = true;
    return fits;
}

bool EditBuffer::erase_back() {
    if (!has_selection()) {
        if (caret_ == 0) {
            return false;
        }
        std::size_t from = caret_ - 1;
        if (from > 0 && text_[from] == '\n' && text_[from - 1] == '\r') {
            --from;
        }
        anchor_ = from;
    }
    return replace_selection({});
}

bool EditBuffer::erase_forward() {
    if (!has_selection()) {
        if (caret_ == text_.size()) {
            return false;
        }
        std::size_t to = caret_ + 1;
        if (text_[caret_] == '\r' && to < text_.size() && text_[to] == '\n') {
            ++to;
        }
        anchor_ = to;
    }
    return replace_selection({});
}

void EditBuffer::move_left(Extend e) {
    if (e == Extend::No && has_selection()) {
        set_caret(sel_start(), e);
        return;
    }
    std::size_t p = caret_;
    if (p > 0) {
        --p;
        if (p > 0 && text_[p] == '\n' && text_[p - 1] == '\r') {
            --p;
        }
    }
    set_caret(p, e);
}

void EditBuffer::move_right(Extend e) {
    if (e == Extend::No && has_selection()) {
        set_caret(sel_end(), e);
        return;
    }
    std::size_t p = caret_;
    if (p < text_.size()) {
        ++p;
        if (text_[p - 1] == '\r' && p < text_.size() && text_[p] == '\n') {
            ++p;
        }
    }
    set_caret(p, e);
}

// Ctrl+Left: to the start of the word before the caret.
void EditBuffer::move_word_left(Extend e) {
    std::size_t p = caret_;
    while (p > 0 && !is_word_char(text_[p - 1])) {
        --p;
    }
    while (p > 0 && is_word_char(text_[p - 1])) {
        --p;
    }
    set_caret(p, e);
}

// Ctrl+Right: past the rest of this word and the blanks after it.
void EditBuffer::move_word_right(Extend e) {
    std::size_t p = caret_;
    while (p < text_.size() && is_word_char(text_[p])) {
        ++p;
    }
    while (p < text_.size() && !is_word_char(text_[p])) {
        ++p;
    }
    set_caret(p, e);
}

void EditBuffer::select_word_at(std::size_t pos) {
    pos = std::min(pos, text_.size());
    std::size_t from = pos;
    std::size_t to = pos;
    const bool word = (pos < text_.size() && is_word_char(text_[pos])) ||
                      (pos > 0 && is_word_char(text_[pos - 1]) &&
                       (pos == text_.size() || !is_word_char(text_[pos])));
    // Between two blanks the run of blanks is taken instead. In "ab  cd" position 2 touches the
    // end of "ab" and selects 0 to 2, while position 3 selects 2 to 4.
    auto same = [&](char c) { return is_word_char(c) == word; };
    while (from > 0 && same(text_[from - 1])) {
        --from;
    }
    while (to < text_.size() && same(text_[to])) {
        ++to;
    }
    set_selection(from, to);
}

bool EditBuffer::undo() {
    if (!has_undo_) {
        return false;
    }
    // The swap leaves the newer state as the next snapshot. The two texts may differ anywhere, so
    // the change is counted from 0.
    std::swap(text_, undo_text_);
    changed_from(0);
    std::swap(anchor_, undo_anchor_);
    std::swap(caret_, undo_caret_);
    typing_run_ = false;
    modified_ = true;
    return true;
}

void EditBuffer::changed_from(std::size_t from) {
    static std::uint64_t last_serial = 0;
    previous_serial_ = serial_;
    serial_ = ++last_serial;
    last_change_from_ = from;
}

std::size_t EditBuffer::line_start(std::size_t pos) const {
    if (!multiline_) {
        return 0;
    }
    pos = std::min(pos, text_.size());
    while (pos > 0 && text_[pos - 1] != '\n') {
        --pos;
    }
    return pos;
}

std::size_t EditBuffer::line_end(std::size_t pos) const {
    if (!multiline_) {
        return text_.size();
    }
    pos = std::min(pos, text_.size());
    // Stopping at the CR puts the caret ahead of the pair: in "ab\r\ncd" line_end(0) is 2 and
    // line_start(5) is 4.
    while (pos < text_.size() && text_[pos] != '\r' && text_[pos] != '\n') {
        ++pos;
    }
    return pos;
}

} // namespace corvane::user
