// The digit-refusing edit control.
#include "stdafx.h"

#include "nodigit.h"

BEGIN_MESSAGE_MAP(CNoDigitEdit, CEdit)
ON_WM_CHAR()
END_MESSAGE_MAP()

void CNoDigitEdit::OnChar(UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/) {
    // Control characters (Backspace among them) pass, so editing keeps working.
    if ((nChar >= 'a' && nChar <= 'z') || (nChar >= 'A' && nChar <= 'Z') || nChar < 0x20) {
        Default();
        return;
    }
    MessageBeep(0);
}
