// Registration and subclassing: which windows take the 3D look.
//
// A dialog is marked when it is subclassed (by hand, or automatically as the
// dialog manager creates it once the application asked for automatic
// subclassing); its controls take the 3D look through their parent. A mark
// is a window property, so it goes with the window.
#include "ctl3d.h"

#include <set>

#include "corvane/ctl3d/look3d.h"
#include "corvane/dialogs/control_look.h"
#include "corvane/user/nonclient.h"
#include "corvane/user/state.h"
#include "windows.h"

namespace corvane::ctl3d {

namespace {

const char kMark[] = "Ctl3d";

struct State {
    std::set<WORD> registered; // instances
    bool auto_subclass = false;
};

State& state() {
    static State s;
    return s;
}

bool marked(HWND hwnd) {
    return hwnd && GetProp(hwnd, kMark) != HANDLE();
}

void mark(HWND hwnd) {
    SetProp(hwnd, kMark, HANDLE(static_cast<WORD>(1)));
}

const user::ControlLook* select_look(HWND hwnd) {
    if (state().registered.empty() || !hwnd) {
        return nullptr;
    }
    if (marked(hwnd) || marked(GetParent(hwnd))) {
        return &look3d();
    }
    return nullptr;
}

// Automatic subclassing, or a template with DS_3DLOOK, gives a dialog the look.
void dialog_created(HWND dialog, bool wants_3d) {
    if (state().auto_subclass || wants_3d) {
        mark(dialog);
    }
}

bool paint_frame(HWND hwnd, HDC dc, const user::FrameLayout& layout, bool) {
    if (state().registered.empty() || !marked(hwnd) || layout.border <= 0) {
        return false;
    }
    RECT wr;
    GetWindowRect(hwnd, &wr);
    look3d().dialog_frame(dc, layout, wr);
    return true;
}

// A new program (a platform reset) starts unregistered.
void forget() {
    state() = State{};
    user::set_look_selector(nullptr);
    user::set_dialog_created_hook(nullptr);
    user::set_frame_painter(nullptr);
}

void install() {
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        user::add_start_hook(forget);
    }
    user::set_look_selector(select_look);
    user::set_dialog_created_hook(dialog_created);
    user::set_frame_painter(paint_frame);
}

} // namespace

} // namespace corvane::ctl3d

using namespace corvane::ctl3d;

BOOL WINAPI Ctl3dRegister(HINSTANCE hInstance) {
    install();
    state().registered.insert(hInstance.value());
    return TRUE;
}

BOOL WINAPI Ctl3dUnregister(HINSTANCE hInstance) {
    if (!state().registered.erase(hInstance.value())) {
        return FALSE;
    }
    if (state().registered.empty()) {
        state().auto_subclass = false;
    }
    return TRUE;
}

BOOL WINAPI Ctl3dAutoSubclass(HINSTANCE hInstance) {
    if (!state().registered.count(hInstance.value())) {
        return FALSE;
    }
    state().auto_subclass = true;
    return TRUE;
}

BOOL WINAPI Ctl3dSubclassDlg(HWND hwndDlg, WORD) {
    if (state().registered.empty() || !IsWindow(hwndDlg)) {
        return FALSE;
    }
    mark(hwndDlg);
    InvalidateRect(hwndDlg, nullptr, TRUE);
    return TRUE;
}

BOOL WINAPI Ctl3dSubclassCtl(HWND hwnd) {
    if (state().registered.empty() || !IsWindow(hwnd)) {
        return FALSE;
    }
    mark(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

BOOL WINAPI Ctl3dEnabled() {
    return TRUE;
}

WORD WINAPI Ctl3dGetVer() {
    return 0x0231;
}

HBRUSH WINAPI Ctl3dCtlColorEx(UINT wm, WPARAM wParam, LPARAM lParam) {
    if (wm != WM_CTLCOLOR || state().registered.empty()) {
        return HBRUSH();
    }
    return look3d().ctlcolor(HDC(wParam), HIWORD(lParam));
}

BOOL WINAPI Ctl3dColorChange() {
    return TRUE;
}
