// The application object and its start and end.
#include "stdafx.h"

#include "crvn_sam.h"

#include <new>

#include "aboutdlg.h"
#include "crvn_doc.h"
#include "crvn_vw.h"
#include "mainfrm.h"

BEGIN_MESSAGE_MAP(CCrvn_samApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
END_MESSAGE_MAP()

// No application name: the framework takes the title from the string table.
CCrvn_samApp::CCrvn_samApp() : CWinApp(NULL) {}

// The one application object.
CCrvn_samApp theApp;

BOOL CCrvn_samApp::InitInstance() {
    TabLibInit();
    SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 0));
    LoadStdProfileSettings();

    CSingleDocTemplate* pDocTemplate = new (std::nothrow)
        CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CCrvn_samDoc), RUNTIME_CLASS(CMainFrame),
                           RUNTIME_CLASS(CCrvn_samView));
    // Without a template there is no document, frame or view to make.
    if (pDocTemplate == NULL) {
        return FALSE;
    }
    AddDocTemplate(pDocTemplate);
    OnFileNew();

    // The 3D look comes after the main window exists.
    Ctl3dRegister(AfxGetInstanceHandle());
    Ctl3dAutoSubclass(AfxGetInstanceHandle());
    return TRUE;
}

// The framework's own ExitInstance is left out on purpose: the profile
// settings and the recent-file list are read at start and never written.
int CCrvn_samApp::ExitInstance() {
    TabLibTerm();
    Ctl3dUnregister(AfxGetInstanceHandle());
    return 0;
}

void CCrvn_samApp::OnAppAbout() {
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}
