// Frames and views: the single-document frame with its menu, accelerators,
// title and view; the view drawing its document; command routing.
//
// Sections:
//   [Frame]   CFrameWnd
//   [View]    CView
#include "internal.h"

// Runs a frame window that holds one view in its client area, and the view that draws a document.
// Creation goes from LoadFrame through Create to OnCreate, which makes the view from the class
// named in the creation context; the view then adds itself to the document named in the same
// context. InitialUpdateFrame is the step after that: it picks the active view, lays it out and
// shows the frame. Commands travel from the active view to its document, then to the frame and the
// application. Frames and views delete themselves once their windows are gone, and a close that
// arrives during a modal loop is put off until the loop has ended.
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)
IMPLEMENT_DYNAMIC(CView, CWnd)

// ---------------------------------------------------------------------------
// [Frame]

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_ERASEBKGND()
ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() : m_hAccelTable(), m_pViewActive(nullptr) {}

CFrameWnd::~CFrameWnd() = default;

// The frame deletes itself here, so it has to be allocated with new and must not be used after its
// window is destroyed.
void CFrameWnd::PostNcDestroy() {
    delete this;
}

// On FALSE the frame has already been deleted, whichever step failed, so the caller must neither
// use nor delete it.
BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCSTR lpszMenuName, DWORD dwExStyle,
                       CCreateContext* pContext) {
    corvane::afx::CreationWatch watch;
    HMENU hMenu{};
    if (lpszMenuName != nullptr) {
        hMenu = ::LoadMenu(AfxGetResourceHandle(), lpszMenuName);
        if (!hMenu) {
            TRACE("warning: the frame's menu could not be loaded\n");
            // No window exists whose end could trigger the deletion, so it is asked for directly.
            // The watch is a local and can still be used once the object is gone.
            PostNcDestroy();
            return watch.done(FALSE);
        }
    }
    m_strTitle = lpszWindowName;
    // The default rectangle leaves position and size to the window manager.
    bool by_default = rect.left == CW_USEDEFAULT && rect.right == 0;
    // For the default rectangle a subtraction would give a meaningless size, so the marker itself
    // is passed on. An ordinary rectangle of 10, 20, 110, 70 gives a width of 100 and a height of
    // 50.
    int cx = by_default ? CW_USEDEFAULT : rect.right - rect.left;
    int cy = by_default ? CW_USEDEFAULT : rect.bottom - rect.top;
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, cx, cy,
                  corvane::afx::hwnd_of(pParentWnd), hMenu, pContext)) {
        // The frame may already be deleted at this point, so only locals and the shared state are
        // read from here on.
        if (hMenu) {
            ::DestroyMenu(hMenu); // fails harmlessly if the window took it along
        }
        // Gone with its window, as its callers expect, even when none was made.
        if (corvane::afx::state().refused_unseen) {
            PostNcDestroy();
        }
        return watch.done(FALSE);
    }
    return watch.done(TRUE);
}

// One resource id names the title string, icon, menu and accelerator table. A missing string
// leaves the title as it was, and a missing accelerator table does not make the call fail, since
// that result is not looked at.
BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                          CCreateContext* pContext) {
    CString strFull;
    if (strFull.LoadString(nIDResource)) {
        // The string may hold several parts separated by newlines; "Editor\nText" gives the title
        // "Editor".
        m_strTitle = strFull.SpanExcluding("\n");
    }
    HINSTANCE hInst = AfxGetResourceHandle();
    LPCSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(HINSTANCE(), IDC_ARROW),
                                           HBRUSH(static_cast<WORD>(COLOR_WINDOW + 1)),
                                           ::LoadIcon(hInst, MAKEINTRESOURCE(nIDResource)));
    // Create treats a named menu that cannot be loaded as a failure, so a frame without a menu has
    // to pass null instead of the id.
    bool has_menu = ::FindResource(hInst, MAKEINTRESOURCE(nIDResource), RT_MENU) != HRSRC();
    // A separate copy, because Create assigns its name argument to m_strTitle and should not read
    // from the string it is replacing.
    CString title = m_strTitle;
    if (!Create(lpszClass, title, dwDefaultStyle, rectDefault, pParentWnd,
                has_menu ? MAKEINTRESOURCE(nIDResource) : nullptr, 0, pContext)) {
        return FALSE; // the object is gone with its window
    }
    LoadAccelTable(MAKEINTRESOURCE(nIDResource));
    return TRUE;
}

BOOL CFrameWnd::LoadAccelTable(LPCSTR lpszResourceName) {
    // The first table stays for the life of the frame; a second call changes nothing and returns
    // FALSE.
    if (m_hAccelTable) {
        return FALSE;
    }
    m_hAccelTable = ::LoadAccelerators(AfxGetResourceHandle(), lpszResourceName);
    return m_hAccelTable != HACCEL();
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) {
        return -1;
    }
    // The context given to CreateEx comes back as the creation parameter. Returning -1 from here
    // makes the window creation fail, so a view that cannot be made takes the frame down with it.
    auto* pContext = static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams);
    return OnCreateClient(lpCreateStruct, pContext) ? 0 : -1;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
    // Without a view class the frame is still valid; it simply has no pane.
    if (pContext != nullptr && pContext->m_pNewViewClass != nullptr) {
        return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
    }
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
    CObject* pObject = pContext->m_pNewViewClass->CreateObject();
    if (pObject == nullptr || !pObject->IsKindOf(RUNTIME_CLASS(CWnd))) {
        // Covers both failures, as deleting a null pointer does nothing.
        delete pObject;
        return nullptr;
    }
    auto* pView = static_cast<CWnd*>(pObject);
    CRect rcClient;
    GetClientRect(&rcClient);
    // A view whose window was made and destroyed has deleted itself
    // (PostNcDestroy); one refused before its first message has not.
    if (!pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rcClient, this, nID, pContext)) {
        if (corvane::afx::state().refused_unseen) {
            delete pView;
        }
        return nullptr;
    }
    return pView;
}

// With bMakeVisible FALSE the view is found and laid out, but it gets no initial update and the
// frame is not shown.
void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
    CView* pView = GetActiveView();
    if (pView == nullptr) {
        CWnd* pPane = CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST));
        if (pPane != nullptr && pPane->IsKindOf(RUNTIME_CLASS(CView))) {
            pView = static_cast<CView*>(pPane);
            // No notice yet: the view is told further down, when the frame is on screen.
            SetActiveView(pView, FALSE);
        }
    }
    RecalcLayout();
    if (bMakeVisible) {
        if (pView != nullptr) {
            pView->OnInitialUpdate();
        }
        // -1 leaves the choice to ActivateFrame. Only the application's main window uses the show
        // command the program was started with.
        int nCmdShow = -1;
        CWinApp* pApp = AfxGetApp();
        if (pApp != nullptr && pApp->m_pMainWnd == this) {
            nCmdShow = pApp->m_nCmdShow;
            pApp->m_nCmdShow = -1; // only the first time
        }
        ActivateFrame(nCmdShow);
        if (pView != nullptr) {
            // Must follow ActivateFrame, because the view takes the focus only if its frame is
            // already the active window.
            pView->OnActivateView(TRUE, pView, pView);
        }
    }
    if (pDoc != nullptr) {
        OnUpdateFrameTitle(TRUE);
    }
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
    CView* pViewOld = m_pViewActive;
    if (pViewNew == pViewOld) {
        return;
    }
    // Set before the notices, so a handler that asks the frame for its active view gets the new
    // one. The old view is told first, then the new one.
    m_pViewActive = pViewNew;
    if (bNotify && pViewOld != nullptr) {
        pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    }
    if (bNotify && pViewNew != nullptr) {
        pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
    }
}

CDocument* CFrameWnd::GetActiveDocument() {
    return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

void CFrameWnd::RecalcLayout(BOOL) {
    // The pane is found by its child id, not through m_pViewActive, so layout works before a view
    // is active. A size message can also arrive before the pane exists, and then there is nothing
    // to do.
    HWND hWndPane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST);
    if (!hWndPane) {
        return;
    }
    CRect rc;
    GetClientRect(&rc);
    ::MoveWindow(hWndPane, rc.left, rc.top, rc.Width(), rc.Height(), TRUE);
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
    // -1 shows a hidden frame and restores a minimized one. For a frame that is visible and not
    // minimized it stays -1, and the frame is left where it is.
    if (nCmdShow == -1) {
        if (!IsWindowVisible()) {
            nCmdShow = SW_SHOWNORMAL;
        } else if (IsIconic()) {
            nCmdShow = SW_RESTORE;
        }
    }
    if (nCmdShow != -1) {
        ShowWindow(nCmdShow);
        BringWindowToTop();
    }
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    if (!(GetStyle() & FWS_ADDTOTITLE)) {
        return;
    }
    CDocument* pDocument = GetActiveDocument();
    CString title = m_strTitle;
    if (bAddToTitle && pDocument != nullptr) {
        // With the frame title "Editor" and the document "a.txt" the caption becomes "Editor -
        // a.txt".
        title = m_strTitle + " - " + pDocument->GetTitle();
    }
    CString current;
    GetWindowText(current);
    // Leaves an unchanged caption alone, which spares it a repaint.
    if (current != title) {
        SetWindowText(title);
    }
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable) {
        // Nonzero means the key became a command for this frame, and the caller must not dispatch
        // the message as well.
        return ::TranslateAccelerator(m_hWnd, m_hAccelTable, pMsg) != 0;
    }
    return FALSE;
}

// The first handler that takes the command ends the search, so a view or document can override
// what the frame or the application would do.
BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CView* pView = GetActiveView();
        pView && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) {
        return TRUE;
    }
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) {
        return TRUE;
    }
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

namespace corvane::afx {

// The close is posted, not sent, so the code that ran the loop can return before the frame handles
// it. With two nested loops the count drops from 2 to 1, the outer loop receives the message, and
// OnClose puts it off again while cancelling the outer popup.
ModalLoop::~ModalLoop() {
    auto& st = state();
    --st.modal_loops;
    if (st.close_waiting && st.app != nullptr && st.app->m_pMainWnd != nullptr) {
        st.app->m_pMainWnd->PostMessage(WM_CLOSE);
    }
}

namespace {

// The topmost visible, enabled window that `hWndMain` owns directly or
// through other owned windows: the modal popup on top.
HWND enabled_popup_of(HWND hWndMain) {
    // The walk starts at the top of the window order and goes down, so the first match is the
    // topmost. A dialog that has opened another one is normally disabled and is passed over.
    // Following the owners upwards finds a message box owned by a dialog that the main window
    // owns.
    for (HWND h = ::GetWindow(::GetDesktopWindow(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (h == hWndMain || !::IsWindowVisible(h) || !::IsWindowEnabled(h)) {
            continue;
        }
        for (HWND o = ::GetWindow(h, GW_OWNER); o; o = ::GetWindow(o, GW_OWNER)) {
            if (o == hWndMain) {
                return h;
            }
        }
    }
    return HWND();
}

} // namespace

} // namespace corvane::afx

void CFrameWnd::OnClose() {
    CWinApp* pMainApp = AfxGetApp();
    auto& st = corvane::afx::state();
    if (pMainApp != nullptr && pMainApp->m_pMainWnd == this &&
        (st.modal_loops > 0 || !IsWindowEnabled())) {
        // A modal loop runs over the main window, inside code that holds the
        // document and the view: the loop ends first, as cancelled, and the
        // close is asked for again once it has returned (ModalLoop).
        st.close_waiting = true;
        // If no popup is found, the flag alone keeps the request until a ModalLoop ends.
        if (HWND hPopup = corvane::afx::enabled_popup_of(m_hWnd)) {
            ::SendMessage(hPopup, WM_COMMAND, IDCANCEL, 0);
        }
        return;
    }
    // Cleared before the document is asked, so a modal loop that ends during the question posts no
    // second close, and a refusal is not undone later.
    st.close_waiting = false;
    CDocument* pDocument = GetActiveDocument();
    if (pDocument != nullptr && !pDocument->CanCloseFrame(this)) {
        return;
    }
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->m_pMainWnd == this) {
        // With no active document nobody has been asked yet, so the application gets its chance to
        // refuse here.
        if (pDocument == nullptr && !pApp->SaveAllModified()) {
            return;
        }
        // Closing the documents destroys their frames, this one among them.
        for (POSITION pos = pApp->m_templateList.GetHeadPosition(); pos != nullptr;) {
            // GetNext moves the position on before the template closes its documents.
            static_cast<CDocTemplate*>(pApp->m_templateList.GetNext(pos))->CloseAllDocuments(FALSE);
        }
        // This frame may have been deleted by the loop, so the test goes through the local
        // application pointer. A null main window means the frame is gone and DestroyWindow must
        // not be reached.
        if (pApp->m_pMainWnd == nullptr) {
            return;
        }
    }
    DestroyWindow();
}

void CFrameWnd::OnDestroy() {
    // The frame gets this message before its child windows do. Dropping the pointer now means that
    // it cannot outlive the view, and the view's own OnDestroy finds nothing left to clear.
    m_pViewActive = nullptr;
    CWnd::OnDestroy();
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // A minimized frame has no useful client size, so the pane keeps its last one.
    if (nType != SIZE_MINIMIZED) {
        RecalcLayout();
    }
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd) {
    // The frame does not keep the focus itself: keys belong to the active view.
    if (m_pViewActive != nullptr) {
        m_pViewActive->SetFocus();
    } else {
        CWnd::OnSetFocus(pOldWnd);
    }
}

BOOL CFrameWnd::OnEraseBkgnd(CDC* pDC) {
    // The view covers the whole client area.
    if (m_pViewActive != nullptr) {
        return TRUE;
    }
    return CWnd::OnEraseBkgnd(pDC);
}

void CFrameWnd::OnInitMenuPopup(CMenu* pMenu, UINT nIndex, BOOL bSysMenu) {
    CWnd::OnInitMenuPopup(pMenu, nIndex, bSysMenu);
    if (bSysMenu || pMenu == nullptr) {
        return;
    }
    CCmdUI state;
    state.m_pMenu = pMenu;
    state.m_nIndexMax = pMenu->GetMenuItemCount();
    // The loop counter is the field that tells DoUpdate which item is meant, so each pass updates
    // its own item just before the popup is shown.
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        state.m_nID = pMenu->GetMenuItemID(state.m_nIndex);
        if (state.m_nID == 0 || state.m_nID == 0xFFFF) {
            continue; // a separator or a popup
        }
        state.m_pSubMenu = nullptr;
        // The framework's own system range stays as it is.
        state.DoUpdate(this, state.m_nID < 0xF000);
    }
}

// ---------------------------------------------------------------------------
// [View]

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

CView::CView() : m_pDocument(nullptr) {}

CView::~CView() {
    // Leaving the document here keeps it from calling a view that no longer exists. A view that
    // was not given a document has nothing to undo.
    if (m_pDocument != nullptr) {
        m_pDocument->RemoveView(this); // may delete the document
    }
}

// As with the frame, a view must come from new; CreateView gets it from the runtime class.
void CView::PostNcDestroy() {
    delete this;
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
    // CreateView passes no class name, so this default is what its views get unless they override
    // this method.
    if (cs.lpszClass == nullptr) {
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(HINSTANCE(), IDC_ARROW),
                                           HBRUSH(static_cast<WORD>(COLOR_WINDOW + 1)));
    }
    return TRUE;
}

int CView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) {
        return -1;
    }
    auto* pContext = static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams);
    // The context is the one the frame passed down. Joining here gives the view its document
    // before InitialUpdateFrame asks for the first update.
    if (pContext != nullptr && pContext->m_pCurrentDoc != nullptr) {
        pContext->m_pCurrentDoc->AddView(this);
    }
    return 0;
}

void CView::OnDestroy() {
    if (CFrameWnd* pFrame = GetParentFrame(); pFrame && pFrame->GetActiveView() == this) {
        // Sent without notice, since a view on its way out should not react to being deactivated.
        // Otherwise the frame would keep a pointer to a deleted view.
        pFrame->SetActiveView(nullptr, FALSE);
    }
    CWnd::OnDestroy();
}

void CView::OnPaint() {
    // Constructing the DC begins the paint and destroying it ends it, so it has to stay alive
    // around OnDraw. An override of OnPaint that begins no paint would leave the area invalid and
    // be called again and again.
    CPaintDC dc(this);
    OnDraw(&dc);
}

int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
    int nResult = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    if (CFrameWnd* pFrame = GetParentFrame()) {
        pFrame->SetActiveView(this);
        // A child control inside the view that already has the focus keeps it.
        if (::GetFocus() != m_hWnd && !::IsChild(m_hWnd, ::GetFocus())) {
            SetFocus();
        }
    }
    return nResult;
}

void CView::OnInitialUpdate() {
    // Null sender, zero hint and null object stand for "everything may have changed".
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, CObject*) {
    // The default ignores the hint and repaints the whole view; an override can use it to redraw
    // less.
    Invalidate(TRUE);
}

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*) {
    if (!bActivate || pActivateView != this) {
        return;
    }
    // Take the focus when the view's frame is the active window.
    HWND hWndTop = m_hWnd;
    // The active window is a top-level window, so the view cannot be compared with it directly.
    // The climb stops at the first window without the child style.
    while (::GetWindowLong(hWndTop, GWL_STYLE) & WS_CHILD) {
        hWndTop = ::GetParent(hWndTop);
    }
    if (::GetActiveWindow() == hWndTop) {
        SetFocus();
    }
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The view's own handlers come before the document's, and a view without a document reports
    // the command as not handled.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) {
        return TRUE;
    }
    return m_pDocument != nullptr && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
