/* Identifiers shared by the note viewer and its resource script. */
#define IDM_OPEN 101
#define IDM_LINES 102
#define IDM_EXIT 103
#define IDM_ABOUT 201

#define IDC_VERSION 301
