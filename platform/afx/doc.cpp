// Document templates and documents: creation, opening and saving through
// Serialize, titles, the prompt to save changes.
//
// Sections:
//   [Templates]   CDocTemplate, CSingleDocTemplate
//   [Documents]   CDocument: views, titles, new, open, save, close
#include <cerrno>
#include <cstring>

#include "corvane/kernel/savefile.h"
#include "internal.h"

using corvane::afx::load_string;
using corvane::kernel::FileSave;
using corvane::kernel::SaveRefusal;

// Ties a document to its file, its views and the template that made it. A single-document template
// creates a document and frame, or reuses the ones it has, then has the document start empty or
// load a path. Opening and saving both run the document's Serialize over an archive; a failed open
// tries to put the former contents back, and a failed save leaves the modified flag alone.
// Template and document point at each other, so whichever is destroyed first clears the other's
// pointer. While m_bAutoDelete is set, losing the last view closes and deletes the document.
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)
IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

// ---------------------------------------------------------------------------
// [Templates]

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass), m_hMenuShared(), m_hAccelTable() {}

CDocTemplate::~CDocTemplate() {
    if (m_hMenuShared) {
        ::DestroyMenu(m_hMenuShared);
    }
}

// The string is loaded once; later calls find it filled and return. GetDocString reads this copy
// and loads nothing itself, so this has to run first.
void CDocTemplate::LoadTemplate() {
    if (m_strDocStrings.IsEmpty()) {
        m_strDocStrings.LoadString(m_nIDResource);
    }
}

// Picks one field of the newline-separated resource string by stepping over index newlines. With
// "Pad\nNote\nText", index 1 skips the first newline and copies up to the second, giving "Note";
// index 3 runs out of newlines, empties rString and returns FALSE. A field that is present but
// empty also returns FALSE, so callers need one test before falling back.
BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const {
    const char* p = m_strDocStrings;
    for (int i = 0; i < index && p != nullptr; ++i) {
        p = std::strchr(p, '\n');
        if (p != nullptr) {
            ++p;
        }
    }
    if (p == nullptr) {
        rString.Empty();
        return FALSE;
    }
    const char* end = std::strchr(p, '\n');
    rString = CString(p, end ? static_cast<int>(end - p) : static_cast<int>(std::strlen(p)));
    return !rString.IsEmpty();
}

void CDocTemplate::AddDocument(CDocument* pDoc) {
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc) {
    pDoc->m_pDocTemplate = nullptr;
}

CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCSTR lpszPathName, CDocument*& rpDocMatch) {
    rpDocMatch = nullptr;
    for (POSITION pos = GetFirstDocPosition(); pos != nullptr;) {
        CDocument* pDoc = GetNextDoc(pos);
        if (pDoc->GetPathName() == lpszPathName) {
            rpDocMatch = pDoc;
            return yesAlreadyOpen;
        }
    }
    CString ext;
    if (GetDocString(ext, filterExt)) {
        CString path(lpszPathName);
        // Mid(dot) keeps the dot, so the template's extension must carry one too: "notes.TXT"
        // compares ".TXT" with ".txt", a match because case is ignored. A path without a dot falls
        // through to yesAttemptForeign.
        int dot = path.ReverseFind('.');
        if (dot >= 0 && path.Mid(dot).CompareNoCase(ext) == 0) {
            return yesAttemptNative;
        }
    }
    return yesAttemptForeign;
}

CDocument* CDocTemplate::CreateNewDocument() {
    if (m_pDocClass == nullptr) {
        return nullptr;
    }
    CObject* pObject = m_pDocClass->CreateObject();
    if (pObject == nullptr || !pObject->IsKindOf(RUNTIME_CLASS(CDocument))) {
        delete pObject;
        return nullptr;
    }
    auto* pDocument = static_cast<CDocument*>(pObject);
    AddDocument(pDocument);
    return pDocument;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    if (m_pFrameClass == nullptr) {
        return nullptr;
    }
    CObject* pObject = m_pFrameClass->CreateObject();
    if (pObject == nullptr || !pObject->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
        delete pObject;
        return nullptr;
    }
    auto* pFrame = static_cast<CFrameWnd*>(pObject);
    // On failure the frame's window is gone and the object with it.
    if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr,
                           &context)) {
        return nullptr;
    }
    return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

// Stops at the first document whose SaveModified returns FALSE, after a cancel or a failed save.
// Documents asked before it stay saved.
BOOL CDocTemplate::SaveAllModified() {
    for (POSITION pos = GetFirstDocPosition(); pos != nullptr;) {
        if (!GetNextDoc(pos)->SaveModified()) {
            return FALSE;
        }
    }
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL) {
    POSITION pos = GetFirstDocPosition();
    while (pos != nullptr) {
        // GetNextDoc moves pos on before the document is closed, because OnCloseDocument may
        // delete it.
        CDocument* pDoc = GetNextDoc(pos);
        pDoc->OnCloseDocument();
    }
}

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass,
                                       CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass), m_pOnlyDoc(nullptr) {}

// The document may outlive its template. Without this its destructor would call RemoveDocument on
// a template that no longer exists.
CSingleDocTemplate::~CSingleDocTemplate() {
    if (m_pOnlyDoc != nullptr) {
        m_pOnlyDoc->m_pDocTemplate = nullptr;
    }
}

POSITION CSingleDocTemplate::GetFirstDocPosition() const {
    return m_pOnlyDoc ? BEFORE_START_POSITION : nullptr;
}

// Lets the base class walk the one document with an ordinary list loop. BEFORE_START_POSITION
// means "not yet returned": the first call yields m_pOnlyDoc and sets rPos to null, which ends the
// loop after one pass.
CDocument* CSingleDocTemplate::GetNextDoc(POSITION& rPos) const {
    CDocument* pDoc = rPos == BEFORE_START_POSITION ? m_pOnlyDoc : nullptr;
    rPos = nullptr;
    return pDoc;
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc) {
    CDocTemplate::AddDocument(pDoc);
    m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc) {
    CDocTemplate::RemoveDocument(pDoc);
    if (m_pOnlyDoc == pDoc) {
        m_pOnlyDoc = nullptr;
    }
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument) {
    CString title;
    if (!GetDocString(title, docName)) {
        title = load_string(AFX_IDS_UNTITLED);
    }
    pDocument->SetTitle(title);
}

// The order is fixed: get a document, get a frame, fill the document, then show it. A null path
// asks for a new document. Failure returns null, and bCreated decides the cleanup: a document made
// by this call is taken down again, while a reused one stays.
CDocument* CSingleDocTemplate::OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible) {
    CDocument* pDocument = nullptr;
    CFrameWnd* pFrame = nullptr;
    bool bCreated = false;
    if (m_pOnlyDoc != nullptr) {
        // The one document is reused; first it may be saved.
        pDocument = m_pOnlyDoc;
        if (!pDocument->SaveModified()) {
            return nullptr;
        }
        // The frame is found through the first view. A reused document without views gets a new
        // frame below, as a fresh one does.
        POSITION pos = pDocument->GetFirstViewPosition();
        if (pos != nullptr) {
            pFrame = pDocument->GetNextView(pos)->GetParentFrame();
        }
    } else {
        pDocument = CreateNewDocument();
        bCreated = true;
    }
    if (pDocument == nullptr) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    if (pFrame == nullptr) {
        // If a failing frame took its view down, RemoveView would empty the list and
        // OnChangedViewList would close and delete the document, leaving pDocument dangling. The
        // old flag goes back right after the call.
        BOOL bAutoDelete = pDocument->m_bAutoDelete;
        pDocument->m_bAutoDelete = FALSE; // the frame's failure must not take the document
        const corvane::afx::CreationWatch watch;
        pFrame = CreateNewFrame(pDocument, nullptr);
        pDocument->m_bAutoDelete = bAutoDelete;
        if (pFrame == nullptr) {
            // Out of handles the user has been told that memory ran out: one box.
            if (!watch.ran_out()) {
                AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
            }
            // No window exists that could end this document's life, so it is deleted directly; its
            // destructor takes it out of the template.
            if (bCreated) {
                delete pDocument;
            }
            return nullptr;
        }
    }
    if (lpszPathName == nullptr) {
        SetDefaultTitle(pDocument);
        if (!pDocument->OnNewDocument()) {
            // Destroying the frame removes the last view, which leads through OnChangedViewList to
            // OnCloseDocument and the delete. pDocument must not be used after that.
            if (bCreated) {
                pFrame->DestroyWindow(); // and the document with it
            }
            return nullptr;
        }
    } else {
        if (!pDocument->OnOpenDocument(lpszPathName)) {
            // The user has been told; the document is as it was.
            if (bCreated) {
                pFrame->DestroyWindow();
            }
            return nullptr;
        }
        pDocument->SetPathName(lpszPathName);
    }
    CWinApp* pApp = AfxGetApp();
    if (bCreated && pApp != nullptr && pApp->m_pMainWnd == nullptr) {
        pApp->m_pMainWnd = pFrame;
    }
    InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
    return pDocument;
}

// ---------------------------------------------------------------------------
// [Documents]

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
ON_COMMAND(ID_FILE_SAVE, OnFileSave)
ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::CDocument() : m_pDocTemplate(nullptr), m_bModified(FALSE), m_bAutoDelete(TRUE) {}

CDocument::~CDocument() {
    // Views that outlive their document forget it.
    while (!m_viewList.IsEmpty()) {
        static_cast<CView*>(m_viewList.RemoveHead())->m_pDocument = nullptr;
    }
    if (m_pDocTemplate != nullptr) {
        m_pDocTemplate->RemoveDocument(this);
    }
}

void CDocument::SetTitle(LPCSTR lpszTitle) {
    m_strTitle = lpszTitle;
    for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
        if (CFrameWnd* pFrame = GetNextView(pos)->GetParentFrame()) {
            pFrame->OnUpdateFrameTitle(TRUE);
        }
    }
}

void CDocument::SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU) {
    m_strPathName = lpszPathName;
    CString name(lpszPathName);
    int slash = name.ReverseFind('/');
    SetTitle(slash >= 0 ? name.Mid(slash + 1) : name);
    CWinApp* pApp = AfxGetApp();
    if (bAddToMRU && pApp != nullptr) {
        pApp->AddToRecentFileList(lpszPathName);
    }
}

POSITION CDocument::GetFirstViewPosition() const {
    return m_viewList.GetHeadPosition();
}

CView* CDocument::GetNextView(POSITION& rPosition) const {
    return static_cast<CView*>(m_viewList.GetNext(rPosition));
}

void CDocument::AddView(CView* pView) {
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

// A view that is not in the list is ignored. The back pointer is cleared before OnChangedViewList,
// since that call may delete the document the view would still point at.
void CDocument::RemoveView(CView* pView) {
    if (POSITION pos = m_viewList.Find(pView)) {
        m_viewList.RemoveAt(pos);
        pView->m_pDocument = nullptr;
        OnChangedViewList(); // may delete this
    }
}

// The last view to go closes the document. OnCloseDocument and OpenDocumentFile switch
// m_bAutoDelete off while they take windows down or build them, so this does nothing then.
void CDocument::OnChangedViewList() {
    if (m_viewList.IsEmpty() && m_bAutoDelete) {
        OnCloseDocument();
    }
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
    for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
        CView* pView = GetNextView(pos);
        if (pView != pSender) {
            pView->OnUpdate(pSender, lHint, pHint);
        }
    }
}

// Empty by default. A class that holds data has to clear it here, because new, open, restore and
// close rely on this call to drop the old contents. It can run repeatedly on one document, so it
// must cope with having nothing left to clear.
void CDocument::DeleteContents() {}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

namespace {

// The message for a host error that has one of its own; 0 for the others.
UINT prompt_for_os_error(LONG error, BOOL bSaving) {
    // These errors are checked before the exception's cause because OsErrorToException folds them
    // together: EROFS and EISDIR both become accessDenied there, yet each has its own message
    // here.
    switch (error) {
    case EACCES:
    case EPERM:
        return bSaving ? AFX_IDP_FAILED_PERMISSION_WRITE : AFX_IDP_FAILED_PERMISSION_READ;
    case EROFS:
        return AFX_IDP_FILE_READ_ONLY;
    case EISDIR:
    case ENXIO:
    case ENODEV:
        return AFX_IDP_FILE_NOT_REGULAR;
    case ENAMETOOLONG:
        return AFX_IDP_FILE_NAME_TOO_LONG;
    default:
        return 0;
    }
}

// Goes from the most exact source to the least: system error, cause, exception class, then the
// caller's default. For ENOSPC the first step gives 0 and the cause diskFull picks the message.
// Direction matters too: endOfFile means a bad format when loading but a write error when saving.
UINT prompt_for(CException* e, BOOL bSaving, UINT nIDPDefault) {
    if (e->IsKindOf(RUNTIME_CLASS(CFileException))) {
        if (UINT nIDP = prompt_for_os_error(static_cast<CFileException*>(e)->m_lOsError, bSaving)) {
            return nIDP;
        }
        switch (static_cast<CFileException*>(e)->m_cause) {
        case CFileException::fileNotFound:
        case CFileException::badPath:
            return AFX_IDP_FAILED_INVALID_PATH;
        case CFileException::diskFull:
            return AFX_IDP_FAILED_DISK_FULL;
        case CFileException::accessDenied:
        case CFileException::sharingViolation:
            return bSaving ? AFX_IDP_FAILED_ACCESS_WRITE : AFX_IDP_FAILED_ACCESS_READ;
        case CFileException::endOfFile:
        case CFileException::invalidFile:
            return bSaving ? AFX_IDP_FAILED_IO_ERROR_WRITE : AFX_IDP_FAILED_INVALID_FORMAT;
        case CFileException::generic:
        case CFileException::hardIO:
            return bSaving ? AFX_IDP_FAILED_IO_ERROR_WRITE : AFX_IDP_FAILED_IO_ERROR_READ;
        default:
            return nIDPDefault;
        }
    }
    if (e->IsKindOf(RUNTIME_CLASS(CArchiveException))) {
        return bSaving ? AFX_IDP_FAILED_IO_ERROR_WRITE : AFX_IDP_FAILED_INVALID_FORMAT;
    }
    if (e->IsKindOf(RUNTIME_CLASS(CMemoryException))) {
        return AFX_IDP_FAILED_MEMORY_ALLOC;
    }
    return nIDPDefault;
}

// Serializes a document into memory and back: the copy of its contents that
// a failed open restores.
bool store_contents(CDocument* pDoc, CMemFile& copy) {
    try {
        CArchive ar(&copy, CArchive::store);
        ar.m_pDocument = pDoc;
        pDoc->Serialize(ar);
        ar.Close();
        return true;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

// Rewinds the copy, which writing left at its end, and loads it into the emptied document. An
// exception is dropped here because the caller goes on to report the failure that led to the
// restore.
void restore_contents(CDocument* pDoc, CMemFile& copy) {
    pDoc->DeleteContents();
    try {
        copy.SeekToBegin();
        CArchive ar(&copy, CArchive::load);
        ar.m_pDocument = pDoc;
        pDoc->Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
    }
}

// Tells the user why a save was refused: the target's own refusals have
// messages of their own, a system error the message of its cause.
void report_refused_save(CDocument* pDoc, LPCSTR lpszPathName, const FileSave& save) {
    UINT nIDP = 0;
    switch (save.refusal()) {
    case SaveRefusal::ReadOnly:
        nIDP = AFX_IDP_FILE_READ_ONLY;
        break;
    case SaveRefusal::NotRegular:
        nIDP = AFX_IDP_FILE_NOT_REGULAR;
        break;
    case SaveRefusal::OwnerNotKept:
        nIDP = AFX_IDP_FILE_OWNER_NOT_KEPT;
        break;
    default: {
        // The exception can live on the stack because ReportSaveLoadException only reads it and
        // never deletes it.
        CFileException fe(CFileException::OsErrorToException(save.error()), save.error());
        pDoc->ReportSaveLoadException(lpszPathName, &fe, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return;
    }
    }
    CString prompt;
    AfxFormatString1(prompt, nIDP, lpszPathName);
    AfxMessageBox(prompt, MB_ICONEXCLAMATION, nIDP);
}

} // namespace

void CDocument::ReportSaveLoadException(LPCSTR lpszPathName, CException* e, BOOL bSaving,
                                        UINT nIDPDefault) {
    // A user exception means that the user has been told already.
    if (e != nullptr && e->IsKindOf(RUNTIME_CLASS(CUserException))) {
        return;
    }
    UINT nIDP = e != nullptr ? prompt_for(e, bSaving, nIDPDefault) : nIDPDefault;
    CString prompt;
    AfxFormatString1(prompt, nIDP, lpszPathName);
    AfxMessageBox(prompt, MB_ICONEXCLAMATION, nIDP);
}

BOOL CDocument::OnOpenDocument(LPCSTR lpszPathName) {
    CFile file;
    CFileException fe;
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe)) {
        ReportSaveLoadException(lpszPathName, &fe, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    // The current contents are kept aside: a file that fails to load gives
    // them back.
    CMemFile previous;
    // The copy is made by the same Serialize that writes files, so it holds what Serialize stores
    // and nothing else. If it cannot be made, the open still goes ahead, and a failed load then
    // leaves the document empty.
    bool kept = store_contents(this, previous);
    BOOL bWasModified = IsModified();
    DeleteContents();
    SetModifiedFlag(TRUE);
    try {
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        ar.m_pDocument = this;
        Serialize(ar);
        ar.Close();
        file.Close();
    } catch (CException* e) {
        // Abort closes without throwing, where Close could raise a second exception inside this
        // handler. The exception is deleted last, after the report has read it.
        file.Abort();
        if (kept) {
            restore_contents(this, previous);
        } else {
            DeleteContents();
        }
        SetModifiedFlag(bWasModified);
        ReportSaveLoadException(lpszPathName, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCSTR lpszPathName) {
    // The new contents replace the target only once they are complete, and
    // only where the target stays what it was (see FileSave).
    FileSave save(lpszPathName ? lpszPathName : "");
    if (!save.ok()) {
        report_refused_save(this, lpszPathName, save);
        return FALSE;
    }
    CFile file;
    // The CFile only borrows the descriptor; FileSave keeps ownership. Both paths below reset
    // m_hFile before file goes out of scope, or its destructor would close a descriptor that the
    // save still uses.
    file.m_hFile = save.fd();
    try {
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        ar.m_pDocument = this;
        Serialize(ar);
        // Closing pushes out what the archive still buffers, so a late write error surfaces here,
        // before commit has replaced the target.
        ar.Close();
    } catch (CException* e) {
        file.m_hFile = CFile::hFileNull; // the save closes it and removes the temporary file
        ReportSaveLoadException(lpszPathName, e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        e->Delete();
        return FALSE;
    }
    file.m_hFile = CFile::hFileNull;
    if (!save.commit()) {
        report_refused_save(this, lpszPathName, save);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument() {
    // The views' windows go first; the document must outlive them.
    BOOL bAutoDelete = m_bAutoDelete;
    // With the flag off, removing the last view does not re-enter this method through
    // OnChangedViewList.
    m_bAutoDelete = FALSE;
    // Each pass starts again from the head, because destroying one frame may take several views
    // off the list.
    while (!m_viewList.IsEmpty()) {
        auto* pView = static_cast<CView*>(m_viewList.GetHead());
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame != nullptr) {
            pFrame->DestroyWindow();
        } else {
            pView->DestroyWindow();
        }
        // A view whose window outlives the calls above is let go.
        if (!m_viewList.IsEmpty() && m_viewList.GetHead() == pView) {
            RemoveView(pView);
        }
    }
    // The caller's flag returns only after the views are gone. Where it is set, the object ends
    // here, so callers must not touch the document afterwards.
    m_bAutoDelete = bAutoDelete;
    DeleteContents();
    if (m_bAutoDelete) {
        delete this;
    }
}

BOOL CDocument::CanCloseFrame(CFrameWnd*) {
    return SaveModified();
}

// TRUE means the caller may go on: nothing was modified, the save worked, or the user declined to
// save. FALSE means a cancel or a failed save.
BOOL CDocument::SaveModified() {
    if (!IsModified()) {
        return TRUE;
    }
    CString name = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
    if (name.IsEmpty()) {
        name = load_string(AFX_IDS_UNTITLED);
    }
    int slash = name.ReverseFind('/');
    if (slash >= 0) {
        name = name.Mid(slash + 1);
    }
    CString prompt;
    AfxFormatString1(prompt, AFX_IDP_ASK_TO_SAVE, name);
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoSave(m_strPathName.IsEmpty() ? nullptr : static_cast<LPCSTR>(m_strPathName));
    default:
        return TRUE;
    }
}

// A null or empty path asks the user for a name. With bReplace the document takes on the name it
// was saved under, but only after the save has succeeded, so a failure keeps the old path and
// title.
BOOL CDocument::DoSave(LPCSTR lpszPathName, BOOL bReplace) {
    CString newName = lpszPathName ? lpszPathName : "";
    if (newName.IsEmpty()) {
        newName = m_strPathName;
        // A document without a path is offered its title plus the template's extension: "Report"
        // with ".txt" becomes "Report.txt". A title that already contains a dot is offered
        // unchanged.
        if (bReplace && newName.IsEmpty()) {
            newName = m_strTitle;
            CString ext;
            if (m_pDocTemplate != nullptr &&
                m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt) &&
                newName.Find('.') < 0) {
                newName += ext;
            }
        }
        CWinApp* pApp = AfxGetApp();
        if (pApp == nullptr ||
            !pApp->DoPromptFileName(newName, AFX_IDS_SAVEFILE, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST,
                                    FALSE, m_pDocTemplate)) {
            return FALSE;
        }
    }
    if (!OnSaveDocument(newName)) {
        return FALSE;
    }
    if (bReplace) {
        SetPathName(newName);
    }
    return TRUE;
}

void CDocument::OnFileClose() {
    if (!SaveModified()) {
        return;
    }
    OnCloseDocument();
}

void CDocument::OnFileSave() {
    DoSave(m_strPathName.IsEmpty() ? nullptr : static_cast<LPCSTR>(m_strPathName));
}

void CDocument::OnFileSaveAs() {
    DoSave(nullptr);
}
