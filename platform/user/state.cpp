// The one place USER keeps its state: start, reset and accounting.
#include "corvane/gdi/state.h"
#include "corvane/kernel/handles.h"
#include "corvane/kernel/module.h"
#include "corvane/kernel/state.h"
#include "corvane/user/state.h"
#include "wnd.h"

namespace corvane::user {

using kernel::HandleKind;

namespace {

std::vector<StartHook>& start_hooks() {
    static std::vector<StartHook> hooks;
    return hooks;
}

// System cursors have handles but no image: the screen shows no pointer.
constexpr int kSystemCursorCount = 11;
char g_cursor_objects[kSystemCursorCount];

bool g_starting = false;

void start_user(UserState& s) {
    // The module takes the lowest handle first, so no window is ever handle 1
    // (that value means HWND_BOTTOM).
    kernel::main_instance();
    reset_sys_colors();

    WndClass* desktop_class = new WndClass;
    desktop_class->name = "#32769";
    desktop_class->atom = 0x8001;
    desktop_class->proc = DefWindowProc;
    s.classes.emplace_back(desktop_class);
    auto* d = new Window;
    d->handle = HWND(kernel::handle_table().add(HandleKind::Window, d));
    d->cls = desktop_class;
    d->style = WS_VISIBLE | WS_CLIPCHILDREN;
    d->proc = DefWindowProc;
    d->rect = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    d->client = d->rect;
    s.desktop = d;

    for (int i = 0; i < kSystemCursorCount; ++i) {
        s.system_cursors.push_back(
            HCURSOR(kernel::handle_table().add(HandleKind::Cursor, &g_cursor_objects[i])));
    }
    s.cursor_shape = s.system_cursors.front();

    for (StartHook hook : start_hooks()) {
        hook();
    }
    invalidate_screen(gdi::Region(d->rect), nullptr);
}

void free_window_record(Window* w) {
    for (Window* c : w->children) {
        free_window_record(c);
    }
    kernel::handle_table().remove(w->handle.value(), HandleKind::Window);
    delete w;
}

} // namespace

// Made on first use; a layer that adds its start hook before then (as the
// dialog layer does while the program is loaded) does not start USER.
UserState* g_state = nullptr;

UserState& make_state() {
    if (!g_state) {
        g_state = new UserState;
    }
    if (!g_state->desktop && !g_starting) {
        g_starting = true;
        start_user(*g_state);
        g_starting = false;
    }
    return *g_state;
}

void add_start_hook(StartHook hook) {
    start_hooks().push_back(hook);
    if (g_state && g_state->desktop) {
        hook();
    }
}

UserCounts user_counts() {
    auto& s = state();
    UserCounts c;
    c.windows = s.live_windows;
    c.classes = s.classes.size() - 1; // the desktop's own class is not the program's
    c.hooks = live_hooks();
    c.timers = s.timers.size();
    c.dcs = s.dcs.size();
    return c;
}

unsigned beep_count() {
    return state().beeps;
}

void reset_user() {
    auto& s = state();
    destroy_all_windows();
    reset_paint();
    // Whatever survived destruction (windows whose procedures refused to go).
    if (s.desktop) {
        free_window_record(s.desktop);
    }
    for (auto& h : s.hooks) {
        kernel::handle_table().remove(h->handle, HandleKind::Hook);
    }
    for (HCURSOR c : s.system_cursors) {
        kernel::handle_table().remove(c.value(), HandleKind::Cursor);
    }
    for (const auto& [key, c] : s.loaded_cursors) {
        kernel::handle_table().remove(c->handle.value(), HandleKind::Cursor);
    }
    const bool virtual_clock = s.virtual_clock;
    s = UserState{};
    s.virtual_clock = virtual_clock;
    const int width = gdi::screen().width();
    const int height = gdi::screen().height();
    gdi::reset_gdi();
    kernel::reset_kernel();
    gdi::set_screen_size(width, height);
    g_starting = true;
    start_user(s);
    g_starting = false;
}

} // namespace corvane::user
