// Ids of the sample's resources, shared by crvn_sam.rc and the sample's code.
// Only #define lines: the resource compiler reads this file too.

// Menu, accelerators, icon and document string of the main frame.
#define IDR_MAINFRAME 2

// Dialogs
#define IDD_ABOUTBOX 100
#define IDD_TABDIALOG 102

// Controls of the tab dialog and its pages
#ifndef IDC_STATIC
#define IDC_STATIC -1
#endif
#define IDC_PAGE_HELP 3
#define IDC_PAGE_AREA 101
#define IDC_CHECK1 103
#define IDC_CHECK2 104
#define IDC_EDIT_NODIGIT 105
#define IDC_LIST 106
#define IDC_CHECK3 107
#define IDC_ANOTHER_DIALOG 108
#define IDC_RADIO1 109
#define IDC_RADIO3 111
#define IDC_RADIO2 112
#define IDC_CHANGE_TAB_TEXT 114
#define IDC_TOGGLE_TAB 115

// Commands of the Dialog menu
#define ID_DIALOG_MODAL 32768
#define ID_DIALOG_MODELESS 32769
#define ID_DIALOG_SQUARETAB 32770
#define ID_DIALOG_VERTICAL 32771
