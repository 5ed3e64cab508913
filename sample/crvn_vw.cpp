// The view and the Dialog menu's commands.
#include "stdafx.h"

#include "crvn_vw.h"

#include <new>

#include "crvn_doc.h"
#include "mlessdlg.h"
#include "sampdlg.h"
#include "vertdlg.h"

IMPLEMENT_DYNCREATE(CCrvn_samView, CView)

BEGIN_MESSAGE_MAP(CCrvn_samView, CView)
ON_COMMAND(ID_DIALOG_MODAL, OnModalDialog)
ON_COMMAND(ID_DIALOG_SQUARETAB, OnSquareTabDialog)
ON_COMMAND(ID_DIALOG_MODELESS, OnModelessDialog)
ON_COMMAND(ID_DIALOG_VERTICAL, OnVerticalDialog)
END_MESSAGE_MAP()

CCrvn_samView::CCrvn_samView()
    : m_strCheckStatus("None."), m_strRadioStatus("None."), m_strEditStatus("None.") {}

CCrvn_samView::~CCrvn_samView() {}

CCrvn_samDoc* CCrvn_samView::GetDocument() {
    return static_cast<CCrvn_samDoc*>(m_pDocument);
}

namespace {

void DrawStatusLine(CDC* pDC, int y, LPCSTR lpszLabel, const CString& strValue) {
    pDC->TextOut(10, y, lpszLabel, lstrlen(lpszLabel));
    pDC->TextOut(160, y, strValue, strValue.GetLength());
}

} // namespace

void CCrvn_samView::OnDraw(CDC* pDC) {
    DrawStatusLine(pDC, 10, "Check Box Status : ", m_strCheckStatus);
    DrawStatusLine(pDC, 40, "Radio Button Status : ", m_strRadioStatus);
    DrawStatusLine(pDC, 70, "Edit Control Status : ", m_strEditStatus);
}

// The modal commands redraw the view after OK and Cancel alike.

void CCrvn_samView::OnModalDialog() {
    CSampleTabDlg dlg(this, FALSE, FALSE);
    dlg.DoModal();
    InvalidateRect(NULL, TRUE);
}

void CCrvn_samView::OnVerticalDialog() {
    CVertSampleTabDlg dlg(this, FALSE);
    dlg.DoModal();
    InvalidateRect(NULL, TRUE);
}

void CCrvn_samView::OnSquareTabDialog() {
    CSampleTabDlg dlg(this, TRUE, FALSE);
    dlg.DoModal();
    InvalidateRect(NULL, TRUE);
}

// The dialog creates its window at once and deletes itself when the window
// goes; nothing keeps a pointer to it. Each use opens one more. A dialog
// whose window could not be made is deleted here.
void CCrvn_samView::OnModelessDialog() {
    CModelessTabDlg* pDlg = new (std::nothrow) CModelessTabDlg(this);
    if (pDlg != NULL && pDlg->m_hWnd == NULL) {
        delete pDlg;
    }
}
