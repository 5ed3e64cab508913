// The view: three status lines that the sample tab dialogs fill on OK, and
// the commands of the Dialog menu that open them.
#pragma once

class CCrvn_samDoc;

class CCrvn_samView : public CView {
protected:
    CCrvn_samView();
    DECLARE_DYNCREATE(CCrvn_samView)

public:
    virtual ~CCrvn_samView();
    CCrvn_samDoc* GetDocument();

    // Written by the tab dialogs, drawn by OnDraw.
    CString m_strCheckStatus;
    CString m_strRadioStatus;
    CString m_strEditStatus;

    virtual void OnDraw(CDC* pDC) override;

protected:
    afx_msg void OnModalDialog();
    afx_msg void OnSquareTabDialog();
    afx_msg void OnModelessDialog();
    afx_msg void OnVerticalDialog();
    DECLARE_MESSAGE_MAP()
};
