// A program on the platform that shows the dialog manager's work: a main
// window with a menu bar, a dialog with every kind of control, in the flat
// look or, once the menu asked for it, the 3D look; and a message box.
// The end-to-end tests drive it with scripts and compare its screenshots.
#include "corvane/user/platform.h"
#include "ctl3d.h"
#include "windows.h"

namespace {

// TRUE tells the dialog manager that a message was handled, FALSE leaves it the default work. For
// WM_INITDIALOG, TRUE lets it set the first focus itself.
BOOL CALLBACK GalleryProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG: {
        CheckDlgButton(dlg, 201, 1);
        CheckDlgButton(dlg, 203, 2);
        CheckDlgButton(dlg, 204, 1);
        SetDlgItemText(dlg, 207, "Some text");
        for (const char* s : {"Apple", "Banana", "Cherry", "Damson", "Elder", "Fig", "Grape"}) {
            SendDlgItemMessage(dlg, 208, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        }
        // Indexes count from 0 and the items must be there first. The strings are added in
        // alphabetical order, so 1 is Banana whether or not the list sorts.
        SendDlgItemMessage(dlg, 208, LB_SETCURSEL, 1, 0);
        for (const char* s : {"First", "Second", "Third"}) {
            SendDlgItemMessage(dlg, 209, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        }
        SendDlgItemMessage(dlg, 209, CB_SETCURSEL, 0, 0);
        SendDlgItemMessage(dlg, 210, STM_SETICON, LoadIcon(HINSTANCE(), IDI_ASTERISK).value(), 0);
        // The range is set before the position because a position is held to the range in force.
        // The two bars then show a thumb partway, at 3 of 10, and one at the very end.
        SetScrollRange(GetDlgItem(dlg, 211), SB_CTL, 0, 10, FALSE);
        SetScrollPos(GetDlgItem(dlg, 211), SB_CTL, 3, FALSE);
        SetScrollRange(GetDlgItem(dlg, 212), SB_CTL, 0, 10, FALSE);
        SetScrollPos(GetDlgItem(dlg, 212), SB_CTL, 10, FALSE);
        return TRUE;
    }
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL) {
            // Ends the modal loop inside DialogBox, which returns this wParam; MainProc ignores
            // it.
            EndDialog(dlg, wParam);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_COMMAND:
        switch (wParam) {
        case 200:
            DialogBox(GetModuleHandle(nullptr), "GALLERY", hwnd, GalleryProc);
            return 0;
        case 201:
            // Affects dialogs opened from now on, so a gallery shown before this command has the
            // flat look.
            Ctl3dRegister(GetModuleHandle(nullptr));
            Ctl3dAutoSubclass(GetModuleHandle(nullptr));
            CheckMenuItem(GetMenu(hwnd), 201, MF_CHECKED);
            return 0;
        case 202:
            MessageBox(hwnd, "The file has changed.\nDo you want to save the changes?",
                       "Dialogs Demo", MB_YESNOCANCEL | MB_ICONQUESTION);
            return 0;
        case 105:
            // Sends WM_DESTROY, whose PostQuitMessage makes GetMessage return 0 and so ends the
            // loop in main.
            DestroyWindow(hwnd);
            return 0;
        default:
            return 0;
        }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

int main(int argc, char** argv) {
    // Nothing else may touch the platform before this succeeds; a failed start ends the program
    // with code 2.
    if (!corvane::user::platform_start(argc, argv)) {
        return 2;
    }
    HINSTANCE app = GetModuleHandle(nullptr);
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = MainProc;
    wc.hInstance = app;
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    // A system colour used as a class background is given as its index plus 1, so that index 0
    // differs from no brush.
    wc.hbrBackground = HBRUSH(static_cast<WORD>(COLOR_APPWORKSPACE + 1));
    wc.lpszMenuName = "GALLERYMENU";
    wc.lpszClassName = "DialogsDemo";
    RegisterClass(&wc);
    HWND main = CreateWindow("DialogsDemo", "Dialogs Demo", WS_OVERLAPPEDWINDOW, 10, 10, 560, 420,
                             HWND(), HMENU(), app, nullptr);
    ShowWindow(main, SW_SHOWNORMAL);
    UpdateWindow(main);
    MSG msg;
    while (GetMessage(&msg, HWND(), 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    Ctl3dUnregister(app);
    // wParam of the quit message carries the value given to PostQuitMessage, here 0.
    return corvane::user::platform_stop(static_cast<int>(msg.wParam));
}
