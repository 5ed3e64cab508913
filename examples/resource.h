// Ids of the example's resources, shared by tabdemo.rc and tabdemo.cpp.
#define IDD_TABDEMO 100
#define IDC_PAGE_AREA 101

#define IDC_NAME 201
#define IDC_SIZE_SMALL 211
#define IDC_SIZE_MEDIUM 212
#define IDC_SIZE_LARGE 213
#define IDC_SUMMARY 221
