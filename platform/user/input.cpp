// Input: raw events into messages, key state, TranslateMessage, focus,
// activation, mouse capture, cursors and the beep.
//
// Sections:
//   1. Raw input
//   2. Cooking raw events into messages
//   3. Key state and TranslateMessage
//   4. Focus and activation
//   5. Capture, cursors, beep
#include <algorithm>
#include <cstdlib>

#include "corvane/gdi/image.h"
#include "corvane/host/host.h"
#include "corvane/kernel/handles.h"
#include "corvane/kernel/module.h"
#include "corvane/user/desktop.h"
#include "corvane/user/input.h"
#include "corvane/user/state.h"
#include "host_link.h"
#include "wnd.h"

namespace corvane::user {

// ---------------------------------------------------------------------------
// 1. Raw input
// ---------------------------------------------------------------------------

namespace {

// scan_code_of searches these rows by vk, key_name by scan. Two keys may differ in extended alone:
// 0x47 is the keypad's 7 without it and Home with it.
struct ScanEntry {
    UINT vk;
    UINT scan;
    bool extended;
};

// The classic PC keyboard's scan codes (set 1) for the keys the platform knows.
constexpr ScanEntry kScanCodes[] = {
    {VK_ESCAPE, 0x01, false},     {'1', 0x02, false},        {'2', 0x03, false},
    {'3', 0x04, false},           {'4', 0x05, false},        {'5', 0x06, false},
    {'6', 0x07, false},           {'7', 0x08, false},        {'8', 0x09, false},
    {'9', 0x0A, false},           {'0', 0x0B, false},        {VK_OEM_MINUS, 0x0C, false},
    {VK_OEM_PLUS, 0x0D, false},   {VK_BACK, 0x0E, false},    {VK_TAB, 0x0F, false},
    {'Q', 0x10, false},           {'W', 0x11, false},        {'E', 0x12, false},
    {'R', 0x13, false},           {'T', 0x14, false},        {'Y', 0x15, false},
    {'U', 0x16, false},           {'I', 0x17, false},        {'O', 0x18, false},
    {'P', 0x19, false},           {VK_OEM_4, 0x1A, false},   {VK_OEM_6, 0x1B, false},
    {VK_RETURN, 0x1C, false},     {VK_CONTROL, 0x1D, false}, {'A', 0x1E, false},
    {'S', 0x1F, false},           {'D', 0x20, false},        {'F', 0x21, false},
    {'G', 0x22, false},           {'H', 0x23, false},        {'J', 0x24, false},
    {'K', 0x25, false},           {'L', 0x26, false},        {VK_OEM_1, 0x27, false},
    {VK_OEM_7, 0x28, false},      {VK_OEM_3, 0x29, false},   {VK_SHIFT, 0x2A, false},
    {VK_OEM_5, 0x2B, false},      {'Z', 0x2C, false},        {'X', 0x2D, false},
    {'C', 0x2E, false},           {'V', 0x2F, false},        {'B', 0x30, false},
    {'N', 0x31, false},           {'M', 0x32, false},        {VK_OEM_COMMA, 0x33, false},
    {VK_OEM_PERIOD, 0x34, false}, {VK_OEM_2, 0x35, false},   {VK_MULTIPLY, 0x37, false},
    {VK_MENU, 0x38, false},       {VK_SPACE, 0x39, false},   {VK_CAPITAL, 0x3A, false},
    {VK_F1, 0x3B, false},         {VK_F2, 0x3C, false},      {VK_F3, 0x3D, false},
    {VK_F4, 0x3E, false},         {VK_F5, 0x3F, false},      {VK_F6, 0x40, false},
    {VK_F7, 0x41, false},         {VK_F8, 0x42, false},      {VK_F9, 0x43, false},
    {VK_F10, 0x44, false},        {VK_NUMLOCK, 0x45, false}, {VK_SCROLL, 0x46, false},
    {VK_NUMPAD7, 0x47, false},    {VK_NUMPAD8, 0x48, false}, {VK_NUMPAD9, 0x49, false},
    {VK_SUBTRACT, 0x4A, false},   {VK_NUMPAD4, 0x4B, false}, {VK_NUMPAD5, 0x4C, false},
    {VK_NUMPAD6, 0x4D, false},    {VK_ADD, 0x4E, false},     {VK_NUMPAD1, 0x4F, false},
    {VK_NUMPAD2, 0x50, false},    {VK_NUMPAD3, 0x51, false}, {VK_NUMPAD0, 0x52, false},
    {VK_DECIMAL, 0x53, false},    {VK_F11, 0x57, false},     {VK_F12, 0x58, false},
    {VK_DIVIDE, 0x35, true},      {VK_HOME, 0x47, true},     {VK_UP, 0x48, true},
    {VK_PRIOR, 0x49, true},       {VK_LEFT, 0x4B, true},     {VK_RIGHT, 0x4D, true},
    {VK_END, 0x4F, true},         {VK_DOWN, 0x50, true},     {VK_NEXT, 0x51, true},
    {VK_INSERT, 0x52, true},      {VK_DELETE, 0x53, true},   {VK_PAUSE, 0x45, true},
};

// Characters count as QS_KEY along with keys. The kind is noted before a move is merged, so a
// merged move is still reported as new.
void push_raw(const RawInput& r) {
    auto& s = state();
    s.queue_new |= r.kind == RawInput::Kind::MouseMove     ? QS_MOUSEMOVE
                   : r.kind == RawInput::Kind::MouseButton ? QS_MOUSEBUTTON
                                                           : QS_KEY;
    // Successive moves collapse into the last one, as a mouse that moves
    // faster than the program reads does.
    if (r.kind == RawInput::Kind::MouseMove && !s.raw.empty() &&
        s.raw.back().kind == RawInput::Kind::MouseMove) {
        // The newer move replaces position and time. A button or key queued in between prevents
        // merging, which keeps a press at the place where it happened.
        s.raw.back() = r;
        return;
    }
    s.raw.push_back(r);
}

} // namespace

// A key missing from the table gives 0 and a false extended flag, so raw_key can still queue it,
// with no scan code.
UINT scan_code_of(UINT vk, bool* extended) {
    for (const ScanEntry& e : kScanCodes) {
        if (e.vk == vk) {
            if (extended) {
                *extended = e.extended;
            }
            return e.scan;
        }
    }
    if (extended) {
        *extended = false;
    }
    return 0;
}

// Records the key in async_state at once, while key_state waits until finish_raw_input handles the
// queued event. GetAsyncKeyState therefore sees the key before the program has read its message,
// and GetKeyState after.
void raw_key(UINT vk, bool down, bool text_apart) {
    auto& s = state();
    if (vk == 0 || vk > 0xFF) {
        return;
    }
    RawInput r;
    r.kind = RawInput::Kind::Key;
    r.vk = vk;
    r.text_apart = text_apart;
    r.scan = scan_code_of(vk, &r.extended);
    r.down = down;
    r.time = now();
    r.pt = s.cursor;
    if (down) {
        // Auto-repeat finds the key already down and leaves async_pressed alone, so holding a key
        // counts as a single press for GetAsyncKeyState.
        if (!(s.async_state[vk] & 0x80)) {
            s.async_pressed[vk] = 1;
        }
        s.async_state[vk] |= 0x80;
    } else {
        s.async_state[vk] &= static_cast<BYTE>(~0x80);
    }
    push_raw(r);
}

void raw_char(unsigned char c) {
    RawInput r;
    r.kind = RawInput::Kind::Char;
    r.vk = c;
    r.time = now();
    r.pt = state().cursor;
    push_raw(r);
}

// Moves the cursor at once and then queues the event, so GetCursorPos can be ahead of the mouse
// messages still waiting.
void raw_mouse_move(int x, int y) {
    auto& s = state();
    RECT keep;
    GetClipCursor(&keep);
    // Right and bottom are exclusive: on an unclipped screen 640 wide, x = 700 becomes 639. The
    // max keeps the upper bound from falling below the lower one, which std::clamp does not allow.
    x = std::clamp(x, keep.left, std::max(keep.right - 1, keep.left));
    y = std::clamp(y, keep.top, std::max(keep.bottom - 1, keep.top));
    s.cursor = POINT{x, y};
    RawInput r;
    r.kind = RawInput::Kind::MouseMove;
    r.pt = s.cursor;
    r.time = now();
    push_raw(r);
}

void raw_mouse_button(int button, bool down) {
    auto& s = state();
    if (button < 0 || button > 2) {
        return;
    }
    // Swapping happens before anything is stored, so key state, messages and double clicks see the
    // logical button. Exchanging 0 and 1 leaves the middle button, 2, as it is.
    if (s.buttons_swapped && button < 2) {
        button ^= 1;
    }
    static constexpr UINT kButtonKeys[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
    const UINT vk = kButtonKeys[button];
    if (down) {
        if (!(s.async_state[vk] & 0x80)) {
            s.async_pressed[vk] = 1;
        }
        s.async_state[vk] |= 0x80;
    } else {
        s.async_state[vk] &= static_cast<BYTE>(~0x80);
    }
    RawInput r;
    r.kind = RawInput::Kind::MouseButton;
    r.button = button;
    r.down = down;
    r.pt = s.cursor;
    r.time = now();
    push_raw(r);
}

// ---------------------------------------------------------------------------
// 2. Cooking raw events into messages
// ---------------------------------------------------------------------------

namespace {

bool key_down(UINT vk) {
    return (state().key_state[vk & 0xFF] & 0x80) != 0;
}

// Builds the MK_ flags of a client mouse message. A button event being cooked is not yet in
// key_state, so pending overrides its button: a left press carries MK_LBUTTON and its release does
// not.
WPARAM mouse_key_flags(const RawInput* pending) {
    auto& s = state();
    bool l = s.key_state[VK_LBUTTON] & 0x80;
    bool r = s.key_state[VK_RBUTTON] & 0x80;
    bool m = s.key_state[VK_MBUTTON] & 0x80;
    if (pending && pending->kind == RawInput::Kind::MouseButton) {
        bool& b = pending->button == 0 ? l : pending->button == 1 ? r : m;
        b = pending->down;
    }
    WPARAM f = 0;
    if (l) {
        f |= MK_LBUTTON;
    }
    if (r) {
        f |= MK_RBUTTON;
    }
    if (m) {
        f |= MK_MBUTTON;
    }
    if (key_down(VK_SHIFT)) {
        f |= MK_SHIFT;
    }
    if (key_down(VK_CONTROL)) {
        f |= MK_CONTROL;
    }
    return f;
}

// A button's messages are numbered down, up, double click, so up is down + 1 and cook_raw_input
// adds 2 for a double click: 0x0201, 0x0202 and 0x0203 for the left button.
UINT button_message(int button, bool down) {
    static constexpr UINT kDown[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    return down ? kDown[button] : kDown[button] + 1;
}

// Compares a press with the one finish_raw_input remembered: same window, same button, close in
// time and place. Client presses also need CS_DBLCLKS in the window's class; presses on the frame
// do not.
bool is_double_click(const Window* w, UINT msg, POINT pt, DWORD time, bool nonclient) {
    auto& s = state();
    if (!s.last_click_valid || s.last_click_window != w || s.last_click_msg != msg) {
        return false;
    }
    if (!nonclient && !(w->cls->style & CS_DBLCLKS)) {
        return false;
    }
    // Unsigned subtraction survives the tick count wrapping round: from 0xFFFFFFF0 to 0x10 is
    // 0x20, or 32 ms.
    if (time - s.last_click_time > s.double_click_time) {
        return false;
    }
    // The metrics are full widths, so half applies on either side: with 4, the second press may be
    // 2 pixels off, not 3.
    return std::abs(pt.x - s.last_click_pt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
           std::abs(pt.y - s.last_click_pt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
}

// The topmost visible, enabled window owned by `top` directly or through
// other owned windows: the modal popup that disabled it.
Window* enabled_popup_of(Window* top) {
    for (Window* t : state().desktop->children) {
        if (!(t->style & WS_VISIBLE) || (t->style & WS_DISABLED) || t == top) {
            continue;
        }
        for (Window* o = t->owner; o; o = o->owner) {
            if (o == top) {
                return t;
            }
        }
    }
    return nullptr;
}

// Keeps the low 16 bits of both coordinates, so the sign can be read back as a SHORT: x = -5 is
// stored as 0xFFFB.
LPARAM pack_point(int x, int y) {
    return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(x)),
                      static_cast<WORD>(static_cast<SHORT>(y)));
}

} // namespace

// Chooses the window and builds the message for one raw event, or answers false when the event
// makes none. Recording the event is left to finish_raw_input, so key_state and the click memory
// still describe the time before it.
bool cook_raw_input(const RawInput& raw, MSG& out) {
    auto& s = state();
    out = MSG{};
    out.time = raw.time;
    out.pt = raw.pt;
    if (raw.kind == RawInput::Kind::Key) {
        Window* target = s.focus ? s.focus : s.active;
        if (!target || !takes_input(target)) {
            return false;
        }
        // Alt's own press is not in key_state yet, so it is counted as held here. With a focus
        // window, Alt alone makes system messages, Ctrl with Alt ordinary ones, and F10 system
        // ones either way.
        const bool alt = raw.vk == VK_MENU ? true : key_down(VK_MENU);
        const bool ctrl = key_down(VK_CONTROL);
        const bool sys = (alt && !ctrl) || raw.vk == VK_F10 || !s.focus;
        const bool previous = raw.down ? key_down(raw.vk) : true;
        // Repeat count 1 in the low word, scan code from bit 16. For A, scan 0x1E, a first press
        // gives 0x001E0001, a release 0xC01E0001 and a first press with Alt 0x201E0001.
        DWORD flags = 1 | (raw.scan << 16);
        if (raw.extended) {
            flags |= 1u << 24;
        }
        if (alt && !ctrl) {
            flags |= 1u << 29;
        }
        if (previous) {
            flags |= 1u << 30;
        }
        if (!raw.down) {
            flags |= 1u << 31;
        }
        out.hwnd = target->handle;
        out.message =
            sys ? (raw.down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (raw.down ? WM_KEYDOWN : WM_KEYUP);
        out.wParam = static_cast<WPARAM>(raw.vk);
        out.lParam = static_cast<LPARAM>(flags);
        return true;
    }
    if (raw.kind == RawInput::Kind::Char) {
        Window* target = s.focus ? s.focus : s.active;
        if (!target) {
            return false;
        }
        out.hwnd = target->handle;
        out.message = s.focus ? WM_CHAR : WM_SYSCHAR;
        out.wParam = static_cast<WPARAM>(raw.vk);
        out.lParam = 1;
        return true;
    }
    // A capturing window gets the event with hit left at HTCLIENT and no hit test, so its client
    // coordinates may be negative or beyond its size.
    Window* target = s.capture;
    int hit = HTCLIENT;
    if (!target) {
        target = window_at(raw.pt, true);
        while (target) {
            const HWND h = target->handle;
            // The cast restores the sign of a 16-bit answer: 0xFFFF becomes -1, HTTRANSPARENT,
            // which the comparisons below rely on.
            hit = static_cast<SHORT>(send(target, WM_NCHITTEST, 0, pack_point(raw.pt.x, raw.pt.y)));
            // The handler may have destroyed the window, so target must not be read before its
            // handle is looked up again.
            if (!window_from(h)) {
                return false;
            }
            if (hit != HTTRANSPARENT) {
                break;
            }
            // A transparent child passes the point to the window beneath it; a transparent
            // top-level window ends the search and the event is dropped.
            target = is_top_level(target) ? nullptr : window_below_at(target, raw.pt, true);
        }
        if (!target) {
            return false;
        }
    }
    if (!takes_input(target)) {
        // A click on a window that a modal popup disabled beeps and brings
        // that popup forward.
        if (raw.kind == RawInput::Kind::MouseButton && raw.down) {
            MessageBeep(0);
            if (Window* popup = enabled_popup_of(top_level_of(target))) {
                activate(popup, WA_CLICKACTIVE);
            }
        }
        return false;
    }
    if (hit == HTERROR || hit == HTNOWHERE) {
        return false;
    }
    UINT msg =
        raw.kind == RawInput::Kind::MouseMove ? WM_MOUSEMOVE : button_message(raw.button, raw.down);
    const bool nonclient = hit != HTCLIENT;
    if (raw.kind == RawInput::Kind::MouseButton && raw.down &&
        is_double_click(target, msg, raw.pt, raw.time, nonclient)) {
        msg += 2; // the DBLCLK message follows DOWN and UP
    }
    out.hwnd = target->handle;
    if (nonclient) {
        // Frame messages run in the same order as client ones, so the offset carries over: 0x0201
        // - 0x0200 + 0x00A0 = 0x00A1, WM_NCLBUTTONDOWN. They keep screen coordinates and carry the
        // hit code in wParam.
        out.message = msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        out.wParam = static_cast<WPARAM>(hit);
        out.lParam = pack_point(raw.pt.x, raw.pt.y);
    } else {
        const POINT o = client_origin(target);
        out.message = msg;
        out.wParam = mouse_key_flags(&raw);
        out.lParam = pack_point(raw.pt.x - o.x, raw.pt.y - o.y);
    }
    return true;
}

// Records the event in key_state, runs the keyboard hooks, remembers clicks, activates the clicked
// window and sends WM_SETCURSOR. False means the message must be dropped: a hook or the activation
// answer ate it, or its window is gone.
bool finish_raw_input(const RawInput& raw, MSG& msg) {
    auto& s = state();
    if (raw.kind == RawInput::Kind::Key) {
        BYTE& k = s.key_state[raw.vk];
        if (raw.down) {
            // The toggle bit flips on the first press, not on auto-repeat or release. Caps Lock
            // from 0: press 0x81, release 0x01, press 0x80, release 0.
            if (!(k & 0x80)) {
                k ^= 0x01;
            }
            k |= 0x80;
            // Holds Alt or F10 until another key or a mouse button is pressed; a release leaves it
            // standing, so it can still be tested when the key comes up.
            s.lone_key = (raw.vk == VK_MENU || raw.vk == VK_F10) ? raw.vk : 0;
        } else {
            k &= static_cast<BYTE>(~0x80);
        }
        // The hook sees the key before any window; nonzero discards it.
        if (call_keyboard_hooks(static_cast<WPARAM>(raw.vk), msg.lParam)) {
            // key_state already holds the change, so a discarded press still reads as down.
            return false;
        }
        // Keeps a copy of the message whose character the host will type, for TranslateMessage to
        // recognise. An ordinary key clears it, so an old copy cannot match.
        s.host_text_key = raw.text_apart ? msg : MSG{};
        return true;
    }
    if (raw.kind == RawInput::Kind::Char) {
        return true;
    }
    if (raw.kind == RawInput::Kind::MouseButton) {
        static constexpr UINT kButtonKeys[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
        BYTE& k = s.key_state[kButtonKeys[raw.button]];
        k = raw.down ? static_cast<BYTE>(k | 0x80) : static_cast<BYTE>(k & ~0x80);
        if (raw.down) {
            s.lone_key = 0;
        }
    }
    Window* w = window_from(msg.hwnd);
    if (!w) {
        return false;
    }
    // Taken before the sends below: w may dangle after one of them, while the handle can be looked
    // up again.
    const HWND hwnd = w->handle;
    const bool nonclient = msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK;
    const int hit = nonclient ? static_cast<int>(msg.wParam) : HTCLIENT;
    // Turns a frame message back into its client form, undoing the shift in cook_raw_input, for
    // WM_MOUSEACTIVATE, WM_SETCURSOR and the click memory.
    const UINT client_msg = nonclient ? msg.message - WM_NCMOUSEMOVE + WM_MOUSEMOVE : msg.message;
    if (raw.kind == RawInput::Kind::MouseButton && raw.down) {
        if (client_msg == WM_LBUTTONDBLCLK || client_msg == WM_RBUTTONDBLCLK ||
            client_msg == WM_MBUTTONDBLCLK) {
            // A double click is not remembered, so a quick third press is a plain press and a
            // fourth can be a double click again.
            s.last_click_valid = false;
        } else {
            s.last_click_valid = true;
            s.last_click_window = w;
            s.last_click_msg = client_msg;
            s.last_click_time = raw.time;
            s.last_click_pt = raw.pt;
        }
        Window* top = top_level_of(w);
        if (!s.capture && top && top != s.active) {
            const LRESULT r =
                send(w, WM_MOUSEACTIVATE, top->handle.value(),
                     MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(client_msg)));
            if (!window_from(hwnd)) {
                return false;
            }
            if (r != MA_NOACTIVATE && window_from(top->handle)) {
                activate(top, WA_CLICKACTIVE);
            }
            // MA_ACTIVATEANDEAT has activated the window above, and the press itself goes no
            // further.
            if (r == MA_ACTIVATEANDEAT || !window_from(hwnd)) {
                return false;
            }
        }
    }
    // Read afresh, as an activation handler may have taken the capture in the meantime.
    if (!s.capture) {
        send(w, WM_SETCURSOR, hwnd.value(),
             MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(client_msg)));
        if (!window_from(hwnd)) {
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// 3. Key state and TranslateMessage
// ---------------------------------------------------------------------------

namespace {

// The character a key makes on the US layout, or 0.
int key_char(UINT vk, bool shift, bool caps, bool ctrl, bool numlock) {
    // Ctrl+A is 1 and Ctrl+Z 26, whatever Shift and Caps Lock say. Without Ctrl, Shift and Caps
    // Lock cancel each other, so both together give a small letter.
    if (vk >= 'A' && vk <= 'Z') {
        if (ctrl) {
            return static_cast<int>(vk - 'A' + 1);
        }
        return (shift != caps) ? static_cast<int>(vk) : static_cast<int>(vk - 'A' + 'a');
    }
    if (vk >= '0' && vk <= '9') {
        if (ctrl) {
            return 0;
        }
        static const char kShifted[] = ")!@#$%^&*(";
        return shift ? kShifted[vk - '0'] : static_cast<int>(vk);
    }
    // A punctuation key. control is its character with Ctrl, where 0 means it makes none; Ctrl+[
    // gives 0x1B, the same as Esc.
    struct Oem {
        UINT vk;
        char plain, shifted;
        int control;
    };
    static constexpr Oem kOem[] = {
        {VK_OEM_1, ';', ':', 0},        {VK_OEM_PLUS, '=', '+', 0},   {VK_OEM_COMMA, ',', '<', 0},
        {VK_OEM_MINUS, '-', '_', 0x1F}, {VK_OEM_PERIOD, '.', '>', 0}, {VK_OEM_2, '/', '?', 0},
        {VK_OEM_3, '`', '~', 0},        {VK_OEM_4, '[', '{', 0x1B},   {VK_OEM_5, '\\', '|', 0x1C},
        {VK_OEM_6, ']', '}', 0x1D},     {VK_OEM_7, '\'', '"', 0},
    };
    for (const Oem& o : kOem) {
        if (o.vk == vk) {
            return ctrl ? o.control : (shift ? o.shifted : o.plain);
        }
    }
    switch (vk) {
    case VK_SPACE:
        return ' ';
    case VK_RETURN:
        return ctrl ? '\n' : '\r';
    case VK_BACK:
        return ctrl ? 0x7F : 0x08;
    case VK_TAB:
        return ctrl ? 0 : '\t';
    case VK_ESCAPE:
        return 0x1B;
    case VK_MULTIPLY:
        return '*';
    case VK_ADD:
        return '+';
    case VK_SUBTRACT:
        return '-';
    case VK_DIVIDE:
        return '/';
    case VK_DECIMAL:
        // With Num Lock off the keypad's point and digits make no character.
        return numlock ? '.' : 0;
    default:
        break;
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9 && numlock) {
        return static_cast<int>('0' + (vk - VK_NUMPAD0));
    }
    return 0;
}

} // namespace

} // namespace corvane::user

using namespace corvane::user;

// Posts the character message for a key press and answers whether it did. Shift and the locks come
// from key_state, so call it before further input is handled.
BOOL WINAPI TranslateMessage(const MSG FAR* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) {
        return FALSE;
    }
    auto& s = state();
    // cook_raw_input sets bit 29 for Alt without Ctrl. With the bit set Ctrl is ignored, so
    // Alt+letter yields the letter and not a control character.
    const bool alt = (msg->lParam >> 29) & 1;
    const bool ctrl = (s.key_state[VK_CONTROL] & 0x80) && !alt;
    const int ch = key_char(msg->wParam, s.key_state[VK_SHIFT] & 0x80, s.key_state[VK_CAPITAL] & 1,
                            ctrl, s.key_state[VK_NUMLOCK] & 1);
    if (!ch) {
        return FALSE;
    }
    const MSG& typed = s.host_text_key;
    // Comparing the five fields ties the message to the press that raw_key marked text_apart.
    // Control characters, 0x7F and system keys fail the test and are made here.
    if (msg->message == WM_KEYDOWN && ch >= 0x20 && ch != 0x7F && typed.message == msg->message &&
        typed.hwnd == msg->hwnd && typed.wParam == msg->wParam && typed.lParam == msg->lParam &&
        typed.time == msg->time) {
        return FALSE; // its character comes from the host's layout
    }
    PostMessage(msg->hwnd, msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR,
                static_cast<WPARAM>(ch), msg->lParam);
    return TRUE;
}

SHORT WINAPI GetKeyState(int vk) {
    const BYTE k = state().key_state[vk & 0xFF];
    // The down flag spread over the high byte: 0xFF80 down, 0xFF81 down and toggled.
    return static_cast<SHORT>(((k & 0x80) ? 0xFF80 : 0) | (k & 0x01));
}

// Bit 15 says the key is down now, bit 0 that it went down since the last call. A quick press and
// release between two calls thus still shows, as 1.
SHORT WINAPI GetAsyncKeyState(int vk) {
    auto& s = state();
    const int i = vk & 0xFF;
    const SHORT r =
        static_cast<SHORT>(((s.async_state[i] & 0x80) ? 0x8000 : 0) | (s.async_pressed[i] ? 1 : 0));
    s.async_pressed[i] = 0;
    return r;
}

void WINAPI GetKeyboardState(BYTE FAR* keys) {
    if (keys) {
        std::copy(std::begin(state().key_state), std::end(state().key_state), keys);
    }
}

void WINAPI SetKeyboardState(BYTE FAR* keys) {
    if (keys) {
        // Reads 256 bytes from the caller. async_state stays as it was, so the change shows in
        // GetKeyState, mouse flags and translation but not in GetAsyncKeyState.
        std::copy(keys, keys + 256, std::begin(state().key_state));
    }
}

// Type 0 turns a virtual key into its scan code, 1 a scan code into a virtual key, 2 a virtual key
// into its unshifted character. Other types and codes without a match give 0.
UINT WINAPI MapVirtualKey(UINT code, UINT type) {
    switch (type) {
    case 0:
        return scan_code_of(code);
    case 1:
        for (UINT vk = 1; vk < 256; ++vk) {
            bool ext = false;
            // Keys missing from the table report 0, so a zero code must not match them. Extended
            // keys are passed over: 0x47 finds the keypad's 7 although VK_HOME has the lower
            // number.
            if (scan_code_of(vk, &ext) == code && code && !ext) {
                return vk;
            }
        }
        return 0;
    case 2: {
        const int ch = key_char(code, false, false, false, true);
        return static_cast<UINT>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
    }
    default:
        return 0;
    }
}

// Tries key_char on the virtual keys in rising order, plain and then shifted, with Ctrl and a
// letter as the last resort. The high byte holds the shift state: 'a' gives 0x41, 'A' 0x141 and
// character 1 0x241. 0xFFFF means no match.
UINT WINAPI VkKeyScan(UINT ch) {
    for (UINT vk = 1; vk < 256; ++vk) {
        if (key_char(vk, false, false, false, false) == static_cast<int>(ch)) {
            return vk;
        }
        if (key_char(vk, true, false, false, false) == static_cast<int>(ch)) {
            return vk | 0x100;
        }
    }
    for (UINT vk = 'A'; vk <= 'Z'; ++vk) {
        if (key_char(vk, false, false, true, false) == static_cast<int>(ch)) {
            return vk | 0x200;
        }
    }
    return 0xFFFF;
}

int WINAPI ToAscii(UINT vk, UINT scan, BYTE FAR* keys, DWORD FAR* out, UINT) {
    if (!keys || !out || (scan & 0x8000)) {
        return 0;
    }
    // State comes from the caller's array rather than key_state, and Ctrl counts only when Alt is
    // up.
    const bool alt = keys[VK_MENU] & 0x80;
    const int ch = key_char(vk & 0xFF, keys[VK_SHIFT] & 0x80, keys[VK_CAPITAL] & 1,
                            (keys[VK_CONTROL] & 0x80) && !alt, keys[VK_NUMLOCK] & 1);
    if (!ch) {
        return 0;
    }
    *out = static_cast<DWORD>(ch);
    return 1;
}

namespace {

struct KeyName {
    UINT scan;
    bool extended;
    const char* name;
};

// The keys that make no character of their own, or that are named apart from
// it (the numeric keypad's, the space bar).
constexpr KeyName kKeyNames[] = {
    {0x01, false, "Esc"},         {0x0E, false, "Backspace"},  {0x0F, false, "Tab"},
    {0x1C, false, "Enter"},       {0x1C, true, "Num Enter"},   {0x1D, false, "Ctrl"},
    {0x1D, true, "Right Ctrl"},   {0x2A, false, "Shift"},      {0x35, true, "Num /"},
    {0x36, false, "Right Shift"}, {0x37, false, "Num *"},      {0x38, false, "Alt"},
    {0x38, true, "Right Alt"},    {0x39, false, "Space"},      {0x3A, false, "Caps Lock"},
    {0x3B, false, "F1"},          {0x3C, false, "F2"},         {0x3D, false, "F3"},
    {0x3E, false, "F4"},          {0x3F, false, "F5"},         {0x40, false, "F6"},
    {0x41, false, "F7"},          {0x42, false, "F8"},         {0x43, false, "F9"},
    {0x44, false, "F10"},         {0x45, false, "Num Lock"},   {0x45, true, "Pause"},
    {0x46, false, "Scroll Lock"}, {0x47, false, "Num 7"},      {0x47, true, "Home"},
    {0x48, false, "Num 8"},       {0x48, true, "Up"},          {0x49, false, "Num 9"},
    {0x49, true, "Page Up"},      {0x4A, false, "Num -"},      {0x4B, false, "Num 4"},
    {0x4B, true, "Left"},         {0x4C, false, "Num 5"},      {0x4D, false, "Num 6"},
    {0x4D, true, "Right"},        {0x4E, false, "Num +"},      {0x4F, false, "Num 1"},
    {0x4F, true, "End"},          {0x50, false, "Num 2"},      {0x50, true, "Down"},
    {0x51, false, "Num 3"},       {0x51, true, "Page Down"},   {0x52, false, "Num 0"},
    {0x52, true, "Insert"},       {0x53, false, "Num Del"},    {0x53, true, "Delete"},
    {0x57, false, "F11"},         {0x58, false, "F12"},
};

// With either_side set, left and right keys share a name: scan 0x36 is looked up as 0x2A, Shift,
// and an extended 0x38 as plain Alt. A key without name or character gives an empty string.
std::string key_name(UINT scan, bool extended, bool either_side) {
    if (either_side) {
        if (scan == 0x36) {
            scan = 0x2A; // right Shift: Shift
        } else if (scan == 0x1D || scan == 0x38) {
            extended = false; // right Ctrl, right Alt
        }
    }
    for (const KeyName& k : kKeyNames) {
        if (k.scan == scan && k.extended == extended) {
            return k.name;
        }
    }
    // A key that types a character is named by it, letters in capitals.
    for (const ScanEntry& e : kScanCodes) {
        if (e.scan == scan && e.extended == extended) {
            const int ch = key_char(e.vk, false, false, false, false);
            if (ch > ' ') {
                return std::string(1, static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch));
            }
        }
    }
    return {};
}

} // namespace

// Takes the key from a message's lParam: scan code in bits 16 to 23, extended flag in bit 24, and
// bit 25 set when left and right need no telling apart. 0x001C0001 gives "Enter", 0x011C0001 "Num
// Enter".
int WINAPI GetKeyNameText(LONG lParam, LPSTR buffer, int size) {
    if (!buffer || size <= 0) {
        return 0;
    }
    const auto bits = static_cast<DWORD>(lParam);
    const std::string name = key_name((bits >> 16) & 0xFF, (bits >> 24) & 1, (bits >> 25) & 1);
    // Leaves room for the terminator: with size 4, "Enter" is cut to "Ent" and 3 is returned.
    const std::size_t n = std::min(name.size(), static_cast<std::size_t>(size - 1));
    std::copy_n(name.begin(), n, buffer);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

// ---------------------------------------------------------------------------
// 4. Focus and activation
// ---------------------------------------------------------------------------

namespace corvane::user {

namespace {

// Sends WM_KILLFOCUS and WM_SETFOCUS; the focus may move again inside either.
void move_focus(Window* to) {
    auto& s = state();
    Window* old = s.focus;
    if (old == to) {
        return;
    }
    const HWND old_h = handle_of(old);
    const HWND new_h = handle_of(to);
    // Changed before either message, so GetFocus inside WM_KILLFOCUS already answers the new
    // window.
    s.focus = to;
    if (old) {
        send(old, WM_KILLFOCUS, new_h.value(), 0);
    }
    // If the WM_KILLFOCUS handler moved the focus on or destroyed the new window, WM_SETFOCUS
    // would be untrue and is not sent.
    if (to && s.focus == to && window_from(new_h)) {
        send(to, WM_SETFOCUS, old_h.value(), 0);
    }
}

WPARAM minimised_flag(const Window* w) {
    return (w && (w->style & WS_MINIMIZE)) ? 1 : 0;
}

} // namespace

// One disabled window on the way up to the desktop blocks the input of what lies inside it. Null
// gives false, as does a parent chain that ends without reaching the desktop.
bool takes_input(const Window* w) {
    for (; w && w != state().desktop; w = w->parent) {
        if (w->style & WS_DISABLED) {
            return false;
        }
    }
    return w != nullptr;
}

// Makes the top-level window of w active. The old window is told first, then the application's
// windows if it was inactive, then w is raised and told. Handlers may destroy windows or activate
// another, so handles are checked again between the steps and the work stops when w has lost its
// place.
void activate(Window* w, int how, bool hidden_too) {
    auto& s = state();
    w = top_level_of(w);
    if (!w || w == s.active || (!(w->style & WS_VISIBLE) && !hidden_too) ||
        (w->style & WS_DISABLED)) {
        return;
    }
    Window* old = s.active;
    const HWND old_h = handle_of(old);
    const HWND new_h = w->handle;
    if (old) {
        send(old, WM_NCACTIVATE, FALSE, 0);
        if (window_from(old_h)) {
            send(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(new_h.value(), minimised_flag(old)));
        }
    }
    if (!window_from(new_h)) {
        return;
    }
    if (!s.app_active) {
        s.app_active = true;
        // A copy of the handles, because a WM_ACTIVATEAPP handler may create or destroy windows
        // while the list is walked.
        std::vector<HWND> tops;
        for (Window* t : s.desktop->children) {
            tops.push_back(t->handle);
        }
        for (HWND t : tops) {
            if (Window* tw = window_from(t)) {
                send(tw, WM_ACTIVATEAPP, TRUE, 0);
            }
        }
        if (!window_from(new_h)) {
            return;
        }
    }
    // Changed after the old window has had its messages and before w gets WM_NCACTIVATE and
    // WM_ACTIVATE, so GetActiveWindow answers w in both.
    s.active = w;
    Window* root = w;
    while (root->owner) {
        root = root->owner;
    }
    root->last_active = new_h;
    if (w->parent->children.front() != w) {
        // SWP_NOACTIVATE keeps the raise from activating in turn.
        SetWindowPos(new_h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    if (s.active != w || !window_from(new_h)) {
        return;
    }
    send(w, WM_NCACTIVATE, TRUE, 0);
    if (window_from(new_h) && s.active == w) {
        send(w, WM_ACTIVATE, static_cast<WPARAM>(how),
             MAKELPARAM(old_h.value(), minimised_flag(w)));
    }
    // A focus left in a window that is no longer active goes.
    if (s.active == w && s.focus && top_level_of(s.focus) != w) {
        move_focus(nullptr);
    }
}

// Passes activation on from leaving: to its owner if that is visible, enabled and not being
// destroyed, else to the topmost such top-level window, else to none. It does nothing unless
// leaving is the active window.
void activate_next(Window* leaving) {
    auto& s = state();
    if (s.active != leaving) {
        return;
    }
    Window* next = nullptr;
    if (leaving->owner && (leaving->owner->style & WS_VISIBLE) && !leaving->owner->destroying &&
        !(leaving->owner->style & WS_DISABLED)) {
        next = leaving->owner;
    }
    if (!next) {
        for (Window* t : s.desktop->children) {
            if (t != leaving && (t->style & WS_VISIBLE) && !t->destroying &&
                !(t->style & WS_DISABLED)) {
                next = t;
                break;
            }
        }
    }
    if (next) {
        activate(next, WA_ACTIVE);
        return;
    }
    const HWND h = leaving->handle;
    send(leaving, WM_NCACTIVATE, FALSE, 0);
    if (window_from(h)) {
        send(leaving, WM_ACTIVATE, WA_INACTIVE, 0);
    }
    // The handlers above may have activated another window, which must then stay active.
    if (s.active == leaving) {
        s.active = nullptr;
    }
    if (s.focus && is_descendant(s.focus, leaving)) {
        move_focus(nullptr);
    }
    // With no window left to activate, the application becomes inactive; clearing app_active makes
    // the next activate send WM_ACTIVATEAPP with TRUE again.
    if (s.app_active && !s.active) {
        s.app_active = false;
        std::vector<HWND> tops;
        for (Window* t : s.desktop->children) {
            tops.push_back(t->handle);
        }
        for (HWND t : tops) {
            if (Window* tw = window_from(t)) {
                send(tw, WM_ACTIVATEAPP, FALSE, 0);
            }
        }
    }
}

void forget_last_click() {
    state().last_click_valid = false;
}

// Drops the pointers to w without sending messages. A stale last_click_window could otherwise
// equal a new window made at the same address and turn its first press into a double click.
void forget_window_input(Window* w) {
    auto& s = state();
    if (s.focus == w) {
        s.focus = nullptr;
    }
    if (s.active == w) {
        s.active = nullptr;
    }
    if (s.capture == w) {
        s.capture = nullptr;
    }
    if (s.last_click_window == w) {
        s.last_click_window = nullptr;
        s.last_click_valid = false;
    }
}

} // namespace corvane::user

HWND WINAPI SetFocus(HWND hwnd) {
    auto& s = state();
    const HWND previous = handle_of(s.focus);
    if (!hwnd) {
        move_focus(nullptr);
        return previous;
    }
    Window* w = window_from(hwnd);
    if (!w || w == s.desktop) {
        return HWND();
    }
    // A disabled window, or one inside a disabled ancestor, cannot take the focus.
    if (!takes_input(w)) {
        return HWND();
    }
    // The window's top-level window becomes active first, even one not shown
    // yet (a dialog setting its focus as it starts): the window that loses
    // the activation still holds the focus when it is told, and keeps it.
    Window* top = top_level_of(w);
    if (top != s.active) {
        activate(top, WA_ACTIVE, true);
        // Activation ran handlers, which may have destroyed the window or left another active; in
        // neither case may move_focus run.
        if (!window_from(hwnd)) {
            return previous;
        }
        if (top != s.active) {
            return HWND();
        }
    }
    move_focus(w);
    return previous;
}

HWND WINAPI GetFocus() {
    return handle_of(state().focus);
}

HWND WINAPI SetActiveWindow(HWND hwnd) {
    auto& s = state();
    const HWND previous = handle_of(s.active);
    Window* w = window_from(hwnd);
    if (!w || !is_top_level(w) || (w->style & WS_DISABLED)) {
        return HWND();
    }
    activate(w, WA_ACTIVE);
    return previous;
}

HWND WINAPI GetActiveWindow() {
    return handle_of(state().active);
}

// ---------------------------------------------------------------------------
// 5. Capture, cursors, beep
// ---------------------------------------------------------------------------

HWND WINAPI SetCapture(HWND hwnd) {
    auto& s = state();
    const HWND previous = handle_of(s.capture);
    Window* w = window_from(hwnd);
    // A null or bad handle and the desktop leave the present capture in place; ReleaseCapture ends
    // it.
    if (w && w != s.desktop) {
        s.capture = w;
    }
    return previous;
}

void WINAPI ReleaseCapture() {
    state().capture = nullptr;
}

HWND WINAPI GetCapture() {
    return handle_of(state().capture);
}

void WINAPI MessageBeep(UINT) {
    if (!state().beep_on) {
        return; // SystemParametersInfo turned the beep off
    }
    // Counted before the host is asked for, so beeps without a host still count; those switched
    // off do not.
    ++state().beeps;
    if (corvane::host::Host* h = current_host()) {
        h->beep();
    }
}

namespace {

// The order must match s.system_cursors: LoadCursor finds an identifier here and uses its index
// there.
constexpr WORD kSystemCursors[] = {32512, 32513, 32514, 32515, 32516, 32640,
                                   32641, 32642, 32643, 32644, 32645};

// A cursor of the module's resources: the group's entry nearest 32 x 32, loaded
// once and kept until USER is reset, as the classic loader shares it.
HCURSOR load_resource_cursor(HINSTANCE inst, LPCSTR name) {
    auto& s = state();
    auto key = std::make_pair(inst.value(), corvane::kernel::resource_key(name));
    if (auto it = s.loaded_cursors.find(key); it != s.loaded_cursors.end()) {
        return it->second->handle;
    }
    const std::vector<std::uint8_t> directory =
        corvane::kernel::read_resource(inst, name, RT_GROUP_CURSOR);
    std::string why;
    const auto group = corvane::gdi::parse_cursor_group(directory, &why);
    if (!group) {
        // An empty directory is passed over in silence; data that does not parse is traced with
        // the reason.
        if (!directory.empty()) {
            corvane::kernel::trace_refused("LoadCursor", inst, name, RT_GROUP_CURSOR, why);
        }
        return HCURSOR();
    }
    const corvane::gdi::IconDirEntry& entry = (*group)[corvane::gdi::best_icon(*group)];
    const std::vector<std::uint8_t> bits =
        corvane::kernel::read_resource(inst, MAKEINTRESOURCE(entry.id), RT_CURSOR);
    auto image = corvane::gdi::decode_cursor(bits, &why);
    if (!image) {
        if (!bits.empty()) {
            corvane::kernel::trace_refused("LoadCursor", inst, MAKEINTRESOURCE(entry.id),
                                           RT_CURSOR, why);
        }
        return HCURSOR();
    }
    auto cursor = std::make_unique<CursorPicture>();
    cursor->picture = std::move(image->image);
    // A hot spot outside the picture goes to its nearest edge.
    cursor->hot_x = std::min(image->hotspot_x, std::max(cursor->picture.image.width() - 1, 0));
    cursor->hot_y = std::min(image->hotspot_y, std::max(cursor->picture.image.height() - 1, 0));
    // The table gets the object's address, which stays the same when the unique_ptr moves into
    // loaded_cursors. That map then owns the picture behind the handle.
    cursor->handle = HCURSOR(
        corvane::kernel::handle_table().add(corvane::kernel::HandleKind::Cursor, cursor.get()));
    if (!cursor->handle) {
        return HCURSOR();
    }
    const HCURSOR handle = cursor->handle;
    s.loaded_cursors[key] = std::move(cursor);
    return handle;
}

} // namespace

// With a module the cursor comes from its resources; without one, name must be a system cursor's
// number, and a string gives null.
HCURSOR WINAPI LoadCursor(HINSTANCE inst, LPCSTR name) {
    auto& s = state();
    if (inst) {
        return name ? load_resource_cursor(inst, name) : HCURSOR();
    }
    if (!IS_INTRESOURCE(name)) {
        return HCURSOR();
    }
    const WORD id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
    for (std::size_t i = 0; i < std::size(kSystemCursors); ++i) {
        if (kSystemCursors[i] == id) {
            return i < s.system_cursors.size() ? s.system_cursors[i] : HCURSOR();
        }
    }
    return HCURSOR();
}

BOOL WINAPI DestroyCursor(HCURSOR cursor) {
    // The system's cursors and those loaded from resources are shared and stay.
    auto& s = state();
    for (HCURSOR c : s.system_cursors) {
        if (c == cursor) {
            return TRUE;
        }
    }
    for (const auto& [key, c] : s.loaded_cursors) {
        if (c->handle == cursor) {
            return TRUE;
        }
    }
    return FALSE;
}

HCURSOR WINAPI SetCursor(HCURSOR cursor) {
    auto& s = state();
    const HCURSOR old = s.cursor_shape;
    s.cursor_shape = cursor;
    update_pointer();
    return old;
}

HCURSOR WINAPI GetCursor() {
    return state().cursor_shape;
}

int WINAPI ShowCursor(BOOL show) {
    auto& s = state();
    // A counter, not a switch: two hides need two shows to undo them.
    s.cursor_count += show ? 1 : -1;
    update_pointer();
    return s.cursor_count;
}

void WINAPI GetCursorPos(POINT FAR* p) {
    if (p) {
        *p = state().cursor;
    }
}

void WINAPI SetCursorPos(int x, int y) {
    // Goes the way of real mouse movement, so the position is clipped and a raw move is queued.
    raw_mouse_move(x, y);
}

void WINAPI ClipCursor(const RECT FAR* lprc) {
    auto& s = state();
    // Set before raw_mouse_move runs below, as that asks GetClipCursor for the rectangle.
    s.cursor_clipped = lprc != nullptr;
    if (!lprc) {
        return;
    }
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (!IntersectRect(&s.cursor_clip, lprc, &screen)) {
        // Nothing of it on the screen: the pointer stays at its corner, as near as it can.
        const int x = std::clamp(lprc->left, 0, std::max(screen.right - 1, 0));
        const int y = std::clamp(lprc->top, 0, std::max(screen.bottom - 1, 0));
        // One pixel, since right and bottom are exclusive. For a rectangle starting at 700, 100 on
        // a 640 x 480 screen this is 639, 100, 640, 101.
        s.cursor_clip = RECT{x, y, x + 1, y + 1};
    }
    if (!PtInRect(&s.cursor_clip, s.cursor)) {
        // Feeding the pointer its own position makes raw_mouse_move clamp it into the new
        // rectangle.
        raw_mouse_move(s.cursor.x, s.cursor.y);
    }
}

void WINAPI GetClipCursor(RECT FAR* lprc) {
    if (!lprc) {
        return;
    }
    const auto& s = state();
    *lprc = s.cursor_clipped
                ? s.cursor_clip
                : RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

UINT WINAPI GetDoubleClickTime() {
    return state().double_click_time;
}

void WINAPI SetDoubleClickTime(UINT ms) {
    state().double_click_time = ms ? ms : 500;
}

BOOL WINAPI SwapMouseButton(BOOL swap) {
    auto& s = state();
    const BOOL was = s.buttons_swapped ? TRUE : FALSE;
    // Affects presses made from now on; those already queued keep the button they were given.
    s.buttons_swapped = swap != 0;
    return was;
}
