// Pages of a tab dialog: the page record, the template reader and page
// builder, and the page set that keeps one tab dialog's pages.
//
// A page is an ordinary DIALOG resource. Its controls are not put into a
// child dialog: they are created straight into the tab dialog, hidden, at the
// top-left corner of a placeholder control, and are shown and hidden as the
// page becomes current or stops being current.
//
// Sections:
//   1. Flags and notifications
//   2. TabPage and the page builder
//   3. TabPageSet
#pragma once

#include <windows.h>

// ---------------------------------------------------------------------------
// 1. Flags and notifications
// ---------------------------------------------------------------------------

// TabPage::wFlags.
#define TPF_DISCARDABLE 0x0001 // the discard pass may destroy the page's controls
#define TPF_CREATENOW 0x0002   // build the controls while the page is added

// Sent to the tab dialog as WM_COMMAND: wParam the set's nNotifyID, lParam
// MAKELPARAM(0, code). They name no page.
#define TPN_CONTROLSCREATED 0x0734    // a page's controls were just built (still hidden)
#define TPN_CONTROLSDESTROYING 0x0735 // the discard pass is about to destroy a page's controls

// Stands for the first '&' of a page control's text while its page is hidden,
// so that a hidden page answers no mnemonic.
#define TAB_MNEMONIC_PLACEHOLDER '\x01'

// ---------------------------------------------------------------------------
// 2. TabPage and the page builder
// ---------------------------------------------------------------------------

// One page. The caller fills the first four fields; the builder fills the rest.
struct TabPage {
    HINSTANCE hInstance;       // module whose resources hold the template
    LPCSTR lpszTemplate;       // DIALOG resource name; read only while the page is added
    SHORT nPageID;             // identifier used by TabPageSetSelect
    WORD wFlags;               // TPF_*
    HGLOBAL hTemplate;         // the loaded template, locked while held
    WORD nItems;               // control items in the template
    LPBYTE lpFirstItem;        // first item, inside the locked template
    HWND FAR* lphwndControls;  // one handle per item while the controls exist, else null
    const BYTE* lpTemplateEnd; // the byte after the template: no read goes past it
};

// The predefined control classes, by the low four bits of a class ordinal 0x80..0x85.
extern LPCSTR const g_controlClassNames[6];

// The font every page control gets; 0: the tab dialog's own font. Set by each
// tab dialog as it starts, so pages built later get the latest one.
extern HFONT g_hPageFont;

// Finds, loads and locks the template and walks its header to the first item.
// FALSE (record without a template) when the resource is missing, cannot be
// loaded or locked, or is not a well-formed template.
BOOL TabPageLoadTemplate(TabPage FAR* lpPage);
// TRUE when the template is held and has at least one item.
BOOL TabPageIsLoaded(const TabPage FAR* lpPage);
// Creates every control of a loaded page as a hidden child of hDlg, placed
// from the placeholder's top-left corner in hDlg's dialog units. FALSE, with
// no control left behind, when any item is malformed or cannot be created.
BOOL TabPageCreateControls(HWND hDlg, WORD nPlaceholderID, TabPage FAR* lpPage);
// Destroys the page's controls; always TRUE.
BOOL TabPageDestroyControls(TabPage FAR* lpPage);
// Releases the template (and the controls, if any); TRUE when the resource was released.
BOOL TabPageUnload(TabPage FAR* lpPage);

// ---------------------------------------------------------------------------
// 3. TabPageSet
// ---------------------------------------------------------------------------

// The pages of one tab dialog, in one locked global memory block.
struct TabPageSet {
    WORD nNotifyID;       // wParam of the notifications
    HWND hDlg;            // parent of the page controls, receiver of the notifications
    WORD nPlaceholderID;  // control whose top-left corner is every page's origin
    BOOL bOwnBlock;       // TabPageSetDestroy frees the set's own block
    SHORT nPages;         // records in lpPages
    SHORT nLoaded;        // pages whose controls exist
    SHORT nHighMark;      // discarding starts when nLoaded exceeds this (0: never)
    SHORT nLowMark;       // and stops when nLoaded has come down to this
    SHORT nCurPageID;     // the current page, -1 for none
    TabPage FAR* lpPages; // the records in the order they were added
};

// A new, empty set; null when memory cannot be had.
TabPageSet FAR* TabPageSetCreate(WORD nNotifyID, HWND hDlg, WORD nPlaceholderID);
// Loads the page (and builds it with TPF_CREATENOW) and keeps a copy of the
// record. Returns the new number of pages, or 0 with nothing kept or leaked.
int TabPageSetAdd(TabPageSet FAR* lpSet, TabPage FAR* lpPage);
// Hides the current page and shows the page with that identifier, building
// it on first use. TRUE when that page is current and shown.
BOOL TabPageSetSelect(TabPageSet FAR* lpSet, int nPageID);
// Releases every page and the set itself.
void TabPageSetDestroy(TabPageSet FAR* lpSet);

// The set's own steps.
void TabPageSetInit(TabPageSet FAR* lpSet, WORD nNotifyID, HWND hDlg, WORD nPlaceholderID);
// The first record, in the order of addition, with that identifier, or null.
TabPage FAR* TabPageSetFind(TabPageSet FAR* lpSet, int nPageID);
// Builds the page if it has no controls, then runs the discard pass.
BOOL TabPageSetEnsureControls(TabPageSet FAR* lpSet, TabPage FAR* lpPage);
// Shows and enables (bShow) or hides and disables the page's controls,
// swapping the first '&' of each text with the placeholder character.
BOOL TabPageShow(TabPage FAR* lpPage, BOOL bShow);
