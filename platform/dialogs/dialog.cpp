// The dialog manager.
//
// Sections:
//   1. Dialog records and dialog units
//   2. Creating a dialog from a template
//   3. DefDlgProc
//   4. Modal dialogs and EndDialog
//   5. Tab and group navigation, the default button
//   6. IsDialogMessage: the dialog keyboard
//   7. Item helpers (GetDlgItemText, CheckRadioButton, MapDialogRect, ...)
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "button.h"
#include "control_data.h"
#include "corvane/dialogs/control_look.h"
#include "corvane/kernel/module.h"
#include "corvane/user/draw_scope.h"
#include "corvane/user/text_layout.h"
#include "corvane/user/window_text.h"
#include "dialog.h"
#include "dlgtemplate.h"
#include "look_internal.h"
#include "windows.h"

namespace corvane::user {

// ---------------------------------------------------------------------------
// 1. Dialog records and dialog units
// ---------------------------------------------------------------------------

namespace {

// Turns dialog templates into windows with controls, runs them modal or modeless, and gives them
// their keyboard. The shared state is one DialogData record per dialog, kept in g_dialogs from
// just after window creation until WM_NCDESTROY. The entry points read a template and pass it to
// create_from_template; run_modal adds a message loop that ends once EndDialog has marked the
// record. Messages reach the program's dialog procedure through DefDlgProc, and those it declines
// go to default_dialog_message. Program code may destroy the dialog during a message, so creation
// and the modal loop look the record up again afterwards.
constexpr int kMsgfDialogBox = 0;
// The 16-bit limit of a template that comes without a size.
constexpr std::size_t kMaxTemplateSize = 0xFFFF;

struct DialogData {
    // May be null; DefDlgProc then goes straight to the default handling.
    DLGPROC proc = nullptr;
    HFONT font;
    bool own_font = false;
    // Pixel size of an average character; a horizontal dialog unit is a quarter of x, a vertical
    // one an eighth of y.
    POINT units{0, 0};
    WORD def_id = 0; // set by DM_SETDEFID; 0: the button created as default
    bool modal = false;
    // Set by EndDialog while the window still exists; the modal loop tests it each round.
    bool ended = false;
    int result = 0;
    // Set only when run_modal itself disabled the owner, so EndDialog does not enable a window
    // that was disabled for another reason.
    HWND owner_disabled;
    // The control that gets the focus back when the dialog is activated again. It may have been
    // destroyed since, so saved_or_first checks it.
    HWND saved_focus;
};

// Having a record here is what makes a window a dialog for is_dialog, whatever its window class.
ControlTable<DialogData> g_dialogs;

// Average width of the alphabet and the height of a font, as the classic
// dialog manager measures them.
POINT measure_units(HFONT font) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const WindowDC dc(HWND(), font_or_system(font));
    const DWORD extent = GetTextExtent(dc.dc(), kAlphabet, 52);
    // Adding half of 52 rounds to the nearest pixel: an extent of 390 gives 416 / 52 = 8, where
    // plain division would give 7.
    POINT units{(LOWORD(extent) + 26) / 52, line_height(dc.dc())};
    // A width of 0 would map every horizontal coordinate to 0.
    if (units.x <= 0) {
        units.x = 1;
    }
    return units;
}

POINT system_units() {
    return measure_units(HFONT());
}

LONG style_of(HWND hwnd) {
    return GetWindowLong(hwnd, GWL_STYLE);
}

// Reads the window's own style bit. IsWindowVisible also looks at the parents, and while a dialog
// is being built it is still hidden, so no control would qualify as the first tab stop.
bool own_visible(HWND hwnd) {
    return (style_of(hwnd) & WS_VISIBLE) != 0;
}

bool own_enabled(HWND hwnd) {
    return (style_of(hwnd) & WS_DISABLED) == 0;
}

// The order is the z-order, which serves as the tab order. The list is a copy, so messages sent
// while walking it cannot upset the walk, though a handle in it may die meanwhile.
std::vector<HWND> children_of(HWND dialog) {
    std::vector<HWND> out;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        out.push_back(c);
    }
    return out;
}

// The direct child of `dialog` that is or holds `hwnd`.
HWND child_ancestor(HWND dialog, HWND hwnd) {
    // For the edit field inside a combobox this climbs to the combobox. A window outside the
    // dialog runs out of parents and gives a null handle, as does the dialog itself.
    while (hwnd && GetParent(hwnd) != dialog) {
        hwnd = GetParent(hwnd);
    }
    return hwnd;
}

// With `msg` the control can decide about that one key; without it the question is about the
// control in general.
UINT dlg_code(HWND hwnd, MSG* msg = nullptr) {
    return static_cast<UINT>(SendMessage(hwnd, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(msg)));
}

} // namespace

bool is_dialog(HWND hwnd) {
    return g_dialogs.get(hwnd) != nullptr;
}

// Looks one level up only, so a window nested inside a control gets a null handle.
HWND dialog_of(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    return parent && is_dialog(parent) ? parent : HWND();
}

// A window without a dialog record gets the units of the system font.
POINT dialog_base_units(HWND hwnd) {
    if (const DialogData* d = g_dialogs.get(hwnd)) {
        return d->units;
    }
    return system_units();
}

// ---------------------------------------------------------------------------
// 2. Creating a dialog from a template
// ---------------------------------------------------------------------------

namespace {

// Scales the edges and not the size, so neighbours still meet after rounding. With units.x 7, x 10
// and cx 10 give 18 to 35, and a control at x 20 starts at 35; scaling the width by itself would
// give 18 and overlap by a pixel.
RECT map_units(POINT units, int x, int y, int cx, int cy) {
    return RECT{MulDiv(x, units.x, 4), MulDiv(y, units.y, 8), MulDiv(x + cx, units.x, 4),
                MulDiv(y + cy, units.y, 8)};
}

HFONT create_dialog_font(const DialogTemplate& t) {
    // The null handle stands for the system font, which measure_units then uses.
    if (!t.has_font || t.face_name.empty()) {
        return HFONT();
    }
    // Negative asks for character height without internal leading: 8 points at 96 dots per inch
    // give -11.
    const int height = -MulDiv(t.point_size, GetDeviceCaps(WindowDC(HWND()).dc(), LOGPIXELSY), 72);
    return CreateFont(height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET,
                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                      VARIABLE_PITCH | FF_SWISS, t.face_name.c_str());
}

// Needed for owners: a top-level window cannot be owned by a child window, and disabling only a
// child would leave the rest of its window usable.
HWND top_level_of(HWND hwnd) {
    while (hwnd && (style_of(hwnd) & WS_CHILD) && GetParent(hwnd)) {
        hwnd = GetParent(hwnd);
    }
    return hwnd;
}

// Keeps a top-level dialog on the screen, as far as it fits.
void keep_on_screen(RECT& r) {
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    int dx = 0, dy = 0;
    if (r.right > sw) {
        dx = sw - r.right;
    }
    // Tested after the right edge so that the left edge wins when the dialog is too wide. On an
    // 800-pixel screen, 300 to 1200 is first shifted by -400, which puts the left at -100; dx
    // becomes -300 and the dialog spans 0 to 900.
    if (r.left + dx < 0) {
        dx = -r.left;
    }
    if (r.bottom > sh) {
        dy = sh - r.bottom;
    }
    if (r.top + dy < 0) {
        dy = -r.top;
    }
    OffsetRect(&r, dx, dy);
}

// Reads a template for `call`; a refusal goes to the resource trace with the
// reader's reason, naming the DIALOG resource (`name` null: one in memory).
bool read_template(std::span<const std::uint8_t> bytes, DialogTemplate& t, const char* call,
                   HINSTANCE inst, LPCSTR name) {
    std::string why;
    if (parse_dialog_template(bytes, t, &why)) {
        return true;
    }
    if (name) {
        corvane::kernel::trace_refused(call, inst, name, RT_DIALOG, why);
    } else {
        corvane::kernel::trace_res("%s: the template refused: %s", call, why.c_str());
    }
    return false;
}

// Makes the dialog of a template read whole; its pointers still point into
// the template's bytes.
HWND create_from_template(HINSTANCE inst, const DialogTemplate& t, HWND owner, DLGPROC proc,
                          LPARAM init, bool modal) {
    // A child dialog keeps the given window as its parent and its template position; owner lookup,
    // menu, centring and the screen limits apply to top-level dialogs only.
    const bool child = (t.style & WS_CHILD) != 0;
    if (!child) {
        owner = top_level_of(owner);
    }
    HFONT font = create_dialog_font(t);
    const bool own_font = font != HFONT();
    const POINT units = measure_units(font);

    // The dialog stays hidden while its controls are made and WM_INITDIALOG runs; the end of this
    // function shows it.
    DWORD style = t.style & ~static_cast<DWORD>(WS_VISIBLE);
    DWORD ex_style = 0;
    if (t.style & DS_MODALFRAME) {
        ex_style |= WS_EX_DLGMODALFRAME;
    }
    if (t.style & DS_SYSMODAL) {
        ex_style |= WS_EX_TOPMOST;
    }
    HMENU menu;
    // For a child window the menu argument of CreateWindowEx means a control id, so no menu is
    // loaded.
    if (!child && (t.menu.is_ordinal || !t.menu.name.empty())) {
        menu = LoadMenu(inst,
                        t.menu.is_ordinal ? MAKEINTRESOURCE(t.menu.ordinal) : t.menu.name.c_str());
    }
    RECT r = map_units(units, t.x, t.y, t.cx, t.cy);
    // The template gives the client area. This grows it by frame, caption and menu bar, which can
    // move left and top below zero.
    AdjustWindowRectEx(&r, style, menu != HMENU(), ex_style);
    if (!child) {
        if (t.style & DS_CENTER) {
            // On an 800-pixel screen a dialog 300 wide gets its left edge at 250.
            OffsetRect(&r, (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2 - r.left,
                       (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2 - r.top);
        } else if (owner && !(t.style & DS_ABSALIGN)) {
            // Template positions count from the owner's client area; with DS_ABSALIGN or without
            // an owner they are screen positions already.
            POINT origin{0, 0};
            ClientToScreen(owner, &origin);
            OffsetRect(&r, origin.x, origin.y);
        }
        keep_on_screen(r);
    }
    const char* class_name = t.class_name.empty() ? WC_DIALOG : t.class_name.c_str();
    HWND dlg = CreateWindowEx(ex_style, class_name, t.caption.c_str(), style, r.left, r.top,
                              r.right - r.left, r.bottom - r.top, owner, menu, inst, nullptr);
    if (!dlg) {
        // No window took over the font and the menu, so they are released here. After success the
        // menu belongs to the window.
        if (own_font) {
            DeleteObject(font);
        }
        if (menu) {
            DestroyMenu(menu);
        }
        return HWND();
    }
    // The record is made only now, so messages sent during CreateWindowEx find none and the dialog
    // procedure does not see them.
    DialogData& d = g_dialogs.create(dlg);
    d.proc = proc;
    d.font = font;
    d.own_font = own_font;
    d.units = units;
    d.modal = modal;
    notify_dialog_created(dlg, (t.style & DS_3DLOOK) != 0);
    // The notice above may have led to the dialog's destruction. Its record is then gone and `d`
    // no longer points to anything valid.
    if (!g_dialogs.get(dlg)) {
        return HWND();
    }
    if (font) {
        SendMessage(dlg, WM_SETFONT, static_cast<WPARAM>(font.value()), FALSE);
    }

    for (const DialogItemTemplate& item : t.items) {
        const RECT cr = map_units(units, item.x, item.y, item.cx, item.cy);
        // An ordinal title, such as the icon number of a static control, is handed over as raw
        // template bytes, which is one reason the template has to outlive this call.
        const char* text = item.text.is_ordinal ? reinterpret_cast<const char*>(item.text_bytes)
                                                : item.text.name.c_str();
        void* params =
            item.create_data_size ? const_cast<std::uint8_t*>(item.create_data) : nullptr;
        // WS_EX_NOPARENTNOTIFY spares the dialog a WM_PARENTNOTIFY for the creation of each
        // control.
        HWND ctl = CreateWindowEx(WS_EX_NOPARENTNOTIFY, item.class_name.c_str(), text,
                                  item.style | WS_CHILD, cr.left, cr.top, cr.right - cr.left,
                                  cr.bottom - cr.top, dlg, HMENU(item.id), inst, params);
        if (!ctl) {
            // One control that cannot be created fails the whole dialog; destroying it also takes
            // the controls made so far.
            DestroyWindow(dlg);
            return HWND();
        }
        if (font) {
            SendMessage(ctl, WM_SETFONT, static_cast<WPARAM>(font.value()), FALSE);
        }
    }

    HWND first = GetNextDlgTabItem(dlg, HWND(), FALSE);
    // TRUE asks for the focus to go to `first`; FALSE means the procedure has placed the focus
    // itself. DefDlgProc hands this answer through unchanged.
    const LRESULT set_focus =
        SendMessage(dlg, WM_INITDIALOG, static_cast<WPARAM>(first.value()), init);
    DialogData* live = g_dialogs.get(dlg);
    if (!live) {
        return HWND(); // destroyed by its own WM_INITDIALOG
    }
    // The procedure may have destroyed the control while it handled the message.
    if (set_focus && first && IsWindow(first)) {
        dialog_move_focus(dlg, first);
    }
    HWND focus = GetFocus();
    if (focus && IsChild(dlg, focus)) {
        // Recorded before ShowWindow, because activation sends the focus to the saved control and
        // would otherwise pick the first tab stop over the procedure's choice.
        live->saved_focus = focus;
    }
    // A procedure that calls EndDialog from WM_INITDIALOG never gets its dialog shown. A modal
    // dialog is shown even without WS_VISIBLE in its template; a modeless one is then left hidden
    // for its creator to show.
    if (!live->ended && ((t.style & WS_VISIBLE) || modal)) {
        ShowWindow(dlg, SW_SHOWNORMAL);
        UpdateWindow(dlg);
    }
    return dlg;
}

// The bytes of a template behind a pointer: its global block or resource when
// the kernel knows it, else the 16-bit segment limit.
std::span<const std::uint8_t> template_bytes(const void* p) {
    const auto* bytes = static_cast<const std::uint8_t*>(p);
    if (HGLOBAL block = GlobalHandle(p)) {
        const auto* base = static_cast<const std::uint8_t*>(GlobalLock(block));
        GlobalUnlock(block);
        const DWORD size = GlobalSize(block);
        // The pointer may lie inside the block: 200 bytes into a block of 1000 leaves 800 to read.
        if (base && bytes >= base && static_cast<DWORD>(bytes - base) < size) {
            return {bytes, size - static_cast<DWORD>(bytes - base)};
        }
    }
    return {bytes, kMaxTemplateSize};
}

// A DIALOG resource, locked for as long as the holder lives.
class DialogResource {
public:
    // Any failure leaves the byte range empty, and callers test for that instead of an error code.
    DialogResource(HINSTANCE inst, LPCSTR name) {
        HRSRC res = FindResource(inst, name, RT_DIALOG);
        if (!res) {
            return;
        }
        handle_ = LoadResource(inst, res);
        if (!handle_) {
            return;
        }
        const void* p = LockResource(handle_);
        const DWORD size = SizeofResource(inst, res);
        if (p && size) {
            bytes_ = {static_cast<const std::uint8_t*>(p), size};
        }
    }
    ~DialogResource() {
        if (handle_) {
            if (!bytes_.empty()) {
                UnlockResource(handle_);
            }
            FreeResource(handle_);
        }
    }
    // A copy would release the same resource handle a second time.
    DialogResource(const DialogResource&) = delete;
    DialogResource& operator=(const DialogResource&) = delete;
    // Valid only while the holder lives.
    std::span<const std::uint8_t> bytes() const { return bytes_; }

private:
    HGLOBAL handle_;
    std::span<const std::uint8_t> bytes_;
};

} // namespace

} // namespace corvane::user

using namespace corvane::user;

HWND WINAPI CreateDialog(HINSTANCE hInstance, LPCSTR lpszTemplate, HWND hwndOwner, DLGPROC dlgprc) {
    return CreateDialogParam(hInstance, lpszTemplate, hwndOwner, dlgprc, 0);
}

HWND WINAPI CreateDialogParam(HINSTANCE hInstance, LPCSTR lpszTemplate, HWND hwndOwner,
                              DLGPROC dlgprc, LPARAM lParamInit) {
    // Has to stay in scope until the dialog is made, as the parsed template points into its bytes.
    DialogResource res(hInstance, lpszTemplate);
    DialogTemplate t;
    if (res.bytes().empty() ||
        !read_template(res.bytes(), t, "CreateDialog", hInstance, lpszTemplate)) {
        return HWND();
    }
    return create_from_template(hInstance, t, hwndOwner, dlgprc, lParamInit, false);
}

HWND WINAPI CreateDialogIndirect(HINSTANCE hInstance, const void FAR* lpvDlgTmp, HWND hwndOwner,
                                 DLGPROC dlgprc) {
    return CreateDialogIndirectParam(hInstance, lpvDlgTmp, hwndOwner, dlgprc, 0);
}

HWND WINAPI CreateDialogIndirectParam(HINSTANCE hInstance, const void FAR* lpvDlgTmp,
                                      HWND hwndOwner, DLGPROC dlgprc, LPARAM lParamInit) {
    DialogTemplate t;
    // The caller's memory is used in place and has to stay valid until this returns.
    if (!lpvDlgTmp ||
        !read_template(template_bytes(lpvDlgTmp), t, "CreateDialogIndirect", hInstance, nullptr)) {
        return HWND();
    }
    return create_from_template(hInstance, t, hwndOwner, dlgprc, lParamInit, false);
}

// ---------------------------------------------------------------------------
// 3. DefDlgProc
// ---------------------------------------------------------------------------

namespace corvane::user {

namespace {

// A visible, enabled control of `dlg` with this id, else any control with it.
HWND find_item(HWND dlg, int id) {
    for (HWND c : children_of(dlg)) {
        if (GetDlgCtrlID(c) == id && own_visible(c) && own_enabled(c)) {
            return c;
        }
    }
    // Falls back to hidden or disabled controls so that callers can tell a disabled button, which
    // beeps, from a missing one.
    return GetDlgItem(dlg, id);
}

HWND saved_or_first(HWND dlg, DialogData& d) {
    if (d.saved_focus && IsWindow(d.saved_focus) && IsChild(dlg, d.saved_focus)) {
        return d.saved_focus;
    }
    return GetNextDlgTabItem(dlg, HWND(), FALSE);
}

// Messages whose answer the dialog procedure returns itself, not through DWL_MSGRESULT.
bool answers_directly(UINT msg) {
    return msg == WM_CTLCOLOR || msg == WM_COMPAREITEM || msg == WM_VKEYTOITEM ||
           msg == WM_CHARTOITEM || msg == WM_INITDIALOG || msg == WM_QUERYDRAGICON;
}

WORD current_def_id(HWND dlg, const DialogData& d) {
    // An id set through DM_SETDEFID wins over the button created as default.
    if (d.def_id) {
        return d.def_id;
    }
    for (HWND c : children_of(dlg)) {
        // Asks how the button was created, not how it looks now, because the default frame moves
        // with the focus. The first visible match wins, and 0 means there is none.
        if (own_visible(c) && is_initial_default_button(c)) {
            return static_cast<WORD>(GetDlgCtrlID(c));
        }
    }
    return 0;
}

// `d` is null for messages that arrive while the window is being created, so the cases that use it
// test it first.
LRESULT default_dialog_message(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    DialogData* d = g_dialogs.get(dlg);
    switch (msg) {
    case WM_ERASEBKGND: {
        HDC dc = HDC(wParam);
        // The dialog sends the question to itself, which gives the dialog procedure a chance to
        // supply the brush; if it declines, the WM_CTLCOLOR case below answers.
        auto brush = HBRUSH(static_cast<WORD>(
            SendMessage(dlg, WM_CTLCOLOR, wParam, MAKELPARAM(dlg.value(), CTLCOLOR_DLG))));
        if (!brush) {
            brush = control_look(dlg).ctlcolor(dc, CTLCOLOR_DLG);
        }
        RECT r;
        GetClientRect(dlg, &r);
        FillRect(dc, &r, brush);
        return TRUE;
    }
    case WM_CTLCOLOR:
        return static_cast<LRESULT>(
            control_look(HWND(LOWORD(lParam))).ctlcolor(HDC(wParam), HIWORD(lParam)).value());
    case WM_SETFONT:
        if (d) {
            d->font = HFONT(wParam);
        }
        return 0;
    case WM_GETFONT:
        return d ? d->font.value() : 0;
    // Closing is treated as a click on Cancel: a disabled Cancel button beeps and keeps the dialog
    // open, and without such a control the command goes out with a zero handle. Nothing is
    // destroyed here, so the dialog procedure has to act on IDCANCEL.
    case WM_CLOSE: {
        HWND cancel = find_item(dlg, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel)) {
            MessageBeep(0);
            return 0;
        }
        SendMessage(dlg, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel.value(), BN_CLICKED));
        return 0;
    }
    case WM_ACTIVATE:
        if (!d) {
            break;
        }
        if (wParam == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(dlg, focus)) {
                d->saved_focus = focus;
            }
        } else if (HWND target = saved_or_first(dlg, *d)) {
            // Plain SetFocus, not dialog_move_focus, so returning to an edit control does not
            // replace its selection.
            SetFocus(target);
        }
        return 0;
    case WM_SETFOCUS:
        if (d) {
            // The dialog window does not keep the focus for itself but passes it to a control.
            if (HWND target = saved_or_first(dlg, *d)) {
                dialog_move_focus(dlg, target);
            }
        }
        return 0;
    case WM_NEXTDLGCTL: {
        // A nonzero low word of lParam means wParam is the control itself; otherwise wParam is a
        // direction, nonzero for the previous tab stop.
        HWND target =
            LOWORD(lParam) ? HWND(wParam) : GetNextDlgTabItem(dlg, GetFocus(), wParam != 0);
        if (target) {
            dialog_move_focus(dlg, target);
        }
        return 0;
    }
    case DM_GETDEFID:
        if (d) {
            if (WORD id = current_def_id(dlg, *d)) {
                // The mark in the high word tells a found id from the plain 0 returned when there
                // is no default button; Enter then falls back to IDOK.
                return MAKELRESULT(id, DC_HASDEFID);
            }
        }
        return 0;
    case DM_SETDEFID:
        if (d) {
            d->def_id = wParam;
            // Moves the frame at once, but a push button that has the focus keeps it whatever the
            // new id is.
            update_default_frame(dlg, GetFocus());
        }
        return TRUE;
    case WM_NCDESTROY:
        if (d) {
            if (d->own_font) {
                DeleteObject(d->font);
            }
            // From here on is_dialog is false for this window and `d` is dangling.
            g_dialogs.erase(dlg);
        }
        return DefWindowProc(dlg, msg, wParam, lParam);
    default:
        break;
    }
    return DefWindowProc(dlg, msg, wParam, lParam);
}

} // namespace

} // namespace corvane::user

LRESULT WINAPI DefDlgProc(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    DialogData* d = g_dialogs.get(hwndDlg);
    if (d && d->proc) {
        // Cleared before each call, so a procedure that returns TRUE without setting a result
        // answers 0 and not the result of an earlier message.
        SetWindowLong(hwndDlg, DWL_MSGRESULT, 0);
        const BOOL handled = d->proc(hwndDlg, uMsg, wParam, lParam);
        // For WM_INITDIALOG even FALSE is an answer and must not fall through to the defaults; for
        // the other direct messages zero means not handled.
        if (answers_directly(uMsg) && (handled || uMsg == WM_INITDIALOG)) {
            return static_cast<WORD>(handled);
        }
        if (handled) {
            // The procedure may have destroyed the dialog, and its extra bytes are gone with it.
            // For the same reason `d` is not used after the call.
            return IsWindow(hwndDlg) ? GetWindowLong(hwndDlg, DWL_MSGRESULT) : 0;
        }
        if (!IsWindow(hwndDlg)) {
            return 0;
        }
    }
    return default_dialog_message(hwndDlg, uMsg, wParam, lParam);
}

// ---------------------------------------------------------------------------
// 4. Modal dialogs and EndDialog
// ---------------------------------------------------------------------------

namespace corvane::user {

namespace {

int run_modal(HINSTANCE inst, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM init) {
    const bool idle_messages = !(t.style & DS_NOIDLEMSG);
    owner = top_level_of(owner);
    HWND dlg = create_from_template(inst, t, owner, proc, init, true);
    if (!dlg) {
        return -1;
    }
    DialogData* d = g_dialogs.get(dlg);
    bool disabled_owner = false;
    // The owner stays usable until WM_INITDIALOG is over. If it was disabled already, as under
    // another modal dialog, it is left alone here and at the end.
    if (owner && !d->ended && IsWindowEnabled(owner)) {
        EnableWindow(owner, FALSE);
        d->owner_disabled = owner;
        disabled_owner = true;
    }
    bool quit = false;
    WPARAM quit_code = 0;
    // Looked up each round because a dispatched message can destroy the dialog and its record.
    while ((d = g_dialogs.get(dlg)) != nullptr && !d->ended) {
        MSG msg{};
        // Peeks without removing anything: an empty queue means the owner is told about the idle
        // time once before GetMessage waits.
        if (idle_messages && owner && !PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE | PM_NOYIELD)) {
            SendMessage(owner, WM_ENTERIDLE, kMsgfDialogBox, MAKELPARAM(dlg.value(), 0));
            d = g_dialogs.get(dlg);
            // The WM_ENTERIDLE handler may have ended the dialog, and GetMessage would then wait
            // on behalf of a finished one.
            if (!d || d->ended) {
                break;
            }
        }
        if (!GetMessage(&msg, HWND(), 0, 0)) {
            quit = true;
            quit_code = msg.wParam;
            break;
        }
        // A nonzero result means a message filter hook has taken the message.
        if (CallMsgFilter(&msg, kMsgfDialogBox)) {
            continue;
        }
        // Messages for other windows of the program are refused by IsDialogMessage and dispatched
        // in the usual way, so those windows keep working.
        if (!IsDialogMessage(dlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    // A program that quits ends its dialogs as if they were cancelled.
    int result = IDCANCEL;
    if (d && d->ended) {
        result = d->result;
    }
    // Before DestroyWindow: a disabled owner cannot be activated, and the system would pick some
    // other window.
    if (disabled_owner && IsWindow(owner)) {
        EnableWindow(owner, TRUE);
    }
    if (IsWindow(dlg)) {
        DestroyWindow(dlg);
    }
    if (owner && IsWindow(owner) && !GetActiveWindow()) {
        SetActiveWindow(owner);
    }
    // GetMessage has removed WM_QUIT from the queue, so it is posted again for the loop outside;
    // nested modal dialogs unwind one after the other this way.
    if (quit) {
        PostQuitMessage(quit_code);
    }
    return result;
}

} // namespace

} // namespace corvane::user

int WINAPI DialogBox(HINSTANCE hInstance, LPCSTR lpszTemplate, HWND hwndOwner, DLGPROC dlgprc) {
    return DialogBoxParam(hInstance, lpszTemplate, hwndOwner, dlgprc, 0);
}

int WINAPI DialogBoxParam(HINSTANCE hInstance, LPCSTR lpszTemplate, HWND hwndOwner, DLGPROC dlgprc,
                          LPARAM lParamInit) {
    DialogResource res(hInstance, lpszTemplate);
    DialogTemplate t;
    if (res.bytes().empty() ||
        !read_template(res.bytes(), t, "DialogBox", hInstance, lpszTemplate)) {
        // -1 marks a dialog that could not be created, so a program's own results should avoid
        // that value.
        return -1;
    }
    return run_modal(hInstance, t, hwndOwner, dlgprc, lParamInit);
}

int WINAPI DialogBoxIndirect(HINSTANCE hInstance, HGLOBAL hglbDlgTemplate, HWND hwndOwner,
                             DLGPROC dlgprc) {
    return DialogBoxIndirectParam(hInstance, hglbDlgTemplate, hwndOwner, dlgprc, 0);
}

int WINAPI DialogBoxIndirectParam(HINSTANCE hInstance, HGLOBAL hglbDlgTemplate, HWND hwndOwner,
                                  DLGPROC dlgprc, LPARAM lParamInit) {
    // Stays locked for the whole modal run, since the parsed template points into the block; both
    // outcomes reach the unlock below.
    const void* p = GlobalLock(hglbDlgTemplate);
    if (!p) {
        return -1;
    }
    const DWORD size = GlobalSize(hglbDlgTemplate);
    DialogTemplate t;
    int result = -1;
    if (read_template({static_cast<const std::uint8_t*>(p), size}, t, "DialogBoxIndirect",
                      hInstance, nullptr)) {
        result = run_modal(hInstance, t, hwndOwner, dlgprc, lParamInit);
    }
    GlobalUnlock(hglbDlgTemplate);
    return result;
}

// Only marks and hides the dialog; run_modal destroys it after its loop, so the procedure calling
// this can go on using its window. A modeless dialog is merely hidden and its creator still has to
// destroy it.
void WINAPI EndDialog(HWND hwndDlg, int nResult) {
    DialogData* d = g_dialogs.get(hwndDlg);
    if (!d) {
        return;
    }
    d->ended = true;
    d->result = nResult;
    // Enabled before the dialog is hidden so that activation can pass to the owner.
    if (d->owner_disabled && IsWindow(d->owner_disabled)) {
        EnableWindow(d->owner_disabled, TRUE);
    }
    SetWindowPos(hwndDlg, HWND(), 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    if (d->modal) {
        PostMessage(hwndDlg, WM_NULL, 0, 0); // wakes the modal loop
    }
}

// ---------------------------------------------------------------------------
// 5. Tab and group navigation, the default button
// ---------------------------------------------------------------------------

HWND WINAPI GetNextDlgTabItem(HWND hwndDlg, HWND hwndCtrl, BOOL fPrevious) {
    const std::vector<HWND> kids = children_of(hwndDlg);
    const int n = static_cast<int>(kids.size());
    if (n == 0) {
        return HWND();
    }
    HWND from = hwndCtrl ? child_ancestor(hwndDlg, hwndCtrl) : HWND();
    // Positions just outside the list: the first step lands on child 0 going forward and on child
    // n - 1 going back.
    int start = fPrevious ? n : -1;
    if (from) {
        start = static_cast<int>(std::find(kids.begin(), kids.end(), from) - kids.begin());
    }
    // The last step reaches the starting control itself, so a dialog with a single tab stop
    // returns that one.
    for (int step = 1; step <= n; ++step) {
        // The second modulo repairs negative values: with 5 children, one step back from child 0
        // gives -1, then 4.
        const int i = ((start + (fPrevious ? -step : step)) % n + n) % n;
        HWND c = kids[i];
        if ((style_of(c) & WS_TABSTOP) && own_visible(c) && own_enabled(c)) {
            return c;
        }
    }
    // Nothing qualifies: the child searched from, or null if the search had no start.
    return from;
}

HWND WINAPI GetNextDlgGroupItem(HWND hwndDlg, HWND hwndCtrl, BOOL fPrevious) {
    const std::vector<HWND> kids = children_of(hwndDlg);
    const int n = static_cast<int>(kids.size());
    HWND from = hwndCtrl ? child_ancestor(hwndDlg, hwndCtrl) : HWND();
    const int at =
        from ? static_cast<int>(std::find(kids.begin(), kids.end(), from) - kids.begin()) : 0;
    // Covers a dialog without children.
    if (at >= n) {
        return from;
    }
    int first = at;
    // A group runs from a control with WS_GROUP up to the next one that has it. With the style on
    // children 2 and 5, child 3 lies in the group 2 to 4.
    while (first > 0 && !(style_of(kids[first]) & WS_GROUP)) {
        --first;
    }
    int end = at + 1;
    while (end < n && !(style_of(kids[end]) & WS_GROUP)) {
        ++end;
    }
    const int size = end - first;
    for (int step = 1; step < size; ++step) {
        // Wraps inside the group: in the group 2 to 4, one step forward from 4 gives 2, and one
        // step back from 2 gives 4.
        const int i = first + ((at - first + (fPrevious ? -step : step)) % size + size) % size;
        if (own_visible(kids[i]) && own_enabled(kids[i])) {
            return kids[i];
        }
    }
    return from;
}

namespace corvane::user {

void dialog_move_focus(HWND dialog, HWND control) {
    (void)dialog;
    SetFocus(control);
    // Selects the whole text of an edit control, so that typing replaces it.
    if (dlg_code(control) & DLGC_HASSETSEL) {
        SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    }
}

void update_default_frame(HWND dialog, HWND new_focus) {
    DialogData* d = g_dialogs.get(dialog);
    if (!d) {
        return;
    }
    HWND target;
    // A focused push button shows the default frame for as long as it has the focus. Tabbing from
    // OK to Cancel moves the frame to Cancel; moving on to an edit field brings it back to the
    // default id, which stays unchanged throughout.
    if (new_focus && GetParent(new_focus) == dialog && is_push_button(new_focus)) {
        target = new_focus;
    } else if (WORD id = current_def_id(dialog, *d)) {
        for (HWND c : children_of(dialog)) {
            if (GetDlgCtrlID(c) == id && own_visible(c) && is_push_button(c)) {
                target = c;
                break;
            }
        }
    }
    for (HWND c : children_of(dialog)) {
        if (!is_push_button(c)) {
            continue;
        }
        const bool has = dlg_code(c) & DLGC_DEFPUSHBUTTON;
        const bool want = c == target;
        // Only buttons whose state differs get the message, which avoids needless redrawing. With
        // no target the frame is removed wherever it is found.
        if (has != want) {
            SendMessage(c, BM_SETSTYLE, want ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
        }
    }
}

// ---------------------------------------------------------------------------
// 6. IsDialogMessage: the dialog keyboard
// ---------------------------------------------------------------------------

namespace {

void press_button(HWND dlg, int id) {
    HWND ctl = find_item(dlg, id);
    if (ctl && !IsWindowEnabled(ctl)) {
        MessageBeep(0);
        return;
    }
    // Sent even when no control has the id, with a zero handle, so Escape works in a dialog
    // without a Cancel button.
    SendMessage(dlg, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(ctl.value(), BN_CLICKED));
}

// Acts on the control whose mnemonic is `ch`; false when there is none.
bool do_mnemonic(HWND dlg, HWND focus, char ch) {
    // The cast matters: std::tolower is undefined for negative values, which characters above 127
    // can have.
    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const std::vector<HWND> kids = children_of(dlg);
    const int n = static_cast<int>(kids.size());
    HWND from = focus ? child_ancestor(dlg, focus) : HWND();
    int start = -1;
    if (from) {
        start = static_cast<int>(std::find(kids.begin(), kids.end(), from) - kids.begin());
    }
    for (int step = 1; step <= n; ++step) {
        // Starts after the focused control and tests that one last, so controls sharing a mnemonic
        // take turns.
        HWND c = kids[(start + step + n) % n];
        if (!own_visible(c) || !own_enabled(c)) {
            continue;
        }
        const UINT code = dlg_code(c);
        // With SS_NOPREFIX an ampersand is plain text, so the label has no mnemonic.
        if ((code & DLGC_STATIC) && !(code & DLGC_BUTTON) && (style_of(c) & SS_NOPREFIX)) {
            continue;
        }
        if (mnemonic_of(window_text(c)) != ch) {
            continue;
        }
        if (code & DLGC_STATIC) {
            // A label cannot take the focus itself; its mnemonic leads to the next tab stop after
            // it, usually the field it describes.
            if (HWND next = GetNextDlgTabItem(dlg, c, FALSE)) {
                dialog_move_focus(dlg, next);
            }
        } else if (code & DLGC_BUTTON) {
            dialog_move_focus(dlg, c);
            button_click(c);
        } else {
            dialog_move_focus(dlg, c);
        }
        return true;
    }
    return false;
}

void dispatch(MSG* msg) {
    TranslateMessage(msg);
    DispatchMessage(msg);
}

} // namespace

} // namespace corvane::user

BOOL WINAPI IsDialogMessage(HWND hwndDlg, MSG FAR* lpmsg) {
    if (!lpmsg || !hwndDlg || !IsWindow(hwndDlg)) {
        return FALSE;
    }
    // Not for this dialog: FALSE tells the caller to dispatch the message itself.
    if (lpmsg->hwnd != hwndDlg && !IsChild(hwndDlg, lpmsg->hwnd)) {
        return FALSE;
    }
    const UINT msg = lpmsg->message;
    // Everything but these keyboard messages is dispatched right here. After TRUE the caller must
    // not dispatch the message again, or it would be handled twice.
    if (msg != WM_KEYDOWN && msg != WM_CHAR && msg != WM_SYSCHAR) {
        dispatch(lpmsg);
        return TRUE;
    }
    HWND target = lpmsg->hwnd;
    // The message goes along so that a control can claim just this key, which DLGC_WANTMESSAGE
    // then signals.
    const UINT code = target != hwndDlg ? dlg_code(target, lpmsg) : 0;
    if (code & DLGC_WANTMESSAGE) {
        dispatch(lpmsg);
        return TRUE;
    }
    if (msg == WM_KEYDOWN) {
        switch (lpmsg->wParam) {
        case VK_TAB:
            // Leaves the switch and reaches the dispatch after it, so the control gets the Tab.
            if (code & DLGC_WANTTAB) {
                break;
            }
            if (HWND next = GetNextDlgTabItem(hwndDlg, GetFocus(), GetKeyState(VK_SHIFT) < 0)) {
                dialog_move_focus(hwndDlg, next);
            }
            // Returning without TranslateMessage also means that no WM_CHAR follows for the Tab.
            return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if (code & DLGC_WANTARROWS) {
                break;
            }
            const bool back = lpmsg->wParam == VK_LEFT || lpmsg->wParam == VK_UP;
            HWND next = GetNextDlgGroupItem(hwndDlg, GetFocus(), back);
            // Compared with the direct child, as the focus may lie deeper inside a control such as
            // a combobox. An unchanged position causes neither a move nor a click.
            if (next && next != child_ancestor(hwndDlg, GetFocus())) {
                dialog_move_focus(hwndDlg, next);
                // Arrow keys also select automatic radio buttons; other buttons only get the
                // focus.
                if ((dlg_code(next) & DLGC_RADIOBUTTON) &&
                    (style_of(next) & 0x0F) == BS_AUTORADIOBUTTON) {
                    button_click(next);
                }
            }
            return TRUE;
        }
        case VK_RETURN: {
            HWND focus = GetFocus();
            const UINT fcode = focus ? dlg_code(focus) : 0;
            int id = IDOK;
            // A focused push button is pressed whatever the default id is. From any other control
            // Enter goes to the default button, and to IDOK if there is none.
            if (focus && IsChild(hwndDlg, focus) &&
                (fcode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
                id = GetDlgCtrlID(focus);
                SendMessage(hwndDlg, WM_COMMAND, static_cast<WPARAM>(id),
                            MAKELPARAM(focus.value(), BN_CLICKED));
                return TRUE;
            }
            const LRESULT def = SendMessage(hwndDlg, DM_GETDEFID, 0, 0);
            if (HIWORD(def) == DC_HASDEFID) {
                id = LOWORD(def);
            }
            press_button(hwndDlg, id);
            return TRUE;
        }
        case VK_ESCAPE:
            press_button(hwndDlg, IDCANCEL);
            return TRUE;
        default:
            break;
        }
        dispatch(lpmsg);
        return TRUE;
    }
    // Characters: mnemonics with Alt, and plain letters where the focus takes no characters.
    const char ch = static_cast<char>(lpmsg->wParam & 0xFF);
    if (msg == WM_SYSCHAR || !(code & DLGC_WANTCHARS)) {
        // Space and control characters are left out, so they still reach the focused control.
        if (ch > ' ' && do_mnemonic(hwndDlg, GetFocus(), ch)) {
            return TRUE;
        }
    }
    dispatch(lpmsg);
    return TRUE;
}

// ---------------------------------------------------------------------------
// 7. Item helpers
// ---------------------------------------------------------------------------

LRESULT WINAPI SendDlgItemMessage(HWND hwndDlg, int idDlgItem, UINT uMsg, WPARAM wParam,
                                  LPARAM lParam) {
    HWND ctl = GetDlgItem(hwndDlg, idDlgItem);
    return ctl ? SendMessage(ctl, uMsg, wParam, lParam) : 0;
}

int WINAPI GetDlgItemText(HWND hwndDlg, int idDlgItem, LPSTR lpsz, int cbMax) {
    HWND ctl = GetDlgItem(hwndDlg, idDlgItem);
    if (!ctl) {
        // Leaves an empty string in the buffer, so a caller that ignores the result does not read
        // old contents.
        if (lpsz && cbMax > 0) {
            lpsz[0] = '\0';
        }
        return 0;
    }
    return GetWindowText(ctl, lpsz, cbMax);
}

void WINAPI SetDlgItemText(HWND hwndDlg, int idDlgItem, LPCSTR lpsz) {
    if (HWND ctl = GetDlgItem(hwndDlg, idDlgItem)) {
        SetWindowText(ctl, lpsz);
    }
}

// The result is 0 both for a real zero and for every failure; only lpfTranslated tells them apart.
UINT WINAPI GetDlgItemInt(HWND hwndDlg, int idDlgItem, BOOL FAR* lpfTranslated, BOOL fSigned) {
    if (lpfTranslated) {
        *lpfTranslated = FALSE;
    }
    char buf[64];
    // Only a missing control stops here; an empty text goes on and fails the digit test.
    if (GetDlgItemText(hwndDlg, idDlgItem, buf, sizeof buf) <= 0 &&
        !GetDlgItem(hwndDlg, idDlgItem)) {
        return 0;
    }
    const char* p = buf;
    while (*p == ' ') {
        ++p;
    }
    bool negative = false;
    if (fSigned && *p == '-') {
        negative = true;
        ++p;
    }
    // At least one digit is required, so "-" fails, and so does "-5" when fSigned is false.
    if (!std::isdigit(static_cast<unsigned char>(*p))) {
        return 0;
    }
    long value = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        value = value * 10 + (*p++ - '0');
        // Stopping here keeps the sum small: it can reach 655359 at most before the test, which
        // fits in a long.
        if (value > 65535) {
            return 0;
        }
    }
    while (*p == ' ') {
        ++p;
    }
    // Spaces may follow the number but nothing else: "12a" is refused as a whole.
    if (*p != '\0') {
        return 0;
    }
    if (negative) {
        value = -value;
    }
    // "40000" is accepted unsigned but refused signed, while "-32768" just fits.
    if (fSigned ? (value < -32768 || value > 32767) : value > 65535) {
        return 0;
    }
    if (lpfTranslated) {
        *lpfTranslated = TRUE;
    }
    return static_cast<UINT>(value);
}

void WINAPI SetDlgItemInt(HWND hwndDlg, int idDlgItem, UINT uValue, BOOL fSigned) {
    char buf[16];
    if (fSigned) {
        // Takes the low 16 bits as a signed number: 0xFFFF is written as -1 here and as 65535 in
        // the unsigned branch.
        std::snprintf(buf, sizeof buf, "%d", static_cast<int>(static_cast<SHORT>(uValue)));
    } else {
        std::snprintf(buf, sizeof buf, "%u", static_cast<unsigned>(uValue));
    }
    SetDlgItemText(hwndDlg, idDlgItem, buf);
}

void WINAPI CheckDlgButton(HWND hwndDlg, int idButton, UINT uCheck) {
    SendDlgItemMessage(hwndDlg, idButton, BM_SETCHECK, uCheck, 0);
}

UINT WINAPI IsDlgButtonChecked(HWND hwndDlg, int idButton) {
    HWND ctl = GetDlgItem(hwndDlg, idButton);
    if (!ctl) {
        // A missing control looks the same as an unchecked one.
        return 0;
    }
    return static_cast<UINT>(SendMessage(ctl, BM_GETCHECK, 0, 0));
}

void WINAPI CheckRadioButton(HWND hwndDlg, int idFirstButton, int idLastButton, int idCheckButton) {
    // Clears every other id in the range. An idCheckButton outside it leaves them all unchecked,
    // and ids without a control are skipped.
    for (int id = idFirstButton; id <= idLastButton; ++id) {
        CheckDlgButton(hwndDlg, id, id == idCheckButton ? 1 : 0);
    }
}

void WINAPI MapDialogRect(HWND hwndDlg, RECT FAR* lprc) {
    if (!lprc) {
        return;
    }
    // With units of 8 by 16, the point (10, 10) becomes (20, 20). Edges are scaled separately, as
    // map_units does, so a converted rectangle matches a control created from the same numbers.
    const POINT u = dialog_base_units(hwndDlg);
    lprc->left = MulDiv(lprc->left, u.x, 4);
    lprc->right = MulDiv(lprc->right, u.x, 4);
    lprc->top = MulDiv(lprc->top, u.y, 8);
    lprc->bottom = MulDiv(lprc->bottom, u.y, 8);
}

DWORD WINAPI GetDialogBaseUnits() {
    const POINT u = system_units();
    // Width in the low word and height in the high word, for the system font only; a dialog with
    // its own font needs MapDialogRect.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(u.x), static_cast<WORD>(u.y)));
}
