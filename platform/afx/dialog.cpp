// CDialog (modal and modeless), data exchange and validation, dialog
// initialisation data.
//
// Sections:
//   [Dialog]         construction, Create, DoModal, the dialog procedure
//   [Exchange]       UpdateData, CDataExchange, DDX_ and DDV_ functions
//   [DlgInit]        ExecuteDlgInit
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "internal.h"

using corvane::afx::state;

// Runs dialogs from templates and moves data between their controls and the members of the object.
// A dialog object is left as pending while Windows makes the window; the first message to reach
// AfxDlgProc attaches it, and WM_INITDIALOG leads to OnInitDialog, which loads the initial list
// strings and then fills the controls. UpdateData runs DoDataExchange with a CDataExchange that
// carries the direction and the last control. The DDX_ functions copy and the DDV_ functions
// check; a failure leaves through Fail as an exception, which UpdateData turns into FALSE, so that
// OnOK keeps the dialog open.
IMPLEMENT_DYNAMIC(CDialog, CWnd)

// ---------------------------------------------------------------------------
// [Dialog]

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

// A template given by number is only a value in a pointer and is kept as it is. A name is copied,
// because DoModal uses it later, when the caller's text may be gone; m_lpDialogTemplate then
// points into m_strTemplateName, which must stay unchanged.
CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd) : m_pParentWnd(pParentWnd) {
    if (IS_INTRESOURCE(lpszTemplateName)) {
        m_lpDialogTemplate = lpszTemplateName;
    } else {
        m_strTemplateName = lpszTemplateName;
        m_lpDialogTemplate = m_strTemplateName;
    }
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpDialogTemplate(MAKEINTRESOURCE(nIDTemplate)), m_pParentWnd(pParentWnd),
      m_nIDHelp(nIDTemplate) {}

// The permanent map is asked as well, so that a window which now belongs to another object is not
// destroyed. The derived part of the object is gone by now, so virtual calls made from here no
// longer reach its overrides.
CDialog::~CDialog() {
    // A modeless dialog still on the screen goes with its object.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this && ::IsWindow(m_hWnd)) {
        DestroyWindow();
    }
}

namespace {

// Sets the dialog up to be attached by the first message that reaches the
// framework's dialog procedure, and takes the setting back afterwards.
class PendingDialog {
public:
    // Remembers the setting it replaces, so that a dialog opened while another window is pending
    // gives that one back. The destructor does so on failure and exceptions too.
    explicit PendingDialog(CDialog* pDlg) : outer_(state().pending_window) {
        state().pending_window = pDlg;
    }
    ~PendingDialog() { state().pending_window = outer_; }
    // A copy would restore the setting a second time, perhaps over a newer one.
    PendingDialog(const PendingDialog&) = delete;
    PendingDialog& operator=(const PendingDialog&) = delete;

private:
    CWnd* outer_;
};

void attach_dialog(CDialog* pDlg, HWND hWnd) {
    pDlg->SubclassWindow(hWnd);
}

// A modeless dialog's window, made by `make` with the object pending; the object
// is attached unless the dialog's first messages already did it.
template <class Make> BOOL create_modeless(CDialog* pDlg, const Make& make) {
    corvane::afx::CreationWatch watch;
    HWND hWnd;
    {
        // The block ends the pending state as soon as the window is made, so that windows made
        // later cannot take this object.
        PendingDialog pending(pDlg);
        hWnd = make();
    }
    if (!hWnd) {
        return watch.done(FALSE);
    }
    // Still without a handle, the object was not claimed by a message during creation, so it is
    // attached here.
    if (pDlg->m_hWnd == HWND()) {
        attach_dialog(pDlg, hWnd);
    }
    return watch.done(TRUE);
}

} // namespace

// Attaches the pending object on the first message and runs OnInitDialog on WM_INITDIALOG. For
// other messages it returns FALSE, which leaves them to the default dialog handling.
BOOL CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM) {
    auto& st = state();
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    // A window that already has an object never takes the pending one, and a pending object that
    // is not a CDialog is left for its own window.
    if (pWnd == nullptr && st.pending_window != nullptr &&
        st.pending_window->IsKindOf(RUNTIME_CLASS(CDialog))) {
        auto* pDlg = static_cast<CDialog*>(st.pending_window);
        // Cleared before attaching, because messages set off by it may come back here for another
        // window and must not find the same object.
        st.pending_window = nullptr;
        attach_dialog(pDlg, hWnd);
        pWnd = pDlg;
    }
    if (message != WM_INITDIALOG || pWnd == nullptr || !pWnd->IsKindOf(RUNTIME_CLASS(CDialog))) {
        return FALSE;
    }
    // Windows calls this procedure, and a C++ exception must not travel through its code, so it
    // ends here.
    try {
        return static_cast<CDialog*>(pWnd)->OnInitDialog();
    } catch (CException* e) {
        // A CUserException means that the user has seen a message already; a second one would only
        // confuse.
        if (!e->IsKindOf(RUNTIME_CLASS(CUserException))) {
            AfxMessageBox(AFX_IDP_INTERNAL_FAILURE, MB_ICONSTOP);
        }
        // The dialog is ended with -1, so DoModal returns the same value as when the window could
        // not be made.
        e->Delete();
        ::EndDialog(hWnd, -1);
        return FALSE;
    }
}

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd) {
    if (!IS_INTRESOURCE(lpszTemplateName)) {
        m_strTemplateName = lpszTemplateName;
        // The local pointer is moved to the copy as well, since the lambda below creates the
        // window from it.
        lpszTemplateName = m_strTemplateName;
    }
    m_lpDialogTemplate = lpszTemplateName;
    m_pParentWnd = pParentWnd;
    return create_modeless(this, [&] {
        return ::CreateDialogParam(AfxGetResourceHandle(), lpszTemplateName,
                                   corvane::afx::hwnd_of(pParentWnd), AfxDlgProc, 0);
    });
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    // A help id set earlier, for instance by the constructor, is kept.
    if (m_nIDHelp == 0) {
        m_nIDHelp = nIDTemplate;
    }
    return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd);
}

BOOL CDialog::CreateIndirect(const void* lpDialogTemplate, CWnd* pParentWnd) {
    // Only the pointer is kept, not the data. m_lpDialogTemplate is not set here, so without a
    // template from elsewhere OnInitDialog loads no initialisation data.
    m_lpDialogInit = lpDialogTemplate;
    m_pParentWnd = pParentWnd;
    return create_modeless(this, [&] {
        return ::CreateDialogIndirectParam(AfxGetResourceHandle(), lpDialogTemplate,
                                           corvane::afx::hwnd_of(pParentWnd), AfxDlgProc, 0);
    });
}

// Returns the value given to EndDialog, or -1 on failure. The object outlives its window, so
// members filled by OnOK can be read afterwards.
int CDialog::DoModal() {
    HWND hWndOwner = corvane::afx::safe_owner(m_pParentWnd);
    corvane::afx::CreationWatch watch;
    int nResult;
    {
        corvane::afx::ModalLoop loop;
        // Declared after the loop object, so the pending window is put back before the modal state
        // ends.
        PendingDialog pending(this);
        nResult =
            ::DialogBoxParam(AfxGetResourceHandle(), m_lpDialogTemplate, hWndOwner, AfxDlgProc, 0);
    }
    // The window is gone; WM_NCDESTROY detached it already unless it was
    // never attached.
    if (m_hWnd) {
        Detach();
    }
    watch.done(nResult != -1);
    return nResult;
}

void CDialog::EndDialog(int nResult) {
    ::EndDialog(m_hWnd, nResult);
}

// With lParam 0 the message moves by direction: wParam 0 goes to the next control, 1 to the
// previous one.
void CDialog::NextDlgCtrl() const {
    ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0);
}

void CDialog::PrevDlgCtrl() const {
    ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0);
}

// With lParam 1 the message takes wParam as the handle of the control to go to, not as a
// direction.
void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
    ::SendMessage(m_hWnd, WM_NEXTDLGCTL, static_cast<WPARAM>(corvane::afx::hwnd_of(pWndCtrl)), 1);
}

void CDialog::SetDefID(UINT nID) {
    ::SendMessage(m_hWnd, DM_SETDEFID, nID, 0);
}

// The answer is packed: the id is in the low word, and the high word is DC_HASDEFID if there is a
// default button.
DWORD CDialog::GetDefID() const {
    return static_cast<DWORD>(::SendMessage(m_hWnd, DM_GETDEFID, 0, 0));
}

// Converts the rectangle in place from dialog units to pixels, by the font of this dialog.
void CDialog::MapDialogRect(LPRECT lpRect) const {
    ::MapDialogRect(m_hWnd, lpRect);
}

BOOL CDialog::OnInitDialog() {
    // Runs before UpdateData, because the exchange can select only strings that are already in the
    // lists. Damaged data are traced, and the dialog opens all the same.
    if (m_lpDialogTemplate != nullptr && !ExecuteDlgInit(m_lpDialogTemplate)) {
        TRACE("warning: the dialog's initialisation data are damaged\n");
    }
    UpdateData(FALSE);
    // TRUE lets Windows set the focus to the first control; an override that sets the focus itself
    // returns FALSE.
    return TRUE;
}

void CDialog::OnSetFont(CFont*) {}

// Closes the dialog only if every value was accepted. EndDialog merely hides a modeless dialog, so
// a class used that way needs its own OnOK and OnCancel that destroy the window.
void CDialog::OnOK() {
    if (!UpdateData(TRUE)) {
        return;
    }
    EndDialog(IDOK);
}

// Leaves without an exchange, so the members keep what they had.
void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    bool input = (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) ||
                 (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST);
    if (!input || !m_hWnd) {
        return FALSE;
    }
    // TRUE means that the message has been dealt with, including its dispatch, so the caller must
    // not dispatch it again.
    return ::IsDialogMessage(m_hWnd, pMsg);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) {
        return TRUE;
    }
    // Commands (not control notifications) that the dialog does not handle go
    // to the application.
    if (nCode != CN_COMMAND && nCode != CN_UPDATE_COMMAND_UI) {
        return FALSE;
    }
    CWinApp* pApp = AfxGetApp();
    // pHandlerInfo is passed on too, so a query made by CCmdUI::DoUpdate also finds the handlers
    // of the application and does not gray their commands.
    return pApp != nullptr && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---------------------------------------------------------------------------
// [Exchange]

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
        return TRUE;
    } catch (CUserException* e) {
        // The user has been told already.
        e->Delete();
    } catch (CException* e) {
        // Reached for errors that the user has not been told of, such as a missing control;
        // CUserException is caught first to keep it away from this message.
        AfxMessageBox(AFX_IDP_INTERNAL_FAILURE, MB_ICONSTOP);
        e->Delete();
    }
    return FALSE;
}

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_hWndLastControl(),
      m_bEditLastControl(FALSE) {}

// Each DDX_ function gets its handle here, which makes this control the one Fail returns to. A
// missing id throws, so callers need not test the result.
HWND CDataExchange::PrepareCtrl(int nIDC) {
    HWND hWndCtrl = ::GetDlgItem(corvane::afx::hwnd_of(m_pDlgWnd), nIDC);
    if (!hWndCtrl) {
        TRACE("error: no control with id %d in the dialog\n", nIDC);
        AfxThrowNotSupportedException();
    }
    m_hWndLastControl = hWndCtrl;
    // Cleared so that the mark of an earlier edit control does not stick to this one.
    m_bEditLastControl = FALSE;
    return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
    HWND hWndCtrl = PrepareCtrl(nIDC);
    // Must follow PrepareCtrl, which clears the flag.
    m_bEditLastControl = TRUE;
    return hWndCtrl;
}

// Does not return. Show the message before calling it; the exception ends the whole exchange in
// UpdateData.
void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_hWndLastControl) {
        // Back to the control at fault, its text selected in an edit.
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl) {
            ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
        }
    }
    AfxThrowUserException();
}

namespace {

CString control_text(HWND hWndCtrl) {
    CString s;
    int nLen = ::GetWindowTextLength(hWndCtrl);
    // The count includes the NUL: for a text of 5 characters the buffer holds 5 plus the NUL, and
    // 6 is passed.
    int nGot = ::GetWindowText(hWndCtrl, s.GetBuffer(nLen), nLen + 1);
    // The length asked beforehand may be more than was really copied, so the copied count decides;
    // an empty text or a failure gives "".
    s.ReleaseBuffer(nGot > 0 ? nGot : 0);
    return s;
}

// Leading and trailing blanks are allowed; anything else after the number is not.
bool parse_signed(const CString& text, long long lo, long long hi, long long& out) {
    const char* p = text;
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an old ERANGE would reject a good
    // number.
    errno = 0;
    long long v = std::strtoll(p, &end, 10);
    if (end == p || errno == ERANGE) {
        return false;
    }
    while (*end == ' ' || *end == '\t') {
        ++end;
    }
    // The limits are those of the member's type: "40000" parses well but is refused for a SHORT,
    // whose maximum is 32767.
    if (*end != '\0' || v < lo || v > hi) {
        return false;
    }
    out = v;
    return true;
}

bool parse_unsigned(const CString& text, unsigned long long hi, unsigned long long& out) {
    const char* p = text;
    // The blanks are skipped by hand to see the sign, since strtoull accepts a minus and wraps the
    // value: "-18446744073709551615" would come out as 1 and pass the limit.
    while (*p == ' ' || *p == '\t') {
        ++p;
    }
    if (*p == '-') {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(p, &end, 10);
    if (end == p || errno == ERANGE) {
        return false;
    }
    while (*end == ' ' || *end == '\t') {
        ++end;
    }
    if (*end != '\0' || v > hi) {
        return false;
    }
    out = v;
    return true;
}

bool parse_real(const CString& text, double& out) {
    const char* p = text;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(p, &end);
    // strtod also reads words such as "inf" and "nan", which isfinite turns away; ERANGE covers
    // numbers too large for a double, such as 1e999.
    if (end == p || errno == ERANGE || !std::isfinite(v)) {
        return false;
    }
    while (*end == ' ' || *end == '\t') {
        ++end;
    }
    if (*end != '\0') {
        return false;
    }
    out = v;
    return true;
}

// T comes from the member and sets the accepted range, so a value that passes always fits the
// cast.
template <class T> void exchange_signed(CDataExchange* pDX, int nIDC, T& value) {
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long v;
        if (!parse_signed(control_text(hWndCtrl), std::numeric_limits<T>::min(),
                          std::numeric_limits<T>::max(), v)) {
            AfxMessageBox(AFX_IDP_PARSE_INT);
            // Fail throws, so v is read below only after a successful parse, and the member keeps
            // its old value on bad input.
            pDX->Fail();
        }
        value = static_cast<T>(v);
    } else {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(value));
        ::SetWindowText(hWndCtrl, buffer);
    }
}

template <class T> void exchange_unsigned(CDataExchange* pDX, int nIDC, T& value) {
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        unsigned long long v;
        if (!parse_unsigned(control_text(hWndCtrl), std::numeric_limits<T>::max(), v)) {
            AfxMessageBox(AFX_IDP_PARSE_INT);
            pDX->Fail();
        }
        value = static_cast<T>(v);
    } else {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%llu", static_cast<unsigned long long>(value));
        ::SetWindowText(hWndCtrl, buffer);
    }
}

template <class T> void exchange_real(CDataExchange* pDX, int nIDC, T& value) {
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        double v;
        // The number is parsed as a double, so one such as 1e39 is valid there but too large for a
        // float and must be stopped before the cast.
        if (!parse_real(control_text(hWndCtrl), v) ||
            std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max())) {
            AfxMessageBox(AFX_IDP_PARSE_REAL);
            pDX->Fail();
        }
        value = static_cast<T>(v);
    } else {
        char buffer[64];
        // digits10 is 6 for float and 15 for double, the digits the type surely keeps: 0.1f shows
        // as 0.1, not as 0.100000001. Reading the text back can therefore lose the last bits of a
        // member.
        std::snprintf(buffer, sizeof buffer, "%.*g", std::numeric_limits<T>::digits10,
                      static_cast<double>(value));
        ::SetWindowText(hWndCtrl, buffer);
    }
}

template <class T> void validate_range(CDataExchange* pDX, T value, T minVal, T maxVal, bool real) {
    // Both bounds belong to the range. The test asks for inside rather than outside, so a NaN,
    // which compares false, is refused. When the controls are being filled nothing is checked, and
    // a member out of range is simply shown.
    if (!pDX->m_bSaveAndValidate || (minVal <= value && value <= maxVal)) {
        return;
    }
    char lo[64], hi[64];
    if (real) {
        std::snprintf(lo, sizeof lo, "%g", static_cast<double>(minVal));
        std::snprintf(hi, sizeof hi, "%g", static_cast<double>(maxVal));
    } else {
        std::snprintf(lo, sizeof lo, "%lld", static_cast<long long>(minVal));
        std::snprintf(hi, sizeof hi, "%lld", static_cast<long long>(maxVal));
    }
    CString prompt;
    AfxFormatString2(prompt, real ? AFX_IDP_PARSE_REAL_RANGE : AFX_IDP_PARSE_INT_RANGE, lo, hi);
    AfxMessageBox(prompt, MB_ICONEXCLAMATION, AFX_IDP_PARSE_INT_RANGE);
    pDX->Fail();
}

} // namespace

// Any text is accepted, the empty one included; a limit on its length takes DDV_MaxChars.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = control_text(hWndCtrl);
    } else {
        ::SetWindowText(hWndCtrl, value);
    }
}

// The type of the member picks the parser and the range in this and the next overloads: a BYTE
// takes 0 to 255, a SHORT -32768 to 32767.
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value) {
    exchange_unsigned(pDX, nIDC, value);
}
void DDX_Text(CDataExchange* pDX, int nIDC, SHORT& value) {
    exchange_signed(pDX, nIDC, value);
}
void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
    exchange_signed(pDX, nIDC, value);
}
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
    exchange_unsigned(pDX, nIDC, value);
}
void DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value) {
    exchange_unsigned(pDX, nIDC, value);
}
void DDX_Text(CDataExchange* pDX, int nIDC, float& value) {
    exchange_real(pDX, nIDC, value);
}
void DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
    exchange_real(pDX, nIDC, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, long& value) {
    // long is the 32-bit LONG of the 16-bit framework.
    int v = static_cast<int>(value);
    // For display a long beyond 32 bits is held at the nearest limit: 3000000000 shows as
    // 2147483647. When reading, v is overwritten anyway.
    if (!pDX->m_bSaveAndValidate &&
        (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())) {
        v = value < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    }
    exchange_signed(pDX, nIDC, v);
    // Runs in both directions, so a value held at the limit for display is stored in the member
    // too. A failed parse throws before this line.
    value = v;
}

// The value is the button's check state: 0 off, 1 on, 2 the third state of a three-state button.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = static_cast<int>(::SendMessage(hWndCtrl, BM_GETCHECK, 0, 0));
    } else {
        ::SendMessage(hWndCtrl, BM_SETCHECK, static_cast<WPARAM>(value), 0);
    }
}

// nIDC must be the first button of the group. The value is the position among its radio buttons,
// counted from 0: with the second of three checked it is 1.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        // Stays -1 if no button is checked. In the other direction -1 matches no position, so all
        // buttons are cleared.
        value = -1;
    }
    // The group runs from this button to the next control that starts a group.
    int iButton = 0;
    // The first control carries WS_GROUP itself, so the style is tested only after moving on; a
    // test at the top would end the loop at once.
    do {
        // Other controls between the buttons are passed over without being counted.
        if (::SendMessage(hWndCtrl, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
            if (pDX->m_bSaveAndValidate) {
                if (::SendMessage(hWndCtrl, BM_GETCHECK, 0, 0) != 0) {
                    value = iButton;
                }
            } else {
                ::SendMessage(hWndCtrl, BM_SETCHECK, iButton == value, 0);
            }
            ++iButton;
        }
        hWndCtrl = ::GetWindow(hWndCtrl, GW_HWNDNEXT);
    } while (hWndCtrl && !(::GetWindowLong(hWndCtrl, GWL_STYLE) & WS_GROUP));
}

// Filling selects the first item that begins with the value, so a value that is the start of
// several items may select another than the one meant.
void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        int nIndex = static_cast<int>(::SendMessage(hWndCtrl, LB_GETCURSEL, 0, 0));
        value.Empty();
        if (nIndex != LB_ERR) {
            int nLen = static_cast<int>(::SendMessage(hWndCtrl, LB_GETTEXTLEN, nIndex, 0));
            // Covers an error as well as an empty item; value is already empty in both cases.
            if (nLen > 0) {
                ::SendMessage(hWndCtrl, LB_GETTEXT, static_cast<WPARAM>(nIndex),
                              reinterpret_cast<LPARAM>(value.GetBuffer(nLen)));
                value.ReleaseBuffer();
            }
        }
    } else {
        ::SendMessage(hWndCtrl, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                      reinterpret_cast<LPARAM>(static_cast<LPCSTR>(value)));
    }
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        // The index counts as a signed 16-bit number, so a result whose low word is 0xFFFF becomes
        // -1, for no selection. The same -1 clears the selection when filling.
        index = static_cast<SHORT>(::SendMessage(hWndCtrl, LB_GETCURSEL, 0, 0));
    } else {
        ::SendMessage(hWndCtrl, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
}

// Reads the text shown, which need not be an item of the list. Filling tries to select an item
// that begins with the value and otherwise sets the text itself.
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = control_text(hWndCtrl);
    } else if (::SendMessage(hWndCtrl, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                             reinterpret_cast<LPARAM>(static_cast<LPCSTR>(value))) == CB_ERR) {
        ::SetWindowText(hWndCtrl, value);
    }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        index = static_cast<SHORT>(::SendMessage(hWndCtrl, CB_GETCURSEL, 0, 0));
    } else {
        ::SendMessage(hWndCtrl, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    // The exchange runs many times for one dialog, but a control is attached only once; later
    // calls end here.
    if (rControl.m_hWnd) {
        return;
    }
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // On failure the exception makes UpdateData show its general message and return FALSE.
    if (!rControl.SubclassWindow(hWndCtrl)) {
        TRACE("error: control %d is attached to another object already\n", nIDC);
        AfxThrowNotSupportedException();
    }
}

// Call it right after the DDX_Text of the same control, as it relies on the last control prepared.
// Reading checks the length; filling sets the typing limit of the edit, so the user seldom meets
// the message.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
    if (pDX->m_bSaveAndValidate && value.GetLength() > nChars) {
        char count[16];
        std::snprintf(count, sizeof count, "%d", nChars);
        CString prompt;
        AfxFormatString1(prompt, AFX_IDP_PARSE_STRING_SIZE, count);
        AfxMessageBox(prompt, MB_ICONEXCLAMATION, AFX_IDP_PARSE_STRING_SIZE);
        pDX->Fail();
    } else if (!pDX->m_bSaveAndValidate && pDX->m_hWndLastControl && pDX->m_bEditLastControl) {
        ::SendMessage(pDX->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
    }
}

void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal) {
    // Compared as int, which holds every BYTE.
    validate_range<int>(pDX, value, minVal, maxVal, false);
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
    validate_range(pDX, value, minVal, maxVal, false);
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
    // long long holds every UINT, so a bound such as 4000000000 is compared and printed as a
    // positive number.
    validate_range<long long>(pDX, value, minVal, maxVal, false);
}

void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) {
    validate_range(pDX, value, minVal, maxVal, false);
}

void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal) {
    validate_range<long long>(pDX, value, minVal, maxVal, false);
}

void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minVal, float maxVal) {
    // The bounds appear in the message with six significant digits: 1234567 reads as 1.23457e+06.
    // The comparison uses the full values.
    validate_range(pDX, value, minVal, maxVal, true);
}

void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal) {
    validate_range(pDX, value, minVal, maxVal, true);
}

// ---------------------------------------------------------------------------
// [DlgInit]
//
// RT_DLGINIT (240) data: records of a WORD control id, a WORD message, a DWORD
// byte count and that many bytes (the message's text), ended by a WORD 0.

BOOL CWnd::ExecuteDlgInit(LPCSTR lpszResourceName) {
    constexpr WORD kDlgInit = 240;
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC hResource = ::FindResource(hInst, lpszResourceName, MAKEINTRESOURCE(kDlgInit));
    // A dialog without such data is normal, so this counts as success.
    if (!hResource) {
        return TRUE;
    }
    DWORD size = ::SizeofResource(hInst, hResource);
    HGLOBAL hData = ::LoadResource(hInst, hResource);
    if (!hData) {
        return FALSE;
    }
    const auto* p = static_cast<const BYTE*>(::LockResource(hData));
    BOOL bSuccess = p != nullptr;
    std::size_t pos = 0;
    // Joins two bytes, low one first, so records may start at odd addresses: 0x03 0x04 gives
    // 0x0403. The caller must have checked that both bytes lie inside the data.
    auto word_at = [&](std::size_t at) { return static_cast<WORD>(p[at] | (p[at + 1] << 8)); };
    while (bSuccess) {
        // Data that stop without the closing WORD 0 count as damaged. Errors leave the loop by
        // break, so the resource is still released below.
        if (pos + 2 > size) {
            bSuccess = FALSE;
            break;
        }
        WORD nIDC = word_at(pos);
        if (nIDC == 0) {
            break;
        }
        if (pos + 8 > size) {
            bSuccess = FALSE;
            break;
        }
        WORD nMsg = word_at(pos + 2);
        // The two halves of the byte count are stored low word first.
        DWORD dwLen = word_at(pos + 4) | (static_cast<DWORD>(word_at(pos + 6)) << 16);
        pos += 8;
        // pos is at most size after the check above, so the subtraction cannot wrap, whereas a sum
        // with a huge dwLen might.
        if (dwLen > size - pos) {
            bSuccess = FALSE;
            break;
        }
        // The text handed on must end with a NUL inside the data.
        std::string text(reinterpret_cast<const char*>(p + pos), dwLen);
        text = text.c_str();
        // Moves on by the stored count, not by the shortened text. A first record with "Red" and
        // its NUL has dwLen 4, so the next one starts at 8 + 4 = 12.
        pos += dwLen;
        // Records with other messages are stepped over without being sent.
        if (nMsg == LB_ADDSTRING || nMsg == CB_ADDSTRING) {
            LRESULT r =
                ::SendDlgItemMessage(m_hWnd, nIDC, nMsg, 0, reinterpret_cast<LPARAM>(text.c_str()));
            // CB_ERR and CB_ERRSPACE have the same values, so the test serves combo boxes too. A
            // failure ends the loop, and strings added before it stay in their lists.
            if (r == LB_ERR || r == LB_ERRSPACE) {
                bSuccess = FALSE;
            }
        }
    }
    ::UnlockResource(hData);
    ::FreeResource(hData);
    return bSuccess;
}
