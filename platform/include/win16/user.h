// USER: window classes and windows, messages and the queue, hooks, input,
// focus and activation, timers, the paint cycle, the caret, cursors, system
// metrics and colours, rectangles.
//
// Sections:
//   1. Procedures and structures  WNDPROC, HOOKPROC, MSG, WNDCLASS, CREATESTRUCT,
//                                 PAINTSTRUCT, WINDOWPOS, NCCALCSIZE_PARAMS, MINMAXINFO
//   2. Messages                   WM_* and their parameter values (WA_*, MA_*, SIZE_*, HT*, SC_*)
//   3. Styles                     WS_*, WS_EX_*, CS_*
//   4. Window functions           classes, creation, tree, position and Z-order (SW_*,
//                                 SWP_*, HWND_*, GW_*), long and word values (GWL_*, GWW_*,
//                                 GCW_*), properties
//   5. Message functions          queue, send and post, hooks (WH_*, HC_*, MSGF_*), timers
//   6. Input                      VK_*, MK_*, key state, focus, activation, capture, cursors
//   7. Painting                   update regions, DCs, the caret
//   8. System metrics and colours SM_*, COLOR_*
//   9. Rectangles and points
//  10. Characters              case and kind in the ANSI code page, ANSI and OEM
//
// Every handle is validated: a null, stale or foreign one gives the classic
// failure result (0, FALSE or null) and touches nothing.
#pragma once

#include "win16/types.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---------------------------------------------------------------------------
// 1. Procedures and structures
// ---------------------------------------------------------------------------

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef LRESULT(CALLBACK* HOOKPROC)(int code, WPARAM wParam, LPARAM lParam);
typedef BOOL(CALLBACK* WNDENUMPROC)(HWND, LPARAM);
typedef void(CALLBACK* TIMERPROC)(HWND, UINT msg, UINT id, DWORD time);
// GrayString's output function: draws lpData's nCount characters (or whatever
// lpData describes) at (0, 0) of a monochrome DC; FALSE stops GrayString.
typedef BOOL(CALLBACK* GRAYSTRINGPROC)(HDC, LPARAM lpData, int nCount);

typedef struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG;
typedef MSG FAR* LPMSG;

typedef struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    // A brush, or a system colour index + 1: (HBRUSH)(COLOR_WINDOW + 1).
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
} WNDCLASS;
typedef WNDCLASS FAR* LPWNDCLASS;

typedef struct CREATESTRUCT {
    void FAR* lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
} CREATESTRUCT;
typedef CREATESTRUCT FAR* LPCREATESTRUCT;

typedef struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase; // TRUE: the background was not erased by WM_ERASEBKGND
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[16];
} PAINTSTRUCT;
typedef PAINTSTRUCT FAR* LPPAINTSTRUCT;

typedef struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
} WINDOWPOS;
typedef WINDOWPOS FAR* LPWINDOWPOS;

// WM_NCCALCSIZE: rgrc[0] comes in as the window rectangle (parent coordinates)
// and goes out as the client rectangle.
typedef struct NCCALCSIZE_PARAMS {
    RECT rgrc[3];
    WINDOWPOS FAR* lppos;
} NCCALCSIZE_PARAMS;

typedef struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
} MINMAXINFO;

// ---------------------------------------------------------------------------
// 2. Messages
// ---------------------------------------------------------------------------

#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUERYENDSESSION 0x0011
#define WM_QUIT 0x0012
#define WM_QUERYOPEN 0x0013
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_ENDSESSION 0x0016
#define WM_SHOWWINDOW 0x0018
#define WM_WININICHANGE 0x001A
#define WM_ACTIVATEAPP 0x001C
#define WM_FONTCHANGE 0x001D
#define WM_CANCELMODE 0x001F
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_CHILDACTIVATE 0x0022
#define WM_GETMINMAXINFO 0x0024
#define WM_PAINTICON 0x0026
#define WM_ICONERASEBKGND 0x0027
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_QUERYDRAGICON 0x0037
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCLBUTTONDBLCLK 0x00A3
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCRBUTTONUP 0x00A5
#define WM_NCRBUTTONDBLCLK 0x00A6
#define WM_NCMBUTTONDOWN 0x00A7
#define WM_NCMBUTTONUP 0x00A8
#define WM_NCMBUTTONDBLCLK 0x00A9
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_DEADCHAR 0x0103
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_SYSDEADCHAR 0x0107
#define WM_KEYLAST 0x0108
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_SYSTIMER 0x0118
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSELAST 0x0209
#define WM_PARENTNOTIFY 0x0210
#define WM_ENTERMENULOOP 0x0211
#define WM_EXITMENULOOP 0x0212
#define WM_ENTERSIZEMOVE 0x0231
#define WM_EXITSIZEMOVE 0x0232
#define WM_USER 0x0400

// WM_ACTIVATE: wParam the state, LOWORD(lParam) the other window, HIWORD(lParam) minimised.
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

// WM_MOUSEACTIVATE answers.
#define MA_ACTIVATE 1
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3

// WM_SIZE wParam.
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2
#define SIZENORMAL SIZE_RESTORED
#define SIZEICONIC SIZE_MINIMIZED
#define SIZEFULLSCREEN SIZE_MAXIMIZED

// WM_SHOWWINDOW lParam when the show comes from the owner.
#define SW_PARENTCLOSING 1
#define SW_PARENTOPENING 3

// WM_NCHITTEST answers.
#define HTERROR (-2)
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTGROWBOX 4
#define HTSIZE HTGROWBOX
#define HTMENU 5
#define HTHSCROLL 6
#define HTVSCROLL 7
#define HTMINBUTTON 8
#define HTREDUCE HTMINBUTTON
#define HTMAXBUTTON 9
#define HTZOOM HTMAXBUTTON
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTBORDER 18

// WM_SYSCOMMAND wParam (the low four bits are the system's own).
#define SC_SIZE 0xF000
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_ICON SC_MINIMIZE
#define SC_MAXIMIZE 0xF030
#define SC_ZOOM SC_MAXIMIZE
#define SC_NEXTWINDOW 0xF040
#define SC_PREVWINDOW 0xF050
#define SC_CLOSE 0xF060
#define SC_VSCROLL 0xF070
#define SC_HSCROLL 0xF080
#define SC_MOUSEMENU 0xF090
#define SC_KEYMENU 0xF100
#define SC_RESTORE 0xF120
#define SC_TASKLIST 0xF130

// ---------------------------------------------------------------------------
// 3. Styles
// ---------------------------------------------------------------------------

#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_TILED WS_OVERLAPPED
#define WS_ICONIC WS_MINIMIZE
#define WS_SIZEBOX WS_THICKFRAME
#define WS_OVERLAPPEDWINDOW                                                                        \
    (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_CHILDWINDOW WS_CHILD
#define WS_TILEDWINDOW WS_OVERLAPPEDWINDOW

#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_ACCEPTFILES 0x00000010L
#define WS_EX_TRANSPARENT 0x00000020L

#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_KEYCVTWINDOW 0x0004
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOKEYCVT 0x0100
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_BYTEALIGNCLIENT 0x1000
#define CS_BYTEALIGNWINDOW 0x2000
#define CS_GLOBALCLASS 0x4000

// ---------------------------------------------------------------------------
// 4. Window functions
// ---------------------------------------------------------------------------

// x or cx of an overlapped window: let the system choose.
#define CW_USEDEFAULT ((int)(SHORT)0x8000)

ATOM WINAPI RegisterClass(const WNDCLASS FAR* lpwc);
// Fails while windows of the class exist.
BOOL WINAPI UnregisterClass(LPCSTR lpszClassName, HINSTANCE hinst);
BOOL WINAPI GetClassInfo(HINSTANCE hinst, LPCSTR lpszClassName, WNDCLASS FAR* lpwc);
int WINAPI GetClassName(HWND hwnd, LPSTR lpszClassName, int cchClassName);

// For a child window hmenu is its id: (HMENU)id.
HWND WINAPI CreateWindow(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                         int cx, int cy, HWND hwndParent, HMENU hmenu, HINSTANCE hinst,
                         void FAR* lpvCreateParams);
HWND WINAPI CreateWindowEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName,
                           DWORD dwStyle, int x, int y, int cx, int cy, HWND hwndParent,
                           HMENU hmenu, HINSTANCE hinst, void FAR* lpvCreateParams);
BOOL WINAPI DestroyWindow(HWND hwnd);

LRESULT WINAPI DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI CallWindowProc(WNDPROC wndprc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9

// TRUE when the window was visible before.
BOOL WINAPI ShowWindow(HWND hwnd, int nCmdShow);
// Minimises the window (SW_MINIMIZE); FALSE for a bad handle.
BOOL WINAPI CloseWindow(HWND hwnd);
// Restores a minimised window as it was (SW_RESTORE); FALSE when it is not minimised.
BOOL WINAPI OpenIcon(HWND hwnd);
// Lays the minimised children of hwnd (the desktop: the minimised top-level
// windows) in rows of icon slots from its bottom left; answers the height of
// a row, 0 when there are no icons.
UINT WINAPI ArrangeIconicWindows(HWND hwnd);
// Shows or hides the top-level windows hwnd owns: FALSE hides the visible
// ones, TRUE shows again those it hid.
BOOL WINAPI ShowOwnedPopups(HWND hwnd, BOOL fShow);
// Parent client coordinates for a child, screen coordinates otherwise.
BOOL WINAPI MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL fRepaint);

#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_DRAWFRAME SWP_FRAMECHANGED
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOCOPYBITS 0x0100
#define SWP_NOOWNERZORDER 0x0200
#define SWP_NOREPOSITION SWP_NOOWNERZORDER

// hwndInsertAfter of SetWindowPos: the top or bottom of the siblings, or the
// window behind which hwnd goes.
#define HWND_TOP ((HWND)(WORD)0)
#define HWND_BOTTOM ((HWND)(WORD)1)
#define HWND_TOPMOST ((HWND)(WORD)0xFFFF)
#define HWND_NOTOPMOST ((HWND)(WORD)0xFFFE)

BOOL WINAPI SetWindowPos(HWND hwnd, HWND hwndInsertAfter, int x, int y, int cx, int cy,
                         UINT fuFlags);
void WINAPI BringWindowToTop(HWND hwnd);
// Several windows moved at once: BeginDeferWindowPos makes a list (room for
// nNumWindows to start with, a negative number fails), each DeferWindowPos
// adds one window of the same parent with SetWindowPos's arguments (a window
// given twice keeps one entry, the later values over the earlier ones) and
// answers the list's handle, which may differ from the one given; null for a
// bad list or window, and the list is then gone. EndDeferWindowPos applies
// the entries as SetWindowPos would in their order and frees the list; FALSE
// for a bad list or when a window could not be moved.
typedef HANDLE HDWP;
HDWP WINAPI BeginDeferWindowPos(int nNumWindows);
HDWP WINAPI DeferWindowPos(HDWP hdwp, HWND hwnd, HWND hwndInsertAfter, int x, int y, int cx,
                           int cy, UINT fuFlags);
BOOL WINAPI EndDeferWindowPos(HDWP hdwp);
// TRUE when the window was disabled before.
BOOL WINAPI EnableWindow(HWND hwnd, BOOL fEnable);
BOOL WINAPI IsWindow(HWND hwnd);
BOOL WINAPI IsWindowVisible(HWND hwnd); // it and all its ancestors
BOOL WINAPI IsWindowEnabled(HWND hwnd);
BOOL WINAPI IsChild(HWND hwndParent, HWND hwnd); // any descendant
BOOL WINAPI IsIconic(HWND hwnd);
BOOL WINAPI IsZoomed(HWND hwnd);
BOOL WINAPI FlashWindow(HWND hwnd, BOOL fInvert);

void WINAPI SetWindowText(HWND hwnd, LPCSTR lpsz);
int WINAPI GetWindowText(HWND hwnd, LPSTR lpsz, int cbMax);
int WINAPI GetWindowTextLength(HWND hwnd);

// Window rectangle in screen coordinates; client rectangle from (0, 0).
void WINAPI GetWindowRect(HWND hwnd, RECT FAR* lprc);
void WINAPI GetClientRect(HWND hwnd, RECT FAR* lprc);
void WINAPI ClientToScreen(HWND hwnd, POINT FAR* lppt);
void WINAPI ScreenToClient(HWND hwnd, POINT FAR* lppt);
// From hwndFrom's client coordinates to hwndTo's; a null window means the screen.
void WINAPI MapWindowPoints(HWND hwndFrom, HWND hwndTo, POINT FAR* lppt, UINT cPoints);
// The window rectangle that gives the client rectangle *lprc.
void WINAPI AdjustWindowRect(RECT FAR* lprc, DWORD dwStyle, BOOL fMenu);
void WINAPI AdjustWindowRectEx(RECT FAR* lprc, DWORD dwStyle, BOOL fMenu, DWORD dwExStyle);

HWND WINAPI WindowFromPoint(POINT pt);
// The child of hwndParent under pt (hwndParent's client coordinates), hidden and
// disabled children included; hwndParent itself when none; null outside it.
HWND WINAPI ChildWindowFromPoint(HWND hwndParent, POINT pt);

#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

HWND WINAPI GetWindow(HWND hwnd, UINT fuRel);
HWND WINAPI GetNextWindow(HWND hwnd, UINT fuFlag);
HWND WINAPI GetTopWindow(HWND hwnd); // null: the topmost top-level window
HWND WINAPI GetParent(HWND hwnd);    // the parent of a child, the owner of a popup
HWND WINAPI SetParent(HWND hwndChild, HWND hwndNewParent);
HWND WINAPI GetDesktopWindow(void);
HWND WINAPI FindWindow(LPCSTR lpszClassName, LPCSTR lpszWindow);
HWND WINAPI GetDlgItem(HWND hwndDlg, int idControl);
int WINAPI GetDlgCtrlID(HWND hwnd);
HTASK WINAPI GetWindowTask(HWND hwnd);
// Of the windows hwnd owns, directly or through others, the one active last
// (while it lives); hwnd itself when it was active last or owns none.
HWND WINAPI GetLastActivePopup(HWND hwnd);

// Top-level windows from the topmost down.
BOOL WINAPI EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam);
BOOL WINAPI EnumTaskWindows(HTASK htask, WNDENUMPROC lpEnumFunc, LPARAM lParam);
// Every descendant, depth first: a child, then its own children, then its next sibling.
BOOL WINAPI EnumChildWindows(HWND hwndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam);

// Negative offsets of GetWindowWord and GetWindowLong; non-negative offsets
// address the window's extra bytes (cbWndExtra).
#define GWL_WNDPROC (-4)
#define GWW_HINSTANCE (-6)
#define GWW_HWNDPARENT (-8)
#define GWW_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)

// Negative offsets of GetClassWord and GetClassLong.
#define GCW_HBRBACKGROUND (-10)
#define GCW_HCURSOR (-12)
#define GCW_HICON (-14)
#define GCW_HMODULE (-16)
#define GCW_CBWNDEXTRA (-18)
#define GCW_CBCLSEXTRA (-20)
#define GCL_WNDPROC (-24)
#define GCW_STYLE (-26)

WORD WINAPI GetWindowWord(HWND hwnd, int nOffset);
WORD WINAPI SetWindowWord(HWND hwnd, int nOffset, WORD nVal);
// Pointer-sized, so a window procedure (GWL_WNDPROC) and a pointer kept in the
// extra bytes survive the round trip; other values are LONGs.
LONG_PTR WINAPI GetWindowLong(HWND hwnd, int nOffset);
LONG_PTR WINAPI SetWindowLong(HWND hwnd, int nOffset, LONG_PTR nVal);
WORD WINAPI GetClassWord(HWND hwnd, int nOffset);
WORD WINAPI SetClassWord(HWND hwnd, int nOffset, WORD nVal);
LONG_PTR WINAPI GetClassLong(HWND hwnd, int nOffset);
LONG_PTR WINAPI SetClassLong(HWND hwnd, int nOffset, LONG_PTR nVal);

// A property's name is a text or an atom (MAKEINTATOM, with KERNEL's atoms).
BOOL WINAPI SetProp(HWND hwnd, LPCSTR lpsz, HANDLE hData);
HANDLE WINAPI GetProp(HWND hwnd, LPCSTR lpsz);
HANDLE WINAPI RemoveProp(HWND hwnd, LPCSTR lpsz);
// Calls lpEnumFunc with each property of the window, newest first: its name
// as given (an atom as MAKEINTATOM) and its handle, until it answers FALSE.
// Answers what it last answered, -1 when there was no property to give.
typedef BOOL(CALLBACK* PROPENUMPROC)(HWND, LPCSTR, HANDLE);
int WINAPI EnumProps(HWND hwnd, PROPENUMPROC lpEnumFunc);

// ---------------------------------------------------------------------------
// 5. Message functions
// ---------------------------------------------------------------------------

LRESULT WINAPI SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL WINAPI PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL WINAPI PostAppMessage(HTASK htask, UINT msg, WPARAM wParam, LPARAM lParam);
void WINAPI PostQuitMessage(int nExitCode);
// FALSE for WM_QUIT, TRUE otherwise. Keyboard hooks run here, before the
// message is returned; a key they consume is never returned.
BOOL WINAPI GetMessage(MSG FAR* lpmsg, HWND hwnd, UINT uMsgFilterMin, UINT uMsgFilterMax);

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

BOOL WINAPI PeekMessage(MSG FAR* lpmsg, HWND hwnd, UINT uFilterFirst, UINT uFilterLast,
                        UINT fuRemove);
void WINAPI WaitMessage(void);
// Posts WM_CHAR (WM_SYSCHAR with Alt) for a key press that makes a character.
BOOL WINAPI TranslateMessage(const MSG FAR* lpmsg);
LRESULT WINAPI DispatchMessage(const MSG FAR* lpmsg);
BOOL WINAPI InSendMessage(void);
// Inside a message sent by SendMessage: answers it early where another task
// waits for the answer. The one task here never waits, so nothing is answered
// and the result is InSendMessage's.
BOOL WINAPI ReplyMessage(LRESULT lResult);
BOOL WINAPI GetInputState(void);

// GetQueueStatus: high word what kinds are in the queue, low word those that
// arrived since the last GetQueueStatus, GetMessage or PeekMessage and are
// still there; both only of the kinds asked.
#define QS_KEY 0x0001
#define QS_MOUSEMOVE 0x0002
#define QS_MOUSEBUTTON 0x0004
#define QS_MOUSE (QS_MOUSEMOVE | QS_MOUSEBUTTON)
#define QS_POSTMESSAGE 0x0008
#define QS_TIMER 0x0010
#define QS_PAINT 0x0020
#define QS_SENDMESSAGE 0x0040
#define QS_ALLINPUT 0x007F
DWORD WINAPI GetQueueStatus(UINT flags);
DWORD WINAPI GetMessagePos(void); // screen MAKELONG(x, y) of the last message retrieved
LONG WINAPI GetMessageTime(void);
// 0xC000 upwards; the same number for the same name.
UINT WINAPI RegisterWindowMessage(LPCSTR lpsz);

#define WH_MSGFILTER (-1)
#define WH_JOURNALRECORD 0
#define WH_JOURNALPLAYBACK 1
#define WH_KEYBOARD 2
#define WH_GETMESSAGE 3
#define WH_CALLWNDPROC 4
#define WH_CBT 5
#define WH_SYSMSGFILTER 6
#define WH_MOUSE 7

#define HC_ACTION 0
#define HC_GETNEXT 1
#define HC_SKIP 2
#define HC_NOREMOVE 3
#define HC_NOREM HC_NOREMOVE

// The code of CallMsgFilter, telling the WH_MSGFILTER hook whose loop asks.
#define MSGF_DIALOGBOX 0
#define MSGF_MESSAGEBOX 1
#define MSGF_MENU 2
#define MSGF_MOVE 3
#define MSGF_SIZE 4
#define MSGF_SCROLLBAR 5

// WH_KEYBOARD: the procedure gets HC_ACTION (or HC_NOREMOVE for a peek that
// leaves the key queued), the virtual key and the key's flags as in
// WM_KEYDOWN's lParam; nonzero discards the key. WH_MSGFILTER: the code of
// CallMsgFilter and the MSG's address in lParam. Only the application's own
// task (or a null task) is accepted; other kinds give null.
HHOOK WINAPI SetWindowsHookEx(int idHook, HOOKPROC hkprc, HINSTANCE hinst, HTASK htask);
BOOL WINAPI UnhookWindowsHookEx(HHOOK hhook);
LRESULT WINAPI CallNextHookEx(HHOOK hhook, int nCode, WPARAM wParam, LPARAM lParam);
// The older calls on the same hooks: SetWindowsHook installs one for the
// task and answers its handle, which the procedure keeps and hands to
// DefHookProc to pass the call on to the hook installed before it;
// UnhookWindowsHook removes the newest hook of that kind and procedure.
HHOOK WINAPI SetWindowsHook(int idHook, HOOKPROC hkprc);
BOOL WINAPI UnhookWindowsHook(int idHook, HOOKPROC hkprc);
LRESULT WINAPI DefHookProc(int code, WPARAM wParam, LPARAM lParam, HHOOK FAR* lphhook);
// TRUE when a WH_MSGFILTER hook took the message.
BOOL WINAPI CallMsgFilter(MSG FAR* lpmsg, int nCode);

// A timer of a window posts WM_TIMER (wParam the id) when due, or calls
// tmprc when given. Without a window the answer is a new id. 0 on failure.
UINT WINAPI SetTimer(HWND hwnd, UINT idTimer, UINT uTimeout, TIMERPROC tmprc);
BOOL WINAPI KillTimer(HWND hwnd, UINT idTimer);
// The same for WM_SYSTIMER, apart from the WM_TIMER ones (an id may be both);
// a window is needed.
UINT WINAPI SetSystemTimer(HWND hwnd, UINT idTimer, UINT uTimeout, TIMERPROC tmprc);
BOOL WINAPI KillSystemTimer(HWND hwnd, UINT idTimer);
// Milliseconds since the platform started (a virtual clock under a script).
DWORD WINAPI GetTickCount(void);
DWORD WINAPI GetCurrentTime(void);

// ---------------------------------------------------------------------------
// 6. Input
// ---------------------------------------------------------------------------

#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SELECT 0x29
#define VK_PRINT 0x2A
#define VK_EXECUTE 0x2B
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_HELP 0x2F
// '0'..'9' and 'A'..'Z' are their own codes.
#define VK_NUMPAD0 0x60
#define VK_NUMPAD1 0x61
#define VK_NUMPAD2 0x62
#define VK_NUMPAD3 0x63
#define VK_NUMPAD4 0x64
#define VK_NUMPAD5 0x65
#define VK_NUMPAD6 0x66
#define VK_NUMPAD7 0x67
#define VK_NUMPAD8 0x68
#define VK_NUMPAD9 0x69
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
// US layout punctuation: ; = , - . / ` [ \ ] '
#define VK_OEM_1 0xBA
#define VK_OEM_PLUS 0xBB
#define VK_OEM_COMMA 0xBC
#define VK_OEM_MINUS 0xBD
#define VK_OEM_PERIOD 0xBE
#define VK_OEM_2 0xBF
#define VK_OEM_3 0xC0
#define VK_OEM_4 0xDB
#define VK_OEM_5 0xDC
#define VK_OEM_6 0xDD
#define VK_OEM_7 0xDE

// Key flags of mouse messages (wParam).
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

// The key's state as the messages retrieved so far left it: negative (0x8000
// and every high bit set) while down, bit 0 toggled (Caps Lock on).
SHORT WINAPI GetKeyState(int vkey);
// The key's state now, whatever the queue holds; bit 0 set when it was
// pressed since the last call.
SHORT WINAPI GetAsyncKeyState(int vkey);
// 256 bytes: 0x80 down, 0x01 toggled.
void WINAPI GetKeyboardState(BYTE FAR* lpbKeyState);
void WINAPI SetKeyboardState(BYTE FAR* lpbKeyState);
// MAPVK: 0 virtual key to scan code, 1 scan code to virtual key, 2 virtual key to character.
UINT WINAPI MapVirtualKey(UINT uKeyCode, UINT fuMapType);
// The key for a character: virtual key in the low byte, shift state (1 Shift,
// 2 Ctrl) in the high byte; -1 (0xFFFF) when no key makes it.
UINT WINAPI VkKeyScan(UINT uChar);
// The character a key press makes on the US layout given a keyboard state (as
// GetKeyboardState fills it), as TranslateMessage would make it: 1 and the
// character in lpChar's low byte, 0 for none or for a key going up (bit 15 of
// uScanCode).
int WINAPI ToAscii(UINT uVirtKey, UINT uScanCode, BYTE FAR* lpbKeyState, DWORD FAR* lpChar,
                   UINT uFlags);
// The name of the key in a key message's lParam (scan code, extended bit 24;
// bit 25 set: left and right Shift, Ctrl and Alt alike): "Enter", "Shift",
// "Right Ctrl", "F1", "Num 7", "Home", "A". Copies at most nSize - 1
// characters and a terminating zero; answers how many, 0 for an unknown key.
int WINAPI GetKeyNameText(LONG lParam, LPSTR lpszBuffer, int cbMaxKey);

// Both answer the window that had it before (or null).
HWND WINAPI SetFocus(HWND hwnd);
HWND WINAPI GetFocus(void);
HWND WINAPI SetActiveWindow(HWND hwnd);
HWND WINAPI GetActiveWindow(void);
HWND WINAPI SetCapture(HWND hwnd);
void WINAPI ReleaseCapture(void);
HWND WINAPI GetCapture(void);

// Counted (the window tree reports the count) and sounded where the host can.
void WINAPI MessageBeep(UINT uAlert);

// Help: no help viewer exists, so every request answers FALSE (help not
// available), except HELP_QUIT, which has nothing to close and succeeds.
#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
#define HELP_CONTENTS 0x0003
#define HELP_HELPONHELP 0x0004
#define HELP_SETINDEX 0x0005
#define HELP_SETCONTENTS 0x0005
#define HELP_CONTEXTPOPUP 0x0008
#define HELP_FORCEFILE 0x0009
#define HELP_KEY 0x0101
#define HELP_COMMAND 0x0102
#define HELP_PARTIALKEY 0x0105
#define HELP_MULTIKEY 0x0201
#define HELP_SETWINPOS 0x0203
BOOL WINAPI WinHelp(HWND hwnd, LPCSTR lpszHelpFile, UINT fuCommand, DWORD dwData);

#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZE MAKEINTRESOURCE(32640)
#define IDC_ICON MAKEINTRESOURCE(32641)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)

// The system cursors (null instance and an IDC_* name), or the application's
// own by name; null when there is no such cursor. The screen shows none.
HCURSOR WINAPI LoadCursor(HINSTANCE hinst, LPCSTR lpszCursor);
BOOL WINAPI DestroyCursor(HCURSOR hcur);
HCURSOR WINAPI SetCursor(HCURSOR hcur); // the previous cursor
HCURSOR WINAPI GetCursor(void);
int WINAPI ShowCursor(BOOL fShow);
void WINAPI GetCursorPos(POINT FAR* lppt);
void WINAPI SetCursorPos(int x, int y);
// Keeps the pointer inside the rectangle (screen coordinates, cut to the
// screen) for all mouse input, the host's, a script's and SetCursorPos; a
// pointer outside moves to its nearest point inside. Null frees it.
void WINAPI ClipCursor(const RECT FAR* lprc);
// ClipCursor's rectangle, or the screen while the pointer is free.
void WINAPI GetClipCursor(RECT FAR* lprc);
UINT WINAPI GetDoubleClickTime(void);
void WINAPI SetDoubleClickTime(UINT uInterval);
// From now on the left button's input is the right's and the other way
// round (fSwap TRUE), or each its own again; answers whether they were
// swapped before.
BOOL WINAPI SwapMouseButton(BOOL fSwap);

// ---------------------------------------------------------------------------
// 7. Painting
// ---------------------------------------------------------------------------

// Client coordinates; a null rectangle means the whole client area. With
// fErase the next BeginPaint sends WM_ERASEBKGND first.
void WINAPI InvalidateRect(HWND hwnd, const RECT FAR* lprc, BOOL fErase);
void WINAPI ValidateRect(HWND hwnd, const RECT FAR* lprc);
// The same with a region in client coordinates; a null region means the whole
// client area, a stale one does nothing.
void WINAPI InvalidateRgn(HWND hwnd, HRGN hrgn, BOOL fErase);
void WINAPI ValidateRgn(HWND hwnd, HRGN hrgn);
// Sends WM_PAINT at once when the window has anything to paint.
void WINAPI UpdateWindow(HWND hwnd);
// Invalidates or validates part of a window (hrgnUpdate, else lprcUpdate,
// else the whole client area; client coordinates; a null window is the
// desktop), then paints at once as the flags ask. Children are reached with
// RDW_ALLCHILDREN, never with RDW_NOCHILDREN, otherwise unless the window has
// WS_CLIPCHILDREN. RDW_FRAME repaints the window's frame (and the frames of
// children the area touches), RDW_INTERNALPAINT makes a WM_PAINT due even
// with nothing invalid. RDW_UPDATENOW sends what is due (WM_NCPAINT,
// WM_ERASEBKGND, WM_PAINT) now; RDW_ERASENOW all but WM_PAINT. FALSE for a
// bad window or region.
#define RDW_INVALIDATE 0x0001
#define RDW_INTERNALPAINT 0x0002
#define RDW_ERASE 0x0004
#define RDW_VALIDATE 0x0008
#define RDW_NOINTERNALPAINT 0x0010
#define RDW_NOERASE 0x0020
#define RDW_NOCHILDREN 0x0040
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200
#define RDW_FRAME 0x0400
#define RDW_NOFRAME 0x0800
BOOL WINAPI RedrawWindow(HWND hwnd, const RECT FAR* lprcUpdate, HRGN hrgnUpdate, UINT flags);
// FALSE (and an empty rectangle) when nothing is to be painted.
BOOL WINAPI GetUpdateRect(HWND hwnd, RECT FAR* lprc, BOOL fErase);
// The update region copied into hrgn (client coordinates); answers its kind
// (NULLREGION, SIMPLEREGION, COMPLEXREGION), ERROR for a bad window or region.
// fErase: a pending WM_ERASEBKGND is sent now.
int WINAPI GetUpdateRgn(HWND hwnd, HRGN hrgn, BOOL fErase);
// Takes the window's update region out of the DC's clip region, so that
// drawing leaves what WM_PAINT will paint anyway; answers the clip's kind.
int WINAPI ExcludeUpdateRgn(HDC hdc, HWND hwnd);
HDC WINAPI BeginPaint(HWND hwnd, PAINTSTRUCT FAR* lpps);
void WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT FAR* lpps);
// Client-area and whole-window DCs, clipped to what of the window is visible.
HDC WINAPI GetDC(HWND hwnd);
HDC WINAPI GetWindowDC(HWND hwnd);
int WINAPI ReleaseDC(HWND hwnd, HDC hdc);
// A DC of the client area (DCX_WINDOW: the whole window) clipped as the
// flags say rather than as the window's styles and class do (DCX_USESTYLE:
// as those do): DCX_CLIPCHILDREN takes out the children, DCX_CLIPSIBLINGS
// the siblings above, DCX_PARENTCLIP takes the parent's visible area;
// hrgnClip (screen coordinates, copied) is taken out with DCX_EXCLUDERGN or
// kept alone with DCX_INTERSECTRGN. A window with a DC of its own gets that
// one, as from GetDC, unless DCX_CACHE or DCX_WINDOW is given. Drawing into
// the window LockWindowUpdate locked goes nowhere unless
// DCX_LOCKWINDOWUPDATE is given. Null for a bad window or region.
#define DCX_WINDOW 0x00000001L
#define DCX_CACHE 0x00000002L
#define DCX_CLIPCHILDREN 0x00000008L
#define DCX_CLIPSIBLINGS 0x00000010L
#define DCX_PARENTCLIP 0x00000020L
#define DCX_EXCLUDERGN 0x00000040L
#define DCX_INTERSECTRGN 0x00000080L
#define DCX_LOCKWINDOWUPDATE 0x00000400L
#define DCX_USESTYLE 0x00010000L
HDC WINAPI GetDCEx(HWND hwnd, HRGN hrgnClip, DWORD flags);
// Holds back all drawing into one window and its children (their DCs draw
// nothing) until LockWindowUpdate(NULL), which repaints it whole. FALSE
// while another window is locked, or for a bad window.
BOOL WINAPI LockWindowUpdate(HWND hwndLock);
// Moves the client area's pixels (or lprcScroll's) by dx, dy within lprcClip
// and invalidates what was uncovered; child windows move with them when
// lprcScroll is null.
void WINAPI ScrollWindow(HWND hwnd, int dx, int dy, const RECT FAR* lprcScroll,
                         const RECT FAR* lprcClip);
// Moves the pixels of lprcScroll (null: all the DC may paint) by dx, dy in a
// window's DC (GetDC, GetWindowDC, BeginPaint); they land only inside
// lprcClip (null: anywhere the DC paints). What of the scrolled area nothing
// landed on, pixels that were hidden included, comes back in hrgnUpdate and
// lprcUpdate (logical coordinates; either may be null); nothing is
// invalidated. FALSE for any other DC or a bad region.
BOOL WINAPI ScrollDC(HDC hdc, int dx, int dy, const RECT FAR* lprcScroll, const RECT FAR* lprcClip,
                     HRGN hrgnUpdate, RECT FAR* lprcUpdate);

// Text with tabs: each tab moves to the next of the tab stops, pixels from
// nTabOrigin (GetTabbedTextExtent: from the string's start), in increasing
// order; past the last (or with none) every eight average characters, and a
// single stop is the distance between them all. Each run between tabs starts
// at its own position; an opaque background fills up to the run's tab stop.
// Returns width and height as MAKELONG, 0 on failure. A negative nCount takes
// the whole string.
LONG WINAPI TabbedTextOut(HDC hdc, int x, int y, LPCSTR lpString, int nCount, int nTabPositions,
                          const int FAR* lpnTabStopPositions, int nTabOrigin);
DWORD WINAPI GetTabbedTextExtent(HDC hdc, LPCSTR lpString, int nCount, int nTabPositions,
                                 const int FAR* lpnTabStopPositions);
// Draws grey, within nWidth x nHeight at (X, Y): the string lpData (nCount 0:
// its length) or what lpOutputFunc draws. A display with a solid grey
// (COLOR_GRAYTEXT not black) draws in that colour; without one, every other
// pixel in a checkerboard, in hbr (null: the DC's brush). A zero width or
// height is the string's extent. FALSE when the output function fails.
BOOL WINAPI GrayString(HDC hdc, HBRUSH hbr, GRAYSTRINGPROC lpOutputFunc, LPARAM lpData, int nCount,
                       int X, int Y, int nWidth, int nHeight);

// The caret belongs to one window at a time; it blinks by XOR while shown.
// A bitmap of (HBITMAP)1 makes a grey caret.
void WINAPI CreateCaret(HWND hwnd, HBITMAP hbmp, int nWidth, int nHeight);
void WINAPI DestroyCaret(void);
void WINAPI HideCaret(HWND hwnd);
void WINAPI ShowCaret(HWND hwnd);
void WINAPI SetCaretPos(int x, int y);
void WINAPI GetCaretPos(POINT FAR* lppt);
void WINAPI SetCaretBlinkTime(UINT uMSeconds);
UINT WINAPI GetCaretBlinkTime(void);

// ---------------------------------------------------------------------------
// 8. System metrics and colours
// ---------------------------------------------------------------------------

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CYKANJIWINDOW 18
#define SM_MOUSEPRESENT 19
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_DEBUG 22
#define SM_SWAPBUTTON 23
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXMINTRACK 34
#define SM_CYMINTRACK 35
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_CXICONSPACING 38
#define SM_CYICONSPACING 39
#define SM_MENUDROPALIGNMENT 40
#define SM_PENWINDOWS 41
#define SM_DBCSENABLED 42
#define SM_CMETRICS 43

int WINAPI GetSystemMetrics(int nIndex);

// SystemParametersInfo's actions. A GET fills what lpvParam points to (a BOOL
// or an int, SPI_GETMOUSE three ints, SPI_GETICONTITLELOGFONT a LOGFONT); a
// SET takes uParam (SPI_SETMOUSE: the three ints at lpvParam). Values agree
// with GetSystemMetrics and the calls that read them (double clicks, the
// buttons, icon spacing, MessageBeep). With SPIF_SENDWININICHANGE a change
// sends WM_WININICHANGE to the top-level windows. FALSE for an action not
// listed or a missing lpvParam.
#define SPI_GETBEEP 1
#define SPI_SETBEEP 2
#define SPI_GETMOUSE 3
#define SPI_SETMOUSE 4
#define SPI_GETBORDER 5
#define SPI_GETKEYBOARDSPEED 10
#define SPI_SETKEYBOARDSPEED 11
// lpvParam null: sets the spacing to uParam; else gets it.
#define SPI_ICONHORIZONTALSPACING 13
#define SPI_GETSCREENSAVETIMEOUT 14
#define SPI_SETSCREENSAVETIMEOUT 15
#define SPI_GETSCREENSAVEACTIVE 16
#define SPI_SETSCREENSAVEACTIVE 17
#define SPI_GETGRIDGRANULARITY 18
#define SPI_GETKEYBOARDDELAY 22
#define SPI_SETKEYBOARDDELAY 23
#define SPI_ICONVERTICALSPACING 24
#define SPI_GETICONTITLEWRAP 25
#define SPI_GETMENUDROPALIGNMENT 27
#define SPI_SETDOUBLECLKWIDTH 29
#define SPI_SETDOUBLECLKHEIGHT 30
#define SPI_GETICONTITLELOGFONT 31
#define SPI_SETDOUBLECLICKTIME 32
#define SPI_SETMOUSEBUTTONSWAP 33
#define SPI_GETFASTTASKSWITCH 35

#define SPIF_UPDATEINIFILE 0x0001
#define SPIF_SENDWININICHANGE 0x0002

BOOL WINAPI SystemParametersInfo(UINT uAction, UINT uParam, void FAR* lpvParam, UINT fuWinIni);

#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20

COLORREF WINAPI GetSysColor(int nDisplayElement);
// Sends WM_SYSCOLORCHANGE to every top-level window and repaints them all.
void WINAPI SetSysColors(int cDspElements, const int FAR* lpnDspElements,
                         const COLORREF FAR* lpdwRgbValues);

// ---------------------------------------------------------------------------
// 9. Rectangles and points
// ---------------------------------------------------------------------------
// Left and top are inside, right and bottom outside; a rectangle whose right
// is not past its left (or bottom past its top) is empty.

void WINAPI SetRect(RECT FAR* lprc, int nLeft, int nTop, int nRight, int nBottom);
void WINAPI SetRectEmpty(RECT FAR* lprc);
BOOL WINAPI CopyRect(RECT FAR* lprcDst, const RECT FAR* lprcSrc);
void WINAPI InflateRect(RECT FAR* lprc, int xAmt, int yAmt);
void WINAPI OffsetRect(RECT FAR* lprc, int x, int y);
// FALSE (and an empty result) when they do not meet.
BOOL WINAPI IntersectRect(RECT FAR* lprcDst, const RECT FAR* lprcSrc1, const RECT FAR* lprcSrc2);
// The smallest rectangle holding both; an empty one does not count.
BOOL WINAPI UnionRect(RECT FAR* lprcDst, const RECT FAR* lprcSrc1, const RECT FAR* lprcSrc2);
BOOL WINAPI SubtractRect(RECT FAR* lprcDst, const RECT FAR* lprcSrc1, const RECT FAR* lprcSrc2);
BOOL WINAPI EqualRect(const RECT FAR* lprc1, const RECT FAR* lprc2);
BOOL WINAPI IsRectEmpty(const RECT FAR* lprc);
BOOL WINAPI PtInRect(const RECT FAR* lprc, POINT pt);

// ---------------------------------------------------------------------------
// 10. Characters
// ---------------------------------------------------------------------------
// The ANSI character set is code page 1252, the OEM one code page 437. Letter
// case follows the code page: accented letters and the letters of 0x80..0x9F
// have their pairs; sharp s, f-hook and micro have none.

// A string is converted in place and returned; a "pointer" below 0x10000 (a
// zero high word) is one character in its low byte, and the converted
// character comes back the same way.
LPSTR WINAPI AnsiUpper(LPSTR lpszString);
LPSTR WINAPI AnsiLower(LPSTR lpszString);
// cbLength bytes, NULs included; answers cbLength (0 converts nothing).
UINT WINAPI AnsiUpperBuff(LPSTR lpszString, UINT cbLength);
UINT WINAPI AnsiLowerBuff(LPSTR lpszString, UINT cbLength);
// One byte is one character: the next one, but never past the NUL; the
// previous one, but never before lpszStart.
LPSTR WINAPI AnsiNext(LPCSTR lpchCurrentChar);
LPSTR WINAPI AnsiPrev(LPCSTR lpchStart, LPCSTR lpchCurrentChar);
BOOL WINAPI IsCharAlpha(char chTest);
// Letters and the digits '0'..'9'.
BOOL WINAPI IsCharAlphaNumeric(char chTest);
BOOL WINAPI IsCharUpper(char chTest);
BOOL WINAPI IsCharLower(char chTest);
// Source and destination may be the same. A character the other set lacks
// becomes a look-alike ('A' for an A with an accent 437 lacks, '+' for a
// box-drawing corner) or '?'. The string forms answer -1; the buffer forms
// convert cbLength bytes (0 converts nothing).
int WINAPI AnsiToOem(LPCSTR lpszWindowsStr, LPSTR lpszOemStr);
int WINAPI OemToAnsi(LPCSTR lpszOemStr, LPSTR lpszWindowsStr);
void WINAPI AnsiToOemBuff(LPCSTR lpszWindowsStr, LPSTR lpszOemStr, UINT cbWindowsStr);
void WINAPI OemToAnsiBuff(LPCSTR lpszOemStr, LPSTR lpszWindowsStr, UINT cbOemStr);

#ifdef __cplusplus
}
#endif
