/*
 * Builds a tab dialog from a TabConfig and logs its notifications as lines of text that a test can
 * compare. The constructors store the configuration, then either create the window at once or
 * leave the template name for a later modal run. OnInitDialog turns the configuration into lists
 * for SetTabInfo before the base class initialises. From then on the notification overrides write
 * through Record, which adds what State sees in the window where asked to.
 */
#include "tabtest_dialog.h"

#include <sstream>

#include "tabtitle.h"

namespace tabtest {

const int kPageMarkers[6] = {IDC_RADIO1,  IDC_CHECK1, IDC_EDIT,
                             IDC_ANOTHER, IDC_LIST,   IDC_ABOUTTEXT};

CRecordingTabDlg::CRecordingTabDlg(const TabConfig& cfg)
    : CTabDialog(0, cfg.bSharedPage, cfg.bSquareTabs, cfg.bVertical), config(cfg) {
    // Create runs OnInitDialog before it returns, so config has to be filled in the initialiser
    // list. Called from this constructor's body, it reaches this class's override.
    Create(cfg.lpszTemplate, nullptr);
}

CRecordingTabDlg::CRecordingTabDlg(const TabConfig& cfg, CWnd* pParent)
    : CTabDialog(0, pParent, 0, cfg.bSharedPage, cfg.bSquareTabs, cfg.bVertical), config(cfg) {
    m_lpDialogTemplate = cfg.lpszTemplate;
}

CRecordingTabDlg::~CRecordingTabDlg() {
    if (pBitmaps_ != nullptr) {
        for (int i = 0; i < pBitmaps_->GetSize(); ++i) {
            DeleteObject(HBITMAP(pBitmaps_->GetAt(i)));
        }
    }
    delete pBitmaps_;
    delete pColors_;
}

BOOL CRecordingTabDlg::OnInitDialog() {
    static const COLORREF colors[6] = {RGB(0, 0, 255),  RGB(255, 77, 166), RGB(64, 128, 128),
                                       RGB(0, 54, 108), RGB(0, 0, 0),      RGB(128, 128, 0)};
    auto* pTitles = new CPtrArray;
    auto* pPages = new CPtrArray;
    pTitles->SetSize(0, 20);
    pPages->SetSize(0, 20);
    for (std::size_t n = 0; n < config.captions.size(); ++n) {
        pTitles->Add(TabNewString(config.captions[n].c_str()));
        // A caption past the end of pages gets a null page, so both lists keep the same length.
        const char* page = n < config.pages.size() ? config.pages[n] : nullptr;
        pPages->Add(page != nullptr ? TabNewString(page) : nullptr);
    }
    // A count of 0 gives an empty list, while -1 leaves the pointer null. Names repeat after six:
    // n = 7 loads TAB1 again.
    if (config.nBitmaps >= 0) {
        pBitmaps_ = new CWordArray;
        for (int n = 0; n < config.nBitmaps; ++n) {
            const std::string name = "TAB" + std::to_string(n % 6);
            pBitmaps_->Add(static_cast<WORD>(LoadBitmap(AfxGetInstanceHandle(), name.c_str())));
        }
    }
    if (config.bColors) {
        pColors_ = new CDWordArray;
        for (std::size_t n = 0; n < config.captions.size(); ++n) {
            pColors_->Add(colors[n % 6]);
        }
    }
    SetTabInfo(pTitles, pPages, IDC_PLACEHOLDER, config.nInitialTab, pBitmaps_, pColors_,
               config.pTabFont, config.pSelFont, config.pPageFont, config.crSelText,
               config.nMaxPerRow);
    const BOOL bFocus = CTabDialog::OnInitDialog();
    nStartTextHeight = m_nTextHeight;
    return bFocus;
}

void CRecordingTabDlg::OnCancel() {
    log.push_back("cancel");
    // The early return keeps the base handler away from a window that has just been destroyed.
    if (bDestroyOnCancel) {
        DestroyWindow();
        return;
    }
    CTabDialog::OnCancel();
}

int CRecordingTabDlg::ShownPage() const {
    int nShown = -1;
    for (int n = 0; n < 6; ++n) {
        CWnd* pMarker = GetDlgItem(kPageMarkers[n]);
        if (pMarker != nullptr && pMarker->IsWindowVisible()) {
            // A second visible marker turns the result into -2, and it stays there: with 0, 2 and
            // 5 visible, nShown goes 0, -2, -2.
            nShown = nShown == -1 ? n : -2;
        }
    }
    return nShown;
}

HWND CRecordingTabDlg::TitleWindow() const {
    return m_pTitleWnd != nullptr ? m_pTitleWnd->m_hWnd : nullptr;
}

std::string CRecordingTabDlg::State() const {
    // The strip waits for its repaint when part of the area above the page is invalid.
    RECT rcUpdate;
    // FALSE asks for no erasing, and the call validates nothing, so looking leaves the pending
    // repaint as it was.
    const bool bStripInvalid =
        ::GetUpdateRect(m_hWnd, &rcUpdate, FALSE) && rcUpdate.top < m_rcPage.top;
    std::ostringstream out;
    out << " changing=" << m_bChanging << " shown=" << ShownPage()
        << " repaint=" << (bStripInvalid ? 1 : 0)
        << " focus=" << (::GetFocus() && ::GetFocus() == TitleWindow() ? "title" : "other");
    return out.str();
}

void CRecordingTabDlg::Record(const char* what, int nTab, const CString* pCaption, bool bState) {
    std::ostringstream out;
    out << what << " " << nTab << " '" << (pCaption != nullptr ? LPCSTR(*pCaption) : "(null)")
        << "'";
    if (bState) {
        out << State();
    }
    log.push_back(out.str());
}

void CRecordingTabDlg::OnTabActivated(int nTab, CString* pCaption) {
    Record("activated", nTab, pCaption, true);
}

void CRecordingTabDlg::OnTabDeactivated(int nTab, CString* pCaption) {
    Record("deactivated", nTab, pCaption, true);
}

BOOL CRecordingTabDlg::OnTabChanging(int nTab, CString* pCaption) {
    // Logged before the answer, so a refused change still leaves its line.
    Record("changing", nTab, pCaption, false);
    return !bRefuseChange;
}

} // namespace tabtest
