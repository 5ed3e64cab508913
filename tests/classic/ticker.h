// Identifiers shared by the ticker and its resource script.
#define IDM_START 110
#define IDM_STOP 111
#define IDM_RESET 112
#define IDM_QUIT 113
#define IDM_HELP 120
#define IDM_ABOUT 121

#define IDC_LOOK 310
