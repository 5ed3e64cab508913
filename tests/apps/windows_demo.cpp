// A small program on the platform: a window class of its own, overlapped and
// popup windows with the classic frames, and child windows that paint.
// The end-to-end tests drive it with scripts and compare its screenshots.
#include "corvane/user/platform.h"
#include "windows.h"

namespace {

// Serves both window classes, so the branches that differ ask for the window's style or owner
// instead of its class.
LRESULT CALLBACK DemoProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(hwnd, &ps);
        char text[64];
        // The result is the length without the closing zero, as TextOut wants it. Titles longer
        // than 63 characters are cut to fit.
        const int n = GetWindowText(hwnd, text, sizeof text);
        SetBkMode(dc, TRANSPARENT);
        TextOut(dc, 6, 4, text, n);
        RECT r;
        GetClientRect(hwnd, &r);
        MoveTo(dc, 6, r.bottom - 6);
        LineTo(dc, r.right - 6, r.bottom - 6);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_CHAR: {
        // Typed characters join the window's title.
        char text[96];
        // The size passed is 95, so n is at most 94. The new character then lands in text[94] and
        // the zero in text[95], the last element. At that length a further character replaces the
        // last one.
        const int n = GetWindowText(hwnd, text, sizeof text - 1);
        text[n] = static_cast<char>(wParam);
        text[n + 1] = 0;
        SetWindowText(hwnd, text);
        return 0;
    }
    case WM_LBUTTONDOWN:
        if (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) {
            MessageBeep(0);
        }
        return 0;
    case WM_DESTROY:
        // Only a top-level window without an owner ends the program. The sizing and dialog frames
        // are owned by the main window, so closing either of them leaves the loop running.
        if (!(GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) && !GetWindow(hwnd, GW_OWNER)) {
            PostQuitMessage(0);
        }
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

void register_class(const char* name, int brush) {
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = DemoProc;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.hbrBackground = HBRUSH(static_cast<WORD>(brush + 1));
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

// For a child window the menu argument of CreateWindowEx carries the control ID, hence the cast of
// id. With the default 0 a top-level window gets the menu of its class, and these classes have
// none.
HWND make(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, HWND parent,
          int id = 0, DWORD exstyle = 0) {
    return CreateWindowEx(exstyle, cls, text, style, x, y, w, h, parent,
                          HMENU(static_cast<WORD>(id)), GetModuleHandle(nullptr), nullptr);
}

} // namespace

int main(int argc, char** argv) {
    if (!corvane::user::platform_start(argc, argv)) {
        return 2;
    }
    register_class("DemoWindow", COLOR_WINDOW);
    register_class("DemoPanel", COLOR_BTNFACE);

    // Made first because the other windows need its handle as parent or owner. WS_CLIPCHILDREN
    // keeps its own painting off the two panels.
    const HWND main = make("DemoWindow", "Corvane Windows", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                           20, 20, 360, 240, HWND());
    make("DemoPanel", "Bordered child", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 30, 150, 80, main,
         101);
    make("DemoPanel", "Plain child", WS_CHILD | WS_VISIBLE, 180, 30, 150, 80, main, 102);
    const HWND tool = make("DemoWindow", "Sizing frame",
                           WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                               WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                           60, 290, 250, 150, main);
    const HWND dlg = make("DemoPanel", "Dialog frame", WS_POPUP | WS_CAPTION | WS_SYSMENU, 300, 150,
                          260, 160, main, 0, WS_EX_DLGMODALFRAME);
    make("DemoWindow", "Inside", WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 40, 120, 50, dlg, 201);
    // The top-level windows were made without WS_VISIBLE and appear only here, their children
    // along with them. The sizing frame is shown without taking activation; the dialog frame comes
    // last and takes it.
    ShowWindow(main, SW_SHOWNORMAL);
    ShowWindow(tool, SW_SHOWNOACTIVATE);
    ShowWindow(dlg, SW_SHOW);

    MSG msg;
    while (GetMessage(&msg, HWND(), 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return corvane::user::platform_stop(static_cast<int>(msg.wParam));
}
