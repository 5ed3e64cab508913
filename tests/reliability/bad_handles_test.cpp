// Null, stale and foreign handles at the public calls of KERNEL, GDI and USER.
// Every call answers its classic failure result, creates and destroys
// nothing, and leaves the live objects of other kinds (the foreign handles)
// as they were.
//
// Sections: handles of every kind, the table of calls, the test.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "corvane/kernel/module.h"
#include "reliability_util.h"
#include "resource.h"

namespace reliability {
namespace {

// ---- Handles of every kind ----------------------------------------------------

enum class Kind {
    Window,
    Menu,
    Dc,
    // For calls that take any GDI object; stale() uses a deleted pen for it.
    GdiObject,
    Pen,
    Brush,
    Font,
    Bitmap,
    Region,
    Icon,
    Global,
    Resource,
    // A module handle. Its stale form comes from a module registered and unregistered again, since
    // the main instance has to stay valid for the whole test.
    Instance,
    Hook,
    Accel
};

// Only passes the call on, so the live hook can be installed without swallowing any key.
LRESULT CALLBACK QuietHook(int code, WPARAM wParam, LPARAM lParam) {
    return CallNextHookEx(HHOOK(), code, wParam, lParam);
}

// lParam is the address of the counter, g_visits in the table. Returning TRUE lets the enumeration
// go on, so every child visited by mistake is counted.
BOOL CALLBACK CountChild(HWND, LPARAM lParam) {
    ++*reinterpret_cast<int*>(lParam);
    return TRUE;
}

// Makes the witness window of Live and also the short-lived windows of stale(). It is visible
// because the test later checks that the child button is visible, which needs a visible parent as
// well.
HWND make_window() {
    return CreateWindow("STATIC", "witness", WS_OVERLAPPED | WS_VISIBLE, 10, 10, 100, 60, HWND(),
                        HMENU(), corvane::kernel::main_instance(), nullptr);
}

// Both masks have one bit a pixel: 32 pixels are 4 bytes a row, and 32 rows make the 32 * 4 bytes.
HICON make_icon() {
    static const BYTE and_bits[32 * 4] = {};
    static const BYTE xor_bits[32 * 4] = {};
    return CreateIcon(corvane::kernel::main_instance(), 32, 32, 1, 1, and_bits, xor_bits);
}

// One live object of every kind, kept for the whole test: the foreign handles,
// and the good arguments beside the bad one.
struct Live {
    // Declared before button, which needs it as parent: members are initialised in the order of
    // their declaration. This is also the foreign handle for every kind but Window.
    HWND window = make_window();
    // The 7 is the child's identifier, the one that the GetDlgItem and dialog rows ask for. With a
    // good parent they could find this button, so a failure there is due to the parent handle.
    HWND button = CreateWindow("BUTTON", "child", WS_CHILD | WS_VISIBLE, 0, 0, 40, 20, window,
                               HMENU(7), corvane::kernel::main_instance(), nullptr);
    HMENU menu = CreateMenu();
    HDC dc = CreateCompatibleDC(HDC());
    HDC dc2 = CreateCompatibleDC(HDC());
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    // The foreign handle for Kind::Window. Its colour is read back at the end to show that no
    // window call damaged it.
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    // A stock object, so the test does not delete it at the end.
    HFONT font = HFONT(GetStockObject(SYSTEM_FONT));
    HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, nullptr);
    HRGN region = CreateRectRgn(0, 0, 5, 5);
    HICON icon = make_icon();
    // The size is checked again at the end of the test.
    HGLOBAL global = GlobalAlloc(GMEM_MOVEABLE, 16);
    // Has to stand above resource, accel and hook, whose initialisers read it.
    HINSTANCE instance = corvane::kernel::main_instance();
    HRSRC resource = FindResource(instance, MAKEINTRESOURCE(IDD_ABOUTBOX), RT_DIALOG);
    HACCEL accel = LoadAccelerators(instance, MAKEINTRESOURCE(IDR_MAINFRAME));
    // Installed for the current task only, and removed by the test itself as one of its last
    // checks.
    HHOOK hook = SetWindowsHookEx(WH_KEYBOARD, QuietHook, instance, GetCurrentTask());

    // The body runs after all member initialisers, so the menu exists by now. Its single item is
    // the count of 1 expected at the end.
    Live() { AppendMenu(menu, MF_STRING, 1, "item"); }

    // A live handle of another kind, as a 16-bit value.
    WORD foreign_to(Kind kind) const {
        // Two objects are enough: a window is foreign to every kind except its own, and there the
        // brush takes its place. With Kind::Menu, for example, DestroyMenu is given the handle of
        // the live window and has to leave that window alone.
        return kind == Kind::Window ? brush.value() : window.value();
    }
};

// A handle of the kind that was valid and is not any more.
WORD stale(Kind kind) {
    // Each case makes an object, destroys it with the call proper to its kind and returns the
    // number it had. A fresh one is made for every call under test, so little happens between the
    // destruction and the use of the handle.
    switch (kind) {
    case Kind::Window: {
        HWND h = make_window();
        DestroyWindow(h);
        return h.value();
    }
    case Kind::Menu: {
        HMENU h = CreateMenu();
        DestroyMenu(h);
        return h.value();
    }
    case Kind::Dc: {
        HDC h = CreateCompatibleDC(HDC());
        DeleteDC(h);
        return h.value();
    }
    // Any deleted object serves for the general kind, so it shares the pen.
    case Kind::GdiObject:
    case Kind::Pen: {
        HPEN h = CreatePen(PS_SOLID, 1, 0);
        DeleteObject(h);
        return h.value();
    }
    case Kind::Brush: {
        HBRUSH h = CreateSolidBrush(0);
        DeleteObject(h);
        return h.value();
    }
    // A font of its own has to be created here, as the one in Live is a stock object and cannot be
    // made stale.
    case Kind::Font: {
        LOGFONT lf = {};
        lf.lfHeight = 12;
        HFONT h = CreateFontIndirect(&lf);
        DeleteObject(h);
        return h.value();
    }
    case Kind::Bitmap: {
        HBITMAP h = CreateBitmap(4, 4, 1, 1, nullptr);
        DeleteObject(h);
        return h.value();
    }
    case Kind::Region: {
        HRGN h = CreateRectRgn(0, 0, 1, 1);
        DeleteObject(h);
        return h.value();
    }
    case Kind::Icon: {
        HICON h = make_icon();
        DestroyIcon(h);
        return h.value();
    }
    case Kind::Global: {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 8);
        GlobalFree(h);
        return h.value();
    }
    // Both handles come from one short-lived module. It is registered with a single sample
    // resource, the resource is looked up while the module still exists, and unregistering the
    // module then leaves the module handle and the resource handle stale together.
    case Kind::Resource:
    case Kind::Instance: {
        std::vector<Resource> one = {sample_resources().front()};
        HINSTANCE module = register_resources(one);
        HRSRC found =
            FindResource(module, one.front().id(), MAKEINTRESOURCE(one.front().type.ordinal));
        corvane::kernel::unregister_module(module);
        // The two kinds share all the steps and differ only in which of the two handles is
        // returned.
        return kind == Kind::Instance ? module.value() : found.value();
    }
    // No stale handle is made for these two kinds; the 0 returned below tells the test to skip the
    // input. Their rows in the table do not ask for it either.
    case Kind::Hook:
    case Kind::Accel:
        break;
    }
    return 0;
}

// ---- The table of calls -------------------------------------------------------

template <class T> std::int64_t as_int(T v) {
    // Brings results of different types to one number, so that a single table can hold and compare
    // them. The result and its expected failure both pass through here, and signs are kept: an int
    // of -1 stays -1 while UINT(0xFFFF) becomes 65535. A row therefore has to state its failure in
    // the signedness of the call's own result.
    if constexpr (std::is_null_pointer_v<T>) {
        // nullptr_t is neither a pointer type nor an integral type for these traits. Without this
        // branch it would reach the last one, which needs a value() member, and a row that expects
        // nullptr would not compile.
        return 0;
    } else if constexpr (std::is_pointer_v<T>) {
        return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(v));
    } else if constexpr (std::is_integral_v<T>) {
        return static_cast<std::int64_t>(v);
    } else {
        // What is left are the handle classes, compared by their number; a null handle such as
        // HDC() is the failure value of many rows.
        return static_cast<std::int64_t>(v.value());
    }
}

// Bits, so that a row can combine them: kStale | kForeign is 6, and kAll is 1 + 2 + 4. A row
// leaves out kNull where null is a valid argument, as in GetDC or CreateCompatibleDC, where it
// means the screen, and leaves out kStale where stale() has nothing to give.
enum Inputs : unsigned { kNull = 1, kStale = 2, kForeign = 4, kAll = 7 };

// One row of the table: a call with one handle argument left open, the kind of handle that belongs
// there, the bad inputs to try and the answer expected for them. The test loop treats all rows
// alike, so a new call needs only a new row.
struct Call {
    // The expression as spelled in the row, used to name the call in a fault message. A row made
    // by VOID_CALL reads as the expression in brackets followed by a 0.
    const char* text;
    Kind kind;
    unsigned inputs;
    // A plain function pointer, which only a lambda without captures converts to. A row can
    // therefore use its two parameters and globals, but no local variable of calls().
    std::int64_t (*call)(const Live& live, WORD h);
    // Already passed through as_int, as the result will be.
    std::int64_t failure;
    bool returns_handle = false; // the failure result is the handle given (GlobalFree)
};

// The call as written, with `h` the bad handle (a WORD); `fail` its failure result.
// clang-format off
#define CALL(kind, inputs, expr, fail)                                                             \
    Call{#expr, Kind::kind, inputs,                                                                \
         []([[maybe_unused]] const Live& live, [[maybe_unused]] WORD h) -> std::int64_t {          \
             return as_int(expr);                                                                  \
         },                                                                                        \
         as_int(fail)}
// clang-format on
// For calls without a result: only what they leave behind is checked.
#define VOID_CALL(kind, inputs, expr) CALL(kind, inputs, ((expr), 0), 0)

// Buffers and structures for the rows, global because the lambdas capture nothing. The rows share
// them and overwrite each other's contents, so no check may depend on what an earlier call left
// here.
char g_text[64];
RECT g_rect;
POINT g_point;
PAINTSTRUCT g_paint;
MSG g_msg;
// Visits made by CountChild; set to 0 before each call, and expected to be 0 after it.
int g_visits;
LOGFONT g_logfont;

// Builds the table and gives g_rect its start value. The rows run in the order written, each with
// all its inputs before the next row starts.
std::vector<Call> calls() {
    RECT r = {0, 0, 10, 10};
    // A proper area of 10 by 10 for the drawing rows, so that a failure is due to the handle and
    // not to an empty rectangle.
    g_rect = r;
    // In each row everything but h is a good argument, mostly from live, so that only the bad
    // handle can cause the failure. A call with two handles gets a row for each place: BitBlt is
    // tried with h as target and again with h as source. Failure is not zero everywhere:
    // FreeResource answers TRUE, GetMenuItemCount -1 and SetTextColor CLR_INVALID. GlobalFree is
    // written without the macro because it gives back the handle itself; for a null handle that
    // would be the same 0 as success, so kNull is left out.
    return {
        // KERNEL: global memory and resources.
        CALL(Global, kAll, GlobalLock(HGLOBAL(h)), nullptr),
        CALL(Global, kAll, GlobalUnlock(HGLOBAL(h)), FALSE),
        CALL(Global, kAll, GlobalSize(HGLOBAL(h)), 0),
        CALL(Global, kAll, GlobalFlags(HGLOBAL(h)), 0),
        CALL(Global, kAll, GlobalReAlloc(HGLOBAL(h), 64, GMEM_MOVEABLE), HGLOBAL()),
        CALL(Global, kAll, LockResource(HGLOBAL(h)), nullptr),
        CALL(Global, kAll, FreeResource(HGLOBAL(h)), TRUE),
        {"GlobalFree(HGLOBAL(h))", Kind::Global, kStale | kForeign,
         [](const Live&, WORD h) { return as_int(GlobalFree(HGLOBAL(h))); }, 0, true},
        CALL(Resource, kAll, LoadResource(live.instance, HRSRC(h)), HGLOBAL()),
        CALL(Resource, kAll, SizeofResource(live.instance, HRSRC(h)), 0),
        CALL(Instance, kStale | kForeign,
             FindResource(HINSTANCE(h), MAKEINTRESOURCE(IDD_ABOUTBOX), RT_DIALOG), HRSRC()),
        CALL(Instance, kAll, LoadResource(HINSTANCE(h), live.resource), HGLOBAL()),
        CALL(Instance, kStale | kForeign, LoadString(HINSTANCE(h), 1, g_text, sizeof g_text), 0),
        CALL(Instance, kStale | kForeign, GetModuleFileName(HINSTANCE(h), g_text, sizeof g_text),
             0),

        // GDI: device contexts.
        CALL(Dc, kAll, DeleteDC(HDC(h)), FALSE),
        CALL(Dc, kAll, SaveDC(HDC(h)), 0),
        CALL(Dc, kAll, RestoreDC(HDC(h), -1), FALSE),
        CALL(Dc, kAll, SelectObject(HDC(h), live.brush), HGDIOBJ()),
        CALL(Dc, kAll, SetTextColor(HDC(h), RGB(1, 1, 1)), CLR_INVALID),
        CALL(Dc, kAll, SetBkColor(HDC(h), RGB(1, 1, 1)), CLR_INVALID),
        CALL(Dc, kAll, SetBkMode(HDC(h), TRANSPARENT), 0),
        CALL(Dc, kAll, GetDeviceCaps(HDC(h), BITSPIXEL), 0),
        CALL(Dc, kAll, MoveTo(HDC(h), 1, 1), 0),
        CALL(Dc, kAll, LineTo(HDC(h), 5, 5), FALSE),
        CALL(Dc, kAll, Rectangle(HDC(h), 0, 0, 5, 5), FALSE),
        CALL(Dc, kAll, Ellipse(HDC(h), 0, 0, 5, 5), FALSE),
        CALL(Dc, kAll, PatBlt(HDC(h), 0, 0, 5, 5, PATCOPY), FALSE),
        CALL(Dc, kAll, SetPixel(HDC(h), 1, 1, 0), CLR_INVALID),
        CALL(Dc, kAll, GetPixel(HDC(h), 1, 1), CLR_INVALID),
        CALL(Dc, kAll, TextOut(HDC(h), 0, 0, "text", 4), FALSE),
        CALL(Dc, kAll, GetTextExtent(HDC(h), "text", 4), 0),
        CALL(Dc, kAll, GetTextFace(HDC(h), sizeof g_text, g_text), 0),
        CALL(Dc, kAll, FillRect(HDC(h), &g_rect, live.brush), 0),
        CALL(Dc, kAll, FrameRect(HDC(h), &g_rect, live.brush), 0),
        VOID_CALL(Dc, kAll, DrawFocusRect(HDC(h), &g_rect)),
        VOID_CALL(Dc, kAll, InvertRect(HDC(h), &g_rect)),
        CALL(Dc, kAll, DrawText(HDC(h), "text", 4, &g_rect, DT_LEFT), 0),
        CALL(Dc, kAll, BitBlt(HDC(h), 0, 0, 4, 4, live.dc, 0, 0, SRCCOPY), FALSE),
        CALL(Dc, kAll, BitBlt(live.dc, 0, 0, 4, 4, HDC(h), 0, 0, SRCCOPY), FALSE),
        CALL(Dc, kAll, StretchBlt(live.dc, 0, 0, 8, 8, HDC(h), 0, 0, 4, 4, SRCCOPY), FALSE),
        CALL(Dc, kAll, SelectClipRgn(HDC(h), live.region), ERROR),
        CALL(Dc, kAll, IntersectClipRect(HDC(h), 0, 0, 2, 2), ERROR),
        CALL(Dc, kAll, DrawIcon(HDC(h), 0, 0, live.icon), FALSE),
        CALL(Dc, kAll, FillRgn(HDC(h), live.region, live.brush), FALSE),
        CALL(Dc, kStale | kForeign, CreateCompatibleDC(HDC(h)), HDC()),
        CALL(Dc, kStale | kForeign, CreateCompatibleBitmap(HDC(h), 4, 4), HBITMAP()),

        // GDI: objects, any kind and each kind.
        CALL(GdiObject, kAll, DeleteObject(HGDIOBJ(h)), FALSE),
        CALL(GdiObject, kAll, GetObject(HGDIOBJ(h), sizeof g_logfont, &g_logfont), 0),
        CALL(GdiObject, kAll, SelectObject(live.dc, HGDIOBJ(h)), HGDIOBJ()),
        CALL(GdiObject, kAll, UnrealizeObject(HGDIOBJ(h)), FALSE),
        CALL(Brush, kAll, FillRect(live.dc, &g_rect, HBRUSH(h)), 0),
        CALL(Brush, kAll, FrameRect(live.dc, &g_rect, HBRUSH(h)), 0),
        CALL(Brush, kAll, FillRgn(live.dc, live.region, HBRUSH(h)), FALSE),
        CALL(Font, kAll, SelectObject(live.dc, HFONT(h)), HGDIOBJ()),
        CALL(Pen, kAll, SelectObject(live.dc, HPEN(h)), HGDIOBJ()),
        CALL(Bitmap, kAll, CreatePatternBrush(HBITMAP(h)), HBRUSH()),
        CALL(Bitmap, kAll, GetBitmapBits(HBITMAP(h), sizeof g_text, g_text), 0),
        CALL(Bitmap, kAll, SetBitmapBits(HBITMAP(h), sizeof g_text, g_text), 0),
        CALL(Region, kAll, CombineRgn(HRGN(h), live.region, live.region, RGN_OR), ERROR),
        CALL(Region, kAll, CombineRgn(live.region, HRGN(h), live.region, RGN_OR), ERROR),
        CALL(Region, kAll, OffsetRgn(HRGN(h), 1, 1), ERROR),
        CALL(Region, kAll, GetRgnBox(HRGN(h), &g_rect), ERROR),
        CALL(Region, kAll, PtInRegion(HRGN(h), 1, 1), FALSE),
        CALL(Region, kAll, FillRgn(live.dc, HRGN(h), live.brush), FALSE),
        CALL(Icon, kAll, DrawIcon(live.dc, 0, 0, HICON(h)), FALSE),
        CALL(Icon, kAll, DestroyIcon(HICON(h)), FALSE),
        CALL(Instance, kStale | kForeign, LoadBitmap(HINSTANCE(h), "TABBITMAP"), HBITMAP()),
        CALL(Instance, kAll, LoadIcon(HINSTANCE(h), MAKEINTRESOURCE(IDR_MAINFRAME)), HICON()),

        // USER: windows.
        CALL(Window, kAll, DestroyWindow(HWND(h)), FALSE),
        CALL(Window, kAll, IsWindow(HWND(h)), FALSE),
        CALL(Window, kAll, IsWindowVisible(HWND(h)), FALSE),
        CALL(Window, kAll, IsWindowEnabled(HWND(h)), FALSE),
        CALL(Window, kAll, IsChild(live.window, HWND(h)), FALSE),
        CALL(Window, kAll, IsChild(HWND(h), live.button), FALSE),
        CALL(Window, kAll, ShowWindow(HWND(h), SW_HIDE), FALSE),
        CALL(Window, kAll, MoveWindow(HWND(h), 1, 1, 20, 20, TRUE), FALSE),
        CALL(Window, kAll, SetWindowPos(HWND(h), HWND(), 1, 1, 20, 20, SWP_NOZORDER), FALSE),
        CALL(Window, kAll, EnableWindow(HWND(h), FALSE), FALSE),
        CALL(Window, kAll, FlashWindow(HWND(h), TRUE), FALSE),
        VOID_CALL(Window, kAll, SetWindowText(HWND(h), "changed")),
        CALL(Window, kAll, GetWindowText(HWND(h), g_text, sizeof g_text), 0),
        CALL(Window, kAll, GetWindowTextLength(HWND(h)), 0),
        CALL(Window, kAll, GetClassName(HWND(h), g_text, sizeof g_text), 0),
        VOID_CALL(Window, kAll, GetWindowRect(HWND(h), &g_rect)),
        VOID_CALL(Window, kAll, GetClientRect(HWND(h), &g_rect)),
        VOID_CALL(Window, kAll, ClientToScreen(HWND(h), &g_point)),
        VOID_CALL(Window, kAll, MapWindowPoints(HWND(h), live.window, &g_point, 1)),
        CALL(Window, kAll, GetParent(HWND(h)), HWND()),
        CALL(Window, kStale | kForeign, SetParent(live.button, HWND(h)), HWND()),
        CALL(Window, kAll, SetParent(HWND(h), live.window), HWND()),
        CALL(Window, kAll, GetDlgItem(HWND(h), 7), HWND()),
        CALL(Window, kAll, GetWindow(HWND(h), GW_CHILD), HWND()),
        CALL(Window, kAll, GetWindowWord(HWND(h), GWW_ID), 0),
        CALL(Window, kAll, SetWindowWord(HWND(h), GWW_ID, 9), 0),
        CALL(Window, kAll, GetWindowLong(HWND(h), GWL_STYLE), 0),
        CALL(Window, kAll, SetWindowLong(HWND(h), GWL_STYLE, 0), 0),
        CALL(Window, kAll, GetClassWord(HWND(h), GCW_HBRBACKGROUND), 0),
        CALL(Window, kAll, SetProp(HWND(h), "prop", HANDLE(1)), FALSE),
        CALL(Window, kAll, GetProp(HWND(h), "prop"), HANDLE()),
        CALL(Window, kAll, SendMessage(HWND(h), WM_GETTEXTLENGTH, 0, 0), 0),
        CALL(Window, kStale | kForeign, PostMessage(HWND(h), WM_USER, 0, 0), FALSE),
        CALL(Window, kStale | kForeign, SetFocus(HWND(h)), HWND()),
        CALL(Window, kStale | kForeign, SetActiveWindow(HWND(h)), HWND()),
        CALL(Window, kStale | kForeign, SetCapture(HWND(h)), HWND()),
        CALL(Window, kStale | kForeign, GetDC(HWND(h)), HDC()),
        CALL(Window, kStale | kForeign, GetWindowDC(HWND(h)), HDC()),
        CALL(Window, kAll, BeginPaint(HWND(h), &g_paint), HDC()),
        VOID_CALL(Window, kStale | kForeign, InvalidateRect(HWND(h), nullptr, TRUE)),
        VOID_CALL(Window, kStale | kForeign, UpdateWindow(HWND(h))),
        CALL(Window, kAll, GetUpdateRect(HWND(h), &g_rect, FALSE), FALSE),
        CALL(Window, kStale | kForeign,
             EnumChildWindows(HWND(h), CountChild, reinterpret_cast<LPARAM>(&g_visits)), FALSE),
        CALL(Window, kStale | kForeign, SetTimer(HWND(h), 1, 10, nullptr), 0),
        CALL(Window, kStale | kForeign, KillTimer(HWND(h), 1), FALSE),
        CALL(Window, kAll, GetMenu(HWND(h)), HMENU()),
        CALL(Window, kAll, SetMenu(HWND(h), HMENU()), FALSE),
        CALL(Window, kAll, GetSystemMenu(HWND(h), FALSE), HMENU()),
        VOID_CALL(Window, kAll, DrawMenuBar(HWND(h))),
        CALL(Window, kAll, SetScrollPos(HWND(h), SB_HORZ, 3, TRUE), 0),
        CALL(Window, kAll, GetScrollPos(HWND(h), SB_HORZ), 0),

        // USER: dialogs.
        CALL(Window, kAll, GetDlgItemText(HWND(h), 7, g_text, sizeof g_text), 0),
        VOID_CALL(Window, kAll, SetDlgItemText(HWND(h), 7, "changed")),
        CALL(Window, kAll, IsDlgButtonChecked(HWND(h), 7), 0),
        VOID_CALL(Window, kAll, CheckDlgButton(HWND(h), 7, 1)),
        CALL(Window, kAll, SendDlgItemMessage(HWND(h), 7, WM_GETTEXTLENGTH, 0, 0), 0),
        VOID_CALL(Window, kAll, MapDialogRect(HWND(h), &g_rect)),
        VOID_CALL(Window, kAll, EndDialog(HWND(h), 1)),
        CALL(Window, kAll, GetNextDlgTabItem(HWND(h), live.button, FALSE), HWND()),
        CALL(Window, kStale | kForeign,
             CreateWindow("BUTTON", "orphan", WS_CHILD, 0, 0, 10, 10, HWND(h), HMENU(3),
                          live.instance, nullptr),
             HWND()),
        CALL(Instance, kStale | kForeign,
             CreateDialog(HINSTANCE(h), MAKEINTRESOURCE(IDD_ABOUTBOX), HWND(), nullptr), HWND()),
        CALL(Instance, kStale | kForeign,
             DialogBox(HINSTANCE(h), MAKEINTRESOURCE(IDD_ABOUTBOX), HWND(), nullptr), -1),

        // USER: menus, accelerators and hooks.
        CALL(Menu, kAll, DestroyMenu(HMENU(h)), FALSE),
        CALL(Menu, kAll, IsMenu(HMENU(h)), FALSE),
        CALL(Menu, kAll, GetMenuItemCount(HMENU(h)), -1),
        CALL(Menu, kAll, GetMenuItemID(HMENU(h), 0), UINT(0xFFFF)),
        CALL(Menu, kAll, GetMenuState(HMENU(h), 1, MF_BYCOMMAND), UINT(0xFFFF)),
        CALL(Menu, kAll, GetMenuString(HMENU(h), 1, g_text, sizeof g_text, MF_BYCOMMAND), 0),
        CALL(Menu, kAll, GetSubMenu(HMENU(h), 0), HMENU()),
        CALL(Menu, kAll, AppendMenu(HMENU(h), MF_STRING, 2, "new"), FALSE),
        CALL(Menu, kAll, InsertMenu(HMENU(h), 0, MF_BYPOSITION, 2, "new"), FALSE),
        CALL(Menu, kAll, ModifyMenu(HMENU(h), 1, MF_BYCOMMAND, 1, "new"), FALSE),
        CALL(Menu, kAll, DeleteMenu(HMENU(h), 1, MF_BYCOMMAND), FALSE),
        CALL(Menu, kAll, RemoveMenu(HMENU(h), 1, MF_BYCOMMAND), FALSE),
        CALL(Menu, kAll, EnableMenuItem(HMENU(h), 1, MF_GRAYED), BOOL(-1)),
        CALL(Menu, kAll, CheckMenuItem(HMENU(h), 1, MF_CHECKED), BOOL(-1)),
        CALL(Menu, kStale | kForeign, SetMenu(live.window, HMENU(h)), FALSE),
        CALL(Menu, kAll, TrackPopupMenu(HMENU(h), 0, 10, 10, 0, live.window, nullptr), FALSE),
        CALL(Instance, kStale | kForeign, LoadMenu(HINSTANCE(h), MAKEINTRESOURCE(IDR_MAINFRAME)),
             HMENU()),
        CALL(Instance, kStale | kForeign,
             LoadAccelerators(HINSTANCE(h), MAKEINTRESOURCE(IDR_MAINFRAME)), HACCEL()),
        CALL(Accel, kNull | kForeign, TranslateAccelerator(live.window, HACCEL(h), &g_msg), 0),
        CALL(Hook, kNull | kForeign, UnhookWindowsHookEx(HHOOK(h)), FALSE),
    };
}

// ---- The test -------------------------------------------------------------------

const char* kind_name(unsigned input) {
    // Takes a single Inputs bit, not a Kind; a combination such as kAll would come out as
    // "foreign".
    return input == kNull ? "null" : input == kStale ? "stale" : "foreign";
}

// Runs every row with each bad input it allows and compares the answer, the callbacks, the focus
// and the object counts with what they were or should be. After the loop the live objects are
// examined and released. For the VOID_CALL rows the answer always matches, as both sides are 0, so
// only the other checks can find a fault.
TEST(BadHandles, EveryCallFailsClassicallyAndChangesNothing) {
    start_platform();
    corvane::user::run_until_idle();
    // Made after start_platform, as its initialisers already create windows and load resources.
    const Live live;
    // A null member would turn a foreign handle into a null one, or make a call fail for its good
    // argument. The rows could then pass without testing anything, so the test ends here.
    ASSERT_TRUE(live.window && live.button && live.menu && live.dc && live.dc2 && live.pen &&
                live.brush && live.bitmap && live.region && live.icon && live.global &&
                live.resource && live.accel && live.hook);
    // A new memory DC holds a bitmap of a single pixel; with this one selected the drawing rows
    // have 8 by 8 pixels to work on. It stays selected until the DC is deleted.
    SelectObject(live.dc, live.bitmap);
    corvane::user::run_until_idle();
    char title[32];
    // Kept for the comparison after the loop, as the table contains calls that set a window text
    // to "changed".
    GetWindowText(live.window, title, sizeof title);

    // Faults are gathered and reported after the loop, so one wrong call does not hide those after
    // it.
    std::vector<std::string> faults;
    for (const Call& c : calls()) {
        for (unsigned input : {kNull, kStale, kForeign}) {
            // For a row with kStale | kForeign, which is 6, the test 6 & 1 gives 0 and the null
            // input is passed over.
            if (!(c.inputs & input)) {
                continue;
            }
            // The stale handle is made here, before the counts are taken, so that creating and
            // destroying its object is not charged to the call under test.
            const WORD h = input == kNull    ? 0
                           : input == kStale ? stale(c.kind)
                                             : live.foreign_to(c.kind);
            if (input == kStale && h == 0) {
                continue; // no way to make one of this kind stale
            }
            // Runs before the first count, so that work still pending from making the stale handle
            // is not taken for an effect of the call.
            corvane::user::run_until_idle();
            const Counts before = counts_now();
            const HWND focus = GetFocus();
            g_visits = 0;
            const std::int64_t got = c.call(live, h);
            // Where the call gives back its argument, the expected answer changes with every input
            // and cannot stand in the table.
            const std::int64_t want = c.returns_handle ? h : c.failure;
            // Put together before the checks because each of them starts its message with it, for
            // example "GlobalUnlock(HGLOBAL(h)) with a null handle (0) answered 1, not 0".
            const std::string what = std::string(c.text) + " with a " + kind_name(input) +
                                     " handle (" + std::to_string(h) + ")";
            if (got != want) {
                faults.push_back(what + " answered " + std::to_string(got) + ", not " +
                                 std::to_string(want));
            }
            // Only the EnumChildWindows row passes CountChild; any visit means that it listed
            // children for a parent that is not a window.
            if (g_visits != 0) {
                faults.push_back(what + " called back");
            }
            // Looked at before the next idle run, so that a change is seen as the call left it. It
            // matters for rows such as SetFocus, SetActiveWindow and ShowWindow.
            if (GetFocus() != focus) {
                faults.push_back(what + " moved the focus");
            }
            // Lets anything the call has set going take effect first, so that late changes appear
            // in the second count too.
            corvane::user::run_until_idle();
            const Counts after = counts_now();
            // Finds an object created or destroyed by a call that still gave the right answer,
            // such as a foreign handle freed by mistake.
            if (after != before) {
                std::ostringstream os;
                os << what << " changed the counts: before " << before << "; after " << after;
                faults.push_back(os.str());
            }
        }
    }
    for (const std::string& f : faults) {
        ADD_FAILURE() << f;
    }

    // The live objects are as they were.
    char now[32];
    // This window was the foreign handle for all kinds but Window, so it has been through the most
    // calls.
    GetWindowText(live.window, now, sizeof now);
    EXPECT_STREQ(now, title);
    // A child counts as visible only while its parent is visible too, so the second test covers
    // both windows.
    EXPECT_TRUE(IsWindow(live.window) && IsWindowVisible(live.button));
    // Guards against the SetParent rows, which try to move this button to a bad parent.
    EXPECT_EQ(GetParent(live.button), live.window);
    // No row names this menu or the memory block checked next, so a change in either would mean
    // that a bad handle had reached an unrelated object.
    EXPECT_EQ(GetMenuItemCount(live.menu), 1);
    EXPECT_EQ(GlobalSize(live.global), 16u);
    LOGBRUSH lb;
    // GetObject answers the number of bytes it filled in, so the full size shows that the brush
    // still exists. It was the foreign handle for every window call, DestroyWindow included.
    EXPECT_EQ(GetObject(live.brush, sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbColor, RGB(4, 5, 6));
    // A check as well as a release: it succeeds only if the hook is still installed after the rows
    // that tried to remove it by a bad handle.
    EXPECT_TRUE(UnhookWindowsHookEx(live.hook));
    // This destroys the child button too. The menu was never attached to the window, so it needs a
    // call of its own.
    DestroyWindow(live.window);
    DestroyMenu(live.menu);
    // The DCs go before the objects below, because the bitmap is still selected into live.dc and
    // must not be deleted while it is.
    DeleteDC(live.dc);
    DeleteDC(live.dc2);
    // The font is missing from the list because it is a stock object.
    for (HGDIOBJ o :
         {HGDIOBJ(live.pen), HGDIOBJ(live.brush), HGDIOBJ(live.bitmap), HGDIOBJ(live.region)}) {
        DeleteObject(o);
    }
    DestroyIcon(live.icon);
    GlobalFree(live.global);
}

} // namespace
} // namespace reliability
