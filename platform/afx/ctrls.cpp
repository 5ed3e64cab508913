// The thin control classes.
#include "internal.h"

// Wraps the standard Windows controls in classes whose methods each send one message, or make one
// scroll bar call, to the window in m_hWnd. Create hands the matching Windows class name to
// CWnd::Create, and from then on the control itself holds the items, text and selection; nothing
// is cached here. Results come back as the control gave them, so error values such as LB_ERR and
// CB_ERR reach the caller, except in the CString overloads, which turn them into an empty string.
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

namespace {

template <class T> LPARAM lparam(T* p) {
    return reinterpret_cast<LPARAM>(p);
}

// Takes a const CWnd so that the const getters can use it too; the window must exist, as the
// handle is passed on unchecked.
LRESULT send(const CWnd* pWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return ::SendMessage(pWnd->m_hWnd, message, wParam, lParam);
}

} // namespace

BOOL CStatic::Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
}

// Returns the icon shown before. The message result is cut to a WORD, the width in which an icon
// handle travels here.
HICON CStatic::SetIcon(HICON hIcon) {
    return HICON(static_cast<WORD>(send(this, STM_SETICON, static_cast<WPARAM>(hIcon))));
}

HICON CStatic::GetIcon() const {
    return HICON(static_cast<WORD>(send(this, STM_GETICON)));
}

BOOL CButton::Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                     UINT nID) {
    return CWnd::Create("BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

UINT CButton::GetState() const {
    return static_cast<UINT>(send(this, BM_GETSTATE));
}
void CButton::SetState(BOOL bHighlight) {
    send(this, BM_SETSTATE, static_cast<WPARAM>(bHighlight));
}
int CButton::GetCheck() const {
    return static_cast<int>(send(this, BM_GETCHECK));
}
void CButton::SetCheck(int nCheck) {
    send(this, BM_SETCHECK, static_cast<WPARAM>(nCheck));
}
// The button kind is in the low byte of the window style: 0x50010003 gives 0x03, and the general
// WS_ bits fall away.
UINT CButton::GetButtonStyle() const {
    return static_cast<UINT>(GetStyle() & 0xFF);
}

void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw) {
    send(this, BM_SETSTYLE, nStyle, static_cast<LPARAM>(bRedraw));
}

// A list box has no caption, hence the null text.
BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("LISTBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

int CListBox::GetCount() const {
    return static_cast<int>(send(this, LB_GETCOUNT));
}
// LB_ERR (-1) means that nothing is selected.
int CListBox::GetCurSel() const {
    return static_cast<int>(send(this, LB_GETCURSEL));
}

// Passing -1 clears the selection; the control answers LB_ERR in that case too, so that result
// alone does not prove a failure.
int CListBox::SetCurSel(int nSelect) {
    return static_cast<int>(send(this, LB_SETCURSEL, static_cast<WPARAM>(nSelect)));
}

int CListBox::GetTopIndex() const {
    return static_cast<int>(send(this, LB_GETTOPINDEX));
}

int CListBox::SetTopIndex(int nIndex) {
    return static_cast<int>(send(this, LB_SETTOPINDEX, static_cast<WPARAM>(nIndex)));
}

// A stored value of 0xFFFFFFFF looks the same as LB_ERR, so check the index beforehand if such
// data can occur.
DWORD CListBox::GetItemData(int nIndex) const {
    return static_cast<DWORD>(send(this, LB_GETITEMDATA, static_cast<WPARAM>(nIndex)));
}

int CListBox::SetItemData(int nIndex, DWORD dwItemData) {
    return static_cast<int>(
        send(this, LB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData)));
}

// The buffer must hold GetTextLen(nIndex) characters and the closing NUL.
int CListBox::GetText(int nIndex, LPSTR lpszBuffer) const {
    return static_cast<int>(
        send(this, LB_GETTEXT, static_cast<WPARAM>(nIndex), lparam(lpszBuffer)));
}

void CListBox::GetText(int nIndex, CString& rString) const {
    int nLen = GetTextLen(nIndex);
    // A bad index gives a negative length, which must not reach GetBuffer.
    if (nLen < 0) {
        rString.Empty();
        return;
    }
    GetText(nIndex, rString.GetBuffer(nLen));
    // Takes the new length from the NUL that the control wrote; until this call the string does
    // not know its length.
    rString.ReleaseBuffer();
}

int CListBox::GetTextLen(int nIndex) const {
    return static_cast<int>(send(this, LB_GETTEXTLEN, static_cast<WPARAM>(nIndex)));
}

// Returns the index the item received, which in a sorted list need not be the last one.
int CListBox::AddString(LPCSTR lpszItem) {
    return static_cast<int>(send(this, LB_ADDSTRING, 0, lparam(lpszItem)));
}

// The items behind the deleted one move up by one, so delete several from the highest index down.
int CListBox::DeleteString(UINT nIndex) {
    return static_cast<int>(send(this, LB_DELETESTRING, nIndex));
}

// Puts the item exactly at nIndex, even in a sorted list; -1 appends it.
int CListBox::InsertString(int nIndex, LPCSTR lpszItem) {
    return static_cast<int>(
        send(this, LB_INSERTSTRING, static_cast<WPARAM>(nIndex), lparam(lpszItem)));
}

void CListBox::ResetContent() {
    send(this, LB_RESETCONTENT);
}

// Matches the beginning of an item without regard to case. The search starts behind nStartAfter
// and wraps round to the top; -1 searches the whole list from the start.
int CListBox::FindString(int nStartAfter, LPCSTR lpszItem) const {
    return static_cast<int>(
        send(this, LB_FINDSTRING, static_cast<WPARAM>(nStartAfter), lparam(lpszItem)));
}

// Searches as FindString does and selects the hit; without a match the selection stays as it was.
int CListBox::SelectString(int nStartAfter, LPCSTR lpszItem) {
    return static_cast<int>(
        send(this, LB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), lparam(lpszItem)));
}

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("COMBOBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

int CComboBox::GetCount() const {
    return static_cast<int>(send(this, CB_GETCOUNT));
}
int CComboBox::GetCurSel() const {
    return static_cast<int>(send(this, CB_GETCURSEL));
}

int CComboBox::SetCurSel(int nSelect) {
    return static_cast<int>(send(this, CB_SETCURSEL, static_cast<WPARAM>(nSelect)));
}

int CComboBox::GetLBText(int nIndex, LPSTR lpszText) const {
    return static_cast<int>(
        send(this, CB_GETLBTEXT, static_cast<WPARAM>(nIndex), lparam(lpszText)));
}

// Works like CListBox::GetText: the length is asked first, and an error there leaves rString
// empty.
void CComboBox::GetLBText(int nIndex, CString& rString) const {
    int nLen = GetLBTextLen(nIndex);
    if (nLen < 0) {
        rString.Empty();
        return;
    }
    GetLBText(nIndex, rString.GetBuffer(nLen));
    rString.ReleaseBuffer();
}

int CComboBox::GetLBTextLen(int nIndex) const {
    return static_cast<int>(send(this, CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex)));
}

int CComboBox::AddString(LPCSTR lpszString) {
    return static_cast<int>(send(this, CB_ADDSTRING, 0, lparam(lpszString)));
}

int CComboBox::DeleteString(UINT nIndex) {
    return static_cast<int>(send(this, CB_DELETESTRING, nIndex));
}

// As in the list box, the given position wins over sorting and -1 appends.
int CComboBox::InsertString(int nIndex, LPCSTR lpszString) {
    return static_cast<int>(
        send(this, CB_INSERTSTRING, static_cast<WPARAM>(nIndex), lparam(lpszString)));
}

void CComboBox::ResetContent() {
    send(this, CB_RESETCONTENT);
}

int CComboBox::FindString(int nStartAfter, LPCSTR lpszString) const {
    return static_cast<int>(
        send(this, CB_FINDSTRING, static_cast<WPARAM>(nStartAfter), lparam(lpszString)));
}

int CComboBox::SelectString(int nStartAfter, LPCSTR lpszString) {
    return static_cast<int>(
        send(this, CB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), lparam(lpszString)));
}

void CComboBox::ShowDropDown(BOOL bShowIt) {
    send(this, CB_SHOWDROPDOWN, static_cast<WPARAM>(bShowIt));
}

// Limits what the user can type, not what the program sets.
BOOL CComboBox::LimitText(int nMaxChars) {
    return static_cast<BOOL>(send(this, CB_LIMITTEXT, static_cast<WPARAM>(nMaxChars)));
}

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("EDIT", nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CEdit::CanUndo() const {
    return static_cast<BOOL>(send(this, EM_CANUNDO));
}
BOOL CEdit::GetModify() const {
    return static_cast<BOOL>(send(this, EM_GETMODIFY));
}
void CEdit::SetModify(BOOL bModified) {
    send(this, EM_SETMODIFY, static_cast<WPARAM>(bModified));
}
DWORD CEdit::GetSel() const {
    return static_cast<DWORD>(send(this, EM_GETSEL));
}

// The control packs both positions into one DWORD, start in the low word and end in the high word:
// 0x00070003 is a selection from 3 up to 7.
void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
    DWORD dwSel = GetSel();
    nStartChar = LOWORD(dwSel);
    nEndChar = HIWORD(dwSel);
}

// Expects the packed form that GetSel() returns, so a saved selection can be put back unchanged.
void CEdit::SetSel(DWORD dwSelection, BOOL bNoScroll) {
    send(this, EM_SETSEL, static_cast<WPARAM>(bNoScroll), static_cast<LPARAM>(dwSelection));
}

// The flag goes in wParam and both positions in lParam. An end of -1 becomes 0xFFFF, so SetSel(0,
// -1) sends 0xFFFF0000, which selects the whole text.
void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll) {
    send(this, EM_SETSEL, static_cast<WPARAM>(bNoScroll),
         MAKELPARAM(static_cast<WORD>(nStartChar), static_cast<WORD>(nEndChar)));
}

// With nothing selected the text is inserted at the caret.
void CEdit::ReplaceSel(LPCSTR lpszNewText) {
    send(this, EM_REPLACESEL, 0, lparam(lpszNewText));
}
void CEdit::LimitText(int nChars) {
    send(this, EM_LIMITTEXT, static_cast<WPARAM>(nChars));
}
BOOL CEdit::Undo() {
    return static_cast<BOOL>(send(this, EM_UNDO));
}
// Deletes the selection without putting it on the clipboard, unlike Cut.
void CEdit::Clear() {
    send(this, WM_CLEAR);
}
void CEdit::Copy() {
    send(this, WM_COPY);
}
void CEdit::Cut() {
    send(this, WM_CUT);
}
void CEdit::Paste() {
    send(this, WM_PASTE);
}

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("SCROLLBAR", nullptr, dwStyle, rect, pParentWnd, nID);
}

int CScrollBar::GetScrollPos() const {
    // SB_CTL says that m_hWnd is itself the scroll bar, not a window with bars at its edges. The
    // leading :: is needed because the member of the same name hides the Windows function.
    return ::GetScrollPos(m_hWnd, SB_CTL);
}

// Returns the position before the change.
int CScrollBar::SetScrollPos(int nPos, BOOL bRedraw) {
    return ::SetScrollPos(m_hWnd, SB_CTL, nPos, bRedraw);
}

void CScrollBar::GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const {
    ::GetScrollRange(m_hWnd, SB_CTL, lpMinPos, lpMaxPos);
}

void CScrollBar::SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw) {
    ::SetScrollRange(m_hWnd, SB_CTL, nMinPos, nMaxPos, bRedraw);
}

void CScrollBar::ShowScrollBar(BOOL bShow) {
    ::ShowScrollBar(m_hWnd, SB_CTL, bShow);
}
