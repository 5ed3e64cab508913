// The tab dialog library.
//
// An application derives its tab dialogs from CTabDialog. In its own
// OnInitDialog it builds the caption and page-name lists (heap CStrings made
// with TabNewString), optionally a bitmap and a colour list, hands them over
// with SetTabInfo and then calls CTabDialog::OnInitDialog. The dialog paints
// its rows of tabs itself, builds every page from the named DIALOG resource
// straight into itself, and reports tab changes through OnTabChanging,
// OnTabDeactivated and OnTabActivated. TabLibInit and TabLibTerm start and
// stop the library with the application.
//
// Sections:
//   1. Library start-up and shared state
//   2. CTabDialog
#pragma once

#include <afxwin.h>

#include "tabpage.h"

class CTabTitleWnd;
struct TabCell;

// ---------------------------------------------------------------------------
// 1. Library start-up and shared state
// ---------------------------------------------------------------------------

// Installs the keyboard hook for the application's task and registers the
// focus title window's class. First thing in InitInstance.
void TabLibInit();
// Removes the keyboard hook. From ExitInstance.
void TabLibTerm();

// The WH_KEYBOARD hook that TabLibInit installs: 1 for a key it consumed.
LRESULT CALLBACK TabKeyHook(int nCode, WPARAM wParam, LPARAM lParam);

// A new heap string holding a copy of the text, or null when memory is short.
CString* TabNewString(LPCSTR lpszText);

// Given for a font argument of SetTabInfo: the dialog makes that font from its
// own font and owns it.
#define TAB_DEFAULT_FONT (reinterpret_cast<CFont*>(static_cast<LONG_PTR>(-100)))

// The flags value of SelectTab that asks for a keyboard selection: m_nCurTab
// already holds the wanted tab and m_nPrevTab the tab that was current.
#define TAB_KEYBOARD_SELECT 9999

// Window handle of every started tab dialog to its object, from the start of
// its OnInitDialog to the start of its OnDestroy.
extern CMapWordToPtr g_tabDialogMap;
// The focus title window's class name, registered by TabLibInit.
extern CString g_strTitleClass;
// The keyboard hook; null when it could not be installed.
extern HHOOK g_hTabKeyHook;

// ---------------------------------------------------------------------------
// 2. CTabDialog
// ---------------------------------------------------------------------------

class CTabDialog : public CDialog {
public:
    // Modal use: later DoModal.
    CTabDialog(UINT nIDTemplate, CWnd* pParentWnd, int nStartTab, BOOL bSharedPage,
               BOOL bSquareTabs, BOOL bVertical);
    // Modeless use: the derived class creates the window with CDialog::Create.
    CTabDialog(int nStartTab, BOOL bSharedPage, BOOL bSquareTabs, BOOL bVertical);
    virtual ~CTabDialog();

    // Hands over the tabs; called once from the derived OnInitDialog, before
    // CTabDialog::OnInitDialog. The dialog owns the caption and page-name
    // lists and their strings from now on; the bitmap and colour lists stay
    // the caller's. A font argument is a caller's font or TAB_DEFAULT_FONT.
    // A later call frees what the earlier one handed over; on a running
    // dialog it also makes the new fonts, lays the rows out again at the
    // width the dialog has and repaints. The pages stay those built at start.
    void SetTabInfo(CPtrArray* pTitles, CPtrArray* pPageNames, UINT nPlaceholderID, int nInitialTab,
                    CWordArray* pBitmaps, CDWordArray* pColors, CFont* pTabFont, CFont* pSelFont,
                    CFont* pPageFont, COLORREF crSelText, int nMaxPerRow);

    // Single tabs. An index outside the tabs does nothing (an empty string).
    void SetTabCaption(int nTab, LPCSTR lpszCaption);
    CString GetTabCaption(int nTab);
    void DisableTab(int nTab);
    void EnableTab(int nTab);
    void InvalidateTab(int nTab);

    // Changing the current tab: a click (WM_LBUTTONDOWN) or, with
    // TAB_KEYBOARD_SELECT, a keyboard selection.
    void SelectTab(UINT nFlags, CPoint point);
    void NextTab();
    void PrevTab();

    // Draws the strip (steps of OnPaint after BeginPaint) into any DC.
    void PaintTabs(CDC* pDC);
    // Room kept along every tab for its bitmap: bitmap width + 5, or 0.
    int GetBitmapRoom() const;
    // pWhenBoth when both caption fonts are set; otherwise the dialog's own
    // font, or null when it has none.
    CFont* PickFont(CFont* pWhenBoth) const;
    int GetTabCount() const;
    // The dialog's own caption string of a tab, or null outside the tabs.
    CString* GetCaption(int nTab) const;

    virtual BOOL OnInitDialog() override;
    virtual void OnOK() override;
    virtual void OnCancel() override;

    // Notifications for derived classes. pCaption is the dialog's own caption
    // string of that tab: read or copy it, never delete it.
    virtual void OnTabActivated(int nTab, CString* pCaption);
    virtual void OnTabDeactivated(int nTab, CString* pCaption);
    // FALSE refuses the change.
    virtual BOOL OnTabChanging(int nTab, CString* pCaption);

    // Fields, read and written by every unit of the library.
    CPtrArray* m_pTabTitles;   // CString* per tab; owned
    CPtrArray* m_pPageNames;   // CString* per tab or null (no page); owned
    CWordArray* m_pTabBitmaps; // HBITMAP per tab, or null; the caller's
    CDWordArray* m_pTabColors; // caption COLORREF per tab, or null; the caller's
    BOOL m_bVertical;          // tabs down the left edge, captions turned
    int m_nPrevTab;            // current before the last change; -1 until then
    int m_nCurTab;
    BOOL m_bChanging;   // a change is in progress
    BOOL m_bTitleFocus; // the focus title window has the focus
    BOOL m_bSharedPage; // all tabs share one page
    RECT m_rcPage;      // the page area, from the placeholder
    int m_nTabWidth;
    int m_nGap;        // width of "y": the spacing unit
    int m_nTabsPerRow; // tabs in the first row, capacity of every row
    int m_nRows;
    int m_nTextHeight; // depth of a caption row
    TabPageSet FAR* m_pPageSet;
    CPtrArray m_tabRects;      // RECT* hit rectangles, in drawing order
    CWordArray m_rectTabIndex; // tab of each hit rectangle
    CWordArray m_tabFlags;     // per tab; bit 0: disabled
    UINT m_nPlaceholderID;
    int m_nRowShift; // stagger between rows
    int m_cxBitmap;
    int m_cyBitmap;
    BOOL m_bSquareTabs;
    CFont* m_pFont;     // measuring and drawing font; never owned
    CFont* m_pTabFont;  // captions of tabs that are not current
    CFont* m_pSelFont;  // caption of the current tab
    CFont* m_pPageFont; // font of the page controls
    BOOL m_bOwnTabFont;
    BOOL m_bOwnSelFont;
    BOOL m_bOwnPageFont;
    COLORREF m_crSelText;  // caption colour of the current tab; 0: none
    CWordArray m_rowStart; // first tab of each row; position 0 lies next to the page
    CTabTitleWnd* m_pTitleWnd;
    CString m_strTitle; // caption shown by the focus title window
    int m_nSelRowY;     // caption top of the current tab's row, across
    int m_nMaxPerRow;

protected:
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void InitFields();
    void FreeTabInfo();
    void FreeOwnFonts();
    void MakeFonts();
    // g_hPageFont = the page font, for the page builder.
    void PublishPageFont();
    // SetTabInfo on a running dialog: fonts, page controls, rows, repaint.
    void Restart();
    // Brings the current tab's row next to the page; the positions it moved.
    int RotateRows();
    // The tab whose hit rectangle holds the point, or -1.
    int TabAtPoint(CPoint point) const;
    // The tab is one of the row next to the page.
    BOOL InFirstRow(int nTab) const;
    // Makes the hit rectangle lists nRects long: the rectangles held are
    // kept for reuse, those past the end freed, missing ones made.
    void SizeTabRects(int nRects);
    void DrawCaption(CDC* pDC, const TabCell& cell, int j, COLORREF crNormal);
};
