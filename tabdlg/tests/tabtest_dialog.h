// A tab dialog for tests: configured like the sample's dialogs by default,
// recording every notification together with what could be seen at that
// moment (the page shown, the flag of a change in progress, the focus).
#pragma once

#include <string>
#include <vector>

#include "res/tabtest.h"
#include "tabdlg.h"

namespace tabtest {

struct TabConfig {
    std::vector<std::string> captions = {"Radio Buttons", "Check Boxes", "Edit Control",
                                         "Demos",         "List Box",    "About..."};
    // One per caption; null: the tab has no page.
    std::vector<const char*> pages = {"RADIO_DIALOG", "CHECK_DIALOG", "EDIT_DIALOG",
                                      "DEMO_DIALOG",  "LIST_DIALOG",  "ABOUT_DIALOG"};
    int nInitialTab = 0;
    int nMaxPerRow = 3;
    int nBitmaps = -1; // the first n of the six test bitmaps; -1: no list
    bool bColors = false;
    CFont* pTabFont = TAB_DEFAULT_FONT;
    CFont* pSelFont = TAB_DEFAULT_FONT;
    CFont* pPageFont = TAB_DEFAULT_FONT;
    COLORREF crSelText = 0;
    LPCSTR lpszTemplate = MAKEINTRESOURCE(IDD_TABDLG);
    BOOL bSharedPage = FALSE;
    BOOL bSquareTabs = FALSE;
    BOOL bVertical = FALSE;
};

// The marker control of each page of TabConfig's default pages.
extern const int kPageMarkers[6];

class CRecordingTabDlg : public CTabDialog {
public:
    // Modeless: the window exists when the constructor returns.
    explicit CRecordingTabDlg(const TabConfig& config);
    // Modal: DoModal comes later.
    CRecordingTabDlg(const TabConfig& config, CWnd* pParent);
    ~CRecordingTabDlg() override;

    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnTabActivated(int nTab, CString* pCaption) override;
    void OnTabDeactivated(int nTab, CString* pCaption) override;
    BOOL OnTabChanging(int nTab, CString* pCaption) override;

    // "activated 4 'List Box' changing=0 shown=4 focus=title", and so on.
    std::vector<std::string> log;
    BOOL bRefuseChange = FALSE;
    // Cancel destroys the window (a modeless dialog that closes itself).
    BOOL bDestroyOnCancel = FALSE;
    TabConfig config;
    // m_nTextHeight as the start measured it, before any paint replaced it.
    int nStartTextHeight = 0;

    // The tab whose page controls are visible, -1 for none, -2 for several.
    int ShownPage() const;
    HWND TitleWindow() const;

private:
    std::string State() const;
    void Record(const char* what, int nTab, const CString* pCaption, bool bState);
    CWordArray* pBitmaps_ = nullptr;
    CDWordArray* pColors_ = nullptr;
};

} // namespace tabtest
