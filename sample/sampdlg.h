// The modal sample tab dialog: six tabs with bitmaps and caption colours, at
// most three to a row; square tabs or the vertical style on request.
#pragma once

#include "nodigit.h"

class CCrvn_samView;

class CSampleTabDlg : public CTabDialog {
public:
    // pParent is the view whose status lines the dialog writes.
    CSampleTabDlg(CWnd* pParent, BOOL bSquareTabs, BOOL bVertical);
    virtual ~CSampleTabDlg();

    enum { nTabs = 6 };

protected:
    virtual void DoDataExchange(CDataExchange* pDX) override;
    virtual BOOL OnInitDialog() override;
    virtual void OnOK() override;
    virtual void OnCancel() override;
    virtual void OnTabActivated(int nTab, CString* pCaption) override;

    afx_msg void OnHelp();
    afx_msg void OnAnotherDialog();
    afx_msg void OnChangeTabText();
    afx_msg void OnToggleTab();
    DECLARE_MESSAGE_MAP()

    CPtrArray* m_pTitles;
    CPtrArray* m_pPages;
    CWordArray* m_pBitmaps;
    CDWordArray* m_pColors;
    CCrvn_samView* m_pView;
    CString m_strCurTab;
    HBITMAP m_hBitmaps[nTabs];
    CNoDigitEdit m_editNoDigit;
};

// The tab captions and page templates the sample dialogs share, in tab order.
extern const char* const g_sampleTabCaptions[CSampleTabDlg::nTabs];
extern const char* const g_sampleTabPages[CSampleTabDlg::nTabs];

// Reads the check boxes and radio buttons of a sample dialog into the view's
// status texts; the last ticked box of each group wins.
void SampleReadButtons(CWnd* pDlg, CCrvn_samView* pView);
