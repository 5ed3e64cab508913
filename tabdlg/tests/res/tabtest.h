// Ids of the tab dialog library's test resources.
#define IDD_TABDLG 102
#define IDC_PLACEHOLDER 101
#define IDC_OUTSIDE 120
#define IDC_CHECK1 103
#define IDC_CHECK2 104
#define IDC_CHECK3 107
#define IDC_EDIT 105
#define IDC_LIST 106
#define IDC_RADIO1 109
#define IDC_RADIO2 112
#define IDC_RADIO3 111
#define IDC_ANOTHER 108
#define IDC_TOGGLE 115
#define IDC_RENAME 114
#define IDC_HELP 3
#define IDC_ABOUTTEXT 130
