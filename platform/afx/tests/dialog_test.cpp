// Dialogs: data exchange both ways, a failing exchange that keeps the dialog
// open with the focus on the control at fault, DDX_Control subclassing, and
// the application's dialog colours, and dialogs that cannot be made for lack
// of handles.
#include <string>
#include <vector>

#include "afx_test_app.h"
#include "corvane/kernel/handles.h"

namespace {

constexpr UINT IDD_EXCHANGE = 100;
constexpr int IDC_NAME = 101, IDC_COUNT = 102, IDC_CHECK = 103, IDC_ONE = 104, IDC_TWO = 105;

class CExchangeDlg : public CDialog {
public:
    CExchangeDlg() = default;
    // For DoModal, which takes the template from the constructor. The default constructor leaves
    // it to Create.
    explicit CExchangeDlg(CWnd* pParent) : CDialog(IDD_EXCHANGE, pParent) {}

    CString m_name = "Alice";
    int m_count = 42;
    int m_check = 1;
    // An index within the radio group, counted from zero: 0 is IDC_ONE and 1 is IDC_TWO.
    int m_radio = 1;
    CEdit m_edit;

    // Runs in both directions: UpdateData(FALSE) copies members to controls and UpdateData(TRUE)
    // copies them back. A failure leaves the function at once, so the lines after it do not run
    // and their members keep their values.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, IDC_NAME, m_name);
        // Checks the member that the line above has just filled, and a failure puts the focus on
        // the control of that line. The two must stay together and in this order.
        DDV_MaxChars(pDX, m_name, 10);
        DDX_Text(pDX, IDC_COUNT, m_count);
        DDX_Check(pDX, IDC_CHECK, m_check);
        DDX_Radio(pDX, IDC_ONE, m_radio);
        // Attaches m_edit the first time through. Later exchanges find it attached and leave it as
        // it is.
        DDX_Control(pDX, IDC_NAME, m_edit);
    }
};

using DialogTest = AfxTest;

CString item_text(CWnd& dlg, int nID) {
    CString s;
    dlg.GetDlgItemText(nID, s);
    return s;
}

TEST_F(DialogTest, DataExchangeFillsTheControlsAndReadsThemBack) {
    CExchangeDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_EXCHANGE));
    // OnInitDialog ran UpdateData(FALSE).
    EXPECT_EQ(item_text(dlg, IDC_NAME), "Alice");
    EXPECT_EQ(item_text(dlg, IDC_COUNT), "42");
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_CHECK), 1u);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_ONE), 0u);
    // m_radio is 1, so the second button of the group is the one checked.
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_TWO), 1u);
    // The first exchange attached the edit object to control 101.
    HWND hWndName = ::GetDlgItem(dlg.m_hWnd, IDC_NAME);
    EXPECT_EQ(dlg.m_edit.m_hWnd, hWndName);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWndName), &dlg.m_edit);

    dlg.SetDlgItemText(IDC_NAME, "Bob");
    // Spaces around the number are accepted, and the sign is read.
    dlg.SetDlgItemText(IDC_COUNT, " -7 ");
    dlg.CheckDlgButton(IDC_CHECK, 0);
    dlg.CheckRadioButton(IDC_ONE, IDC_TWO, IDC_ONE);
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_name, "Bob");
    EXPECT_EQ(dlg.m_count, -7);
    EXPECT_EQ(dlg.m_check, 0);
    EXPECT_EQ(dlg.m_radio, 0);
    EXPECT_TRUE(test_app().prompts.empty());

    // Bad input fails the exchange with the framework's message.
    struct Case {
        int nID;
        const char* text;
        const char* prompt;
    };
    // "12x" has a character left over after the digits, 99999999999 is above the int limit of
    // 2147483647, and the name has 19 characters where 10 are allowed.
    const Case cases[] = {
        {IDC_COUNT, "12x", "Please enter an integer."},
        {IDC_COUNT, "99999999999", "Please enter an integer."},
        {IDC_NAME, "far too long a name", "Please enter no more than 10 characters."},
    };
    for (const Case& c : cases) {
        // Both fields get good text first, so that the text of the case is the one fault and the
        // previous case leaves nothing behind.
        dlg.SetDlgItemText(IDC_NAME, "Bob");
        dlg.SetDlgItemText(IDC_COUNT, "1");
        dlg.SetDlgItemText(c.nID, c.text);
        test_app().prompts.clear();
        EXPECT_FALSE(dlg.UpdateData(TRUE)) << c.text;
        EXPECT_EQ(test_app().prompts, std::vector<std::string>{c.prompt}) << c.text;
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(dlg.m_hWnd, c.nID)) << c.text;
    }
    dlg.DestroyWindow();
    // Destroying the dialog destroys its controls too, and the attached edit object must let go of
    // its handle then.
    EXPECT_EQ(dlg.m_edit.m_hWnd, HWND());
}

// Presses OK with a bad number, then Cancel, both from inside the modal loop.
class CScriptedDlg : public CExchangeDlg {
public:
    using CExchangeDlg::CExchangeDlg;
    std::vector<std::string> log;
    // The commands are posted rather than sent, so they wait in the queue until the modal loop
    // runs. Cancel comes second and is reached if OK has not ended the dialog.
    BOOL OnInitDialog() override {
        CExchangeDlg::OnInitDialog();
        // Has to follow the base class call, whose exchange writes 42 into this control and would
        // overwrite the text.
        SetDlgItemText(IDC_COUNT, bad_count ? "twelve" : "12");
        PostMessage(WM_COMMAND, IDOK, 0);
        PostMessage(WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    }
    void OnOK() override {
        // Logged before the base class runs, so the attempt is recorded even when the exchange
        // fails.
        log.push_back("ok");
        CExchangeDlg::OnOK();
    }
    void OnCancel() override {
        // The focus is read before the base class ends the dialog, while the controls still exist.
        log.push_back(::GetFocus() == ::GetDlgItem(m_hWnd, IDC_COUNT) ? "cancel, focus on count"
                                                                      : "cancel");
        CExchangeDlg::OnCancel();
    }
    bool bad_count = true;
};

TEST_F(DialogTest, OnOKWithAFailingExchangeKeepsTheDialogOpen) {
    CScriptedDlg dlg(nullptr);
    // The failed exchange keeps OnOK from ending the dialog, so the posted Cancel supplies the
    // result.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"ok", "cancel, focus on count"}));
    EXPECT_EQ(test_app().prompts, std::vector<std::string>{"Please enter an integer."});
    EXPECT_EQ(dlg.m_count, 42); // not taken from the bad text
    EXPECT_EQ(dlg.m_hWnd, HWND());

    CScriptedDlg good(nullptr);
    // Must be set before DoModal, because OnInitDialog reads it.
    good.bad_count = false;
    EXPECT_EQ(good.DoModal(), IDOK);
    // OK ends the dialog, and the Cancel posted behind it no longer reaches OnCancel.
    EXPECT_EQ(good.log, std::vector<std::string>{"ok"});
    EXPECT_EQ(good.m_count, 12);
}

TEST_F(DialogTest, DialogsTakeTheApplicationsColoursExceptForEdits) {
    test_app().SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 128));
    CExchangeDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_EXCHANGE));
    HDC hDC = ::GetDC(dlg.m_hWnd);
    HWND hWndCheck = ::GetDlgItem(dlg.m_hWnd, IDC_CHECK);
    HWND hWndName = ::GetDlgItem(dlg.m_hWnd, IDC_NAME);
    // Asks the dialog for colours as a control does before painting: the DC in wParam, the child's
    // handle and the control type in the low and high words of lParam. The brush comes back in the
    // low word of the result.
    auto ctlcolor = [&](HWND hWndChild, UINT type) {
        return HBRUSH(static_cast<WORD>(
            ::SendMessage(dlg.m_hWnd, WM_CTLCOLOR, static_cast<WPARAM>(hDC),
                          MAKELPARAM(static_cast<WORD>(hWndChild), static_cast<WORD>(type)))));
    };
    EXPECT_EQ(ctlcolor(hWndCheck, CTLCOLOR_BTN), test_app().m_hDlgBkBrush);
    // The handler sets the colours on the DC it was given, so they can be read from hDC once the
    // message has returned.
    EXPECT_EQ(::GetTextColor(hDC), RGB(0, 0, 128));
    EXPECT_EQ(::GetBkColor(hDC), RGB(192, 192, 192));
    EXPECT_EQ(ctlcolor(dlg.m_hWnd, CTLCOLOR_DLG), test_app().m_hDlgBkBrush);
    EXPECT_NE(ctlcolor(hWndName, CTLCOLOR_EDIT), test_app().m_hDlgBkBrush);
    ::ReleaseDC(dlg.m_hWnd, hDC);
    dlg.DestroyWindow();
}

} // namespace

namespace {

class CCommandFrame : public CFrameWnd {};

TEST_F(DialogTest, TheMessageLoopPreTranslatesForModelessDialogsAndEndsWithTheQuitCode) {
    CExchangeDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_EXCHANGE));
    HWND hWndName = ::GetDlgItem(dlg.m_hWnd, IDC_NAME);
    ::SetFocus(hWndName);
    // Tab in a modeless dialog: IsDialogMessage, reached through the
    // application's PreTranslateMessage, moves the focus on.
    ::PostMessage(hWndName, WM_KEYDOWN, VK_TAB, MAKELPARAM(1, 0x0F));
    ::PostMessage(hWndName, WM_KEYUP, VK_TAB, MAKELPARAM(1, 0xC00F));
    // A command to a frame window goes through the frame's route to the application.
    auto* pFrame = new CCommandFrame;
    ASSERT_TRUE(pFrame->Create(nullptr, "commands"));
    std::vector<std::string> log;
    // The application object outlives this test and the vector does not, so the pointer is cleared
    // again after Run.
    test_app().log = &log;
    // The frame class adds no handlers, so command 103 travels on to the application, which logs
    // it.
    pFrame->PostMessage(WM_COMMAND, 103, 0);
    ::PostQuitMessage(3);
    // WM_QUIT is delivered after the posted messages have been taken, so the Tab key and the
    // command are handled first although Run ends with the code 3.
    EXPECT_EQ(test_app().Run(), 3);
    test_app().log = nullptr;
    EXPECT_EQ(log, std::vector<std::string>{"app 103"});
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(dlg.m_hWnd, IDC_COUNT));
    // The frame was made with new and is not deleted here: a frame window deletes its own object
    // once its window is destroyed.
    pFrame->DestroyWindow();
    dlg.DestroyWindow();
}

} // namespace

namespace {

using corvane::kernel::handle_table;
using corvane::kernel::HandleKind;

// A modal dialog that ends as soon as it has started.
class CClosingDlg : public CDialog {
public:
    CClosingDlg() : CDialog(IDD_EXCHANGE) {}
    BOOL OnInitDialog() override {
        // Ending the dialog during its initialisation lets DoModal return IDOK without waiting for
        // input.
        EndDialog(IDOK);
        return TRUE;
    }
};

// The order of the kinds is fixed, so two results can be compared as a whole to show that nothing
// was left over.
std::vector<std::size_t> live_counts() {
    auto& t = handle_table();
    return {t.live(HandleKind::Window), t.live(HandleKind::Font),   t.live(HandleKind::Brush),
            t.live(HandleKind::Dc),     t.live(HandleKind::Global), t.live(HandleKind::Menu)};
}

TEST_F(DialogTest, DialogsThatCannotBeMadeForLackOfHandlesSayItOnceAndLeaveNothing) {
    const std::string kNoMemory = "Insufficient memory to perform operation.";
    bool box_could_make_a_window = false;
    test_app().during_box = [&] {
        // Tried while the message box is up, to see whether a window can be had then. It is
        // destroyed at once and does not disturb the counts.
        HWND hWnd = ::CreateWindow("STATIC", "", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(),
                                   AfxGetInstanceHandle(), nullptr);
        box_could_make_a_window = hWnd != HWND();
        ::DestroyWindow(hWnd);
    };
    // Once before counting: the brushes the controls keep are made on first use.
    CClosingDlg warm;
    ASSERT_EQ(warm.DoModal(), IDOK);
    const auto before = live_counts();
    {
        // No window at all, the dialog but not its controls, some of the controls.
        for (std::size_t spare : {0, 1, 3, 6}) {
            SCOPED_TRACE(spare);
            // Declared first in the loop body and so destroyed last, after both dialogs. The next
            // round starts with the handles given back.
            TableFiller filler(spare);
            CClosingDlg modal;
            EXPECT_EQ(modal.DoModal(), -1);
            EXPECT_EQ(modal.m_hWnd, HWND());
            CExchangeDlg modeless;
            EXPECT_FALSE(modeless.Create(IDD_EXCHANGE));
            EXPECT_EQ(modeless.m_hWnd, HWND());
            // The filler is still alive here, so this comparison also relies on its handles not
            // being of the kinds counted.
            EXPECT_EQ(live_counts(), before);
        }
    }
    // Four rounds with two failures each make eight failures, yet just one message.
    EXPECT_EQ(test_app().prompts, std::vector<std::string>{kNoMemory}) << "one box for the run";
    EXPECT_TRUE(box_could_make_a_window) << "the box has the reserve";

    // With handles freed the dialogs work again, and a later failure is told anew.
    CClosingDlg modal;
    // A dialog that succeeds ends the run of failures, which is why the next shortage adds a
    // second message below.
    EXPECT_EQ(modal.DoModal(), IDOK);
    CExchangeDlg modeless;
    ASSERT_TRUE(modeless.Create(IDD_EXCHANGE));
    modeless.DestroyWindow();
    EXPECT_FALSE(CExchangeDlg().Create(9999)) << "no such template";
    EXPECT_EQ(test_app().prompts.size(), 1u) << "a failure for another reason says nothing";
    {
        TableFiller filler(0);
        EXPECT_FALSE(CExchangeDlg().Create(IDD_EXCHANGE));
    }
    EXPECT_EQ(test_app().prompts, (std::vector<std::string>{kNoMemory, kNoMemory}));
    EXPECT_EQ(live_counts(), before);
}

} // namespace
