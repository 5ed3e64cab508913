// The About box, on dialog 100.
#pragma once

class CAboutDlg : public CDialog {
public:
    CAboutDlg();

protected:
    virtual void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()
};
