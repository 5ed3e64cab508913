// The text, selection and undo of an edit control, apart from its window.
//
// Positions are byte offsets between characters, 0 to size(). The selection
// runs from the anchor to the caret; the caret is where typing goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane::user {

enum class Extend { No, Yes };

class EditBuffer {
public:
    // Single-line controls keep only the first line of what they are given.
    explicit EditBuffer(bool multiline = false) : multiline_(multiline) {}

    const std::string& text() const { return text_; }
    std::size_t size() const { return text_.size(); }
    std::size_t caret() const { return caret_; }
    std::size_t anchor() const { return anchor_; }
    std::size_t sel_start() const { return anchor_ < caret_ ? anchor_ : caret_; }
    std::size_t sel_end() const { return anchor_ < caret_ ? caret_ : anchor_; }
    bool has_selection() const { return anchor_ != caret_; }
    std::string selected_text() const { return text_.substr(sel_start(), sel_end() - sel_start()); }

    std::size_t limit() const { return limit_; }
    // 0 restores the largest limit.
    void set_limit(std::size_t limit);
    bool overtype() const { return overtype_; }
    void toggle_overtype() { overtype_ = !overtype_; }
    bool modified() const { return modified_; }
    void set_modified(bool m) { modified_ = m; }

    // Replaces everything (WM_SETTEXT): caret at the start, no undo, not modified.
    void set_text(std::string_view text);

    // Selection with the caret at `caret` (clamped); the anchor stays with Extend::Yes.
    void set_caret(std::size_t caret, Extend extend);
    void set_selection(std::size_t anchor, std::size_t caret);
    void select_all() { set_selection(0, text_.size()); }

    // Typing one character: replaces the selection, or in overtype the character
    // after the caret. False when the limit leaves no room (nothing changes).
    bool type_char(char c);
    // Replaces the selection (paste, EM_REPLACESEL). Answers false when the text
    // had to be cut to fit the limit.
    bool replace_selection(std::string_view text);
    // Backspace and Delete: the selection, else one character; false when nothing went.
    bool erase_back();
    bool erase_forward();

    // Caret movement, with or without extending the selection.
    void move_left(Extend e);
    void move_right(Extend e);
    void move_word_left(Extend e);
    void move_word_right(Extend e);
    void move_home(Extend e) { set_caret(line_start(caret_), e); }
    void move_end(Extend e) { set_caret(line_end(caret_), e); }

    // The word around `pos`, for a double click.
    void select_word_at(std::size_t pos);

    // One level of undo; undoing twice restores the text undone.
    bool can_undo() const { return has_undo_; }
    bool undo();
    void empty_undo() {
        has_undo_ = false;
        typing_run_ = false;
    }

    // Lines of a multi-line text (a single-line text has one).
    std::size_t line_start(std::size_t pos) const;
    std::size_t line_end(std::size_t pos) const;

    // Every change of the text gets a serial number of its own, unique among
    // all buffers (a copy put back brings its number back): something
    // measured at a position stays good while the serial is the same, or
    // the one change since began at or after that position.
    std::uint64_t serial() const { return serial_; }
    std::uint64_t previous_serial() const { return previous_serial_; }
    std::size_t last_change_from() const { return last_change_from_; }

private:
    void changed_from(std::size_t from);
    void remember_for_undo();
    std::string filtered(std::string_view text) const;

    bool multiline_;
    std::string text_;
    std::size_t anchor_ = 0;
    std::size_t caret_ = 0;
    std::size_t limit_ = kMaxLimit;
    bool overtype_ = false;
    bool modified_ = false;

    bool typing_run_ = false;
    bool has_undo_ = false;
    std::string undo_text_;
    std::size_t undo_anchor_ = 0;
    std::size_t undo_caret_ = 0;

    std::uint64_t serial_ = 0;
    std::uint64_t previous_serial_ = 0;
    std::size_t last_change_from_ = 0;

public:
    static constexpr std::size_t kMaxLimit = 30000;
};

} // namespace corvane::user
