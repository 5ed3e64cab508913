// CFileDialog on the platform's Open and Save As dialogs.
#include <cstring>

#include "afxdlgs.h"
#include "internal.h"

// Fills one structure at construction, passes it to the platform's Open or Save As dialog in
// DoModal, and afterwards reads the chosen path back from the same buffer. The structure points
// into the object's own members, so the object must stay in place with its strings unchanged while
// the dialog may run. The name getters build on each other: path, then file name, then extension
// or title.
IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName,
                         DWORD dwFlags, LPCSTR lpszFilter, CWnd* pParentWnd)
    : m_ofn{}, m_bOpenFileDialog(bOpenFileDialog), m_szFileTitle{}, m_szFileName{} {
    m_pParentWnd = pParentWnd;
    if (lpszDefExt != nullptr) {
        m_strDefExt = lpszDefExt;
    }
    if (lpszFileName != nullptr) {
        // The buffer starts zeroed and the copy stops one byte short of its end, so an overlong
        // name is cut but stays terminated.
        std::strncpy(m_szFileName, lpszFileName, sizeof m_szFileName - 1);
    }
    // "Text (*.txt)|*.txt||": each '|' becomes a NUL, so the string ends with two.
    if (lpszFilter != nullptr) {
        m_strFilter = lpszFilter;
        for (int i = 0; i < m_strFilter.GetLength(); ++i) {
            if (m_strFilter[i] == '|') {
                m_strFilter.SetAt(i, '\0');
            }
        }
    }
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = sizeof m_szFileName;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof m_szFileTitle;
    m_ofn.lpstrDefExt = m_strDefExt.IsEmpty() ? nullptr : static_cast<LPCSTR>(m_strDefExt);
    m_ofn.lpstrFilter = m_strFilter.IsEmpty() ? nullptr : static_cast<LPCSTR>(m_strFilter);
    m_ofn.nFilterIndex = m_ofn.lpstrFilter ? 1 : 0;
    m_ofn.Flags = dwFlags;
}

int CFileDialog::DoModal() {
    m_ofn.hwndOwner = corvane::afx::safe_owner(m_pParentWnd);
    m_ofn.hInstance = AfxGetInstanceHandle();
    // Lives until the return; its destructor posts a close of the main window that arrived
    // meanwhile.
    corvane::afx::ModalLoop loop;
    BOOL bResult = m_bOpenFileDialog ? ::GetOpenFileName(&m_ofn) : ::GetSaveFileName(&m_ofn);
    return bResult ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const {
    return CString(m_ofn.lpstrFile);
}

CString CFileDialog::GetFileName() const {
    CString path = GetPathName();
    int slash = path.ReverseFind('/');
    return slash >= 0 ? path.Mid(slash + 1) : path;
}

CString CFileDialog::GetFileExt() const {
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot >= 0 ? name.Mid(dot + 1) : CString();
}

CString CFileDialog::GetFileTitle() const {
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    // A leading dot does not count: ".profile" is its own title, although GetFileExt gives
    // "profile" for it.
    return dot > 0 ? name.Left(dot) : name;
}

BOOL CFileDialog::GetReadOnlyPref() const {
    return (m_ofn.Flags & OFN_READONLY) != 0;
}
