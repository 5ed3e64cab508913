// The library's single-tab operations given indexes outside the tabs, on a
// running sample tab dialog and on a tab dialog that never started: nothing
// changes, nothing is made or lost, no beep; an index inside still works.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "corvane/user/state.h"
#include "sample_session.h"

namespace reliability {
namespace {

// The running sample has tabs 0 to 5, so 6 is the first index past the end. 65536 + 1 keeps only 1
// in its low 16 bits, so an index narrowed to a WORD would hit tab 1 and show up as a change.
const int kOutside[] = {-1, 6, 7, 100, SHRT_MAX, SHRT_MIN, INT_MAX, INT_MIN, 65536 + 1};

struct TabState {
    std::vector<std::string> captions;
    std::vector<WORD> flags;
    int current = -1;
    bool operator==(const TabState&) const = default;
};

// Captions are copied into strings, so a snapshot keeps its text when the dialog changes later.
// The flags are walked by their own array size, not the tab count, so an array that grew also
// compares unequal.
TabState state_of(CTabDialog* dlg) {
    TabState s;
    for (int tab = 0; tab < dlg->GetTabCount(); ++tab) {
        s.captions.emplace_back(static_cast<LPCSTR>(dlg->GetTabCaption(tab)));
    }
    for (int tab = 0; tab < dlg->m_tabFlags.GetSize(); ++tab) {
        s.flags.push_back(dlg->m_tabFlags[tab]);
    }
    s.current = dlg->m_nCurTab;
    return s;
}

// Needs a dialog for which every index in kOutside is out of range. Disabling comes before
// enabling, so a call that wrongly reached a disabled tab would leave it enabled.
void poke_outside(CTabDialog* dlg) {
    for (int tab : kOutside) {
        SCOPED_TRACE(tab);
        dlg->SetTabCaption(tab, "Outside");
        EXPECT_EQ(dlg->GetTabCaption(tab), "");
        EXPECT_EQ(dlg->GetCaption(tab), nullptr);
        dlg->DisableTab(tab);
        dlg->EnableTab(tab);
        dlg->InvalidateTab(tab);
    }
}

TEST(TabIndexes, OutsideTheTabsARunningDialogIsLeftAsItWas) {
    ASSERT_EQ(close_tab_dialogs(), 0);
    ASSERT_TRUE(play(std::string("menu ") + kModelessItem + "\nwait\n"));
    ASSERT_EQ(g_tabDialogMap.GetCount(), 1);
    POSITION pos = g_tabDialogMap.GetStartPosition();
    WORD key = 0;
    void* object = nullptr;
    g_tabDialogMap.GetNextAssoc(pos, key, object);
    auto* dlg = static_cast<CTabDialog*>(object);
    // Gives tab 1 a flag that can be lost: if 65537 were taken as 1, the EnableTab in poke_outside
    // would clear it and the states would differ.
    dlg->DisableTab(1);
    // Finishes the work DisableTab caused before the counts are taken, so that it is not blamed on
    // the calls under test.
    corvane::user::run_until_idle();

    const TabState before = state_of(dlg);
    const Counts counts = counts_now();
    const unsigned beeps = corvane::user::beep_count();
    poke_outside(dlg);
    corvane::user::run_until_idle();
    EXPECT_EQ(state_of(dlg), before);
    EXPECT_EQ(counts_now(), counts);
    EXPECT_EQ(corvane::user::beep_count(), beeps);

    // Inside the tabs the same calls work.
    dlg->SetTabCaption(1, "Hi!");
    dlg->EnableTab(1);
    EXPECT_EQ(dlg->GetTabCaption(1), "Hi!");
    EXPECT_EQ(dlg->m_tabFlags[1], 0);
    EXPECT_EQ(close_tab_dialogs(), 1);
}

// The dialog is constructed but never created, so its tab count is 0 and even 0, 1 and 2 are
// outside. The counts are taken after the constructor, which leaves out what it made itself.
TEST(TabIndexes, ADialogThatNeverStartedHasNoTabToChange) {
    CTabDialog dlg(IDD_TABDIALOG, nullptr, 0, FALSE, FALSE, FALSE);
    const Counts counts = counts_now();
    poke_outside(&dlg);
    for (int tab = 0; tab < 3; ++tab) {
        dlg.SetTabCaption(tab, "Early");
        EXPECT_EQ(dlg.GetTabCaption(tab), "");
        dlg.DisableTab(tab);
    }
    EXPECT_EQ(dlg.GetTabCount(), 0);
    EXPECT_EQ(counts_now(), counts);
}

} // namespace
} // namespace reliability
