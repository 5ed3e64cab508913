// The modeless sample tab dialog.
#include "stdafx.h"

#include "mlessdlg.h"

#include "crvn_vw.h"
#include "sampdlg.h"

BEGIN_MESSAGE_MAP(CModelessTabDlg, CTabDialog)
ON_COMMAND(IDC_PAGE_HELP, OnHelp)
END_MESSAGE_MAP()

namespace {

// Opens on "Edit Control"; no colour for the current caption; no row limit to speak of.
const int kStartTab = 2;
const int kMaxPerRow = 32000;

} // namespace

CModelessTabDlg* CModelessTabDlg::s_pCreating = NULL;

CModelessTabDlg::CModelessTabDlg(CWnd* pParent) : CTabDialog(0, FALSE, FALSE, TRUE) {
    m_pTitles = NULL;
    m_pPages = NULL;
    m_pView = static_cast<CCrvn_samView*>(pParent);
    s_pCreating = this;
    Create(IDD_TABDIALOG, pParent);
    s_pCreating = NULL;
}

CModelessTabDlg::~CModelessTabDlg() {}

BOOL CModelessTabDlg::OnInitDialog() {
    m_pTitles = new CPtrArray;
    m_pPages = new CPtrArray;
    m_pTitles->SetSize(0, 20);
    m_pPages->SetSize(0, 20);
    for (int i = 0; i < CSampleTabDlg::nTabs; i++) {
        m_pTitles->Add(TabNewString(g_sampleTabCaptions[i]));
        m_pPages->Add(TabNewString(g_sampleTabPages[i]));
    }
    SetTabInfo(m_pTitles, m_pPages, IDC_PAGE_AREA, kStartTab, NULL, NULL, TAB_DEFAULT_FONT,
               TAB_DEFAULT_FONT, TAB_DEFAULT_FONT, 0, kMaxPerRow);
    CTabDialog::OnInitDialog();
    return FALSE;
}

// The edit control is read by hand on OK: nothing to exchange.
void CModelessTabDlg::DoDataExchange(CDataExchange* pDX) {
    CTabDialog::DoDataExchange(pDX);
}

// A window lost while the constructor is still creating it leaves the object
// to the caller, which finds m_hWnd null.
void CModelessTabDlg::PostNcDestroy() {
    if (this != s_pCreating) {
        delete this;
    }
}

// The whole edit text reaches the view, however long. The view shows it the
// next time it paints. Ending the dialog also destroys the window, so the
// object goes with it instead of a hidden dialog staying behind.
void CModelessTabDlg::OnOK() {
    SampleReadButtons(this, m_pView);
    GetDlgItemText(IDC_EDIT_NODIGIT, m_pView->m_strEditStatus);
    CTabDialog::OnOK();
    DestroyWindow();
}

void CModelessTabDlg::OnCancel() {
    CTabDialog::OnCancel();
    DestroyWindow();
}

void CModelessTabDlg::OnTabActivated(int /*nTab*/, CString* pCaption) {
    m_strCurTab = *pCaption;
}

void CModelessTabDlg::OnHelp() {
    MessageBox("Display Help For : " + m_strCurTab, "Corvane Sample", MB_OK);
}
