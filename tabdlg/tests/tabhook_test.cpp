// The keyboard hook, row by row of its key table, through the real key path:
// raw key events become WM_KEYDOWN messages with their real lParam bits, and
// the hook runs inside message retrieval before any window sees them.
#include <gtest/gtest.h>

#include <memory>

#include "corvane/user/input.h"
#include "corvane/script/script.h"
#include "corvane/user/state.h"
#include "tabtest_dialog.h"
#include "tabtest_util.h"
#include "tabtitle.h"

namespace {

using tabtest::CRecordingTabDlg;
using tabtest::TabConfig;

// Reads the queue as an application's loop serves a modeless dialog: the
// active dialog gets its keyboard navigation, then everything is painted.
void Pump() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        const HWND hActive = ::GetActiveWindow();
        if (!hActive || !IsDialogMessage(hActive, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    corvane::user::run_until_idle();
}

// Presses the keys in order and releases them in reverse: "ctrl+shift+tab".
void Press(std::initializer_list<UINT> keys) {
    for (UINT vk : keys) {
        corvane::user::raw_key(vk, true);
    }
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) {
        corvane::user::raw_key(*it, false);
    }
    Pump();
}

class TabHookTest : public ::testing::Test {
protected:
    void SetUp() override {
        tabtest::StartPlatform();
        TabLibInit();
        ASSERT_TRUE(g_hTabKeyHook);
    }
    void TearDown() override { TabLibTerm(); }

    std::unique_ptr<CRecordingTabDlg> Open(TabConfig config = {}) {
        auto dlg = std::make_unique<CRecordingTabDlg>(config);
        corvane::user::run_until_idle();
        dlg->log.clear();
        return dlg;
    }
    static void FocusControl(CRecordingTabDlg& dlg, int nID) {
        dlg.GetDlgItem(nID)->SetFocus();
        ASSERT_FALSE(dlg.m_bTitleFocus);
    }
};

TEST_F(TabHookTest, CtrlTabStepsWhateverHasTheFocusAndAutoRepeatIsIgnored) {
    auto dlg = Open();
    FocusControl(*dlg, IDC_RADIO1);
    Press({VK_CONTROL, VK_TAB});
    EXPECT_EQ(dlg->m_nCurTab, 1);
    Press({VK_CONTROL, VK_SHIFT, VK_TAB});
    EXPECT_EQ(dlg->m_nCurTab, 0);
    Press({VK_CONTROL, VK_SHIFT, VK_TAB});
    EXPECT_EQ(dlg->m_nCurTab, 5);

    // Held down: the first press steps, the repeats pass on.
    corvane::user::raw_key(VK_CONTROL, true);
    for (int i = 0; i < 4; ++i) {
        corvane::user::raw_key(VK_TAB, true);
    }
    corvane::user::raw_key(VK_TAB, false);
    corvane::user::raw_key(VK_CONTROL, false);
    Pump();
    EXPECT_EQ(dlg->m_nCurTab, 0);

    // A loop that first peeks at the key and takes it later: still one step.
    corvane::user::raw_key(VK_CONTROL, true);
    Pump();
    corvane::user::raw_key(VK_TAB, true);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_KEYDOWN);
    EXPECT_EQ(dlg->m_nCurTab, 0);
    corvane::user::raw_key(VK_TAB, false);
    corvane::user::raw_key(VK_CONTROL, false);
    Pump();
    EXPECT_EQ(dlg->m_nCurTab, 1);
    dlg->DestroyWindow();
}

TEST_F(TabHookTest, TabWithoutCtrlCyclesTheFocusThroughTheTitleWindow) {
    auto dlg = Open();
    ASSERT_TRUE(dlg->m_bTitleFocus);
    Press({VK_TAB});
    EXPECT_FALSE(dlg->m_bTitleFocus);
    const HWND hAfterTitle = ::GetFocus();
    EXPECT_NE(hAfterTitle, dlg->TitleWindow());
    Press({VK_SHIFT, VK_TAB});
    EXPECT_TRUE(dlg->m_bTitleFocus);
    EXPECT_EQ(dlg->m_nCurTab, 0);
    EXPECT_TRUE(dlg->log.empty());
    dlg->DestroyWindow();
}

TEST_F(TabHookTest, ArrowsStepOnlyWhileTheTitleWindowHasTheFocus) {
    auto dlg = Open();
    ASSERT_TRUE(dlg->m_bTitleFocus);
    Press({VK_RIGHT});
    EXPECT_EQ(dlg->m_nCurTab, 1);
    Press({VK_DOWN});
    EXPECT_EQ(dlg->m_nCurTab, 2);
    Press({VK_LEFT});
    EXPECT_EQ(dlg->m_nCurTab, 1);
    Press({VK_UP});
    EXPECT_EQ(dlg->m_nCurTab, 0);

    // On a page control the arrows are the control's: the radio group moves.
    FocusControl(*dlg, IDC_RADIO1);
    Press({VK_DOWN});
    EXPECT_EQ(dlg->m_nCurTab, 0);
    EXPECT_EQ(::GetFocus(), dlg->GetDlgItem(IDC_RADIO2)->m_hWnd);
    dlg->DestroyWindow();
}

TEST_F(TabHookTest, FirstLettersSearchFromTheNextTabAndWrap) {
    TabConfig config;
    config.captions = {"Alpha", "beta", "Bravo", "Charlie", "apple", "Delta"};
    auto dlg = Open(config);
    ASSERT_TRUE(dlg->m_bTitleFocus);
    const struct {
        UINT key;
        int nTab;
    } steps[] = {{'B', 1}, {'B', 2}, {'B', 1}, {'A', 4}, {'A', 0}, {'D', 5}, {'C', 3}};
    for (const auto& step : steps) {
        Press({step.key});
        EXPECT_EQ(dlg->m_nCurTab, step.nTab) << "key " << char(step.key);
    }
    // A letter that only the current tab's caption begins with changes nothing.
    dlg->log.clear();
    Press({'C'});
    EXPECT_EQ(dlg->m_nCurTab, 3);
    EXPECT_TRUE(dlg->log.empty());
    // Alt and Ctrl letters are not the hook's.
    Press({VK_MENU, 'D'});
    Press({VK_CONTROL, 'D'});
    EXPECT_EQ(dlg->m_nCurTab, 3);
    // Nor is a letter no caption begins with.
    Press({'Z'});
    EXPECT_EQ(dlg->m_nCurTab, 3);
    dlg->DestroyWindow();
}

TEST_F(TabHookTest, LettersReachTheFocusedControlWhenTheTitleHasNoFocus) {
    TabConfig config;
    config.nInitialTab = 2;
    auto dlg = Open(config);
    FocusControl(*dlg, IDC_EDIT);
    Press({'D'});
    Press({'L'});
    EXPECT_EQ(dlg->m_nCurTab, 2);
    CString text;
    dlg->GetDlgItem(IDC_EDIT)->GetWindowText(text);
    EXPECT_EQ(text, "dl");
    dlg->DestroyWindow();
}

TEST_F(TabHookTest, EscCancelsOnceEvenFromAPageControl) {
    auto dlg = Open();
    FocusControl(*dlg, IDC_RADIO1);
    Press({VK_ESCAPE});
    EXPECT_EQ(dlg->log, (std::vector<std::string>{"cancel"}));
    dlg->DestroyWindow();
}

TEST_F(TabHookTest, OnlyTheActiveTabDialogReacts) {
    auto first = Open();
    auto second = Open();
    ASSERT_EQ(::GetActiveWindow(), second->m_hWnd);
    Press({VK_CONTROL, VK_TAB});
    EXPECT_EQ(second->m_nCurTab, 1);
    EXPECT_EQ(first->m_nCurTab, 0);
    first->SetActiveWindow();
    Press({VK_CONTROL, VK_TAB});
    EXPECT_EQ(first->m_nCurTab, 1);
    EXPECT_EQ(second->m_nCurTab, 1);

    // A modal tab dialog over them takes the keys while it runs.
    TabConfig config;
    CRecordingTabDlg modal(config, first.get());
    corvane::user::raw_key(VK_CONTROL, true);
    corvane::user::raw_key(VK_TAB, true);
    corvane::user::raw_key(VK_TAB, false);
    corvane::user::raw_key(VK_CONTROL, false);
    corvane::user::raw_key(VK_ESCAPE, true);
    corvane::user::raw_key(VK_ESCAPE, false);
    EXPECT_EQ(modal.DoModal(), IDCANCEL);
    EXPECT_EQ(modal.m_nCurTab, 1);
    EXPECT_EQ(first->m_nCurTab, 1);
    EXPECT_EQ(second->m_nCurTab, 1);
    first->DestroyWindow();
    second->DestroyWindow();
}

// With the title window focused and no caption to search, a letter is
// passed on: the hook gives what the next hook gives, not 1.
TEST_F(TabHookTest, LetterSearchWithoutTabsPassesTheKeyOn) {
    TabConfig config;
    config.captions.clear();
    config.pages.clear();
    auto dlg = Open(config);
    ASSERT_TRUE(dlg->m_bTitleFocus);
    ASSERT_EQ(::GetActiveWindow(), dlg->m_hWnd);
    EXPECT_EQ(TabKeyHook(HC_ACTION, 'A', 1), 0);
    EXPECT_EQ(dlg->m_nCurTab, -1);
    EXPECT_TRUE(dlg->log.empty());
    dlg->DestroyWindow();

    // The same key with a caption to find is consumed.
    config.captions = {"Alpha", "Beta"};
    config.pages = {nullptr, nullptr};
    config.nInitialTab = 1;
    dlg = Open(config);
    ASSERT_TRUE(dlg->m_bTitleFocus);
    EXPECT_EQ(TabKeyHook(HC_ACTION, 'A', 1), 1);
    EXPECT_EQ(dlg->m_nCurTab, 0);
    dlg->DestroyWindow();
}

// A modeless dialog that closes itself on Esc and deletes its object.
class CClosingTabDlg : public CRecordingTabDlg {
public:
    using CRecordingTabDlg::CRecordingTabDlg;
    static int nDeleted;
    ~CClosingTabDlg() override { ++nDeleted; }
    void PostNcDestroy() override { delete this; }
};
int CClosingTabDlg::nDeleted = 0;

// Esc destroys the active dialog and its object from inside the hook; the
// hook then goes on serving the tab dialog that remains, and the destroyed
// one's handle is no longer looked up.
TEST_F(TabHookTest, EscThatDestroysAModelessDialogIsSurvived) {
    auto other = Open();
    TabConfig config;
    auto* pDlg = new CClosingTabDlg(config);
    pDlg->bDestroyOnCancel = TRUE;
    corvane::user::run_until_idle();
    const HWND hWnd = pDlg->m_hWnd;
    ASSERT_EQ(::GetActiveWindow(), hWnd);
    CClosingTabDlg::nDeleted = 0;
    Press({VK_ESCAPE});
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(CClosingTabDlg::nDeleted, 1);
    void* p = nullptr;
    EXPECT_FALSE(g_tabDialogMap.Lookup(static_cast<WORD>(hWnd), p));
    other->SetActiveWindow();
    Press({VK_CONTROL, VK_TAB});
    EXPECT_EQ(other->m_nCurTab, 1);
    EXPECT_EQ(CClosingTabDlg::nDeleted, 1);
    other->DestroyWindow();
}

// The whole road through the script driver: Ctrl+Tab from the first tab to
// the first again, each page shown in turn and the title over its caption.
class CWalkTabDlg : public CRecordingTabDlg {
public:
    using CRecordingTabDlg::CRecordingTabDlg;
    std::vector<std::string> paints;

protected:
    afx_msg void OnPaint() {
        CTabDialog::OnPaint();
        RECT rcTitle;
        ::GetWindowRect(TitleWindow(), &rcTitle);
        ScreenToClient(reinterpret_cast<LPPOINT>(&rcTitle));
        const RECT& hit = *static_cast<const RECT*>(m_tabRects[Position(m_nCurTab)]);
        const bool bOver = rcTitle.left == hit.left + 3 && rcTitle.top == hit.top - 4;
        const std::string paint = std::string(m_strTitle) +
                                  (bOver ? " under the title" : " uncovered") + " page " +
                                  std::to_string(ShownPage());
        if (paints.empty() || paints.back() != paint) {
            paints.push_back(paint);
        }
    }
    int Position(int nTab) const {
        for (int p = 0; p < m_rectTabIndex.GetSize(); ++p) {
            if (m_rectTabIndex[p] == nTab) {
                return p;
            }
        }
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CWalkTabDlg, CRecordingTabDlg)
ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(TabHookTest, CtrlTabWalkThroughTheScriptDriver) {
    std::string script;
    for (int i = 0; i < 6; ++i) {
        script += "key ctrl+tab\nwait\n";
    }
    script += "key escape\n";
    corvane::user::load_script(script, "walk");
    TabConfig config;
    CWalkTabDlg dlg(config, nullptr);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(corvane::user::script_failed());
    std::vector<std::string> activated;
    for (const std::string& line : dlg.log) {
        if (line.rfind("activated", 0) == 0) {
            activated.push_back(line.substr(0, line.find(" changing")));
        }
    }
    EXPECT_EQ(activated,
              (std::vector<std::string>{"activated 0 'Radio Buttons'", "activated 1 'Check Boxes'",
                                        "activated 2 'Edit Control'", "activated 3 'Demos'",
                                        "activated 4 'List Box'", "activated 5 'About...'",
                                        "activated 0 'Radio Buttons'"}));
    // After each step the strip shows its page, with the title over its caption.
    EXPECT_EQ(dlg.paints,
              (std::vector<std::string>{
                  "Radio Buttons under the title page 0", "Check Boxes under the title page 1",
                  "Edit Control under the title page 2", "Demos under the title page 3",
                  "List Box under the title page 4", "About... under the title page 5",
                  "Radio Buttons under the title page 0"}));
}

} // namespace
