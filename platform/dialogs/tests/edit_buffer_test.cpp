// The edit control's text model: typing, overtype, limits, word moves, undo.
#include <gtest/gtest.h>

#include "edit_buffer.h"

using namespace corvane::user;

// Drives EditBuffer directly, with no window or message queue: a test sets text and selection,
// applies edits or caret moves, and compares the text, the caret or the selection bounds.
// Positions count from zero and lie between characters, so a selection of 0 to 5 covers "hello".
// Steps build on one another within a test.
TEST(EditBuffer, TypingReplacesTheSelectionAndOvertypeReplacesTheNextCharacter) {
    EditBuffer b;
    b.set_text("hello world");
    b.set_selection(0, 5);
    ASSERT_TRUE(b.type_char('J'));
    EXPECT_EQ(b.text(), "J world");
    EXPECT_EQ(b.caret(), 1u);
    b.toggle_overtype();
    b.type_char('X');
    EXPECT_EQ(b.text(), "JXworld");
    b.move_end(Extend::No);
    b.type_char('!'); // overtype at the end appends
    EXPECT_EQ(b.text(), "JXworld!");
    EXPECT_TRUE(b.modified());
}

TEST(EditBuffer, LimitRefusesTypingAndCutsPastes) {
    EditBuffer b;
    b.set_limit(5);
    b.set_text("abcd");
    b.move_end(Extend::No);
    EXPECT_TRUE(b.type_char('e'));
    EXPECT_FALSE(b.type_char('f'));
    EXPECT_EQ(b.text(), "abcde");
    b.set_selection(1, 2);
    // Removing "b" leaves four characters, so with a limit of 5 only "X" fits. The text is still
    // changed, and false reports the cut.
    EXPECT_FALSE(b.replace_selection("XYZ"));
    EXPECT_EQ(b.text(), "aXcde");
}

TEST(EditBuffer, SingleLineKeepsTheFirstLineOfPastedText) {
    EditBuffer b;
    b.replace_selection("one\r\ntwo");
    EXPECT_EQ(b.text(), "one");
    EditBuffer m(true);
    m.replace_selection("one\r\ntwo");
    EXPECT_EQ(m.text(), "one\r\ntwo");
    m.erase_back();
    m.erase_back();
    m.erase_back();
    m.erase_back(); // the line break goes as one
    EXPECT_EQ(m.text(), "one");
}

TEST(EditBuffer, CaretMovesAndSelections) {
    struct Case {
        const char* name;
        std::size_t caret;
        // A plain function pointer, so the lambdas below can capture nothing and work only on the
        // buffer passed in.
        void (*op)(EditBuffer&);
        std::size_t sel_start, sel_end;
    };
    // In "hello world abc" the words cover 0 to 5, 6 to 11 and 12 to 15. A word move lands on the
    // start of a word, so going right from 1 passes the blank and stops at 6.
    const Case cases[] = {
        {"word right from inside a word", 1, [](EditBuffer& b) { b.move_word_right(Extend::No); },
         6, 6},
        {"word right at the end", 15, [](EditBuffer& b) { b.move_word_right(Extend::No); }, 15, 15},
        {"word left from inside a word", 8, [](EditBuffer& b) { b.move_word_left(Extend::No); }, 6,
         6},
        {"word left across blanks", 6, [](EditBuffer& b) { b.move_word_left(Extend::No); }, 0, 0},
        {"shift+word right", 0, [](EditBuffer& b) { b.move_word_right(Extend::Yes); }, 0, 6},
        {"shift+end", 3, [](EditBuffer& b) { b.move_end(Extend::Yes); }, 3, 15},
        {"shift+left twice", 3,
         [](EditBuffer& b) {
             b.move_left(Extend::Yes);
             b.move_left(Extend::Yes);
         },
         1, 3},
        {"double click on a word", 7, [](EditBuffer& b) { b.select_word_at(b.caret()); }, 6, 11},
        {"double click just after a word", 5, [](EditBuffer& b) { b.select_word_at(b.caret()); }, 0,
         5},
        {"double click on blanks", 6,
         [](EditBuffer& b) {
             b.set_text("ab   cd");
             b.select_word_at(3);
         },
         2, 5},
    };
    for (const Case& c : cases) {
        EditBuffer b;
        b.set_text("hello world abc");
        b.set_caret(c.caret, Extend::No);
        c.op(b);
        EXPECT_EQ(b.sel_start(), c.sel_start) << c.name;
        EXPECT_EQ(b.sel_end(), c.sel_end) << c.name;
    }
    EditBuffer b;
    b.set_text("abc");
    b.set_selection(1, 3);
    // The left edge is 1; a move of one character from the caret at 3 would give 2.
    b.move_left(Extend::No); // a plain arrow collapses the selection to its edge
    EXPECT_EQ(b.caret(), 1u);
    EXPECT_FALSE(b.has_selection());
}

TEST(EditBuffer, UndoTakesBackARunOfTypingAndUndoAgainRedoes) {
    EditBuffer b;
    b.set_text("ab");
    b.move_end(Extend::No);
    b.type_char('c');
    b.type_char('d');
    // "c" and "d" were typed in one run and go together. The second undo reverses the first, so it
    // brings both back instead of going further.
    ASSERT_TRUE(b.undo());
    EXPECT_EQ(b.text(), "ab");
    ASSERT_TRUE(b.undo());
    EXPECT_EQ(b.text(), "abcd");
    b.erase_back();
    // Erasing counts as a new edit: undo restores the "d" just erased, not the typing before it.
    b.undo();
    EXPECT_EQ(b.text(), "abcd");
}
