// The message queue of the one task: sending, posting, reading the queue
// (with the keyboard hooks, the idle input and the host in between),
// dispatching, hooks, timers and the clock.
//
// Sections:
//   1. Calling window procedures (the busy guard)
//   2. The clock and timers
//   3. Hooks
//   4. Reading the queue
//   5. The classic entry points
#include <algorithm>
#include <chrono>

#include "corvane/host/host.h"
#include "corvane/kernel/handles.h"
#include "corvane/user/idle_input.h"
#include "corvane/user/platform.h"
#include "corvane/user/state.h"
#include "corvane/user/trace.h"
#include "host_link.h"
#include "wnd.h"

namespace corvane::user {

using kernel::HandleKind;

// ---------------------------------------------------------------------------
// 1. Calling window procedures
// ---------------------------------------------------------------------------

// The record stays alive while a procedure runs inside it, even if the window
// is destroyed meanwhile; it goes when the outermost call returns.
LRESULT call_proc(WNDPROC proc, Window* w, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto& s = state();
    if (!proc) {
        return 0;
    }
    // Copied first, and the caller must not touch w after this call: a procedure that sends to its
    // own window takes busy from 1 to 2 and back, and the step from 1 to 0 frees a dead record.
    const HWND hwnd = w->handle;
    ++w->busy;
    ++s.send_depth;
    const LRESULT r = proc(hwnd, msg, wParam, lParam);
    --s.send_depth;
    if (--w->busy == 0 && w->dead) {
        free_zombie(w);
    }
    return r;
}

LRESULT send(Window* w, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A null window, which is what a failed handle lookup gives SendMessage, answers 0 without
    // running any procedure.
    if (!w || w->dead) {
        return 0;
    }
    if (trace_enabled()) {
        trace_message("send", w->handle, msg, wParam, lParam);
    }
    return call_proc(w->proc, w, msg, wParam, lParam);
}

// ---------------------------------------------------------------------------
// 2. The clock and timers
// ---------------------------------------------------------------------------

DWORD now() {
    auto& s = state();
    if (s.virtual_clock) {
        return s.clock;
    }
    // Fixed at the first reading of the real clock, so time counts from about 0. The cast to DWORD
    // wraps after 2^32 ms, about 49.7 days.
    static const auto start = std::chrono::steady_clock::now();
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now() - start)
                                  .count());
}

void kill_window_timers(Window* w) {
    auto& t = state().timers;
    // Takes the window's system timers along with the program's. The match is by handle, so
    // w->handle must still be set here.
    t.erase(std::remove_if(t.begin(), t.end(), [w](const Timer& x) { return x.hwnd == w->handle; }),
            t.end());
}

namespace {

// Milliseconds to the next timer, or -1 when there is none.
int next_timer_delay() {
    const DWORD t = now();
    long best = -1;
    for (const Timer& x : state().timers) {
        // An overdue timer counts as 0, which also keeps the unsigned subtraction from wrapping.
        // At t = 1000, timers due at 1250 and 1100 give 100; one due at 900 gives 0.
        const long d = x.due > t ? static_cast<long>(x.due - t) : 0;
        if (best < 0 || d < best) {
            best = d;
        }
    }
    return static_cast<int>(best);
}

// ---------------------------------------------------------------------------
// 3. Hooks
// ---------------------------------------------------------------------------

constexpr DWORD kHookTag = 0x484B0000; // the high word of every HHOOK

Hook* hook_from(HHOOK h) {
    // An HHOOK is the tag plus a 16-bit table handle: 0x0012 becomes 0x484B0012. A value without
    // the tag is refused before its low word is looked up.
    if ((h.value() & 0xFFFF0000) != kHookTag) {
        return nullptr;
    }
    return kernel::lookup_handle<Hook>(static_cast<std::uint16_t>(h.value() & 0xFFFF),
                                       HandleKind::Hook);
}

HHOOK hook_handle(const Hook* h) {
    return HHOOK(kHookTag | h->handle);
}

bool supported_hook(int kind) {
    return kind == WH_KEYBOARD || kind == WH_MSGFILTER || kind == WH_SYSMSGFILTER ||
           kind == WH_GETMESSAGE;
}

// Calls the newest hook of the kind; the hook passes on with CallNextHookEx.
LRESULT call_hooks(int kind, int code, WPARAM wParam, LPARAM lParam) {
    // SetWindowsHookEx inserts at the front, so the first match is the newest. Returning straight
    // after the call means a hook may unhook itself without upsetting this loop.
    for (auto& h : state().hooks) {
        if (h->kind == kind) {
            return h->proc(code, wParam, lParam);
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------
// 4. Reading the queue
// ---------------------------------------------------------------------------

bool matches(const MSG& m, HWND filter, UINT lo, UINT hi) {
    // Two zeros mean no range at all; otherwise both ends are inclusive.
    if (lo || hi) {
        if (m.message < lo || m.message > hi) {
            return false;
        }
    }
    if (!filter) {
        return true;
    }
    // A window filter also takes messages for the window's children.
    return m.hwnd == filter || IsChild(filter, m.hwnd);
}

bool range_has(UINT lo, UINT hi, UINT first, UINT last) {
    // Two closed ranges overlap when each starts no later than the other ends: 5..10 meets 8..20
    // but not 11..20. A filter of 0, 0 meets everything.
    return (!lo && !hi) || (lo <= last && hi >= first);
}

bool take_input(MSG& out, HWND filter, UINT lo, UINT hi, bool remove) {
    auto& s = state();
    // A filter that cannot match input leaves before anything is cooked, so such a read leaves the
    // raw queue as it was.
    if (!range_has(lo, hi, WM_KEYFIRST, WM_KEYLAST) &&
        !range_has(lo, hi, WM_MOUSEFIRST, WM_MOUSELAST) &&
        !range_has(lo, hi, WM_NCMOUSEMOVE, WM_NCMBUTTONDBLCLK)) {
        return false;
    }
    while (!s.raw.empty()) {
        // s.cooked belongs to the event at the front of s.raw. It lets a peek and the read after
        // it see the same message without cooking twice, so it must be invalidated whenever its
        // event is popped.
        if (!s.cooked.valid) {
            MSG m{};
            if (!cook_raw_input(s.raw.front(), m)) {
                s.raw.pop_front();
                continue;
            }
            s.cooked.msg = m;
            s.cooked.valid = true;
        }
        MSG m = s.cooked.msg;
        // The window may have been destroyed since the message was cooked by an earlier peek.
        if (!window_from(m.hwnd)) {
            s.cooked.valid = false;
            s.raw.pop_front();
            continue;
        }
        if (!matches(m, filter, lo, hi)) {
            // Only the front event is tried. One that does not fit the filter stays there and
            // holds back those behind it, which keeps input in order.
            return false;
        }
        if (!remove) {
            if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) {
                // A peek shows the key to the hook but ignores its answer; only removal can
                // consume the event.
                call_hooks(WH_KEYBOARD, HC_NOREMOVE, m.wParam, m.lParam);
            }
            out = m;
            return true;
        }
        // The event is copied and popped before it is finished, so a keyboard hook that reads the
        // queue from inside finds the next event, not this one again.
        const RawInput raw = s.raw.front();
        s.raw.pop_front();
        s.cooked.valid = false;
        if (!finish_raw_input(raw, m)) {
            continue; // consumed by a keyboard hook, or eaten by activation
        }
        out = m;
        return true;
    }
    return false;
}

IdleInput& idle_source() {
    static IdleInput source;
    return source;
}

bool idle_input_active() {
    const IdleInput& in = idle_source();
    // A source without an active callback counts as inactive, which covers the default one before
    // set_idle_input is called.
    return in.active && in.active();
}

// The idle turn of a reader that found nothing: the idle input's next lines,
// the host's events, or the headless end. Answers true when something may
// have been queued.
bool idle_turn(bool may_block) {
    auto& s = state();
    Host* host = current_host();
    // Drawing is presented before any waiting, so the user sees the latest screen while the
    // program idles. Fresh events end the turn here, ahead of the idle input.
    if (host && host->has_display()) {
        present_screen();
        pump_host_events();
        if (!s.raw.empty() || !s.posted.empty()) {
            return true;
        }
    }
    if (idle_input_active() && idle_source().step()) {
        return true;
    }
    if (!may_block) {
        return false;
    }
    if (host && host->has_display()) {
        int delay = next_timer_delay();
        const int input_delay = idle_input_active() ? idle_source().wait_ms() : -1;
        // The wait ends at whichever comes first, with -1 meaning no limit from that side: a timer
        // in 50 ms and input in 20 give 20, and no timer with input in 20 also gives 20.
        if (input_delay >= 0 && (delay < 0 || input_delay < delay)) {
            delay = input_delay;
        }
        host->wait(delay);
        pump_host_events();
        return true;
    }
    // Headless, with no script left to drive the program: it ends.
    if (!idle_input_active() && !s.quit_pending) {
        // This only raises the quit flag; the next pass of an unfiltered read_queue turns it into
        // WM_QUIT.
        PostQuitMessage(0);
    }
    return true;
}

bool read_queue(MSG& out, HWND filter, UINT lo, UINT hi, bool remove, bool block) {
    auto& s = state();
    // A filter naming a window that does not exist is dropped, and the read goes on unfiltered.
    if (filter && !window_from(filter)) {
        filter = HWND();
    }
    // Each pass searches in order of priority: posted messages, input, quit, paint, timers. Only
    // when all of them yield nothing does it take an idle turn and start again from the top.
    for (;;) {
        if (current_host() && current_host()->has_display()) {
            pump_host_events();
        }
        // Posted messages, dropping those of windows that are gone.
        for (auto it = s.posted.begin(); it != s.posted.end();) {
            if (it->hwnd && !window_from(it->hwnd)) {
                it = s.posted.erase(it);
                continue;
            }
            if (matches(*it, filter, lo, hi)) {
                out = *it;
                if (remove) {
                    s.posted.erase(it);
                }
                goto got;
            }
            ++it;
        }
        if (take_input(out, filter, lo, hi, remove)) {
            goto got;
        }
        // Quit is a flag, not a queued entry, so messages already posted come out first even if
        // PostQuitMessage was called before them. A peek without removal leaves the flag up.
        if (s.quit_pending && !filter && range_has(lo, hi, WM_QUIT, WM_QUIT)) {
            out = MSG{};
            out.message = WM_QUIT;
            out.wParam = static_cast<WPARAM>(s.quit_code);
            out.time = now();
            if (remove) {
                s.quit_pending = false;
            }
            goto got;
        }
        // Paint messages are made on the spot from the window's state, so remove makes no
        // difference here. The window stays due until its update is cleared, by its procedure or
        // by DispatchMessage.
        if (range_has(lo, hi, WM_PAINT, WM_PAINT)) {
            if (Window* w = next_paint_window()) {
                if (!filter || w->handle == filter || IsChild(filter, w->handle)) {
                    out = MSG{};
                    out.hwnd = w->handle;
                    out.message = WM_PAINT;
                    out.time = now();
                    out.pt = s.cursor;
                    goto got;
                }
            }
        }
        {
            // Read once, so the whole pass judges the timers by the same instant.
            const DWORD t = now();
            bool blinked = false;
            for (Timer& x : s.timers) {
                if (x.due > t) {
                    continue;
                }
                // The system timer without a window is the caret's. It is served here and never
                // becomes a message.
                if (x.system && !x.hwnd) {
                    x.due = t + x.interval;
                    caret_blink();
                    blinked = true;
                    break;
                }
                MSG m{};
                m.hwnd = x.hwnd;
                m.message = x.system ? WM_SYSTIMER : WM_TIMER;
                m.wParam = x.id;
                m.lParam = reinterpret_cast<LPARAM>(x.proc);
                m.time = t;
                m.pt = s.cursor;
                if (!matches(m, filter, lo, hi)) {
                    continue;
                }
                if (remove) {
                    // Rearmed from the present, not from the missed due time, so late ticks merge:
                    // due at 1000 with interval 100 and read at 1350, it gives one message and is
                    // next due at 1450. A peek leaves due alone, so the next read finds the same
                    // tick.
                    x.due = t + x.interval;
                }
                out = m;
                goto got;
            }
            if (blinked) {
                // Restarts the outer loop, so that posted messages and input get their turn before
                // the remaining timers.
                continue;
            }
        }
        // The first non-blocking read that finds nothing answers at once; further empty ones in a
        // row take an idle turn. This gives a PeekMessage loop one chance at its own idle work
        // before the idle input or the host moves on. Any message found resets the flag.
        if (!block && s.peek_idle_once == false) {
            s.peek_idle_once = true;
            return false;
        }
        if (!idle_turn(block)) {
            return false;
        }
    }
got:
    s.peek_idle_once = false;
    if (remove) {
        // Kept for GetMessagePos and GetMessageTime, and only on removal. The copy is made before
        // the hook below runs, so what the hook changes in out reaches the caller but not
        // last_msg.
        s.last_msg = out;
        if (out.message != WM_QUIT) {
            if (!out.time) {
                s.last_msg.time = now();
            }
        }
    }
    // The hook gets the address of the caller's message and may rewrite it. GetMessage tests for
    // WM_QUIT only afterwards, so it judges the rewritten message.
    call_hooks(WH_GETMESSAGE, HC_ACTION, remove ? PM_REMOVE : PM_NOREMOVE,
               reinterpret_cast<LPARAM>(&out));
    if (trace_enabled() && remove) {
        trace_message("get", out.hwnd, out.message, out.wParam, out.lParam);
    }
    return true;
}

} // namespace

void set_idle_input(const IdleInput& source) {
    idle_source() = source;
}

const IdleInput* idle_input() {
    const IdleInput& in = idle_source();
    return in.load ? &in : nullptr;
}

DWORD next_timer_due(DWORD after, DWORD until) {
    for (const Timer& x : state().timers) {
        // Narrows until down to the earliest due time strictly between the bounds: for 100 and
        // 500, timers due at 100, 300 and 400 give 300. With none between them, until comes back
        // unchanged.
        if (x.due > after && x.due < until) {
            until = x.due;
        }
    }
    return until;
}

// ---------------------------------------------------------------------------
// Accounting and the test helpers of state.h
// ---------------------------------------------------------------------------

bool clock_is_virtual() {
    return state().virtual_clock;
}

void advance_clock(DWORD ms) {
    // The real clock cannot be moved; the call then does nothing.
    if (state().virtual_clock) {
        state().clock += ms;
    }
}

bool run_until_idle() {
    MSG m;
    auto& s = state();
    // With the flag cleared, an empty queue ends the loop at the first PeekMessage, before it
    // takes an idle turn.
    s.peek_idle_once = false;
    while (PeekMessage(&m, HWND(), 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            // PeekMessage has lowered the quit flag, so it is raised again with the same code for
            // the program's own loop to find.
            PostQuitMessage(static_cast<int>(m.wParam));
            return false;
        }
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return true;
}

LRESULT call_keyboard_hooks(WPARAM vk, LPARAM flags) {
    return call_hooks(WH_KEYBOARD, HC_ACTION, vk, flags);
}

std::size_t live_hooks() {
    return state().hooks.size();
}

} // namespace corvane::user

using namespace corvane::user;

// ---------------------------------------------------------------------------
// 5. The classic entry points
// ---------------------------------------------------------------------------

LRESULT WINAPI SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return send(window_from(hwnd), msg, wParam, lParam);
}

BOOL WINAPI PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto& s = state();
    // A null window is allowed and posts to the task itself; DispatchMessage finds no window for
    // such a message and drops it.
    if (hwnd && !window_from(hwnd)) {
        return FALSE;
    }
    MSG m{};
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    // Time and cursor are those of posting, not of reading, and GetMessageTime and GetMessagePos
    // report them so.
    m.time = now();
    m.pt = s.cursor;
    if (trace_enabled()) {
        trace_message("post", hwnd, msg, wParam, lParam);
    }
    s.posted.push_back(m);
    s.queue_new |= QS_POSTMESSAGE;
    return TRUE;
}

BOOL WINAPI PostAppMessage(HTASK task, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (task != GetCurrentTask()) {
        return FALSE;
    }
    return PostMessage(HWND(), msg, wParam, lParam);
}

void WINAPI PostQuitMessage(int code) {
    auto& s = state();
    // A second call before the flag is read just replaces the exit code.
    s.quit_pending = true;
    s.quit_code = code;
    s.queue_new |= QS_POSTMESSAGE;
    if (trace_enabled()) {
        trace_message("post", HWND(), WM_QUIT, static_cast<WPARAM>(code), 0);
    }
}

namespace {

// GetMessage, PeekMessage and GetQueueStatus look at the queue: what is in it
// now is no longer new.
void queue_looked_at() {
    auto& s = state();
    s.queue_new = 0;
    // Timers leave no mark in queue_new, so GetQueueStatus compares their due times with this
    // moment instead.
    s.queue_looked = now();
}

// A timer of the program's (not the caret's blink) whose message is due.
bool timer_due(const Timer& x, DWORD since) {
    // A since of 0 asks whether the timer is due at all; a later one asks whether it fell due
    // after that moment.
    return !(x.system && !x.hwnd) && x.due <= now() && x.due > since;
}

} // namespace

BOOL WINAPI GetMessage(MSG FAR* msg, HWND hwnd, UINT lo, UINT hi) {
    if (!msg) {
        return FALSE;
    }
    // Done before the read, so what arrives during a long wait still counts as new afterwards.
    queue_looked_at();
    // The result can be ignored: a blocking idle_turn always answers true, so this read returns
    // only with a message.
    read_queue(*msg, hwnd, lo, hi, true, true);
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL WINAPI PeekMessage(MSG FAR* msg, HWND hwnd, UINT lo, UINT hi, UINT flags) {
    if (!msg) {
        return FALSE;
    }
    queue_looked_at();
    return read_queue(*msg, hwnd, lo, hi, (flags & PM_REMOVE) != 0, false) ? TRUE : FALSE;
}

DWORD WINAPI GetQueueStatus(UINT flags) {
    auto& s = state();
    UINT now_in = 0;
    for (const RawInput& r : s.raw) {
        now_in |= r.kind == RawInput::Kind::MouseMove     ? QS_MOUSEMOVE
                  : r.kind == RawInput::Kind::MouseButton ? QS_MOUSEBUTTON
                                                          : QS_KEY;
    }
    if (!s.posted.empty() || s.quit_pending) {
        now_in |= QS_POSTMESSAGE;
    }
    UINT arrived = s.queue_new;
    for (const Timer& x : s.timers) {
        if (timer_due(x, 0)) {
            now_in |= QS_TIMER;
        }
        if (timer_due(x, s.queue_looked)) {
            arrived |= QS_TIMER;
        }
    }
    if (paint_due()) {
        now_in |= QS_PAINT;
    }
    // Must follow the tests above, which still need the old queue_new and queue_looked.
    queue_looked_at();
    flags &= QS_ALLINPUT;
    // The low word holds what is new, the high word what is present. Masking with now_in drops
    // arrivals already taken out. After one post, a first call shows QS_POSTMESSAGE in both words,
    // a second only in the high word.
    return static_cast<DWORD>(MAKELONG(arrived & now_in & flags, now_in & flags));
}

void WINAPI WaitMessage() {
    MSG m;
    // Nothing is removed and m is thrown away, so the message that ended the wait is there for the
    // next read.
    read_queue(m, HWND(), 0, 0, false, true);
}

LRESULT WINAPI DispatchMessage(const MSG FAR* msg) {
    if (!msg) {
        return 0;
    }
    // read_queue puts the timer's callback in lParam. It is called directly, without a window
    // lookup, so timers set without a window work too.
    if ((msg->message == WM_TIMER || msg->message == WM_SYSTIMER) && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, msg->message, msg->wParam, now());
        return 0;
    }
    Window* w = window_from(msg->hwnd);
    if (!w) {
        return 0;
    }
    if (trace_enabled()) {
        trace_message("dispatch", msg->hwnd, msg->message, msg->wParam, msg->lParam);
    }
    // The procedure may destroy its window, and w may be freed by the time this returns. That is
    // why the handle is looked up again before the update is cleared.
    const LRESULT r = call_proc(w->proc, w, msg->message, msg->wParam, msg->lParam);
    // A window that does not validate what it was asked to paint would be asked forever.
    if (msg->message == WM_PAINT && (w = window_from(msg->hwnd))) {
        w->update.clear();
        w->erase_pending = false;
        w->internal_paint = false;
    }
    return r;
}

BOOL WINAPI InSendMessage() {
    // With one task, no message is ever sent from another.
    return FALSE;
}

BOOL WINAPI ReplyMessage(LRESULT) {
    return InSendMessage();
}

BOOL WINAPI GetInputState() {
    return state().raw.empty() ? FALSE : TRUE;
}

DWORD WINAPI GetMessagePos() {
    const POINT p = state().last_msg.pt;
    // Each coordinate is cut to 16 bits, x low and y high: (100, 50) gives 0x00320064. A negative
    // one must be read back as a signed 16-bit value.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

LONG WINAPI GetMessageTime() {
    return static_cast<LONG>(state().last_msg.time);
}

UINT WINAPI RegisterWindowMessage(LPCSTR name) {
    if (!name || !*name) {
        return 0;
    }
    auto& reg = state().registered_messages;
    std::string key = name;
    // Names are compared without regard to case, so "Foo" and "FOO" share one number.
    for (char& c : key) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    auto it = reg.find(key);
    if (it != reg.end()) {
        return it->second;
    }
    // Numbers follow the size of the table: the first name gets 0xC000, the third 0xC002. Removing
    // an entry would make a later name repeat a number in use.
    const UINT id = static_cast<UINT>(0xC000 + reg.size());
    // Where UINT is 16 bits wide, name 16385 would reach 0x10000 and wrap to 0; it is refused
    // here.
    if (id < 0xC000) {
        return 0;
    }
    reg.emplace(key, id);
    return id;
}

HHOOK WINAPI SetWindowsHookEx(int kind, HOOKPROC proc, HINSTANCE, HTASK task) {
    auto& s = state();
    if (!proc || !supported_hook(kind)) {
        return HHOOK();
    }
    if (task && task != GetCurrentTask()) {
        return HHOOK();
    }
    auto h = std::make_unique<Hook>();
    h->kind = kind;
    h->proc = proc;
    // The table keeps a plain pointer to the hook. It stays good when the unique_ptr moves into
    // s.hooks, because the object itself does not move.
    h->handle = corvane::kernel::handle_table().add(HandleKind::Hook, h.get());
    if (!h->handle) {
        return HHOOK();
    }
    // Taken before the move below, which leaves h empty.
    const HHOOK result = hook_handle(h.get());
    s.hooks.insert(s.hooks.begin(), std::move(h));
    return result;
}

BOOL WINAPI UnhookWindowsHookEx(HHOOK hhook) {
    auto& s = state();
    Hook* h = hook_from(hhook);
    if (!h) {
        return FALSE;
    }
    // The table entry goes first, while h is still alive to give its handle; erasing from s.hooks
    // destroys the hook.
    corvane::kernel::handle_table().remove(h->handle, HandleKind::Hook);
    s.hooks.erase(
        std::remove_if(s.hooks.begin(), s.hooks.end(), [h](const auto& p) { return p.get() == h; }),
        s.hooks.end());
    return TRUE;
}

LRESULT WINAPI CallNextHookEx(HHOOK hhook, int code, WPARAM wParam, LPARAM lParam) {
    auto& s = state();
    Hook* h = hook_from(hhook);
    if (!h) {
        return 0;
    }
    auto it =
        std::find_if(s.hooks.begin(), s.hooks.end(), [h](const auto& p) { return p.get() == h; });
    // Older hooks lie further on, and other kinds are skipped: in a list of keyboard, get-message,
    // keyboard, the first passes on to the third. The oldest of its kind gets 0.
    for (++it; it != s.hooks.end(); ++it) {
        if ((*it)->kind == h->kind) {
            return (*it)->proc(code, wParam, lParam);
        }
    }
    return 0;
}

HHOOK WINAPI SetWindowsHook(int idHook, HOOKPROC hkprc) {
    return SetWindowsHookEx(idHook, hkprc, HINSTANCE(), HTASK());
}

BOOL WINAPI UnhookWindowsHook(int idHook, HOOKPROC hkprc) {
    for (const auto& h : state().hooks) {
        if (h->kind == idHook && h->proc == hkprc) {
            // Returning at once matters, as the call erases from the list this loop walks.
            return UnhookWindowsHookEx(hook_handle(h.get()));
        }
    }
    return FALSE;
}

LRESULT WINAPI DefHookProc(int code, WPARAM wParam, LPARAM lParam, HHOOK FAR* lphhook) {
    return lphhook ? CallNextHookEx(*lphhook, code, wParam, lParam) : 0;
}

BOOL WINAPI CallMsgFilter(MSG FAR* msg, int code) {
    if (!msg) {
        return FALSE;
    }
    // The system filter goes first; if it answers nonzero, the WH_MSGFILTER hook is not asked.
    if (call_hooks(WH_SYSMSGFILTER, code, 0, reinterpret_cast<LPARAM>(msg))) {
        return TRUE;
    }
    return call_hooks(WH_MSGFILTER, code, 0, reinterpret_cast<LPARAM>(msg)) ? TRUE : FALSE;
}

namespace {

UINT set_timer(HWND hwnd, UINT id, UINT timeout, TIMERPROC proc, bool system) {
    auto& s = state();
    if (!hwnd) {
        // Without a window the caller's id is ignored and a fresh one is drawn. The counter skips
        // 0 when it wraps, since 0 means failure.
        id = s.next_timer_id++;
        if (!s.next_timer_id) {
            s.next_timer_id = 1;
        }
    }
    // An interval of 0 would leave a rearmed timer due again at the same instant, so the least is
    // 1 ms.
    const DWORD interval = std::max<UINT>(timeout, 1);
    for (Timer& t : s.timers) {
        // Setting the same timer again restarts it instead of adding another. The system flag is
        // part of the key, so a program's timer and a system timer may share an id.
        if (t.hwnd == hwnd && t.id == id && t.system == system) {
            t.interval = interval;
            t.due = now() + interval;
            t.proc = proc;
            return id ? id : 1;
        }
    }
    Timer t;
    t.hwnd = hwnd;
    t.id = id;
    t.interval = interval;
    t.due = now() + interval;
    t.proc = proc;
    t.system = system;
    s.timers.push_back(t);
    // A window's timer may have id 0, but the answer must not look like failure, so 1 is returned.
    // The timer itself keeps 0, in wParam and for KillTimer.
    return id ? id : 1;
}

BOOL kill_timer(HWND hwnd, UINT id, bool system) {
    auto& t = state().timers;
    auto it = std::find_if(t.begin(), t.end(), [&](const Timer& x) {
        return x.hwnd == hwnd && x.id == id && x.system == system;
    });
    if (it == t.end()) {
        return FALSE;
    }
    t.erase(it);
    return TRUE;
}

} // namespace

UINT WINAPI SetTimer(HWND hwnd, UINT id, UINT timeout, TIMERPROC proc) {
    if (hwnd && !window_from(hwnd)) {
        return 0;
    }
    return set_timer(hwnd, id, timeout, proc, false);
}

BOOL WINAPI KillTimer(HWND hwnd, UINT id) {
    return kill_timer(hwnd, id, false);
}

UINT WINAPI SetSystemTimer(HWND hwnd, UINT id, UINT timeout, TIMERPROC proc) {
    // A window is required here, as a system timer without one would be taken for the caret's.
    if (!window_from(hwnd)) {
        return 0;
    }
    return set_timer(hwnd, id, timeout, proc, true);
}

BOOL WINAPI KillSystemTimer(HWND hwnd, UINT id) {
    return hwnd ? kill_timer(hwnd, id, true) : FALSE;
}

DWORD WINAPI GetTickCount() {
    return now();
}

DWORD WINAPI GetCurrentTime() {
    return now();
}
