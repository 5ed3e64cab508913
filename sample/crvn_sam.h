// The sample application: starts and ends the tab dialog library and the 3D
// look around the framework's single-document start-up.
#pragma once

class CCrvn_samApp : public CWinApp {
public:
    CCrvn_samApp();

    virtual BOOL InitInstance() override;
    virtual int ExitInstance() override;

protected:
    afx_msg void OnAppAbout();
    DECLARE_MESSAGE_MAP()
};
