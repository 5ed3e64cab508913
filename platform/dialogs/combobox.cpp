// The Combobox class: a field with a button that drops down a list.
//
// CBS_DROPDOWNLIST shows the selected item in the field; CBS_DROPDOWN puts an
// edit control there; CBS_SIMPLE keeps its list always shown below the edit.
// The list is a "ComboLBox" window: a popup for the drop-down styles, shown
// without activation while the combo box keeps the focus. While it is down,
// the list holds the mouse capture: a click or a release on an item chooses it
// and closes the list, a click outside closes it and keeps the old choice.
//
// Sections: state and layout; dropping down and closing up; painting; the
// drop-down list's procedure; the combo box's procedure.
#include <algorithm>
#include <string>

#include "combobox.h"
#include "control_base.h"
#include "control_common.h"
#include "corvane/dialogs/control_look.h"
#include "corvane/user/draw_util.h"
#include "listbox.h"
#include "windows.h"

namespace corvane::user {

namespace {

// WM_COMMAND compares wParam with this id to tell the edit control's notifications from the
// list's.
constexpr int kEditId = 1001;
constexpr int kListId = 1000;

// The list and edit handles stay null until WM_CREATE. For CBS_DROPDOWNLIST the edit stays null
// for good, so a test of c.edit also tells whether the field can be typed in. A notification sent
// to the parent may destroy the window and this record with it, so look the record up again before
// using it after one.
struct ComboData {
    HWND list;
    HWND edit;
    HFONT font;
    int drop_height = 0; // the list's height when down
    bool dropped = false;
    bool focused = false;
    bool button_down = false;
    // The selection when the list opened, which close_up puts back on a cancel; -1 stands for
    // none.
    int sel_at_drop = -1;
    DWORD list_bars = 0; // the scroll bar styles given to the combo box are its list's
};

ControlTable<ComboData> g_combos;

// The kind is a number in the two low style bits, not a set of flags: CBS_SIMPLE is 1,
// CBS_DROPDOWN 2 and CBS_DROPDOWNLIST 3. Compare it with ==, since a bit test for CBS_SIMPLE would
// also match CBS_DROPDOWNLIST.
UINT kind_of(HWND hwnd) {
    return static_cast<UINT>(GetWindowLong(hwnd, GWL_STYLE) & 0x03);
}

int font_height(HWND hwnd, HFONT font) {
    return line_height(WindowDC(hwnd, font_or_system(font)).dc());
}

// With a text line of 16 and a border of 1 this gives 16 + 6 + 2 = 24.
int field_height(HWND hwnd, const ComboData& c) {
    return font_height(hwnd, c.font) + 6 + 2 * control_look(hwnd).field_border();
}

// CBS_SIMPLE has no button and gets an empty rectangle at the right edge: the field then takes the
// full width and no click can hit it.
RECT button_rect(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    if (kind_of(hwnd) == CBS_SIMPLE) {
        return RECT{r.right, r.top, r.right, r.top};
    }
    return RECT{r.right - GetSystemMetrics(SM_CXVSCROLL), r.top, r.right, r.bottom};
}

RECT field_rect(HWND hwnd, const ComboData& c) {
    RECT r;
    GetClientRect(hwnd, &r);
    r.bottom = std::min<int>(r.bottom, field_height(hwnd, c));
    r.right = button_rect(hwnd).left;
    if (kind_of(hwnd) != CBS_SIMPLE) {
        r.right += 1; // the field's frame and the button's share a line
    }
    return r;
}

// The list is the one holder of the selection. LB_ERR, which is -1, means none.
int cur_sel(const ComboData& c) {
    return static_cast<int>(SendMessage(c.list, LB_GETCURSEL, 0, 0));
}

// A negative length, the answer to a bad index, gives an empty string. The buffer has one byte
// more than the text for the null that LB_GETTEXT writes, and the resize cuts it off again.
std::string item_text(const ComboData& c, int index) {
    const LRESULT len = SendMessage(c.list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (len < 0) {
        return {};
    }
    std::string s(static_cast<std::size_t>(len) + 1, '\0');
    SendMessage(c.list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(s.data()));
    s.resize(static_cast<std::size_t>(len));
    return s;
}

// A CBS_SIMPLE window keeps its size and the list fills what is below the field, one line up so
// that the borders overlap: with a client height of 100 and a field of 24 it starts at 23 and is
// 77 high. The drop-down kinds shrink the window itself to the field.
void layout(HWND hwnd, ComboData& c) {
    const int fh = field_height(hwnd, c);
    RECT wr;
    GetWindowRect(hwnd, &wr);
    const int width = wr.right - wr.left;
    if (kind_of(hwnd) == CBS_SIMPLE) {
        RECT client;
        GetClientRect(hwnd, &client);
        MoveWindow(c.list, 0, fh - 1, width, std::max(0, static_cast<int>(client.bottom) - fh + 1),
                   TRUE);
    } else if (wr.bottom - wr.top != fh) {
        SetWindowPos(hwnd, HWND(), 0, 0, width, fh, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (c.edit) {
        const int b = control_look(hwnd).field_border();
        // Taken after the resize above, because the field is measured from the client area. The
        // edit control lies one pixel inside the border: with a border of 1 it starts 2 pixels in
        // and is 4 narrower than the field.
        RECT f = field_rect(hwnd, c);
        MoveWindow(c.edit, f.left + b + 1, f.top + b + 1, f.right - f.left - 2 * b - 2,
                   f.bottom - f.top - 2 * b - 2, TRUE);
    }
}

// With no selection the edit control keeps its text, so callers that want it empty must clear it
// themselves.
void show_selection(HWND hwnd, ComboData& c) {
    if (c.edit) {
        const int sel = cur_sel(c);
        if (sel >= 0) {
            SetWindowText(c.edit, item_text(c, sel).c_str());
            // Start 0 in the low word and end 0xFFFF in the high word select the whole text.
            SendMessage(c.edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
        }
    }
    InvalidateRect(hwnd, nullptr, FALSE);
}

// Does nothing when the list is not down, so callers need not check first. With accept the current
// selection stands; without it the one from the time of opening returns.
void close_up(HWND hwnd, bool accept) {
    ComboData* c = g_combos.get(hwnd);
    if (!c || !c->dropped) {
        return;
    }
    // Cleared before the capture is released and the window hidden, so that a nested call returns
    // at once and combolbox_proc no longer treats the list as open.
    c->dropped = false;
    if (GetCapture() == c->list) {
        ReleaseCapture();
    }
    ShowWindow(c->list, SW_HIDE);
    // The selection follows the mouse over the open list, so a cancel has to undo it.
    // show_selection is used rather than selection_changed, so the parent gets no CBN_SELCHANGE
    // for this step.
    if (!accept && cur_sel(*c) != c->sel_at_drop) {
        SendMessage(c->list, LB_SETCURSEL, static_cast<WPARAM>(c->sel_at_drop), 0);
        show_selection(hwnd, *c);
    }
    InvalidateRect(hwnd, nullptr, FALSE);
    notify_parent(hwnd, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
    // The parent may destroy the combo box while handling the first notification. Neither the
    // record nor the handle may be used after it without a check.
    if (IsWindow(hwnd)) {
        notify_parent(hwnd, CBN_CLOSEUP);
    }
}

void drop_down(HWND hwnd) {
    ComboData* c = g_combos.get(hwnd);
    if (!c || c->dropped || kind_of(hwnd) == CBS_SIMPLE) {
        return;
    }
    // Sent before the list is measured, so that a parent which fills the list in its handler gets
    // a height that fits the new items.
    notify_parent(hwnd, CBN_DROPDOWN);
    if (!(c = g_combos.get(hwnd))) {
        return;
    }
    RECT wr;
    GetWindowRect(hwnd, &wr);
    const int item_h = static_cast<int>(SendMessage(c->list, LB_GETITEMHEIGHT, 0, 0));
    // An empty list still opens one row high.
    const int items = std::max<int>(1, static_cast<int>(SendMessage(c->list, LB_GETCOUNT, 0, 0)));
    const int frame = 2 * GetSystemMetrics(SM_CYBORDER);
    // With a drop height of 100, rows of 16 and a frame of 2, three items give 50, while twenty
    // would need 322 and are held to 100. The next line keeps room for one row even when the drop
    // height is 0.
    int height = std::min(c->drop_height, items * item_h + frame);
    height = std::max(height, item_h + frame);
    int top = wr.bottom;
    // On a screen 480 high, a field ending at 460 with a list of 50 would reach 510.
    if (top + height > GetSystemMetrics(SM_CYSCREEN)) {
        top = wr.top - height; // no room below: the list opens above
    }
    c->sel_at_drop = cur_sel(*c);
    // Must be set before mouse messages arrive, since combolbox_proc handles them as an open
    // list's only while this is true.
    c->dropped = true;
    SetWindowPos(c->list, HWND_TOPMOST, wr.left, top, wr.right - wr.left, height,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    const int sel = cur_sel(*c);
    if (sel >= 0) {
        SendMessage(c->list, LB_SETCARETINDEX, static_cast<WPARAM>(sel), 0);
    }
    // The capture brings clicks outside the list to combolbox_proc too, which is how it learns
    // that it should close.
    SetCapture(c->list);
    InvalidateRect(hwnd, nullptr, FALSE);
}

// The selection moved inside the list (keys, or the mouse over the open list).
void selection_changed(HWND hwnd, ComboData& c) {
    // The field is updated first, so that a parent reading the text on CBN_SELCHANGE finds the new
    // item. Nothing uses the record after the notification, as the handler may have destroyed it.
    show_selection(hwnd, c);
    notify_parent(hwnd, CBN_SELCHANGE);
}

// Draws the ground, the frame and the button for the kinds that have them. The item's text is
// drawn only for CBS_DROPDOWNLIST; in the other kinds the edit control shows it.
void paint(HWND hwnd, HDC dc, const ComboData& c) {
    const ControlLook& look = control_look(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    // This also sets the DC's text colour, which the item keeps unless the highlight or grey
    // colour replaces it below.
    HBRUSH ground = control_ctlcolor(hwnd, dc, CTLCOLOR_EDIT);
    const RECT field = field_rect(hwnd, c);
    FillRect(dc, &field, ground);
    look.field_frame(dc, field);
    if (kind_of(hwnd) != CBS_SIMPLE) {
        const RECT button = button_rect(hwnd);
        look.arrow_button(dc, button, Arrow::Down, c.button_down, IsWindowEnabled(hwnd));
    }
    if (kind_of(hwnd) != CBS_DROPDOWNLIST) {
        return;
    }
    const int b = look.field_border();
    RECT text = field;
    InflateRect(&text, -(b + 1), -(b + 1));
    const int sel = cur_sel(c);
    const SelectScope font(dc, font_or_system(c.font));
    const int old_mode = SetBkMode(dc, TRANSPARENT);
    const bool enabled = IsWindowEnabled(hwnd);
    COLORREF old_color = GetTextColor(dc);
    // The highlight is left out while the list is down.
    if (c.focused && !c.dropped) {
        FillRect(dc, &text, sys_color_brush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else if (!enabled) {
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    if (sel >= 0) {
        RECT tr = text;
        tr.left += 2;
        const std::string s = item_text(c, sel);
        // DT_NOPREFIX keeps an ampersand in an item as a plain character instead of an underline
        // mark.
        DrawText(dc, s.c_str(), -1, &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (c.focused) {
        DrawFocusRect(dc, &text);
    }
    SetTextColor(dc, old_color);
    SetBkMode(dc, old_mode);
}

// ---------------------------------------------------------------------------
// The drop-down list
// ---------------------------------------------------------------------------

HWND combo_of_list(HWND list) {
    // Window word 0 is written in the combo box's WM_CREATE. Until then it is 0, and the list's
    // messages go straight to listbox_proc.
    return HWND(static_cast<WORD>(GetWindowWord(list, 0)));
}

// Takes over the mouse only while the list is down. A CBS_SIMPLE list never is, since drop_down
// refuses that kind, so its mouse messages reach listbox_proc like all the others.
LRESULT CALLBACK combolbox_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND combo = combo_of_list(hwnd);
    ComboData* c = combo ? g_combos.get(combo) : nullptr;
    if (c && c->dropped) {
        RECT client;
        GetClientRect(hwnd, &client);
        // The words are read as signed because the capture also reports points left of and above
        // the list: 0xFFFB has to be -5, not 65531.
        const POINT pt{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
        const bool inside = PtInRect(&client, pt);
        switch (msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (!inside) {
                close_up(combo, false);
                return 0;
            }
            // A press on an item selects it just as a move over it does; the release then closes
            // the list.
            [[fallthrough]];
        case WM_MOUSEMOVE:
            if (inside) {
                const int item_h = static_cast<int>(SendMessage(hwnd, LB_GETITEMHEIGHT, 0, 0));
                const int top = static_cast<int>(SendMessage(hwnd, LB_GETTOPINDEX, 0, 0));
                const int count = static_cast<int>(SendMessage(hwnd, LB_GETCOUNT, 0, 0));
                // With top index 5, rows of 16 and y at 40 this is 5 + 2 = 7. The lower limit of 1
                // prevents a division by zero.
                const int i = top + pt.y / std::max(1, item_h);
                // Points below the last item are ignored. The test against the current selection
                // keeps each small mouse move within one row from sending another CBN_SELCHANGE.
                if (i < count && i != cur_sel(*c)) {
                    SendMessage(hwnd, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
                    if ((c = g_combos.get(combo)) != nullptr) {
                        selection_changed(combo, *c);
                    }
                }
            }
            return 0;
        case WM_LBUTTONUP:
            // A release outside leaves the list open. The click that opened it ends this way, with
            // the button released over the field while the list has the capture.
            if (inside) {
                close_up(combo, true);
            }
            return 0;
        default:
            break;
        }
    }
    return listbox_proc(hwnd, msg, wParam, lParam);
}

// ---------------------------------------------------------------------------
// The combo box
// ---------------------------------------------------------------------------

LRESULT forward(const ComboData& c, UINT msg, WPARAM wParam, LPARAM lParam) {
    return SendMessage(c.list, msg, wParam, lParam);
}

// F4 and Alt with Up or Down open and close the list, and closing this way accepts the choice.
// Enter and Escape count only while it is down. The movement keys work open or closed.
void key_down(HWND hwnd, ComboData& c, WPARAM vk) {
    const bool alt = GetKeyState(VK_MENU) < 0;
    if (vk == VK_F4 || (alt && (vk == VK_DOWN || vk == VK_UP))) {
        if (c.dropped) {
            close_up(hwnd, true);
        } else {
            drop_down(hwnd);
        }
        return;
    }
    if (c.dropped && (vk == VK_RETURN || vk == VK_ESCAPE)) {
        close_up(hwnd, vk == VK_RETURN);
        return;
    }
    switch (vk) {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END: {
        // The list does the moving, and the selection is compared before and after. Down on the
        // last item changes nothing and so sends no CBN_SELCHANGE.
        const int before = cur_sel(c);
        SendMessage(c.list, WM_KEYDOWN, vk, 0);
        if (ComboData* now = g_combos.get(hwnd); now && cur_sel(*now) != before) {
            selection_changed(hwnd, *now);
        }
        return;
    }
    default:
        return;
    }
}

// The CB_ messages: most go on to the list or the edit control.
LRESULT combobox_command(HWND hwnd, ComboData& c, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case CB_ADDSTRING:
        return forward(c, LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING:
        return forward(c, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING:
        return forward(c, LB_DELETESTRING, wParam, lParam);
    case CB_RESETCONTENT:
        forward(c, LB_RESETCONTENT, 0, 0);
        // show_selection would leave the old text standing when nothing is selected, so it is
        // cleared here.
        if (c.edit) {
            SetWindowText(c.edit, "");
        }
        InvalidateRect(hwnd, nullptr, FALSE);
        return CB_OKAY;
    case CB_GETCOUNT:
        return forward(c, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL:
        return cur_sel(c);
    case CB_SETCURSEL: {
        const LRESULT r = forward(c, LB_SETCURSEL, wParam, 0);
        // LB_ERR comes back for index -1, which removes the selection, and for a bad index. The
        // edit control is emptied because show_selection does not do it.
        if (c.edit && r == LB_ERR) {
            SetWindowText(c.edit, "");
        }
        show_selection(hwnd, c);
        return r;
    }
    case CB_GETLBTEXT:
        return forward(c, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
        return forward(c, LB_GETTEXTLEN, wParam, 0);
    case CB_FINDSTRING:
        return forward(c, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT:
        return forward(c, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SELECTSTRING: {
        const LRESULT r = forward(c, LB_SELECTSTRING, wParam, lParam);
        show_selection(hwnd, c);
        return r;
    }
    case CB_GETITEMDATA:
        return forward(c, LB_GETITEMDATA, wParam, 0);
    case CB_SETITEMDATA:
        return forward(c, LB_SETITEMDATA, wParam, lParam);
    case CB_DIR:
        return forward(c, LB_DIR, wParam, lParam);
    case CB_SHOWDROPDOWN:
        if (wParam) {
            drop_down(hwnd);
        } else {
            // Closing by message keeps the current selection, as F4 does.
            close_up(hwnd, true);
        }
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return c.dropped;
    case CB_GETDROPPEDCONTROLRECT: {
        if (!lParam) {
            return CB_ERR;
        }
        RECT wr;
        GetWindowRect(hwnd, &wr);
        // Covers the field and the full drop height whether or not the list is down: a field of 24
        // and a drop height of 100 give 124. The list on screen can be shorter, as drop_down fits
        // it to its items.
        wr.bottom = wr.top + field_height(hwnd, c) + c.drop_height;
        *reinterpret_cast<RECT*>(lParam) = wr;
        return CB_OKAY;
    }
    case CB_LIMITTEXT:
        // Without an edit control there is no text to limit or select, so this and the next two
        // messages answer CB_ERR.
        return c.edit ? SendMessage(c.edit, EM_LIMITTEXT, wParam, 0) : CB_ERR;
    case CB_GETEDITSEL:
        return c.edit ? SendMessage(c.edit, EM_GETSEL, 0, 0) : CB_ERR;
    case CB_SETEDITSEL:
        return c.edit ? SendMessage(c.edit, EM_SETSEL, 0, lParam) : CB_ERR;
    default:
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// The notifications of the edit control and the list, and the text.
LRESULT combobox_text_message(HWND hwnd, ComboData& c, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_COMMAND: {
        // In the 16-bit form of WM_COMMAND the code is the high word of lParam and wParam holds
        // the id.
        const WORD code = HIWORD(lParam);
        if (LOWORD(wParam) == kEditId) {
            if (code == EN_CHANGE) {
                notify_parent(hwnd, CBN_EDITCHANGE);
            } else if (code == EN_UPDATE) {
                notify_parent(hwnd, CBN_EDITUPDATE);
            } else if (code == EN_SETFOCUS) {
                c.focused = true;
                notify_parent(hwnd, CBN_SETFOCUS);
            } else if (code == EN_KILLFOCUS) {
                c.focused = false;
                close_up(hwnd, true);
                // close_up notifies the parent, which may destroy the combo box, so the window is
                // checked before the next notification.
                if (IsWindow(hwnd)) {
                    notify_parent(hwnd, CBN_KILLFOCUS);
                }
            }
            return 0;
        }
        // For the drop-down kinds combolbox_proc and key_down report changes themselves; taking
        // LBN_SELCHANGE for them as well would report one change twice.
        if (code == LBN_SELCHANGE && kind_of(hwnd) == CBS_SIMPLE) {
            selection_changed(hwnd, c);
        } else if (code == LBN_DBLCLK) {
            notify_parent(hwnd, CBN_DBLCLK);
        }
        return 0;
    }
    case WM_SETTEXT:
        if (c.edit) {
            SetWindowText(c.edit, reinterpret_cast<LPCSTR>(lParam));
            return TRUE;
        } else {
            // Without an edit control, setting the text means selecting the item that matches it
            // exactly, searched from the start because of the -1. With no match the selection
            // stays and CB_ERR is returned. The parent is not notified by this code.
            const LRESULT i = forward(c, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam);
            if (i == LB_ERR) {
                return CB_ERR;
            }
            forward(c, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
            show_selection(hwnd, c);
            return TRUE;
        }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
        if (c.edit) {
            return SendMessage(c.edit, msg, wParam, lParam);
        }
        const int sel = cur_sel(c);
        const std::string s = sel >= 0 ? item_text(c, sel) : std::string();
        if (msg == WM_GETTEXTLENGTH) {
            return static_cast<LRESULT>(s.size());
        }
        auto* out = reinterpret_cast<char*>(lParam);
        // A size of 0 must be caught here, because wParam - 1 would wrap round to a huge count.
        if (!out || wParam == 0) {
            return 0;
        }
        // The size given counts the null: with 5 and the item "Monday" the caller gets "Mond" and
        // the result 4.
        const std::size_t n = std::min<std::size_t>(wParam - 1, s.size());
        s.copy(out, n);
        out[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    default:
        break;
    }
    return combobox_command(hwnd, c, msg, wParam, lParam);
}

LRESULT combobox_message(HWND hwnd, ComboData& c, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        const LONG style = static_cast<LONG>(GetWindowLong(hwnd, GWL_STYLE));
        const UINT kind = kind_of(hwnd);
        DWORD list_style = WS_BORDER | c.list_bars | LBS_NOTIFY;
        if (style & CBS_SORT) {
            list_style |= LBS_SORT;
        }
        if (style & CBS_DISABLENOSCROLL) {
            list_style |= LBS_DISABLENOSCROLL;
        }
        // The list must keep the exact heights that layout and drop_down give it, not round them
        // to whole rows.
        list_style |= LBS_NOINTEGRALHEIGHT;
        HWND list;
        if (kind == CBS_SIMPLE) {
            list = CreateWindow("ComboLBox", "", list_style | WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                                hwnd, HMENU(static_cast<WORD>(kListId)), cs->hInstance, nullptr);
        } else {
            // A popup's owner should be a top-level window, so this climbs past each child window
            // to the first that is not one.
            HWND top = hwnd;
            while (GetWindowLong(top, GWL_STYLE) & WS_CHILD) {
                top = GetParent(top);
            }
            list = CreateWindowEx(WS_EX_TOPMOST, "ComboLBox", "", list_style | WS_POPUP, 0, 0, 0, 0,
                                  top, HMENU(), cs->hInstance, nullptr);
        }
        // Creating the list sends messages, so the record is checked before it is written to.
        // Returning -1 makes the creation of the combo box fail.
        if (g_combos.get(hwnd) != &c || !list) {
            return -1;
        }
        c.list = list;
        // From here on combolbox_proc can find the combo box that the list belongs to.
        SetWindowWord(list, 0, hwnd.value());
        listbox_attach_combo(list, hwnd);
        if (kind != CBS_DROPDOWNLIST) {
            DWORD edit_style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
            c.edit = CreateWindow("Edit", cs->lpszName ? cs->lpszName : "", edit_style, 0, 0, 0, 0,
                                  hwnd, HMENU(static_cast<WORD>(kEditId)), cs->hInstance, nullptr);
        }
        // The creation height covers field and open list together: 124 with a field of 24 leaves
        // 100 for the list. layout then shrinks a drop-down kind's window to the field, so the
        // value has to be kept here.
        c.drop_height = std::max(0, cs->cy - field_height(hwnd, c));
        layout(hwnd, c);
        return 0;
    }
    case WM_DESTROY:
        // The popup list is not a child of the combo box and would not be destroyed with it. The
        // edit control is a child and needs no step here.
        if (c.list && IsWindow(c.list)) {
            DestroyWindow(c.list);
        }
        if (g_combos.get(hwnd) == &c) {
            c.list = HWND();
        }
        return 0;
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
        const auto* m = reinterpret_cast<const MSG*>(lParam);
        // While the list is down, Enter and Escape are claimed from the dialog manager, which
        // would otherwise take them for the default and Cancel buttons. key_down then closes the
        // list with them.
        if (c.dropped && m && m->message == WM_KEYDOWN &&
            (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE)) {
            code |= DLGC_WANTMESSAGE;
        }
        return code;
    }
    case WM_SETFOCUS:
        // The edit control's own EN_SETFOCUS then sets the focused flag and notifies the parent,
        // so neither is done here.
        if (c.edit) {
            SetFocus(c.edit);
            return 0;
        }
        c.focused = true;
        InvalidateRect(hwnd, nullptr, FALSE);
        notify_parent(hwnd, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS: {
        HWND next = HWND(wParam);
        // Focus going to the combo box's own edit control or list does not count as leaving it.
        if (next && (next == c.edit || next == c.list)) {
            return 0;
        }
        c.focused = false;
        close_up(hwnd, true);
        if (g_combos.get(hwnd) == &c) {
            InvalidateRect(hwnd, nullptr, FALSE);
            notify_parent(hwnd, CBN_KILLFOCUS);
        }
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // The edit control having the focus counts as well. Moving the focus sends notifications,
        // after which the record may be gone.
        if (GetFocus() != hwnd && GetFocus() != c.edit) {
            SetFocus(hwnd);
            if (g_combos.get(hwnd) != &c) {
                return 0;
            }
        }
        const POINT pt{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
        RECT button = button_rect(hwnd);
        // The whole field opens a CBS_DROPDOWNLIST, but only the button opens a CBS_DROPDOWN,
        // where the rest belongs to the edit control.
        if (kind_of(hwnd) == CBS_DROPDOWNLIST || PtInRect(&button, pt)) {
            if (c.dropped) {
                close_up(hwnd, true);
            } else {
                drop_down(hwnd);
            }
        }
        return 0;
    }
    case WM_KEYDOWN:
        key_down(hwnd, c, wParam);
        return 0;
    case WM_CHAR:
        // Space and the control characters, such as those of Enter, Tab and Escape, are not passed
        // to the list.
        if (static_cast<unsigned char>(wParam) > ' ') {
            const int before = cur_sel(c);
            SendMessage(c.list, WM_CHAR, wParam, 0);
            if (g_combos.get(hwnd) == &c && cur_sel(c) != before) {
                selection_changed(hwnd, c);
            }
        }
        return 0;
    default:
        break;
    }
    return combobox_text_message(hwnd, c, msg, wParam, lParam);
}

// Runs on WM_NCCREATE, before WM_CREATE makes the list. The scroll bar bits are kept for the list
// and taken off the combo box, which would otherwise get scroll bars of its own.
void create_combo(HWND hwnd, ComboData& c, const CREATESTRUCT&) {
    const DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    c.list_bars = style & (WS_VSCROLL | WS_HSCROLL);
    SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG_PTR>(style & ~c.list_bars));
}

// control_proc has already stored the new font. The field's height depends on it, so the parts are
// laid out again.
void combo_font_changed(HWND hwnd, ComboData& c) {
    SendMessage(c.list, WM_SETFONT, c.font.value(), 0);
    if (c.edit) {
        SendMessage(c.edit, WM_SETFONT, c.font.value(), 0);
    }
    layout(hwnd, c);
}

void combo_enabled(HWND, ComboData& c, bool enable) {
    if (c.edit) {
        EnableWindow(c.edit, enable);
    }
}

// field_border stays false because paint draws the frame around the field alone, not around the
// whole window.
constexpr ControlClass<ComboData> kComboBox{.create = create_combo,
                                            .font_changed = combo_font_changed,
                                            .enabled = combo_enabled,
                                            .paint = paint,
                                            .message = combobox_message,
                                            .class_name = "Combobox",
                                            .class_style = CS_DBLCLKS | CS_GLOBALCLASS};

} // namespace

void register_combobox_class() {
    register_control<g_combos, kComboBox>();

    WNDCLASS lc{};
    // CS_SAVEBITS lets the system keep the screen under the list and put it back when the list
    // closes.
    lc.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
    lc.lpfnWndProc = combolbox_proc;
    lc.cbWndExtra = 2; // the combo box's handle
    lc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    lc.lpszClassName = "ComboLBox";
    RegisterClass(&lc);
}

} // namespace corvane::user
