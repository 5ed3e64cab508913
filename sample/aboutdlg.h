// The About box, on dialog 100.
#pragma once

class CAboutDlg : public CDialog {
public:
    CAboutDlg();

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    DECLARE_MESSAGE_MAP()
};
