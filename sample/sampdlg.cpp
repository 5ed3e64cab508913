// The modal sample tab dialog.
//
// Sections:
//   1. The tab table
//   2. Construction and destruction
//   3. Start and data exchange
//   4. OK, Cancel and the notifications
//   5. The demonstration buttons
#include "stdafx.h"

#include "sampdlg.h"

#include "crvn_vw.h"

BEGIN_MESSAGE_MAP(CSampleTabDlg, CTabDialog)
ON_COMMAND(IDC_PAGE_HELP, OnHelp)
ON_COMMAND(IDC_ANOTHER_DIALOG, OnAnotherDialog)
ON_COMMAND(IDC_CHANGE_TAB_TEXT, OnChangeTabText)
ON_COMMAND(IDC_TOGGLE_TAB, OnToggleTab)
END_MESSAGE_MAP()

// ---------------------------------------------------------------------------
// 1. The tab table
// ---------------------------------------------------------------------------

const char* const g_sampleTabCaptions[CSampleTabDlg::nTabs] = {
    "Radio Buttons", "Check Boxes", "Edit Control", "Demos", "List Box", "About...",
};

const char* const g_sampleTabPages[CSampleTabDlg::nTabs] = {
    "RADIO_DIALOG", "CHECK_DIALOG", "EDIT_DIALOG", "DEMO_DIALOG", "LIST_DIALOG", "ABOUT_DIALOG",
};

namespace {

const char* const kTabBitmaps[CSampleTabDlg::nTabs] = {
    "TABBITMAP", "ARROW", "ABC", "GRAPH", "DRAW", "KOR",
};

const COLORREF kTabColors[CSampleTabDlg::nTabs] = {
    RGB(0, 0, 255),  RGB(255, 77, 166), RGB(64, 128, 128),
    RGB(0, 54, 108), RGB(0, 0, 0),      RGB(128, 128, 0),
};

// The dialog opens on "About...", red captions on the current tab, three tabs a row.
const int kStartTab = 5;
const COLORREF kSelTextColor = RGB(255, 0, 0);
const int kMaxPerRow = 3;

} // namespace

// ---------------------------------------------------------------------------
// 2. Construction and destruction
// ---------------------------------------------------------------------------

CSampleTabDlg::CSampleTabDlg(CWnd* pParent, BOOL bSquareTabs, BOOL bVertical)
    : CTabDialog(IDD_TABDIALOG, pParent, 0, FALSE, bSquareTabs, bVertical) {
    m_pTitles = NULL;
    m_pPages = NULL;
    m_pBitmaps = NULL;
    m_pColors = NULL;
    m_pView = static_cast<CCrvn_samView*>(pParent);
    for (int i = 0; i < nTabs; i++) {
        m_hBitmaps[i] = NULL;
    }
}

// The caption and page-name lists belong to the tab dialog; the bitmap and
// colour lists and the bitmaps are ours.
CSampleTabDlg::~CSampleTabDlg() {
    delete m_pBitmaps;
    delete m_pColors;
    for (int i = 0; i < nTabs; i++) {
        if (m_hBitmaps[i] != NULL) {
            DeleteObject(m_hBitmaps[i]);
        }
    }
}

// ---------------------------------------------------------------------------
// 3. Start and data exchange
// ---------------------------------------------------------------------------

BOOL CSampleTabDlg::OnInitDialog() {
    HINSTANCE hInst = AfxGetInstanceHandle();
    for (int i = 0; i < nTabs; i++) {
        m_hBitmaps[i] = LoadBitmap(hInst, kTabBitmaps[i]);
    }

    m_pTitles = new CPtrArray;
    m_pPages = new CPtrArray;
    m_pBitmaps = new CWordArray;
    m_pColors = new CDWordArray;
    m_pTitles->SetSize(0, 20);
    m_pPages->SetSize(0, 20);
    m_pBitmaps->SetSize(0, 20);
    m_pColors->SetSize(0, 20);
    for (int i = 0; i < nTabs; i++) {
        m_pTitles->Add(TabNewString(g_sampleTabCaptions[i]));
        m_pPages->Add(TabNewString(g_sampleTabPages[i]));
        m_pBitmaps->Add((WORD)m_hBitmaps[i]);
        m_pColors->Add(kTabColors[i]);
    }

    SetTabInfo(m_pTitles, m_pPages, IDC_PAGE_AREA, kStartTab, m_pBitmaps, m_pColors,
               TAB_DEFAULT_FONT, TAB_DEFAULT_FONT, TAB_DEFAULT_FONT, kSelTextColor, kMaxPerRow);

    // Lays out the tabs, builds every page and runs the first data exchange,
    // which gives the edit control its digit filter.
    CTabDialog::OnInitDialog();

    SendDlgItemMessage(IDC_LIST, LB_ADDSTRING, 0, (LPARAM)(LPCSTR) "Item 1");
    SendDlgItemMessage(IDC_LIST, LB_ADDSTRING, 0, (LPARAM)(LPCSTR) "Item 2");
    SendDlgItemMessage(IDC_LIST, LB_ADDSTRING, 0, (LPARAM)(LPCSTR) "Item 3");
    SendDlgItemMessage(IDC_LIST, LB_ADDSTRING, 0, (LPARAM)(LPCSTR) "Item 4");

    m_pView->m_strEditStatus = "Sample Text";
    UpdateData(FALSE);

    // The library has placed the focus already.
    return FALSE;
}

void CSampleTabDlg::DoDataExchange(CDataExchange* pDX) {
    CTabDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_EDIT_NODIGIT, m_pView->m_strEditStatus);
    DDX_Control(pDX, IDC_EDIT_NODIGIT, m_editNoDigit);
}

// ---------------------------------------------------------------------------
// 4. OK, Cancel and the notifications
// ---------------------------------------------------------------------------

void SampleReadButtons(CWnd* pDlg, CCrvn_samView* pView) {
    if (pDlg->IsDlgButtonChecked(IDC_CHECK1)) {
        pView->m_strCheckStatus = "1";
    }
    if (pDlg->IsDlgButtonChecked(IDC_CHECK2)) {
        pView->m_strCheckStatus = "2";
    }
    if (pDlg->IsDlgButtonChecked(IDC_CHECK3)) {
        pView->m_strCheckStatus = "3";
    }

    if (pDlg->IsDlgButtonChecked(IDC_RADIO1)) {
        pView->m_strRadioStatus = "1";
    }
    if (pDlg->IsDlgButtonChecked(IDC_RADIO2)) {
        pView->m_strRadioStatus = "2";
    }
    if (pDlg->IsDlgButtonChecked(IDC_RADIO3)) {
        pView->m_strRadioStatus = "3";
    }
}

// Every page was built at start and stays, so the buttons can be read
// whichever tab is current.
void CSampleTabDlg::OnOK() {
    UpdateData(TRUE);
    SampleReadButtons(this, m_pView);
    CTabDialog::OnOK();
}

void CSampleTabDlg::OnCancel() {
    CTabDialog::OnCancel();
}

void CSampleTabDlg::OnTabActivated(int /*nTab*/, CString* pCaption) {
    m_strCurTab = *pCaption;
}

void CSampleTabDlg::OnHelp() {
    MessageBox("Display Help For : " + m_strCurTab, "Corvane Sample", MB_OK);
}

// ---------------------------------------------------------------------------
// 5. The demonstration buttons
// ---------------------------------------------------------------------------

// A plain modal dialog over this one, whatever kind this one is; its OK
// writes the same view texts. The view is repainted when this one closes.
void CSampleTabDlg::OnAnotherDialog() {
    CSampleTabDlg dlg(m_pView, FALSE, FALSE);
    dlg.DoModal();
}

void CSampleTabDlg::OnChangeTabText() {
    if (GetTabCaption(1) == "Hi!") {
        SetTabCaption(1, "Check Boxes");
    } else {
        SetTabCaption(1, "Hi!");
    }
}

void CSampleTabDlg::OnToggleTab() {
    if (m_tabFlags[1] & 1) {
        EnableTab(1);
    } else {
        DisableTab(1);
    }
}
