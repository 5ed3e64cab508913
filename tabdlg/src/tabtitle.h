// The focus title window: a small child of the tab dialog that lies over the
// current tab's caption and shows the keyboard focus there, since no control
// stands where the tabs are drawn. Focused, it frames the caption with a
// dotted focus rectangle; unfocused, with a frame in the dialog grey that
// hides the dotted one. It has no background, so the caption beneath shows.
#pragma once

#include "tabdlg.h"

class CTabTitleWnd : public CWnd {
public:
    // Creates the window as a visible tab stop of the dialog at rc (client coordinates).
    CTabTitleWnd(CTabDialog* pTabDlg, const RECT& rc);
    virtual ~CTabTitleWnd();

    CTabDialog* m_pTabDlg; // the owner; not owned
    BOOL m_bHasFocus;

protected:
    // The window owns the object: it goes when the window is destroyed.
    virtual void PostNcDestroy() override;

    afx_msg void OnPaint();
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
