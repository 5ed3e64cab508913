// The main frame: a plain frame around the view, no toolbar, no status bar.
#pragma once

class CMainFrame : public CFrameWnd {
protected:
    CMainFrame();
    DECLARE_DYNCREATE(CMainFrame)

public:
    virtual ~CMainFrame();

protected:
    DECLARE_MESSAGE_MAP()
};
