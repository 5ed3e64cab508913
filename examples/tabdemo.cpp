// A three-tab dialog as a program's only window: a name, a size and a
// summary page. The Summary tab refuses to open until a name is given, and
// fills itself in each time it becomes current.
#include <afxwin.h>
#include <ctl3d.h>

#include "tabdlg.h"

#include "resource.h"

class CDemoTabDlg : public CTabDialog {
public:
    CDemoTabDlg() : CTabDialog(IDD_TABDEMO, NULL, 0, FALSE, FALSE, FALSE) {}

    enum { tabName, tabSize, tabSummary };

protected:
    virtual BOOL OnInitDialog();
    virtual BOOL OnTabChanging(int nTab, CString* pCaption);
    virtual void OnTabActivated(int nTab, CString* pCaption);
};

BOOL CDemoTabDlg::OnInitDialog() {
    static const char* const captions[] = {"Name", "Size", "Summary"};
    static const char* const pages[] = {"NAME_PAGE", "SIZE_PAGE", "SUMMARY_PAGE"};

    // The lists and their strings pass to the dialog, which deletes them.
    CPtrArray* pTitles = new CPtrArray;
    CPtrArray* pPages = new CPtrArray;
    for (int i = 0; i < 3; i++) {
        pTitles->Add(TabNewString(captions[i]));
        pPages->Add(TabNewString(pages[i]));
    }
    SetTabInfo(pTitles, pPages, IDC_PAGE_AREA, tabName, NULL, NULL, TAB_DEFAULT_FONT,
               TAB_DEFAULT_FONT, TAB_DEFAULT_FONT, RGB(0, 0, 128), 3);
    CTabDialog::OnInitDialog();

    // Every page exists from here on, hidden or not.
    CheckRadioButton(IDC_SIZE_SMALL, IDC_SIZE_LARGE, IDC_SIZE_MEDIUM);
    return FALSE;
}

// nTab is the tab about to become current; FALSE keeps the current one.
BOOL CDemoTabDlg::OnTabChanging(int nTab, CString* /*pCaption*/) {
    if (nTab == tabSummary && GetDlgItem(IDC_NAME)->GetWindowTextLength() == 0) {
        MessageBeep(0);
        return FALSE;
    }
    return TRUE;
}

void CDemoTabDlg::OnTabActivated(int nTab, CString* /*pCaption*/) {
    if (nTab != tabSummary)
        return;
    CString strName;
    GetDlgItemText(IDC_NAME, strName);
    LPCSTR lpszSize = IsDlgButtonChecked(IDC_SIZE_SMALL)   ? "small"
                      : IsDlgButtonChecked(IDC_SIZE_LARGE) ? "large"
                                                           : "medium";
    SetDlgItemText(IDC_SUMMARY, "Hello, " + strName + ". You asked for the " + lpszSize + " size.");
}

class CDemoApp : public CWinApp {
public:
    virtual BOOL InitInstance();
    virtual int ExitInstance();
};

CDemoApp theApp;

// The dialog is the program: it runs modally and the program ends with it.
BOOL CDemoApp::InitInstance() {
    TabLibInit();
    SetDialogBkColor();
    Ctl3dRegister(AfxGetInstanceHandle());
    Ctl3dAutoSubclass(AfxGetInstanceHandle());

    CDemoTabDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = NULL;
    return FALSE;
}

int CDemoApp::ExitInstance() {
    TabLibTerm();
    Ctl3dUnregister(AfxGetInstanceHandle());
    return 0;
}
