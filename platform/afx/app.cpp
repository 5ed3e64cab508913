// CWinApp: the application object, program start, the message loop, profile
// settings and the recent-file list, the File commands; the Afx functions.
//
// Sections:
//   [Globals]       AfxGetApp and its kin, AfxRegisterWndClass, AfxMessageBox
//   [Start]         CWinApp construction, AfxWinInit, AfxWinMain
//   [Loop]          Run, PumpMessage, OnIdle, PreTranslateMessage
//   [Settings]      dialog colours, profile, recent files
//   [Commands]      File New, Open, recent files, Exit
#include <cstdio>
#include <cstring>

#include "afxdlgs.h"
#include "corvane/kernel/module.h"
#include "internal.h"

using corvane::afx::state;

// Holds the application object that carries a framework program from start to exit. The
// constructor records the object in the shared state, so one must exist before AfxWinMain, which
// fills it in and calls its two Init hooks. Run then alternates idle work with message pumping
// until the quit message, and ExitInstance saves the recent files if they changed. Window objects
// see a message before it is dispatched, and the File commands work through the document
// templates, which the application owns.
IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

// ---------------------------------------------------------------------------
// [Globals]

CWinApp* AfxGetApp() {
    return state().app;
}

CWnd* AfxGetMainWnd() {
    CWinApp* pApp = AfxGetApp();
    return pApp ? pApp->m_pMainWnd : nullptr;
}

// Before AfxWinInit has stored a handle, or with no application at all, the kernel's main module
// stands in, so early callers still get an instance.
HINSTANCE AfxGetInstanceHandle() {
    CWinApp* pApp = AfxGetApp();
    if (pApp && pApp->m_hInstance) {
        return pApp->m_hInstance;
    }
    return corvane::kernel::main_instance();
}

LPCSTR AfxGetAppName() {
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->m_pszAppName ? pApp->m_pszAppName : "";
}

// The name is built from the arguments in hex, so equal arguments share one registration. Instance
// 0x10 with style 3 and null cursor, brush and icon gives "Afx:10:3:0:0:0".
LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
    HINSTANCE hInst = AfxGetInstanceHandle();
    char name[64];
    std::snprintf(name, sizeof name, "Afx:%x:%x:%x:%x:%x", static_cast<unsigned>(hInst.value()),
                  static_cast<unsigned>(nClassStyle), static_cast<unsigned>(hCursor.value()),
                  static_cast<unsigned>(hbrBackground.value()),
                  static_cast<unsigned>(hIcon.value()));
    auto& names = state().registered_classes;
    for (const std::string& known : names) {
        WNDCLASS wc{};
        // A known name counts only while its class is still registered. Otherwise the search goes
        // on and the class is registered again below.
        if (known == name && ::GetClassInfo(hInst, known.c_str(), &wc)) {
            return known.c_str();
        }
    }
    // The name must go into the list: the local buffer ends with this call, and the caller gets a
    // pointer to the text.
    names.emplace_back(name);
    const std::string& stored = names.back();
    WNDCLASS wc{};
    if (!::GetClassInfo(hInst, stored.c_str(), &wc)) {
        wc = WNDCLASS{nClassStyle, &AfxWndProc,   0, 0, hInst, hIcon, hCursor, hbrBackground,
                      nullptr,     stored.c_str()};
        if (!::RegisterClass(&wc)) {
            AfxThrowResourceException();
        }
    }
    return stored.c_str();
}

// Without an application the box has no owner and no added icon, and the help id is not used.
int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT nIDHelp) {
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr) {
        return pApp->DoMessageBox(lpszText, nType, nIDHelp);
    }
    return ::MessageBox(HWND(), lpszText, nullptr, nType);
}

// A help id of -1 stands for none given, and the prompt's own id takes its place.
int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString prompt = corvane::afx::load_string(nIDPrompt);
    return AfxMessageBox(prompt, nType, nIDHelp == static_cast<UINT>(-1) ? nIDPrompt : nIDHelp);
}

// ---------------------------------------------------------------------------
// [Start]

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, OnOpenRecentFile)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCSTR lpszAppName)
    : m_pszAppName(nullptr), m_hInstance(), m_hPrevInstance(), m_lpCmdLine(nullptr),
      m_nCmdShow(SW_SHOWNORMAL), m_pMainWnd(nullptr), m_pszExeName(nullptr),
      m_pszHelpFilePath(nullptr), m_pszProfileName(nullptr), m_nMaxMRU(0), m_hDlgBkBrush(),
      m_crDlgTextClr(0), m_crDlgBkClr(0), m_msgCur{} {
    // The pointer refers to the object's own copy, so the caller's string need not live on. With
    // no name it stays null, which tells AfxWinInit to find one.
    if (lpszAppName != nullptr) {
        app_name_ = lpszAppName;
        m_pszAppName = app_name_;
    }
    state().app = this;
}

CWinApp::~CWinApp() {
    // AddDocTemplate handed these over, so they are deleted here.
    while (!m_templateList.IsEmpty()) {
        delete static_cast<CDocTemplate*>(m_templateList.RemoveHead());
    }
    if (m_hDlgBkBrush) {
        ::DeleteObject(m_hDlgBkBrush);
    }
    // If another application was constructed later, the slot is its own and must not be cleared.
    if (state().app == this) {
        state().app = nullptr;
    }
}

// Stores the start parameters and derives the names from the module path: "/opt/demo.exe" gives
// the base name "demo" and the profile "demo.INI". It fails when no application object has been
// constructed.
BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr) {
        return FALSE;
    }
    pApp->m_hInstance = hInstance;
    pApp->m_hPrevInstance = hPrevInstance;
    pApp->command_line_ = lpCmdLine ? lpCmdLine : "";
    // Points into the application's own copy, so it stays valid after the caller's buffer is gone.
    pApp->m_lpCmdLine = pApp->command_line_.data();
    pApp->m_nCmdShow = nCmdShow;

    char path[260];
    int n = ::GetModuleFileName(hInstance, path, sizeof path);
    CString file(path, n > 0 ? n : 0);
    int slash = file.ReverseFind('/');
    CString base = slash >= 0 ? file.Mid(slash + 1) : file;
    int dot = base.ReverseFind('.');
    // A dot at position 0 is not taken for an extension, or a name like ".demo" would become
    // empty.
    if (dot > 0) {
        base = base.Left(dot);
    }
    // Reached when the module path could not be read or ends in a slash.
    if (base.IsEmpty()) {
        base = "APP";
    }
    pApp->exe_name_ = base;
    pApp->m_pszExeName = pApp->exe_name_;
    pApp->profile_name_ = base + ".INI";
    pApp->m_pszProfileName = pApp->profile_name_;
    // A name given to the constructor wins, then the title string resource, then the base name.
    if (pApp->m_pszAppName == nullptr) {
        CString title;
        pApp->app_name_ = title.LoadString(AFX_IDS_APP_TITLE) ? title : base;
        pApp->m_pszAppName = pApp->app_name_;
    }
    return TRUE;
}

// A refused start still goes through ExitInstance, after the main window is destroyed, so an
// override can clean up there. InitInstance is not called when InitApplication fails.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    if (!AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow)) {
        return -1;
    }
    CWinApp* pApp = AfxGetApp();
    if (!pApp->InitApplication() || !pApp->InitInstance()) {
        if (pApp->m_pMainWnd != nullptr) {
            pApp->m_pMainWnd->DestroyWindow();
        }
        return pApp->ExitInstance();
    }
    return pApp->Run();
}

BOOL CWinApp::InitApplication() {
    return TRUE;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

// The exit code is the wParam of the last message fetched, which after WM_QUIT is the code given
// to PostQuitMessage. The message starts out zeroed, so a start that fails before any message
// returns 0.
int CWinApp::ExitInstance() {
    if (recent_files_changed_) {
        SaveStdProfileSettings();
    }
    return static_cast<int>(m_msgCur.wParam);
}

// ---------------------------------------------------------------------------
// [Loop]

int CWinApp::Run() {
    for (;;) {
        MSG peek;
        LONG lIdleCount = 0;
        // Idle calls go on while the queue is empty and OnIdle asks for more. With the base
        // OnIdle, count 0 returns TRUE and count 1 returns FALSE, after which PumpMessage waits in
        // GetMessage.
        while (!::PeekMessage(&peek, HWND(), 0, 0, PM_NOREMOVE) && OnIdle(lIdleCount++)) {
        }
        // Queued messages are drained before the next idle round, which counts from 0 again.
        do {
            if (!PumpMessage()) {
                return ExitInstance();
            }
        } while (::PeekMessage(&peek, HWND(), 0, 0, PM_NOREMOVE));
    }
}

// The message is kept in a member, not a local, because ExitInstance reads the exit code from it.
// FALSE means WM_QUIT was fetched.
BOOL CWinApp::PumpMessage() {
    if (!::GetMessage(&m_msgCur, HWND(), 0, 0)) {
        return FALSE;
    }
    if (!PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessage(&m_msgCur);
    }
    return TRUE;
}

// Run calls this between messages, when the handlers it dispatched have returned. A pointer from
// the temporary maps must therefore not be kept from one message to the next.
BOOL CWinApp::OnIdle(LONG lCount) {
    if (lCount <= 0) {
        corvane::afx::delete_temp_maps();
        return TRUE;
    }
    return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) {
    // From the target window up to its top-level window, then the main window.
    HWND hWndMain = m_pMainWnd ? m_pMainWnd->m_hWnd : HWND();
    // Keeps the main window from being asked twice: the last line offers it the message only if
    // the walk did not reach it. A message without a window skips the walk and goes straight
    // there.
    bool main_seen = false;
    for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd)) {
        // The permanent lookup makes no temporary wrapper, so windows without a lasting C++ object
        // are passed over.
        if (CWnd* pWnd = CWnd::FromHandlePermanent(hWnd)) {
            if (pWnd->PreTranslateMessage(pMsg)) {
                return TRUE;
            }
        }
        if (hWnd == hWndMain) {
            main_seen = true;
            break;
        }
    }
    return !main_seen && m_pMainWnd != nullptr && m_pMainWnd->PreTranslateMessage(pMsg);
}

// An icon is added only when the caller chose none: MB_OK gets the exclamation mark and MB_YESNO
// the question mark, while a type such as MB_RETRYCANCEL stays plain.
int CWinApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT) {
    if ((nType & MB_ICONMASK) == 0) {
        switch (nType & MB_TYPEMASK) {
        case MB_OK:
        case MB_OKCANCEL:
            nType |= MB_ICONEXCLAMATION;
            break;
        case MB_YESNO:
        case MB_YESNOCANCEL:
            nType |= MB_ICONQUESTION;
            break;
        default:
            break;
        }
    }
    HWND hWndOwner = corvane::afx::safe_owner(CWnd::GetActiveWindow());
    // Lives to the end of the scope, so it covers the whole time the box is open.
    corvane::afx::ModalLoop loop;
    return ::MessageBox(hWndOwner, lpszPrompt, m_pszAppName, nType);
}

HCURSOR CWinApp::LoadCursor(LPCSTR lpszResourceName) const {
    return ::LoadCursor(AfxGetResourceHandle(), lpszResourceName);
}

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const {
    return LoadCursor(MAKEINTRESOURCE(nIDResource));
}

// A null instance selects the system's predefined cursors instead of the program's resources.
HCURSOR CWinApp::LoadStandardCursor(LPCSTR lpszCursorName) const {
    return ::LoadCursor(HINSTANCE(), lpszCursorName);
}

HICON CWinApp::LoadIcon(LPCSTR lpszResourceName) const {
    return ::LoadIcon(AfxGetResourceHandle(), lpszResourceName);
}

HICON CWinApp::LoadIcon(UINT nIDResource) const {
    return LoadIcon(MAKEINTRESOURCE(nIDResource));
}

HICON CWinApp::LoadStandardIcon(LPCSTR lpszIconName) const {
    return ::LoadIcon(HINSTANCE(), lpszIconName);
}

// ---------------------------------------------------------------------------
// [Settings]

void CWinApp::SetDialogBkColor(COLORREF clrCtlBk, COLORREF clrCtlText) {
    if (m_hDlgBkBrush) {
        ::DeleteObject(m_hDlgBkBrush);
    }
    m_hDlgBkBrush = ::CreateSolidBrush(clrCtlBk);
    m_crDlgBkClr = clrCtlBk;
    m_crDlgTextClr = clrCtlText;
}

UINT CWinApp::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault) {
    return ::GetPrivateProfileInt(lpszSection, lpszEntry, nDefault, m_pszProfileName);
}

BOOL CWinApp::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue) {
    // Large enough for "-2147483648" and its terminator, 12 bytes.
    char text[16];
    std::snprintf(text, sizeof text, "%d", nValue);
    return ::WritePrivateProfileString(lpszSection, lpszEntry, text, m_pszProfileName);
}

// Values longer than 4095 characters are cut to the buffer, and a null default counts as an empty
// string.
CString CWinApp::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault) {
    char text[4096];
    int n = ::GetPrivateProfileString(lpszSection, lpszEntry, lpszDefault ? lpszDefault : "", text,
                                      sizeof text, m_pszProfileName);
    return CString(text, n > 0 ? n : 0);
}

// A null value removes the entry from the profile; SaveStdProfileSettings relies on this.
BOOL CWinApp::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue) {
    return ::WritePrivateProfileString(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
}

namespace {
constexpr const char* kRecentFileSection = "Recent File List";
}

// The limit is capped at the array's size, and slots beyond it are emptied. Slot 0 is read from
// "File1", slot 1 from "File2" and so on.
void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
    m_nMaxMRU = nMaxMRU > kMaxRecentFiles ? static_cast<UINT>(kMaxRecentFiles) : nMaxMRU;
    for (int i = 0; i < kMaxRecentFiles; ++i) {
        m_strRecentFiles[i].Empty();
        if (static_cast<UINT>(i) < m_nMaxMRU) {
            char key[16];
            std::snprintf(key, sizeof key, "File%d", i + 1);
            m_strRecentFiles[i] = GetProfileString(kRecentFileSection, key);
        }
    }
    recent_files_changed_ = false;
}

void CWinApp::SaveStdProfileSettings() {
    for (UINT i = 0; i < m_nMaxMRU; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "File%u", i + 1);
        // An empty slot deletes its key, or a path that left the list would come back at the next
        // start.
        WriteProfileString(
            kRecentFileSection, key,
            m_strRecentFiles[i].IsEmpty() ? nullptr : static_cast<LPCSTR>(m_strRecentFiles[i]));
    }
    recent_files_changed_ = false;
}

void CWinApp::AddToRecentFileList(LPCSTR lpszPathName) {
    if (m_nMaxMRU == 0 || lpszPathName == nullptr || *lpszPathName == '\0') {
        return;
    }
    int nMax = static_cast<int>(m_nMaxMRU);
    // The slot to give up: the path's present place, or the last slot for a new path. With A, B, C
    // and a limit of 3, adding B gives B, A, C, while adding D gives D, A, B.
    int found = nMax - 1;
    for (int i = 0; i < nMax; ++i) {
        if (m_strRecentFiles[i] == lpszPathName) {
            found = i;
            break;
        }
    }
    // The text is compared as well, because with a limit of 1 found is 0 even for a new path.
    if (found == 0 && m_strRecentFiles[0] == lpszPathName) {
        return;
    }
    // Runs downwards so that each entry is copied before it is overwritten.
    for (int i = found; i > 0; --i) {
        m_strRecentFiles[i] = m_strRecentFiles[i - 1];
    }
    m_strRecentFiles[0] = lpszPathName;
    recent_files_changed_ = true;
}

namespace {

// The text of a recent-file menu item: "&1 name", a long path shortened to
// its last part.
CString recent_file_item(int nIndex, const CString& path) {
    constexpr int kMaxShown = 30;
    CString shown = path;
    if (shown.GetLength() > kMaxShown) {
        int slash = shown.ReverseFind('/');
        CString name = slash >= 0 ? shown.Mid(slash + 1) : shown;
        // The prefix takes 4 characters, so a name of up to 26 is shown as ".../name" and a longer
        // one stands alone, uncut.
        shown = name.GetLength() + 4 <= kMaxShown ? ".../" + name : name;
    }
    // A '&' of the file name shows as itself.
    CString escaped;
    for (int i = 0; i < shown.GetLength(); ++i) {
        // A single '&' would mark the next letter as the shortcut, so "R&D.txt" becomes
        // "R&&D.txt". Doubling comes after the shortening, so the length test counts only what is
        // seen.
        if (shown[i] == '&') {
            escaped += '&';
        }
        escaped += shown[i];
    }
    CString item;
    item.Format("&%d %s", nIndex + 1, static_cast<LPCSTR>(escaped));
    return item;
}

} // namespace

// Replaces the placeholder, or the items of an earlier update, with one item per recent file. An
// update that comes without a menu has nothing to rebuild.
void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI) {
    if (pCmdUI->m_pMenu == nullptr) {
        return;
    }
    int nCount = 0;
    // Counting stops at the first empty slot.
    while (nCount < static_cast<int>(m_nMaxMRU) && !m_strRecentFiles[nCount].IsEmpty()) {
        ++nCount;
    }
    if (nCount == 0) {
        // The greyed placeholder stays.
        pCmdUI->Enable(FALSE);
        return;
    }
    CMenu* pMenu = pCmdUI->m_pMenu;
    // Goes through the whole id range rather than nCount, so items from a longer list do not stay
    // behind.
    for (int i = 0; i < kMaxRecentFiles; ++i) {
        pMenu->DeleteMenu(static_cast<UINT>(pCmdUI->m_nID + i), MF_BYCOMMAND);
    }
    for (int i = 0; i < nCount; ++i) {
        // The index advances with each insertion. Starting at 5, three files land at 5, 6 and 7,
        // and the decrement below leaves 7 for the caller to step past.
        pMenu->InsertMenu(pCmdUI->m_nIndex++, MF_STRING | MF_BYPOSITION,
                          static_cast<UINT>(ID_FILE_MRU_FILE1 + i),
                          recent_file_item(i, m_strRecentFiles[i]));
    }
    // The caller's loop goes on after the items just made.
    pCmdUI->m_nIndex--;
    // The number of items has changed, so the caller's loop needs the new end.
    pCmdUI->m_nIndexMax = pMenu->GetMenuItemCount();
    pCmdUI->m_bEnableChanged = TRUE;
}

// ---------------------------------------------------------------------------
// [Commands]

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
    if (pTemplate == nullptr) {
        return;
    }
    pTemplate->LoadTemplate();
    m_templateList.AddTail(pTemplate);
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR lpszFileName) {
    CDocTemplate* pBestTemplate = nullptr;
    CDocument* pOpenDocument = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    for (POSITION pos = m_templateList.GetHeadPosition(); pos != nullptr;) {
        auto* pTemplate = static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
        CDocument* pDocMatch = nullptr;
        CDocTemplate::Confidence match = pTemplate->MatchDocType(lpszFileName, pDocMatch);
        // Strictly greater, so the template added first wins a tie and one that answers noAttempt
        // is not chosen. The document is replaced along with the template and stays null unless
        // the best match has it open.
        if (match > bestMatch) {
            bestMatch = match;
            pBestTemplate = pTemplate;
            pOpenDocument = pDocMatch;
        }
        if (match == CDocTemplate::yesAlreadyOpen) {
            break;
        }
    }
    // A document already open is brought to the front through its first view's frame instead of
    // being loaded a second time.
    if (pOpenDocument != nullptr) {
        POSITION pos = pOpenDocument->GetFirstViewPosition();
        if (pos != nullptr) {
            CView* pView = pOpenDocument->GetNextView(pos);
            if (CFrameWnd* pFrame = pView->GetParentFrame()) {
                pFrame->ActivateFrame();
            }
        }
        return pOpenDocument;
    }
    if (pBestTemplate == nullptr) {
        AfxMessageBox(AFX_IDP_FAILED_TO_OPEN_DOC);
        return nullptr;
    }
    return pBestTemplate->OpenDocumentFile(lpszFileName);
}

// Stops at the first refusal; templates asked before that may already have saved their documents.
BOOL CWinApp::SaveAllModified() {
    for (POSITION pos = m_templateList.GetHeadPosition(); pos != nullptr;) {
        auto* pTemplate = static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
        if (!pTemplate->SaveAllModified()) {
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags,
                               BOOL bOpenFileDialog, CDocTemplate* pTemplate) {
    if (pTemplate == nullptr && !m_templateList.IsEmpty()) {
        pTemplate = static_cast<CDocTemplate*>(m_templateList.GetHead());
    }
    CString filter;
    CString strFilterExt, strFilterName;
    if (pTemplate != nullptr && pTemplate->GetDocString(strFilterExt, CDocTemplate::filterExt) &&
        pTemplate->GetDocString(strFilterName, CDocTemplate::filterName)) {
        // The extension carries its dot: "Text" and ".txt" give "Text|*.txt|", and the all-files
        // pair with the closing bars follows.
        filter = strFilterName + "|*" + strFilterExt + "|";
    }
    filter += corvane::afx::load_string(AFX_IDS_ALLFILTER) + "|*.*||";
    // Skips the dot, so ".txt" becomes "txt". The pointer leads into strFilterExt, which has to
    // stay unchanged until the dialog closes.
    LPCSTR defExt = strFilterExt.IsEmpty() ? nullptr : static_cast<LPCSTR>(strFilterExt) + 1;
    // The dialog's default flags stay: Save As asks before it replaces a file.
    CFileDialog dlgFile(bOpenFileDialog, defExt, fileName,
                        lFlags | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter);
    CString title = corvane::afx::load_string(nIDSTitle);
    dlgFile.m_ofn.lpstrTitle = title;
    // On cancel fileName keeps the value it came with.
    if (dlgFile.DoModal() != IDOK) {
        return FALSE;
    }
    fileName = dlgFile.GetPathName();
    return TRUE;
}

void CWinApp::OnFileNew() {
    if (m_templateList.IsEmpty()) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return;
    }
    // A null path asks the first template for a new, untitled document.
    static_cast<CDocTemplate*>(m_templateList.GetHead())->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
    CString newName;
    if (!DoPromptFileName(newName, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE,
                          nullptr)) {
        return;
    }
    OpenDocumentFile(newName);
}

// FALSE for an id without a file lets command routing look for another handler.
BOOL CWinApp::OnOpenRecentFile(UINT nID) {
    int nIndex = nID - ID_FILE_MRU_FILE1;
    if (nIndex < 0 || nIndex >= static_cast<int>(m_nMaxMRU) || m_strRecentFiles[nIndex].IsEmpty()) {
        return FALSE;
    }
    // A copy, since opening a document may reorder the list while the path is still in use.
    CString path = m_strRecentFiles[nIndex];
    if (OpenDocumentFile(path) == nullptr) {
        // A file that cannot be opened leaves the list.
        for (int i = nIndex; i + 1 < static_cast<int>(m_nMaxMRU); ++i) {
            m_strRecentFiles[i] = m_strRecentFiles[i + 1];
        }
        // After the shift the last slot repeats the one before it.
        m_strRecentFiles[m_nMaxMRU - 1].Empty();
        recent_files_changed_ = true;
    }
    return TRUE;
}

// Closing goes through WM_CLOSE, so the main window can still ask about unsaved work and refuse.
void CWinApp::OnAppExit() {
    if (m_pMainWnd != nullptr) {
        m_pMainWnd->SendMessage(WM_CLOSE);
    }
}
