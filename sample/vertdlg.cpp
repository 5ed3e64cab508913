// The vertical-style sample tab dialog.
#include "stdafx.h"

#include "vertdlg.h"

CVertSampleTabDlg::CVertSampleTabDlg(CWnd* pParent, BOOL bSquareTabs)
    : CSampleTabDlg(pParent, bSquareTabs, TRUE) {}

CVertSampleTabDlg::~CVertSampleTabDlg() {}
