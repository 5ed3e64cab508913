/*
 * Supplies the macros a resource script can use without reading real header files, and decides
 * which include names count as built in. The macro table is put together in two passes: plain
 * numbers go in first, then the #define lines of two embedded texts are scanned and parsed, and
 * these replace earlier entries of the same name. The table is built on the first request and then
 * shared read-only by all callers. The two name lookups are independent of it and compare only the
 * last part of a path.
 */
#include "corvane/rc16/builtins.h"

#include <algorithm>
#include <stdexcept>

namespace corvane::rc16 {

// The framework's afxres.h, generated into the build (afxres_header.cpp.in).
extern const char kAfxResHeader[];
// Neither array has a size in its declaration, so the code below makes a string_view from the bare
// pointer, which counts characters up to the first zero byte. The generated definitions must
// therefore end with a zero and hold none earlier, or the text would be cut short there. The
// extern is needed because a const object at namespace scope is otherwise private to its own
// source file.
extern const char kAfxResScript[];

namespace {

// Each row becomes one macro through add_number, which keeps the first entry for a name, so a
// second row with the same name would have no effect. Different names may share a value: WS_GROUP
// and WS_MINIMIZEBOX are both 0x00020000, and the window's kind decides the meaning. Combined
// styles are written out as sums and must be kept in step with their parts: WS_OVERLAPPEDWINDOW is
// 0x00C00000 + 0x00080000 + 0x00040000 + 0x00020000 + 0x00010000 = 0x00CF0000. Negative values are
// allowed, as IDC_STATIC shows.
constexpr BuiltinConstant kConstants[] = {
    {"RC_INVOKED", 1},
    {"WINVER", 0x030A},
    // Window styles.
    {"WS_OVERLAPPED", 0x00000000},
    {"WS_POPUP", 0x80000000},
    {"WS_CHILD", 0x40000000},
    {"WS_MINIMIZE", 0x20000000},
    {"WS_VISIBLE", 0x10000000},
    {"WS_DISABLED", 0x08000000},
    {"WS_CLIPSIBLINGS", 0x04000000},
    {"WS_CLIPCHILDREN", 0x02000000},
    {"WS_MAXIMIZE", 0x01000000},
    {"WS_CAPTION", 0x00C00000},
    {"WS_BORDER", 0x00800000},
    {"WS_DLGFRAME", 0x00400000},
    {"WS_VSCROLL", 0x00200000},
    {"WS_HSCROLL", 0x00100000},
    {"WS_SYSMENU", 0x00080000},
    {"WS_THICKFRAME", 0x00040000},
    {"WS_GROUP", 0x00020000},
    {"WS_TABSTOP", 0x00010000},
    {"WS_MINIMIZEBOX", 0x00020000},
    {"WS_MAXIMIZEBOX", 0x00010000},
    {"WS_TILED", 0x00000000},
    {"WS_ICONIC", 0x20000000},
    {"WS_SIZEBOX", 0x00040000},
    {"WS_OVERLAPPEDWINDOW", 0x00CF0000},
    {"WS_TILEDWINDOW", 0x00CF0000},
    {"WS_POPUPWINDOW", 0x80880000},
    {"WS_CHILDWINDOW", 0x40000000},
    // Dialog styles.
    {"DS_ABSALIGN", 0x01},
    {"DS_SYSMODAL", 0x02},
    {"DS_LOCALEDIT", 0x20},
    {"DS_SETFONT", 0x40},
    {"DS_MODALFRAME", 0x80},
    {"DS_NOIDLEMSG", 0x100},
    // Buttons.
    {"BS_PUSHBUTTON", 0x00},
    {"BS_DEFPUSHBUTTON", 0x01},
    {"BS_CHECKBOX", 0x02},
    {"BS_AUTOCHECKBOX", 0x03},
    {"BS_RADIOBUTTON", 0x04},
    {"BS_3STATE", 0x05},
    {"BS_AUTO3STATE", 0x06},
    {"BS_GROUPBOX", 0x07},
    {"BS_USERBUTTON", 0x08},
    {"BS_AUTORADIOBUTTON", 0x09},
    {"BS_OWNERDRAW", 0x0B},
    {"BS_LEFTTEXT", 0x20},
    // Edit controls.
    {"ES_LEFT", 0x0000},
    {"ES_CENTER", 0x0001},
    {"ES_RIGHT", 0x0002},
    {"ES_MULTILINE", 0x0004},
    {"ES_UPPERCASE", 0x0008},
    {"ES_LOWERCASE", 0x0010},
    {"ES_PASSWORD", 0x0020},
    {"ES_AUTOVSCROLL", 0x0040},
    {"ES_AUTOHSCROLL", 0x0080},
    {"ES_NOHIDESEL", 0x0100},
    {"ES_OEMCONVERT", 0x0400},
    {"ES_READONLY", 0x0800},
    {"ES_WANTRETURN", 0x1000},
    // Statics.
    {"SS_LEFT", 0x00},
    {"SS_CENTER", 0x01},
    {"SS_RIGHT", 0x02},
    {"SS_ICON", 0x03},
    {"SS_BLACKRECT", 0x04},
    {"SS_GRAYRECT", 0x05},
    {"SS_WHITERECT", 0x06},
    {"SS_BLACKFRAME", 0x07},
    {"SS_GRAYFRAME", 0x08},
    {"SS_WHITEFRAME", 0x09},
    {"SS_USERITEM", 0x0A},
    {"SS_SIMPLE", 0x0B},
    {"SS_LEFTNOWORDWRAP", 0x0C},
    {"SS_NOPREFIX", 0x80},
    // List boxes.
    {"LBS_NOTIFY", 0x0001},
    {"LBS_SORT", 0x0002},
    {"LBS_NOREDRAW", 0x0004},
    {"LBS_MULTIPLESEL", 0x0008},
    {"LBS_OWNERDRAWFIXED", 0x0010},
    {"LBS_OWNERDRAWVARIABLE", 0x0020},
    {"LBS_HASSTRINGS", 0x0040},
    {"LBS_USETABSTOPS", 0x0080},
    {"LBS_NOINTEGRALHEIGHT", 0x0100},
    {"LBS_MULTICOLUMN", 0x0200},
    {"LBS_WANTKEYBOARDINPUT", 0x0400},
    {"LBS_EXTENDEDSEL", 0x0800},
    {"LBS_DISABLENOSCROLL", 0x1000},
    {"LBS_STANDARD", 0x00A00003},
    // Combo boxes.
    {"CBS_SIMPLE", 0x0001},
    {"CBS_DROPDOWN", 0x0002},
    {"CBS_DROPDOWNLIST", 0x0003},
    {"CBS_OWNERDRAWFIXED", 0x0010},
    {"CBS_OWNERDRAWVARIABLE", 0x0020},
    {"CBS_AUTOHSCROLL", 0x0040},
    {"CBS_OEMCONVERT", 0x0080},
    {"CBS_SORT", 0x0100},
    {"CBS_HASSTRINGS", 0x0200},
    {"CBS_NOINTEGRALHEIGHT", 0x0400},
    {"CBS_DISABLENOSCROLL", 0x0800},
    // Scroll bars.
    {"SBS_HORZ", 0x0000},
    {"SBS_VERT", 0x0001},
    {"SBS_TOPALIGN", 0x0002},
    {"SBS_LEFTALIGN", 0x0002},
    {"SBS_BOTTOMALIGN", 0x0004},
    {"SBS_RIGHTALIGN", 0x0004},
    {"SBS_SIZEBOXTOPLEFTALIGN", 0x0002},
    {"SBS_SIZEBOXBOTTOMRIGHTALIGN", 0x0004},
    {"SBS_SIZEBOX", 0x0008},
    // Dialog styles of the 32-bit system: kept in the image for the dialog manager.
    {"DS_3DLOOK", 0x04},
    {"DS_FIXEDSYS", 0x08},
    {"DS_NOFAILCREATE", 0x10},
    {"DS_SETFOREGROUND", 0x200},
    {"DS_CONTROL", 0x400},
    {"DS_CENTER", 0x800},
    {"DS_CENTERMOUSE", 0x1000},
    {"DS_CONTEXTHELP", 0x2000},
    {"DS_SHELLFONT", 0x48},
    {"DS_USEPIXELS", 0x8000},
    // Extended window styles (DIALOGEX and the controls after their style).
    {"WS_EX_DLGMODALFRAME", 0x1},
    {"WS_EX_NOPARENTNOTIFY", 0x4},
    {"WS_EX_TOPMOST", 0x8},
    {"WS_EX_ACCEPTFILES", 0x10},
    {"WS_EX_TRANSPARENT", 0x20},
    {"WS_EX_MDICHILD", 0x40},
    {"WS_EX_TOOLWINDOW", 0x80},
    {"WS_EX_WINDOWEDGE", 0x100},
    {"WS_EX_CLIENTEDGE", 0x200},
    {"WS_EX_CONTEXTHELP", 0x400},
    {"WS_EX_RIGHT", 0x1000},
    {"WS_EX_LEFT", 0},
    {"WS_EX_RTLREADING", 0x2000},
    {"WS_EX_LTRREADING", 0},
    {"WS_EX_LEFTSCROLLBAR", 0x4000},
    {"WS_EX_RIGHTSCROLLBAR", 0},
    {"WS_EX_CONTROLPARENT", 0x10000},
    {"WS_EX_STATICEDGE", 0x20000},
    {"WS_EX_APPWINDOW", 0x40000},
    {"WS_EX_OVERLAPPEDWINDOW", 0x300},
    {"WS_EX_PALETTEWINDOW", 0x188},
    {"WS_EX_LAYERED", 0x80000},
    {"WS_EX_NOINHERITLAYOUT", 0x100000},
    {"WS_EX_LAYOUTRTL", 0x400000},
    {"WS_EX_COMPOSITED", 0x2000000},
    {"WS_EX_NOACTIVATE", 0x8000000},
    // Button, edit, static, list and combo box styles of the 32-bit controls.
    {"BS_TEXT", 0},
    {"BS_PUSHBOX", 0x0A},
    {"BS_RIGHTBUTTON", 0x20},
    {"BS_ICON", 0x40},
    {"BS_BITMAP", 0x80},
    {"BS_LEFT", 0x100},
    {"BS_RIGHT", 0x200},
    {"BS_CENTER", 0x300},
    {"BS_TOP", 0x400},
    {"BS_BOTTOM", 0x800},
    {"BS_VCENTER", 0xC00},
    {"BS_PUSHLIKE", 0x1000},
    {"BS_MULTILINE", 0x2000},
    {"BS_NOTIFY", 0x4000},
    {"BS_FLAT", 0x8000},
    {"BS_SPLITBUTTON", 0xC},
    {"BS_DEFSPLITBUTTON", 0xD},
    {"BS_COMMANDLINK", 0xE},
    {"BS_DEFCOMMANDLINK", 0xF},
    {"ES_NUMBER", 0x2000},
    {"ES_SAVESEL", 0x8000},
    {"ES_SUNKEN", 0x4000},
    {"ES_DISABLENOSCROLL", 0x2000},
    {"ES_SELECTIONBAR", 0x01000000},
    {"ES_NOIME", 0x80000},
    {"ES_VERTICAL", 0x400000},
    {"SS_OWNERDRAW", 0xD},
    {"SS_BITMAP", 0xE},
    {"SS_ENHMETAFILE", 0xF},
    {"SS_ETCHEDHORZ", 0x10},
    {"SS_ETCHEDVERT", 0x11},
    {"SS_ETCHEDFRAME", 0x12},
    {"SS_TYPEMASK", 0x1F},
    {"SS_NOTIFY", 0x100},
    {"SS_CENTERIMAGE", 0x200},
    {"SS_RIGHTJUST", 0x400},
    {"SS_REALSIZEIMAGE", 0x800},
    {"SS_SUNKEN", 0x1000},
    {"SS_EDITCONTROL", 0x2000},
    {"SS_ENDELLIPSIS", 0x4000},
    {"SS_PATHELLIPSIS", 0x8000},
    {"SS_WORDELLIPSIS", 0xC000},
    {"SS_ELLIPSISMASK", 0xC000},
    {"LBS_NODATA", 0x2000},
    {"LBS_NOSEL", 0x4000},
    {"LBS_COMBOBOX", 0x8000},
    {"CBS_UPPERCASE", 0x2000},
    {"CBS_LOWERCASE", 0x4000},
    // Common controls.
    {"LVS_ICON", 0},
    {"LVS_REPORT", 1},
    {"LVS_SMALLICON", 2},
    {"LVS_LIST", 3},
    {"LVS_TYPEMASK", 3},
    {"LVS_SINGLESEL", 4},
    {"LVS_SHOWSELALWAYS", 8},
    {"LVS_SORTASCENDING", 0x10},
    {"LVS_SORTDESCENDING", 0x20},
    {"LVS_SHAREIMAGELISTS", 0x40},
    {"LVS_NOLABELWRAP", 0x80},
    {"LVS_AUTOARRANGE", 0x100},
    {"LVS_EDITLABELS", 0x200},
    {"LVS_OWNERDRAWFIXED", 0x400},
    {"LVS_ALIGNTOP", 0},
    {"LVS_ALIGNLEFT", 0x800},
    {"LVS_OWNERDATA", 0x1000},
    {"LVS_NOSCROLL", 0x2000},
    {"LVS_NOCOLUMNHEADER", 0x4000},
    {"LVS_NOSORTHEADER", 0x8000},
    {"TVS_HASBUTTONS", 1},
    {"TVS_HASLINES", 2},
    {"TVS_LINESATROOT", 4},
    {"TVS_EDITLABELS", 8},
    {"TVS_DISABLEDRAGDROP", 0x10},
    {"TVS_SHOWSELALWAYS", 0x20},
    {"TVS_RTLREADING", 0x40},
    {"TVS_NOTOOLTIPS", 0x80},
    {"TVS_CHECKBOXES", 0x100},
    {"TVS_TRACKSELECT", 0x200},
    {"TVS_SINGLEEXPAND", 0x400},
    {"TVS_INFOTIP", 0x800},
    {"TVS_FULLROWSELECT", 0x1000},
    {"TVS_NOSCROLL", 0x2000},
    {"TVS_NONEVENHEIGHT", 0x4000},
    {"TVS_NOHSCROLL", 0x8000},
    {"UDS_WRAP", 1},
    {"UDS_SETBUDDYINT", 2},
    {"UDS_ALIGNRIGHT", 4},
    {"UDS_ALIGNLEFT", 8},
    {"UDS_AUTOBUDDY", 0x10},
    {"UDS_ARROWKEYS", 0x20},
    {"UDS_HORZ", 0x40},
    {"UDS_NOTHOUSANDS", 0x80},
    {"UDS_HOTTRACK", 0x100},
    {"TBS_AUTOTICKS", 1},
    {"TBS_VERT", 2},
    {"TBS_HORZ", 0},
    {"TBS_TOP", 4},
    {"TBS_BOTTOM", 0},
    {"TBS_LEFT", 4},
    {"TBS_RIGHT", 0},
    {"TBS_BOTH", 8},
    {"TBS_NOTICKS", 0x10},
    {"TBS_ENABLESELRANGE", 0x20},
    {"TBS_FIXEDLENGTH", 0x40},
    {"TBS_NOTHUMB", 0x80},
    {"TBS_TOOLTIPS", 0x100},
    {"TBS_REVERSED", 0x200},
    {"TBS_DOWNISLEFT", 0x400},
    {"PBS_SMOOTH", 1},
    {"PBS_VERTICAL", 4},
    {"PBS_MARQUEE", 8},
    {"TCS_SCROLLOPPOSITE", 1},
    {"TCS_BOTTOM", 2},
    {"TCS_RIGHT", 2},
    {"TCS_MULTISELECT", 4},
    {"TCS_FLATBUTTONS", 8},
    {"TCS_FORCEICONLEFT", 0x10},
    {"TCS_FORCELABELLEFT", 0x20},
    {"TCS_HOTTRACK", 0x40},
    {"TCS_VERTICAL", 0x80},
    {"TCS_TABS", 0},
    {"TCS_BUTTONS", 0x100},
    {"TCS_SINGLELINE", 0},
    {"TCS_MULTILINE", 0x200},
    {"TCS_RIGHTJUSTIFY", 0},
    {"TCS_FIXEDWIDTH", 0x400},
    {"TCS_RAGGEDRIGHT", 0x800},
    {"TCS_FOCUSONBUTTONDOWN", 0x1000},
    {"TCS_OWNERDRAWFIXED", 0x2000},
    {"TCS_TOOLTIPS", 0x4000},
    {"TCS_FOCUSNEVER", 0x8000},
    {"ACS_CENTER", 1},
    {"ACS_TRANSPARENT", 2},
    {"ACS_AUTOPLAY", 4},
    {"ACS_TIMER", 8},
    {"HDS_HORZ", 0},
    {"HDS_BUTTONS", 2},
    {"HDS_HOTTRACK", 4},
    {"HDS_HIDDEN", 8},
    {"HDS_DRAGDROP", 0x40},
    {"HDS_FULLDRAG", 0x80},
    {"CCS_TOP", 1},
    {"CCS_NOMOVEY", 2},
    {"CCS_BOTTOM", 3},
    {"CCS_NORESIZE", 4},
    {"CCS_NOPARENTALIGN", 8},
    {"CCS_ADJUSTABLE", 0x20},
    {"CCS_NODIVIDER", 0x40},
    {"CCS_VERT", 0x80},
    {"SBARS_SIZEGRIP", 0x100},
    {"DTS_UPDOWN", 1},
    {"DTS_SHOWNONE", 2},
    {"DTS_SHORTDATEFORMAT", 0},
    {"DTS_LONGDATEFORMAT", 4},
    {"DTS_TIMEFORMAT", 9},
    {"DTS_APPCANPARSE", 0x10},
    {"DTS_RIGHTALIGN", 0x20},
    {"MCS_DAYSTATE", 1},
    {"MCS_MULTISELECT", 2},
    {"MCS_WEEKNUMBERS", 4},
    {"MCS_NOTODAYCIRCLE", 8},
    {"MCS_NOTODAY", 0x10},
    // Keys of the 32-bit system.
    {"VK_LWIN", 0x5B},
    {"VK_RWIN", 0x5C},
    {"VK_APPS", 0x5D},
    {"VK_SLEEP", 0x5F},
    {"VK_F17", 0x80},
    {"VK_F18", 0x81},
    {"VK_F19", 0x82},
    {"VK_F20", 0x83},
    {"VK_F21", 0x84},
    {"VK_F22", 0x85},
    {"VK_F23", 0x86},
    {"VK_F24", 0x87},
    {"VK_LSHIFT", 0xA0},
    {"VK_RSHIFT", 0xA1},
    {"VK_LCONTROL", 0xA2},
    {"VK_RCONTROL", 0xA3},
    {"VK_LMENU", 0xA4},
    {"VK_RMENU", 0xA5},
    {"VK_OEM_1", 0xBA},
    {"VK_OEM_PLUS", 0xBB},
    {"VK_OEM_COMMA", 0xBC},
    {"VK_OEM_MINUS", 0xBD},
    {"VK_OEM_PERIOD", 0xBE},
    {"VK_OEM_2", 0xBF},
    {"VK_OEM_3", 0xC0},
    {"VK_OEM_4", 0xDB},
    {"VK_OEM_5", 0xDC},
    {"VK_OEM_6", 0xDD},
    {"VK_OEM_7", 0xDE},
    {"VK_OEM_8", 0xDF},
    {"VK_OEM_102", 0xE2},
    {"VK_PROCESSKEY", 0xE5},
    {"VK_ATTN", 0xF6},
    {"VK_PLAY", 0xFA},
    {"VK_ZOOM", 0xFB},
    // Languages (LANGUAGE statements).
    {"LANG_NEUTRAL", 0},
    {"LANG_ARABIC", 0x01},
    {"LANG_BULGARIAN", 0x02},
    {"LANG_CATALAN", 0x03},
    {"LANG_CHINESE", 0x04},
    {"LANG_CZECH", 0x05},
    {"LANG_DANISH", 0x06},
    {"LANG_GERMAN", 0x07},
    {"LANG_GREEK", 0x08},
    {"LANG_ENGLISH", 0x09},
    {"LANG_SPANISH", 0x0A},
    {"LANG_FINNISH", 0x0B},
    {"LANG_FRENCH", 0x0C},
    {"LANG_HEBREW", 0x0D},
    {"LANG_HUNGARIAN", 0x0E},
    {"LANG_ICELANDIC", 0x0F},
    {"LANG_ITALIAN", 0x10},
    {"LANG_JAPANESE", 0x11},
    {"LANG_KOREAN", 0x12},
    {"LANG_DUTCH", 0x13},
    {"LANG_NORWEGIAN", 0x14},
    {"LANG_POLISH", 0x15},
    {"LANG_PORTUGUESE", 0x16},
    {"LANG_ROMANIAN", 0x18},
    {"LANG_RUSSIAN", 0x19},
    {"LANG_CROATIAN", 0x1A},
    {"LANG_SERBIAN", 0x1A},
    {"LANG_SLOVAK", 0x1B},
    {"LANG_SWEDISH", 0x1D},
    {"LANG_TURKISH", 0x1F},
    {"LANG_UKRAINIAN", 0x22},
    {"LANG_SLOVENIAN", 0x24},
    {"SUBLANG_NEUTRAL", 0},
    {"SUBLANG_DEFAULT", 1},
    {"SUBLANG_SYS_DEFAULT", 2},
    {"SUBLANG_ENGLISH_US", 1},
    {"SUBLANG_ENGLISH_UK", 2},
    {"SUBLANG_ENGLISH_AUS", 3},
    {"SUBLANG_ENGLISH_CAN", 4},
    {"SUBLANG_GERMAN", 1},
    {"SUBLANG_GERMAN_SWISS", 2},
    {"SUBLANG_GERMAN_AUSTRIAN", 3},
    {"SUBLANG_FRENCH", 1},
    {"SUBLANG_FRENCH_BELGIAN", 2},
    {"SUBLANG_FRENCH_CANADIAN", 3},
    {"SUBLANG_FRENCH_SWISS", 4},
    {"SUBLANG_SPANISH", 1},
    {"SUBLANG_SPANISH_MODERN", 3},
    {"SUBLANG_ITALIAN", 1},
    {"SUBLANG_DUTCH", 1},
    {"SUBLANG_PORTUGUESE", 2},
    {"SUBLANG_PORTUGUESE_BRAZILIAN", 1},
    {"SUBLANG_CHINESE_TRADITIONAL", 1},
    {"SUBLANG_CHINESE_SIMPLIFIED", 2},
    // Version resources.
    {"VS_VERSION_INFO", 1},
    {"VS_USER_DEFINED", 100},
    {"VS_FFI_SIGNATURE", 0xFEEF04BD},
    {"VS_FFI_STRUCVERSION", 0x10000},
    {"VS_FFI_FILEFLAGSMASK", 0x3F},
    {"VS_FF_DEBUG", 1},
    {"VS_FF_PRERELEASE", 2},
    {"VS_FF_PATCHED", 4},
    {"VS_FF_PRIVATEBUILD", 8},
    {"VS_FF_INFOINFERRED", 0x10},
    {"VS_FF_SPECIALBUILD", 0x20},
    {"VOS_UNKNOWN", 0},
    {"VOS_DOS", 0x10000},
    {"VOS_OS216", 0x20000},
    {"VOS_OS232", 0x30000},
    {"VOS_NT", 0x40000},
    {"VOS__BASE", 0},
    {"VOS__WINDOWS16", 1},
    {"VOS__PM16", 2},
    {"VOS__PM32", 3},
    {"VOS__WINDOWS32", 4},
    {"VOS_DOS_WINDOWS16", 0x10001},
    {"VOS_DOS_WINDOWS32", 0x10004},
    {"VOS_OS216_PM16", 0x20002},
    {"VOS_OS232_PM32", 0x30003},
    {"VOS_NT_WINDOWS32", 0x40004},
    {"VFT_UNKNOWN", 0},
    {"VFT_APP", 1},
    {"VFT_DLL", 2},
    {"VFT_DRV", 3},
    {"VFT_FONT", 4},
    {"VFT_VXD", 5},
    {"VFT_STATIC_LIB", 7},
    {"VFT2_UNKNOWN", 0},
    {"VFT2_DRV_PRINTER", 1},
    {"VFT2_DRV_KEYBOARD", 2},
    {"VFT2_DRV_LANGUAGE", 3},
    {"VFT2_DRV_DISPLAY", 4},
    {"VFT2_DRV_MOUSE", 5},
    {"VFT2_DRV_NETWORK", 6},
    {"VFT2_DRV_SYSTEM", 7},
    {"VFT2_DRV_INSTALLABLE", 8},
    {"VFT2_DRV_SOUND", 9},
    {"VFT2_DRV_COMM", 0xA},
    {"VFT2_FONT_RASTER", 1},
    {"VFT2_FONT_VECTOR", 2},
    {"VFT2_FONT_TRUETYPE", 3},
    // Menu types and states (MENUEX).
    {"MFT_STRING", 0},
    {"MFT_BITMAP", 4},
    {"MFT_MENUBARBREAK", 0x20},
    {"MFT_MENUBREAK", 0x40},
    {"MFT_OWNERDRAW", 0x100},
    {"MFT_RADIOCHECK", 0x200},
    {"MFT_SEPARATOR", 0x800},
    {"MFT_RIGHTORDER", 0x2000},
    {"MFT_RIGHTJUSTIFY", 0x4000},
    {"MFS_GRAYED", 3},
    {"MFS_DISABLED", 3},
    {"MFS_CHECKED", 8},
    {"MFS_HILITE", 0x80},
    {"MFS_ENABLED", 0},
    {"MFS_UNCHECKED", 0},
    {"MFS_UNHILITE", 0},
    {"MFS_DEFAULT", 0x1000},
    // The standard dialogs' dialog ids.
    {"FILEOPENORD", 1536},
    {"MULTIFILEOPENORD", 1537},
    {"PRINTDLGORD", 1538},
    {"PRNSETUPDLGORD", 1539},
    {"FINDDLGORD", 1540},
    {"REPLACEDLGORD", 1541},
    {"FONTDLGORD", 1542},
    {"FORMATDLGORD31", 1543},
    {"FORMATDLGORD30", 1544},
    // Dialog box command ids.
    {"IDOK", 1},
    {"IDCANCEL", 2},
    {"IDABORT", 3},
    {"IDRETRY", 4},
    {"IDIGNORE", 5},
    {"IDYES", 6},
    {"IDNO", 7},
    {"IDC_STATIC", -1},
    // Virtual keys.
    {"VK_LBUTTON", 0x01},
    {"VK_RBUTTON", 0x02},
    {"VK_CANCEL", 0x03},
    {"VK_MBUTTON", 0x04},
    {"VK_BACK", 0x08},
    {"VK_TAB", 0x09},
    {"VK_CLEAR", 0x0C},
    {"VK_RETURN", 0x0D},
    {"VK_SHIFT", 0x10},
    {"VK_CONTROL", 0x11},
    {"VK_MENU", 0x12},
    {"VK_PAUSE", 0x13},
    {"VK_CAPITAL", 0x14},
    {"VK_ESCAPE", 0x1B},
    {"VK_SPACE", 0x20},
    {"VK_PRIOR", 0x21},
    {"VK_NEXT", 0x22},
    {"VK_END", 0x23},
    {"VK_HOME", 0x24},
    {"VK_LEFT", 0x25},
    {"VK_UP", 0x26},
    {"VK_RIGHT", 0x27},
    {"VK_DOWN", 0x28},
    {"VK_SELECT", 0x29},
    {"VK_PRINT", 0x2A},
    {"VK_EXECUTE", 0x2B},
    {"VK_SNAPSHOT", 0x2C},
    {"VK_INSERT", 0x2D},
    {"VK_DELETE", 0x2E},
    {"VK_HELP", 0x2F},
    {"VK_NUMPAD0", 0x60},
    {"VK_NUMPAD1", 0x61},
    {"VK_NUMPAD2", 0x62},
    {"VK_NUMPAD3", 0x63},
    {"VK_NUMPAD4", 0x64},
    {"VK_NUMPAD5", 0x65},
    {"VK_NUMPAD6", 0x66},
    {"VK_NUMPAD7", 0x67},
    {"VK_NUMPAD8", 0x68},
    {"VK_NUMPAD9", 0x69},
    {"VK_MULTIPLY", 0x6A},
    {"VK_ADD", 0x6B},
    {"VK_SEPARATOR", 0x6C},
    {"VK_SUBTRACT", 0x6D},
    {"VK_DECIMAL", 0x6E},
    {"VK_DIVIDE", 0x6F},
    {"VK_F1", 0x70},
    {"VK_F2", 0x71},
    {"VK_F3", 0x72},
    {"VK_F4", 0x73},
    {"VK_F5", 0x74},
    {"VK_F6", 0x75},
    {"VK_F7", 0x76},
    {"VK_F8", 0x77},
    {"VK_F9", 0x78},
    {"VK_F10", 0x79},
    {"VK_F11", 0x7A},
    {"VK_F12", 0x7B},
    {"VK_F13", 0x7C},
    {"VK_F14", 0x7D},
    {"VK_F15", 0x7E},
    {"VK_F16", 0x7F},
    {"VK_NUMLOCK", 0x90},
    {"VK_SCROLL", 0x91},
};

// Built-in definitions that are more than a number: class names, TEXT() and
// the language and resource macros.
constexpr std::string_view kPrelude = R"(
#define TEXT(s) s
#define _T(s) s
#define _TEXT(s) s
#define MAKELANGID(p, s) ((((unsigned short)(s)) << 10) | (unsigned short)(p))
#define MAKEINTRESOURCE(i) i
#define WC_BUTTON "Button"
#define WC_EDIT "Edit"
#define WC_STATIC "Static"
#define WC_LISTBOX "ListBox"
#define WC_COMBOBOX "ComboBox"
#define WC_SCROLLBAR "ScrollBar"
#define WC_LISTVIEW "SysListView32"
#define WC_TREEVIEW "SysTreeView32"
#define WC_TABCONTROL "SysTabControl32"
#define WC_HEADER "SysHeader32"
#define WC_IPADDRESS "SysIPAddress32"
#define WC_COMBOBOXEX "ComboBoxEx32"
#define WC_LINK "SysLink"
#define UPDOWN_CLASS "msctls_updown32"
#define TRACKBAR_CLASS "msctls_trackbar32"
#define PROGRESS_CLASS "msctls_progress32"
#define HOTKEY_CLASS "msctls_hotkey32"
#define ANIMATE_CLASS "SysAnimate32"
#define STATUSCLASSNAME "msctls_statusbar32"
#define TOOLBARCLASSNAME "ToolbarWindow32"
#define TOOLTIPS_CLASS "tooltips_class32"
#define DATETIMEPICK_CLASS "SysDateTimePick32"
#define MONTHCAL_CLASS "SysMonthCal32"
#define RICHEDIT_CLASS10A "RICHEDIT"
#define RICHEDIT_CLASSA "RichEdit20A"
#define RICHEDIT_CLASS "RichEdit20A"
)";

// Names only, without directories, because is_builtin_header strips the path before comparing. An
// entry here carries no text of its own: what these headers would define has to be in kConstants,
// kPrelude or the embedded afxres.h. Some entries are .rc scripts, which are recognised in the
// same way. The script afxres.rc is not in this list, since builtin_script answers for it and does
// have text to give.
constexpr std::string_view kHeaders[] = {
    "windows.h",   "winres.h",    "afxres.h",    "winuser.h",  "windef.h",  "wingdi.h",
    "winbase.h",   "winnt.h",     "dlgs.h",      "commctrl.h", "winver.h",  "ver.h",
    "winresrc.h",  "richedit.h",  "commdlg.h",   "windowsx.h", "tchar.h",   "shellapi.h",
    "winnls.h",    "prsht.h",     "verrsrc.h",   "winerror.h", "afxwin.h",  "sdkddkver.h",
    "afxprint.rc", "afxolecl.rc", "afxolesv.rc", "afxdb.rc",   "afxctl.rc",
};

// Makes the token by hand, without the scanner. Callers pass zero or a positive value, because a
// minus sign is a separate token in a macro body; add_number takes care of that split.
Token number_token(std::int64_t value) {
    Token t;
    t.kind = TokenKind::Number;
    // Keeps the low 32 bits, which is enough for the largest table values: 0xFEEF04BD fits
    // unsigned but would be negative as a signed 32-bit number. The parameter is 64 bits wide so
    // that such a value arrives positive.
    t.value = static_cast<std::uint32_t>(value);
    // The text is always decimal, whatever base the table used: WINVER, written 0x030A, gets the
    // text 778.
    t.text = std::to_string(value);
    return t;
}

// Used for the parentheses and the minus sign around a negative constant; the text is the only
// thing that tells one punctuation token from another here.
Token punct_token(std::string_view text) {
    Token t;
    t.kind = TokenKind::Punct;
    t.text = text;
    return t;
}

// Stores a macro whose body is already a list of tokens, so these constants never pass through the
// scanner or parse_macro_definition. A value of zero or more gives a body of one number token, and
// a negative value gives four tokens. It suits constants without parameters only; function-like
// macros such as MAKELANGID come from the prelude text instead.
void add_number(std::unordered_map<std::string, Macro>& macros, const std::string& name,
                std::int64_t value) {
    Macro m;
    if (value < 0) {
        // For IDC_STATIC the value -1 becomes the four tokens ( - 1 ). The parentheses keep the
        // sign with its number wherever the macro is expanded, so an expression such as 5 -
        // IDC_STATIC is read as 5 - (-1), which is 6.
        m.body = {punct_token("("), punct_token("-"), number_token(-value), punct_token(")")};
    } else {
        m.body = {number_token(value)};
    }
    // Set for both forms, so a negative constant with its four tokens is marked in the same way as
    // a single number.
    m.plain = true;
    // emplace leaves an existing entry alone, so among numbers the first definition wins. This
    // differs from the text pass in make_builtins, which assigns and lets the last definition win.
    macros.emplace(name, std::move(m));
}

// The order of the steps settles which definition survives when a name occurs twice. Table
// constants go in first, then the numbered control ids, then the prelude, and last the embedded
// afxres.h. The first two groups never replace anything, while the two texts replace whatever they
// redefine, so afxres.h has the final word. An exception from a bad definition leaves the function
// without a table.
std::unordered_map<std::string, Macro> make_builtins() {
    std::unordered_map<std::string, Macro> macros;
    for (const BuiltinConstant& c : kConstants) {
        add_number(macros, std::string(c.name), c.value);
    }
    // The control ids of the standard dialogs: psh1, chx1, rad1, ... stc32.
    struct Range {
        // The letters before the number; the numbers appended to them start at 1, not 0.
        const char* prefix;
        // first is the id of the member numbered 1, and count is how many consecutive ids follow
        // from there, itself included.
        int first, count;
    };
    for (Range r : {Range{"psh", 0x400, 16}, Range{"chx", 0x410, 16}, Range{"rad", 0x420, 16},
                    Range{"grp", 0x430, 4}, Range{"frm", 0x434, 4}, Range{"rct", 0x438, 4},
                    Range{"ico", 0x43C, 4}, Range{"stc", 0x440, 32}, Range{"lst", 0x460, 16},
                    Range{"cmb", 0x470, 16}, Range{"edt", 0x480, 16}, Range{"scr", 0x490, 8},
                    Range{"ctl", 0x4A0, 1}}) {
        // The name counts from 1 while the id counts from first, hence i + 1 beside first + i. For
        // stc, with first 0x440 and count 32, this yields stc1 = 0x440 up to stc32 = 0x45F, right
        // below lst1 at 0x460. The ranges do not overlap, so a change to one count must leave the
        // start of the next range free.
        for (int i = 0; i < r.count; ++i) {
            add_number(macros, r.prefix + std::to_string(i + 1), r.first + i);
        }
    }
    // An alias for an id the loop has already made: psh15 is 0x400 + 14 = 0x40E as well.
    add_number(macros, "pshHelp", 0x40E);
    // The two bounds take in all the ranges above: ctlFirst equals psh1, and ctlLast lies beyond
    // ctl1 at 0x4A0, the highest id the loop makes.
    add_number(macros, "ctlFirst", 0x400);
    add_number(macros, "ctlLast", 0x4FF);
    // Passed to the scanner of each text; it is local, so nothing in the finished table may depend
    // on it after the return.
    FileTable files;
    // Both texts take the same path: tokens are gathered up to a Newline, then the line is
    // examined as a whole. The loop does not evaluate conditionals, so a #define inside an #if
    // block would be taken whichever way the condition goes. A line is examined only when its
    // Newline token arrives, so a definition at the very end of a text needs one after it.
    for (std::string_view text : {kPrelude, std::string_view(kAfxResHeader)}) {
        Scanner scanner(text, 0, files);
        std::vector<Token> line;
        for (Token t = scanner.next(); t.kind != TokenKind::End; t = scanner.next()) {
            if (t.kind != TokenKind::Newline) {
                // The token may be moved from because the loop step assigns a fresh one to t
                // before it is read again.
                line.push_back(std::move(t));
                continue;
            }
            // "#" "define" NAME ...; the header's other lines (#pragma once) say nothing here.
            if (line.size() >= 3 && line[1].text == "define") {
                // Index 2 is where the macro's name stands, after the # and the word define, and
                // parsing starts there. A line of exactly three tokens, such as a bare include
                // guard, is still a definition. Assignment through the index operator replaces an
                // earlier macro, so a constant in kConstants loses to a #define of the same name
                // in either text.
                macros[line[2].text] =
                    parse_macro_definition(line, 2, [](Loc, const std::string& m) {
                        // The texts belong to the program and not to the user's script, so a
                        // definition that does not parse is a programming error and is thrown as
                        // logic_error, separate from the errors a script can cause. The location
                        // is dropped, and only the parser's message is passed on.
                        throw std::logic_error("built-in definition: " + m);
                    });
            }
            // Runs for skipped lines as well as for definitions; otherwise the tokens of one line
            // would run on into the next.
            line.clear();
        }
    }
    return macros;
}

} // namespace

// Returns a reference to the one shared table, valid until the program ends. It is const, so a
// caller that wants to add or remove definitions has to work on its own copy.
const std::unordered_map<std::string, Macro>& builtin_macros() {
    // Built on the first call, and the language guarantees that this happens once even when
    // several threads arrive together. If make_builtins throws, the variable stays uninitialised
    // and the next call tries again.
    static const std::unordered_map<std::string, Macro> macros = make_builtins();
    return macros;
}

namespace {

// Accepts both slash styles, even mixed in one path: inc\mfc/afxres.h gives afxres.h. The result
// is a view into the argument and not a copy, so it must not outlive the characters passed in.
std::string_view base_name(std::string_view name) {
    std::size_t slash = name.find_last_of("/\\");
    // Without a separator the whole name is returned. A name that ends in a separator gives an
    // empty view, since substr may start exactly at the end.
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

} // namespace

// Only the last path component counts, so sdk/include/windows.h is recognised just like windows.h,
// and so is a file in the script's own folders that shares a listed name. No file is looked for on
// disk. The list is searched from start to end, which is cheap enough for its few dozen entries.
bool is_builtin_header(std::string_view name) {
    name = base_name(name);
    return std::any_of(std::begin(kHeaders), std::end(kHeaders),
                       [&](std::string_view header) { return same_letters(header, name); });
}

// Answers for one script, again ignoring any directory in front of it. For every other name the
// view is empty, which is how a caller tells that there is no built-in text. The text returned is
// static, so the view stays valid after the name that was passed in is gone.
std::string_view builtin_script(std::string_view name) {
    return same_letters(base_name(name), "afxres.rc") ? std::string_view(kAfxResScript)
                                                      : std::string_view();
}

} // namespace corvane::rc16
