// Ticker: counts seconds while it runs and draws the last counts as bars
// whose first heights come from a file named on the command line. A small
// classic C++ program: the handles are plain integers, as without STRICT.
#include <windows.h>

#include "ticker.h"

namespace {

// Counts seconds in a window procedure and keeps the state in globals that the painting and the
// About box read. WinMain fills the bars from the named file before the window exists, so the
// first paint already shows them. Then each WM_TIMER advances g_nTicks while g_bRunning holds,
// every tenth tick pushes a bar, and InvalidateRect leads to WM_PAINT and Paint. Menu commands
// change the same globals. The hatch brush has to exist before the first paint and outlive the
// message loop.
const int kBars = 8;

// The counts shown as bars, oldest first.
class Bars {
public:
    // Zero heights give flat bars, which is what shows when no file could be read.
    Bars() : m_nNext(0) {
        for (int i = 0; i < kBars; i++) {
            m_nHeight[i] = 0;
        }
    }
    // Drops the oldest height and appends n on the right. Moving from the left upwards reads each
    // value before it is overwritten. With 7 3 9 0 0 0 0 0, Push(1) leaves 3 9 0 0 0 0 0 1.
    void Push(int n) {
        for (int i = 0; i + 1 < kBars; i++) {
            m_nHeight[i] = m_nHeight[i + 1];
        }
        m_nHeight[kBars - 1] = n;
    }
    // "7 3 9 ..." as read from the file.
    void Parse(const char* psz) {
        // Every digit is a bar of its own and all other characters are skipped, so "12" gives the
        // heights 1 and 2. The bound on m_nNext ends the reading at the eighth digit.
        while (*psz && m_nNext < kBars) {
            if (*psz >= '0' && *psz <= '9') {
                m_nHeight[m_nNext++] = *psz - '0';
            }
            psz++;
        }
    }
    int Height(int i) const { return m_nHeight[i]; }

private:
    int m_nHeight[kBars];
    // Where Parse stores its next digit; Push does not move it.
    int m_nNext;
};

HINSTANCE g_hInst;
Bars g_bars;
// Seconds counted while running; only ticks that find g_bRunning set are added.
int g_nTicks;
BOOL g_bRunning = TRUE;
HBRUSH g_hbrBar;
char g_szSource[128];

void ReadBars(LPCSTR pszFile) {
    OFSTRUCT of;
    HFILE hf = OpenFile(pszFile, &of, OF_READ);
    // A file that cannot be opened leaves the bars at zero and the program goes on.
    if (hf == HFILE_ERROR) {
        return;
    }
    char buf[64];
    // One byte is held back for the terminator that Parse stops at, so at most 63 bytes of the
    // file count.
    UINT cb = _lread(hf, buf, sizeof(buf) - 1);
    _lclose(hf);
    if (cb != (UINT)HFILE_ERROR) {
        buf[cb] = 0;
        g_bars.Parse(buf);
    }
}

// The 3D control library is a system library: found by name, called through
// the addresses it exports.
void UseThreeD(HANDLE hInstance) {
    HINSTANCE hLib = LoadLibrary("CTL3D.DLL");
    // LoadLibrary reports failure by a value of 32 or less, not only by null.
    if (hLib > 32) {
        typedef BOOL(FAR PASCAL * REGPROC)(HINSTANCE);
        REGPROC lpfnRegister = (REGPROC)GetProcAddress(hLib, "Ctl3dRegister");
        REGPROC lpfnAuto = (REGPROC)GetProcAddress(hLib, "Ctl3dAutoSubclass");
        if (lpfnRegister && lpfnAuto && lpfnRegister(hInstance)) {
            lpfnAuto(hInstance);
        }
    }
}

void Paint(HWND hwnd, HDC hdc) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    // A client area 344 wide gives (344 - 40) / 8 = 38 pixels a bar; bar 1 starts at 58 and is
    // drawn from 62 to 92.
    int cxBar = (rc.right - 40) / kBars;
    int yBase = rc.bottom - 30;

    HBRUSH hbrOld = SelectObject(hdc, g_hbrBar);
    HPEN hpenOld = SelectObject(hdc, GetStockObject(BLACK_PEN));
    for (int i = 0; i < kBars; i++) {
        int x = 20 + i * cxBar;
        Rectangle(hdc, x + 4, yBase - g_bars.Height(i) * 12, x + cxBar - 4, yBase);
    }
    // The old objects go back before the DC is released, so g_hbrBar is selected nowhere when
    // WinMain deletes it.
    SelectObject(hdc, hpenOld);
    SelectObject(hdc, hbrOld);
    MoveTo(hdc, 10, yBase);
    LineTo(hdc, rc.right - 10, yBase);

    char sz[80];
    // wsprintf cannot convert its variable arguments, so the casts supply the far pointers that %s
    // reads.
    int cch = wsprintf(sz, "%s: %d s (%s)", (LPSTR) "Ticker", g_nTicks,
                       (LPSTR)(g_bRunning ? "running" : "stopped"));
    SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
    TextOut(hdc, 20, rc.bottom - 22, sz, cch);
    TextOut(hdc, 20, 8, g_szSource, lstrlen(g_szSource));
}

} // namespace

BOOL FAR PASCAL AboutProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG: {
        char sz[48];
        // Written once as the box opens; the timer may go on counting behind it.
        wsprintf(sz, "Counted so far: %d", g_nTicks);
        SetDlgItemText(hDlg, IDC_LOOK, sz);
        return TRUE;
    }
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL) {
            EndDialog(hDlg, wParam);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

LRESULT FAR PASCAL TickerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE:
        SetTimer(hwnd, 7, 1000, NULL);
        return 0;
    case WM_TIMER:
        if (g_bRunning) {
            g_nTicks++;
            // Tick 10 pushes a 1, tick 20 a 2.
            if (g_nTicks % 10 == 0) {
                g_bars.Push(g_nTicks / 10);
            }
            InvalidateRect(hwnd, NULL, TRUE);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        Paint(hwnd, hdc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_COMMAND:
        switch (wParam) {
        case IDM_START:
        case IDM_STOP:
            // Stopping leaves the timer alive; WM_TIMER then just skips the count.
            g_bRunning = wParam == IDM_START;
            CheckMenuItem(GetMenu(hwnd), IDM_STOP, g_bRunning ? MF_UNCHECKED : MF_CHECKED);
            InvalidateRect(hwnd, NULL, TRUE);
            return 0;
        case IDM_RESET:
            if (MessageBox(hwnd, "Set the count back to zero?", "Ticker",
                           MB_YESNO | MB_ICONQUESTION) == IDYES) {
                // The bars stay; the next push is a 1 again.
                g_nTicks = 0;
                InvalidateRect(hwnd, NULL, TRUE);
            }
            return 0;
        case IDM_HELP:
            if (!WinHelp(hwnd, "TICKER.HLP", HELP_CONTENTS, 0L)) {
                MessageBox(hwnd, "Help is not available.", "Ticker", MB_OK | MB_ICONEXCLAMATION);
            }
            return 0;
        case IDM_ABOUT: {
            FARPROC lpfn = MakeProcInstance((FARPROC)AboutProc, g_hInst);
            DialogBox(g_hInst, "ABOUTTICKER", hwnd, (DLGPROC)lpfn);
            // DialogBox returns only after the box has closed, so the thunk is no longer needed.
            FreeProcInstance(lpfn);
            return 0;
        }
        case IDM_QUIT:
            // DefWindowProc answers WM_CLOSE by destroying the window, and WM_DESTROY then ends
            // the message loop.
            PostMessage(hwnd, WM_CLOSE, 0, 0L);
            return 0;
        }
        break;
    case WM_DESTROY:
        KillTimer(hwnd, 7);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow) {
    g_hInst = hInstance;
    UseThreeD(hInstance);
    if (lpszCmdLine[0]) {
        lstrcpy(g_szSource, lpszCmdLine);
        ReadBars(lpszCmdLine);
    } else {
        lstrcpy(g_szSource, "(no file)");
    }

    // A later instance uses the class that the first one registered.
    if (!hPrevInstance) {
        WNDCLASS wc;
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = TickerProc;
        wc.cbClsExtra = 0;
        wc.cbWndExtra = 0;
        wc.hInstance = hInstance;
        wc.hIcon = LoadIcon(NULL, IDI_APPLICATION);
        wc.hCursor = LoadCursor(NULL, IDC_ARROW);
        wc.hbrBackground = GetStockObject(WHITE_BRUSH);
        wc.lpszMenuName = "TICKERMENU";
        wc.lpszClassName = "Ticker";
        if (!RegisterClass(&wc)) {
            return 1;
        }
    }
    g_hbrBar = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 128, 0));

    HWND hwnd = CreateWindow("Ticker", "Ticker", WS_OVERLAPPEDWINDOW, 60, 40, 360, 240, NULL, NULL,
                             hInstance, NULL);
    ShowWindow(hwnd, nCmdShow);
    UpdateWindow(hwnd);

    HACCEL hAccel = LoadAccelerators(hInstance, "TICKERKEYS");
    MSG msg;
    while (GetMessage(&msg, NULL, 0, 0)) {
        if (!TranslateAccelerator(hwnd, hAccel, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    DeleteObject(g_hbrBar);
    return msg.wParam;
}
