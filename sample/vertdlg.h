// The sample tab dialog in the vertical style: tabs down the left edge.
#pragma once

#include "sampdlg.h"

class CVertSampleTabDlg : public CSampleTabDlg {
public:
    CVertSampleTabDlg(CWnd* pParent, BOOL bSquareTabs);
    virtual ~CVertSampleTabDlg();
};
