// The modeless sample tab dialog: the same six pages on plain tabs in the
// vertical style, no bitmaps, no row limit. It lives on the heap and deletes
// itself when its window is destroyed.
#pragma once

class CCrvn_samView;

class CModelessTabDlg : public CTabDialog {
public:
    // Creates the window at once, owned by the view's frame. When that fails
    // m_hWnd is null and the caller deletes the object.
    explicit CModelessTabDlg(CWnd* pParent);
    virtual ~CModelessTabDlg();

protected:
    virtual void DoDataExchange(CDataExchange* pDX) override;
    virtual void PostNcDestroy() override;
    virtual BOOL OnInitDialog() override;
    virtual void OnOK() override;
    virtual void OnCancel() override;
    virtual void OnTabActivated(int nTab, CString* pCaption) override;

    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

    CPtrArray* m_pTitles;
    CPtrArray* m_pPages;
    CCrvn_samView* m_pView;
    CString m_strCurTab;

private:
    // The dialog whose constructor is creating its window, else null.
    static CModelessTabDlg* s_pCreating;
};
