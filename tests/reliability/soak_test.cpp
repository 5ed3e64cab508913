// Leak accounting and soak: each sample tab dialog opened and closed a
// thousand times, ten thousand tab switches, ten thousand characters typed,
// the modeless dialog opened a hundred times one after another and a hundred
// at once. Afterwards live windows, GDI objects by kind, global blocks,
// loaded resources, hooks and every handle kind are back at their counts
// after the first round. (Under the sanitizers the longest of these takes
// about forty seconds.)
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "sample_session.h"

namespace reliability {
namespace {

std::string repeat(const std::string& lines, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += lines;
    }
    return out;
}

std::string open_close(const char* item, int times) {
    return repeat(std::string("menu ") + item + "\nwait\nkey esc\nwait\n", times);
}

void report(const char* what, int times, const Counts& first, const Counts& last) {
    std::printf("%s, %d times\n  after the first: %s\n  after the last:  %s\n", what, times,
                to_string(first).c_str(), to_string(last).c_str());
}

class Soak : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(close_tab_dialogs(), 0);
        forget_look();
    }
};

TEST_F(Soak, EachModalTabDialogOpensAndClosesAThousandTimes) {
    const int rounds = 1000;
    for (const char* item : {kModalItem, kVerticalItem, kSquareItem}) {
        SCOPED_TRACE(item);
        ASSERT_TRUE(play(open_close(item, 1)));
        const Counts first = counts_now();
        ASSERT_TRUE(play(open_close(item, rounds - 1)));
        const Counts last = counts_now();
        EXPECT_EQ(last, first);
        report(item, rounds, first, last);
        // The dialog was up every time: the look comes from the last round.
        EXPECT_EQ(last_look().tabs, 6);
        EXPECT_EQ(last_look().built, 6);
    }
}

TEST_F(Soak, TenThousandTabSwitches) {
    const int switches = 10000;
    auto session = [](int n) {
        return std::string("menu ") + kModalItem + "\nwait\n" + repeat("key ctrl+tab\n", n) +
               "wait\nkey esc\nwait\n";
    };
    ASSERT_TRUE(play(session(6)));
    const Counts first = counts_now();
    ASSERT_TRUE(play(session(switches)));
    const Counts last = counts_now();
    EXPECT_EQ(last, first);
    report("Ctrl+Tab in the modal dialog", switches, first, last);
    // From "About..." (tab 5) on, the switches came round to this tab.
    EXPECT_EQ(last_look().current, (5 + switches) % 6);
}

TEST_F(Soak, TenThousandCharactersTyped) {
    const int chunks = 100;
    const std::string chunk(100, 'x');
    // Three Ctrl+Tabs from "About..." reach "Edit Control"; a click puts the
    // caret in the edit control. Each chunk replaces the text before it.
    auto session = [&](int n) {
        return std::string("menu ") + kModalItem + "\nwait\n" + repeat("key ctrl+tab\n", 3) +
               "wait\nclick 136 148\n" +
               repeat("key home\nkey shift+end\nkey delete\ntype " + chunk + "\n", n) +
               "wait\nkey esc\nwait\n";
    };
    ASSERT_TRUE(play(session(1)));
    const Counts first = counts_now();
    ASSERT_TRUE(play(session(chunks)));
    const Counts last = counts_now();
    EXPECT_EQ(last, first);
    report("characters typed into the edit page", chunks * 100, first, last);
    EXPECT_EQ(last_look().edit_length, 100);
}

TEST_F(Soak, TheModelessDialogOpensAHundredTimesInTurnAndAtOnce) {
    ASSERT_TRUE(play(open_close(kModelessItem, 1)));
    const Counts first = counts_now();
    ASSERT_TRUE(play(open_close(kModelessItem, 99)));
    EXPECT_EQ(counts_now(), first);
    EXPECT_EQ(last_look().built, 6);

    // Each dialog covers the menu bar: a click on the main window's uncovered
    // bottom brings it forward, and Alt+D, M opens the next one.
    ASSERT_TRUE(play(std::string("menu ") + kModelessItem + "\nwait\n" +
                     repeat("click 240 348\nkey alt+d\nkey m\nwait\n", 99)));
    EXPECT_EQ(g_tabDialogMap.GetCount(), 100);
    EXPECT_EQ(close_tab_dialogs(), 100);
    const Counts last = counts_now();
    EXPECT_EQ(last, first);
    report("the modeless dialog", 100, first, last);
}

} // namespace
} // namespace reliability
