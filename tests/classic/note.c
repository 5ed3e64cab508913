/*
 * Note Viewer: shows a text file named on the command line, with a banner,
 * the time the note has been open, a line count in a message box and an
 * About box. Written in the classic style of a small C program.
 */
#include <windows.h>
#include "note.h"

/* Counts the closing zero, so at most 2047 bytes of a file are kept. */
#define NOTE_MAX 2048

static HINSTANCE hInst;
static char szNote[NOTE_MAX];
static char szFileName[128];
static int nSeconds;
/* Tells PaintNote whether to draw szNote or the message that explains its absence. */
static BOOL bLoaded;

BOOL FAR PASCAL AboutDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT FAR PASCAL NoteWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

/* Reads the note with OpenFile and _lread; FALSE when it cannot be read. */
static BOOL LoadNote(void)
{
    OFSTRUCT of;
    HFILE hFile;
    UINT cb;

    hFile = OpenFile(szFileName, &of, OF_READ);
    if (hFile == HFILE_ERROR)
        return FALSE;
    /* Reads one byte less than the buffer holds, so even a full read of 2047 leaves szNote[2047]
       for the zero. */
    cb = _lread(hFile, szNote, NOTE_MAX - 1);
    _lclose(hFile);
    /* _lread reports failure as HFILE_ERROR in an unsigned count. This must be ruled out before cb
       serves as an index; the file is closed by then on either path. */
    if (cb == (UINT)HFILE_ERROR)
        return FALSE;
    szNote[cb] = '\0';
    return TRUE;
}

/* Counts newline characters up to the first zero byte, so "a\nb" gives 1 and an empty note 0. */
static int CountLines(void)
{
    int n = 0;
    LPSTR p;
    for (p = szNote; *p; p++)
        if (*p == '\n')
            n++;
    return n;
}

static void PaintNote(HWND hwnd, HDC hdc)
{
    RECT rc, rcText;
    HBRUSH hbrBanner, hbrOld;
    HPEN hpen, hpenOld;
    char szLine[64];
    int cch;

    GetClientRect(hwnd, &rc);

    /* The banner: a dark band with a sun in it. */
    hbrBanner = CreateSolidBrush(RGB(0, 64, 128));
    SetRect(&rcText, 0, 0, rc.right, 40);
    FillRect(hdc, &rcText, hbrBanner);
    /* FillRect takes the brush as an argument and never selects it, so it can be deleted straight
       away. */
    DeleteObject(hbrBanner);

    hpen = CreatePen(PS_SOLID, 2, RGB(255, 255, 255));
    hpenOld = SelectObject(hdc, hpen);
    hbrOld = SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    /* A circle 28 pixels across, with 6 pixels of the 40-pixel band left above and below it. */
    Ellipse(hdc, rc.right - 36, 6, rc.right - 8, 34);
    /* The old objects go back first, because a pen must not be deleted while a device context has
       it selected. The white brush is a stock object and needs no deleting. */
    SelectObject(hdc, hbrOld);
    SelectObject(hdc, hpenOld);
    DeleteObject(hpen);

    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(255, 255, 255));
    TextOut(hdc, 10, 12, szFileName, lstrlen(szFileName) > 40 ? 40 : lstrlen(szFileName));

    /* The note itself, or why there is none. */
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    SetRect(&rcText, 10, 50, rc.right - 10, rc.bottom - 30);
    if (bLoaded) {
        /* DT_NOPREFIX draws an ampersand in the note as it is instead of underlining the next
           character. */
        DrawText(hdc, szNote, -1, &rcText, DT_LEFT | DT_EXPANDTABS | DT_NOPREFIX);
    } else {
        LoadString(hInst, 2, szLine, sizeof(szLine));
        DrawText(hdc, szLine, -1, &rcText, DT_LEFT);
    }

    /* The status line. */
    MoveTo(hdc, 0, rc.bottom - 24);
    LineTo(hdc, rc.right, rc.bottom - 24);
    cch = wsprintf(szLine, "Open for %d s, %d lines", nSeconds, CountLines());
    TextOut(hdc, 10, rc.bottom - 20, szLine, cch);
}

LRESULT FAR PASCAL NoteWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    PAINTSTRUCT ps;
    FARPROC lpProc;
    char szText[64];
    RECT rc;

    switch (msg) {
    case WM_CREATE:
        /* Runs inside CreateWindow, so the note is read before the first paint. */
        bLoaded = LoadNote();
        SetTimer(hwnd, 1, 1000, NULL);
        return 0;

    case WM_TIMER:
        /* Counts the timer messages handled, which may lag behind the clock while the program is
           busy. */
        nSeconds++;
        GetClientRect(hwnd, &rc);
        /* Only the status text is repainted. In a client area 200 high the rule lies at y = 176
           and the invalid part starts at 177, just below it. */
        rc.top = rc.bottom - 23;
        InvalidateRect(hwnd, &rc, TRUE);
        return 0;

    case WM_PAINT:
        BeginPaint(hwnd, &ps);
        PaintNote(hwnd, ps.hdc);
        EndPaint(hwnd, &ps);
        return 0;

    case WM_COMMAND:
        switch (wParam) {
        case IDM_OPEN:
            /* Reads the same file name again, which picks up changes made since the last load. */
            bLoaded = LoadNote();
            InvalidateRect(hwnd, NULL, TRUE);
            return 0;
        case IDM_LINES:
            wsprintf(szText, "The note has %d lines.", CountLines());
            MessageBox(hwnd, szText, "Note Viewer", MB_OK | MB_ICONINFORMATION);
            return 0;
        case IDM_ABOUT:
            lpProc = MakeProcInstance((FARPROC)AboutDlgProc, hInst);
            DialogBox(hInst, "AboutBox", hwnd, (DLGPROC)lpProc);
            /* DialogBox returns only when the box is closed, so the procedure instance is no
               longer in use here. */
            FreeProcInstance(lpProc);
            return 0;
        case IDM_EXIT:
            DestroyWindow(hwnd);
            return 0;
        }
        /* Commands not listed above go on to DefWindowProc. */
        break;

    case WM_DESTROY:
        KillTimer(hwnd, 1);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

BOOL FAR PASCAL AboutDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    char szVersion[32];
    DWORD dwVersion;

    switch (msg) {
    case WM_INITDIALOG:
        dwVersion = GetVersion();
        /* The low word holds the major version in its low byte and the minor in its high byte; 3
           and 10 print as 3.10. */
        wsprintf(szVersion, "Running on version %d.%02d", LOBYTE(LOWORD(dwVersion)),
                 HIBYTE(LOWORD(dwVersion)));
        SetDlgItemText(hDlg, IDC_VERSION, szVersion);
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL) {
            EndDialog(hDlg, TRUE);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow)
{
    WNDCLASS wc;
    HWND hwnd;
    HACCEL hAccel;
    MSG msg;
    char szTitle[32];

    hInst = hInstance;
    /* A missing or empty command line falls back to NOTE.TXT. The name must be in place before
       CreateWindow, since WM_CREATE opens the file; longer names are cut to 127 characters. */
    lstrcpyn(szFileName, lpszCmdLine && *lpszCmdLine ? lpszCmdLine : "NOTE.TXT",
             sizeof(szFileName));

    /* A later instance finds the class already registered by the first one. */
    if (!hPrevInstance) {
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = NoteWndProc;
        wc.cbClsExtra = 0;
        wc.cbWndExtra = 0;
        wc.hInstance = hInstance;
        wc.hIcon = LoadIcon(NULL, IDI_APPLICATION);
        wc.hCursor = LoadCursor(NULL, IDC_ARROW);
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        wc.lpszMenuName = "NoteMenu";
        wc.lpszClassName = "NoteView";
        if (!RegisterClass(&wc))
            return FALSE;
    }

    LoadString(hInstance, 1, szTitle, sizeof(szTitle));
    hwnd = CreateWindow("NoteView", szTitle, WS_OVERLAPPEDWINDOW, 40, 30, 420, 260, NULL, NULL,
                        hInstance, NULL);
    if (!hwnd)
        return FALSE;
    ShowWindow(hwnd, nCmdShow);
    UpdateWindow(hwnd);

    hAccel = LoadAccelerators(hInstance, "NoteKeys");
    while (GetMessage(&msg, NULL, 0, 0)) {
        /* A translated key has already reached the window as a command, so dispatching it too
           would handle it twice. */
        if (!TranslateAccelerator(hwnd, hAccel, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return msg.wParam;
}
