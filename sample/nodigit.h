// An edit control that takes typed letters and control characters only and
// beeps at everything else. Pasted text is not filtered.
#pragma once

class CNoDigitEdit : public CEdit {
protected:
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()
};
