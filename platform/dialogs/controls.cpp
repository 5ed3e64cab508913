// What every control shares: class registration, WM_CTLCOLOR, notifications,
// and the reset of all dialog and control state.
#include <algorithm>
#include <string>
#include <vector>

#include "button.h"
#include "combobox.h"
#include "control_common.h"
#include "control_data.h"
#include "corvane/dialogs/control_look.h"
#include "corvane/dialogs/controls.h"
#include "corvane/user/menu_bar.h"
#include "corvane/user/nonclient.h"
#include "corvane/user/state.h"
#include "corvane/user/trace.h"
#include "corvane/user/tree.h"
#include "dialogs_state.h"
#include "edit.h"
#include "listbox.h"
#include "menu_internal.h"
#include "scrollbar_internal.h"
#include "static.h"
#include "windows.h"

namespace corvane::user {

// Connects the controls to the window system: it registers the window classes, installs the scroll
// bar hooks, tells the window tree how to describe buttons and lists, and names the control
// messages for the trace. All of that runs from start_dialogs, which a static initializer adds to
// the start hooks while the program loads. Two helpers serve the controls at run time:
// control_ctlcolor finds a brush through the parent window, and notify_parent reports events to
// it. The shared DialogsState is a function-local static, built on the first call, so code running
// during static initialization can reach it in any order.
DialogsState& dialogs_state() {
    static DialogsState s;
    return s;
}

namespace {

void register_dialog_classes() {
    WNDCLASS wc{};
    // CS_GLOBALCLASS lets other modules create dialogs of this class although no instance handle
    // is set here.
    wc.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
    wc.lpfnWndProc = DefDlgProc;
    // DefDlgProc writes DWL_MSGRESULT into these extra bytes before it calls a dialog procedure,
    // so the class has to reserve them.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.lpszClassName = WC_DIALOG;
    RegisterClass(&wc);
    register_button_class();
    register_edit_class();
    register_static_class();
    register_listbox_class();
    register_scrollbar_class();
    register_combobox_class();
    register_menu_class();
}

void reset_dialogs() {
    clear_control_tables();
    reset_menus();
    reset_accelerators();
    // Assigning a fresh object puts back the member defaults, so a field added to DialogsState is
    // reset without a change here.
    dialogs_state() = DialogsState{};
}

void button_fields(HWND hwnd, TreeFields& out) {
    // The low four bits hold the button type. The types tested below have no check mark, so the
    // tree gets no "checked" field for them.
    const LONG type = static_cast<LONG>(GetWindowLong(hwnd, GWL_STYLE) & 0x0F);
    if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON && type != BS_GROUPBOX &&
        type != BS_OWNERDRAW && type != BS_USERBUTTON) {
        out.add_int("checked", static_cast<long>(SendMessage(hwnd, BM_GETCHECK, 0, 0)));
    }
}

void list_fields(HWND hwnd, TreeFields& out) {
    // -1 is what the tree shows if listbox_items leaves the variable untouched.
    int selected = -1;
    out.add_strings("items", listbox_items(hwnd, &selected));
    out.add_int("selected", selected);
}

void combo_fields(HWND hwnd, TreeFields& out) {
    std::vector<std::string> items;
    const LRESULT n = SendMessage(hwnd, CB_GETCOUNT, 0, 0);
    // A negative count, such as CB_ERR, runs the loop zero times and gives an empty list.
    for (LRESULT i = 0; i < n; ++i) {
        const LRESULT len = SendMessage(hwnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        // One byte more than the text, for the terminating null: a length of 5 makes a 6-byte
        // buffer that is cut back to 5 below. An error length of -1 counts as 0 and yields an
        // empty string.
        std::string s(static_cast<std::size_t>(std::max<LRESULT>(len, 0)) + 1, '\0');
        SendMessage(hwnd, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s.data()));
        s.resize(static_cast<std::size_t>(std::max<LRESULT>(len, 0)));
        items.push_back(std::move(s));
    }
    out.add_strings("items", items);
    out.add_int("selected", static_cast<long>(SendMessage(hwnd, CB_GETCURSEL, 0, 0)));
}

void scroll_paint(HWND hwnd, int bar, HDC dc, const RECT& rect) {
    paint_window_scroll_bar(hwnd, dc, bar, rect);
}

// Returns true when the press was on a scroll bar and has been tracked; with false the message is
// still open to other handling.
bool scroll_nc_mouse(HWND hwnd, UINT msg, int hit, POINT screen) {
    if ((msg != WM_NCLBUTTONDOWN && msg != WM_NCLBUTTONDBLCLK) ||
        (hit != HTVSCROLL && hit != HTHSCROLL)) {
        return false;
    }
    const FrameLayout fl = frame_layout(hwnd);
    RECT wr;
    GetWindowRect(hwnd, &wr);
    RECT bar = hit == HTVSCROLL ? fl.vscroll : fl.hscroll;
    // The layout is relative to the window's corner while the mouse point is in screen
    // coordinates. For a window at (100, 50), a bar starting at x 180 becomes 280.
    OffsetRect(&bar, wr.left, wr.top);
    track_window_scroll_bar(hwnd, hit == HTVSCROLL ? SB_VERT : SB_HORZ, bar, screen);
    return true;
}

// The controls' own messages for the trace: they share values from WM_USER on.
void name_messages() {
// Builds value and text from the same token, so a name in the trace cannot differ from its
// constant.
#define NAME(m)                                                                                    \
    { m, #m }
    struct Named {
        UINT msg;
        const char* name;
    };
    static const Named dialog[] = {NAME(DM_GETDEFID), NAME(DM_SETDEFID)};
    static const Named button[] = {NAME(BM_GETCHECK), NAME(BM_SETCHECK), NAME(BM_GETSTATE),
                                   NAME(BM_SETSTATE), NAME(BM_SETSTYLE)};
    static const Named edit[] = {NAME(EM_GETSEL),          NAME(EM_SETSEL),
                                 NAME(EM_GETRECT),         NAME(EM_LINESCROLL),
                                 NAME(EM_GETMODIFY),       NAME(EM_SETMODIFY),
                                 NAME(EM_GETLINECOUNT),    NAME(EM_LINEINDEX),
                                 NAME(EM_LINELENGTH),      NAME(EM_REPLACESEL),
                                 NAME(EM_GETLINE),         NAME(EM_LIMITTEXT),
                                 NAME(EM_CANUNDO),         NAME(EM_UNDO),
                                 NAME(EM_LINEFROMCHAR),    NAME(EM_SETPASSWORDCHAR),
                                 NAME(EM_EMPTYUNDOBUFFER), NAME(EM_GETFIRSTVISIBLELINE),
                                 NAME(EM_SETREADONLY),     NAME(EM_GETPASSWORDCHAR)};
    static const Named list[] = {
        NAME(LB_ADDSTRING),     NAME(LB_INSERTSTRING),   NAME(LB_DELETESTRING),
        NAME(LB_RESETCONTENT),  NAME(LB_SETSEL),         NAME(LB_SETCURSEL),
        NAME(LB_GETSEL),        NAME(LB_GETCURSEL),      NAME(LB_GETTEXT),
        NAME(LB_GETTEXTLEN),    NAME(LB_GETCOUNT),       NAME(LB_SELECTSTRING),
        NAME(LB_DIR),           NAME(LB_GETTOPINDEX),    NAME(LB_FINDSTRING),
        NAME(LB_GETSELCOUNT),   NAME(LB_GETSELITEMS),    NAME(LB_SETTOPINDEX),
        NAME(LB_GETITEMRECT),   NAME(LB_GETITEMDATA),    NAME(LB_SETITEMDATA),
        NAME(LB_SETCARETINDEX), NAME(LB_GETCARETINDEX),  NAME(LB_SETITEMHEIGHT),
        NAME(LB_GETITEMHEIGHT), NAME(LB_FINDSTRINGEXACT)};
    static const Named combo[] = {NAME(CB_GETEDITSEL),
                                  NAME(CB_LIMITTEXT),
                                  NAME(CB_SETEDITSEL),
                                  NAME(CB_ADDSTRING),
                                  NAME(CB_DELETESTRING),
                                  NAME(CB_DIR),
                                  NAME(CB_GETCOUNT),
                                  NAME(CB_GETCURSEL),
                                  NAME(CB_GETLBTEXT),
                                  NAME(CB_GETLBTEXTLEN),
                                  NAME(CB_INSERTSTRING),
                                  NAME(CB_RESETCONTENT),
                                  NAME(CB_FINDSTRING),
                                  NAME(CB_SELECTSTRING),
                                  NAME(CB_SETCURSEL),
                                  NAME(CB_SHOWDROPDOWN),
                                  NAME(CB_GETITEMDATA),
                                  NAME(CB_SETITEMDATA),
                                  NAME(CB_GETDROPPEDCONTROLRECT),
                                  NAME(CB_GETDROPPEDSTATE),
                                  NAME(CB_FINDSTRINGEXACT)};
    static const Named stat[] = {NAME(STM_SETICON), NAME(STM_GETICON)};
#undef NAME
    // Passes the class along with each message, because a number alone does not tell which
    // control's message it is.
    auto name_all = [](const char* cls, const auto& table) {
        for (const Named& n : table) {
            register_message_name(n.msg, n.name, cls);
        }
    };
    name_all(WC_DIALOG, dialog);
    name_all("Button", button);
    name_all("Edit", edit);
    name_all("Listbox", list);
    // The drop-down list of a combobox has its own class name but answers the list box messages.
    name_all("ComboLBox", list);
    name_all("Combobox", combo);
    name_all("Static", stat);
}

} // namespace

// The reset has to stay first: run later, it would wipe whatever the registrations below it store
// in the dialog state.
void start_dialogs() {
    reset_dialogs();
    register_dialog_classes();
    ScrollBarHooks sb;
    sb.paint = scroll_paint;
    sb.nc_mouse = scroll_nc_mouse;
    sb.destroy = forget_window_scroll_bars;
    set_scroll_bar_hooks(sb);
    register_tree_fields("Button", button_fields);
    register_tree_fields("Listbox", list_fields);
    register_tree_fields("Combobox", combo_fields);
    name_messages();
}

HBRUSH control_ctlcolor(HWND control, HDC dc, int type) {
    HWND parent = GetParent(control);
    HBRUSH brush;
    if (parent) {
        // Control in the low word and type in the high word, as the WM_CTLCOLOR case of the dialog
        // procedure unpacks them. A zero answer, or no parent at all, leads to the control's own
        // look below.
        brush = HBRUSH(static_cast<WORD>(
            SendMessage(parent, WM_CTLCOLOR, dc.value(), MAKELPARAM(control.value(), type))));
    }
    if (!brush) {
        brush = control_look(control).ctlcolor(dc, type);
    }
    return brush;
}

// The send is synchronous, so the parent may have destroyed the control by the time this returns;
// a caller has to check before it touches the control again.
void notify_parent(HWND control, int code) {
    HWND parent = GetParent(control);
    if (parent) {
        // The cast keeps a negative code within the high word: -2 travels as 0xFFFE and leaves the
        // control handle in the low word intact.
        SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(control)),
                    MAKELPARAM(control.value(), static_cast<WORD>(code)));
    }
}

namespace {

// The dialog layer starts with USER, first of the start hooks, from the
// moment the program is loaded.
[[maybe_unused]] const bool g_registered = (add_start_hook(start_dialogs), true);

} // namespace

} // namespace corvane::user

// Named by the library's link options so that every program linking the
// dialog layer loads this file, and with it the registration above.
extern "C" void corvane_dialogs_link() {}
