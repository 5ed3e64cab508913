// The framework's own state: handle maps, the message being handled, the
// window being created, and the framework's built-in strings.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "afxwin.h"
#include "core.h"

namespace corvane::afx {

// False for the null pointers that the classic GetSafeHwnd idiom calls through.
// The empty asm hides the pointer's origin, so the check cannot be folded away.
inline bool is_null(const void* p) {
    asm("" : "+r"(p));
    return p == nullptr;
}

// The handle of a wrapper that may be null (the framework's own code never
// calls through a null object pointer).
inline HWND hwnd_of(const CWnd* p) {
    return p ? p->m_hWnd : HWND();
}
inline HDC hdc_of(const CDC* p) {
    return p ? p->m_hDC : HDC();
}
inline HGDIOBJ hgdi_of(const CGdiObject* p) {
    return p ? p->m_hObject : HGDIOBJ();
}
inline HMENU hmenu_of(const CMenu* p) {
    return p ? p->m_hMenu : HMENU();
}

// Wrapper objects by handle value: permanent ones (owned by their users) and
// temporary ones (made by FromHandle, owned by the map, freed at idle).
class HandleMap {
public:
    using Factory = std::function<CObject*(WORD handle)>;
    using Release = std::function<void(CObject*)>; // forgets the handle before deletion

    HandleMap(Factory make, Release release)
        : make_(std::move(make)), release_(std::move(release)) {}
    ~HandleMap();

    // The permanent object, else a temporary of `cls` (one of another class is
    // replaced: a handle value may come back as another kind of object).
    CObject* from_handle(WORD handle, const CRuntimeClass* cls);
    CObject* lookup_permanent(WORD handle) const;
    CObject* lookup_temporary(WORD handle) const;
    void set_permanent(WORD handle, CObject* object);
    void remove_permanent(WORD handle);
    void delete_temporaries();
    void forget_permanents() { permanent_.clear(); }
    std::size_t temporaries() const { return temporary_.size(); }
    std::size_t permanents() const { return permanent_.size(); }

private:
    Factory make_;
    Release release_;
    std::unordered_map<WORD, CObject*> permanent_;
    std::unordered_map<WORD, CObject*> temporary_;
};

struct CurrentMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

struct State {
    CWinApp* app = nullptr;
    // The object whose window CWnd::CreateEx or a dialog is creating right now.
    CWnd* pending_window = nullptr;
    // The messages being handled, innermost last (for Default()).
    std::vector<CurrentMessage> messages;
    // Windows the framework subclassed: their previous window procedures.
    std::unordered_map<WORD, WNDPROC> super_procs;
    // Classes registered by AfxRegisterWndClass, by their generated names.
    // (A deque: the names handed out stay where they are.)
    std::deque<std::string> registered_classes;
    // Modal loops the framework runs now (dialogs, file dialogs, message boxes).
    int modal_loops = 0;
    // The main window was asked to close while one ran; it is asked again
    // when the loops have returned.
    bool close_waiting = false;
    // The out-of-memory message was shown and no creation has succeeded since.
    bool memory_told = false;
    // The last CWnd::CreateEx that failed was refused before its window's
    // first message (no class, no handle left): the object saw no WM_NCDESTROY
    // and has not cleaned up after itself.
    bool refused_unseen = false;
};

State& state();

// Counts one modal loop of the framework for as long as it lives; at its end
// a close of the main window that waited for it is asked for again.
class ModalLoop {
public:
    ModalLoop() { ++state().modal_loops; }
    ~ModalLoop();
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;
};

HandleMap& window_map();
HandleMap& dc_map();
HandleMap& gdi_map();
HandleMap& menu_map();

// The top-level window that owns pWnd's dialogs and message boxes.
HWND safe_owner(CWnd* pParent);

// Watches one creation of a window by the framework. If it failed because the
// handle table was full, the user is told that memory ran out, once for a run
// of such failures: the next creation that succeeds ends the run. The message
// box may take the table's reserve, so it can be made at that moment.
class CreationWatch {
public:
    CreationWatch();
    // Reports how the creation ended; returns `made`.
    BOOL done(BOOL made) const;
    // A creation since the watch began was refused a handle: the user has
    // been told memory ran out (now or earlier in the run).
    bool ran_out() const;

private:
    std::uint64_t refusals_;
};

// Every live temporary wrapper goes (the idle-time clean-up).
void delete_temp_maps();

// Forgets every window, DC, GDI object and menu wrapper (deleting only the
// temporary ones), the window being created and the registered classes: for
// tests that reset the platform underneath.
void reset_afx();

} // namespace corvane::afx
