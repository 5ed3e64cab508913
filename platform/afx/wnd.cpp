// CWnd: the window map, creation, the window procedure and message dispatch,
// and the thin wrappers of the window calls.
//
// Sections:
//   [Map]        FromHandle, Attach, Detach, subclassing
//   [Creation]   Create, CreateEx, DestroyWindow, OnNcDestroy
//   [Dispatch]   AfxWndProc, WindowProc, OnWndMsg, OnCommand, Default
//   [Handlers]   the default message handlers
//   [Wrappers]   the window calls
#include <algorithm>

#include "internal.h"

using corvane::afx::state;
using corvane::afx::window_map;

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
// Both constants carry special handle values for the insert-after argument of SetWindowPos. They
// are not windows and never enter the map.
const CWnd CWnd::wndBottom(HWND_BOTTOM);

namespace corvane::afx {

// The static map is built on first use, so it does not depend on the order in which static objects
// are set up. The first callback makes a wrapper for a handle that has none. The second clears the
// handle, so that a wrapper deleted afterwards leaves the window alone.
HandleMap& window_map() {
    static HandleMap map(
        [](WORD handle) -> CObject* {
            auto* pWnd = new CWnd;
            // Set directly, not through Attach, which would register this wrapper as the window's
            // permanent object.
            pWnd->m_hWnd = HWND(handle);
            return pWnd;
        },
        [](CObject* object) { static_cast<CWnd*>(object)->m_hWnd = HWND(); });
    return map;
}

// Chooses an owner for a popup: the given parent, else the main window, else none. It then climbs
// past child windows, so a button inside a dialog yields the dialog.
HWND safe_owner(CWnd* pParent) {
    HWND hWnd = pParent ? corvane::afx::hwnd_of(pParent) : HWND();
    if (!hWnd) {
        CWnd* pMain = AfxGetMainWnd();
        hWnd = pMain ? corvane::afx::hwnd_of(pMain) : HWND();
    }
    // A child cannot own a popup: its top-level ancestor does.
    while (hWnd && (::GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD)) {
        hWnd = ::GetParent(hWnd);
    }
    return hWnd;
}

} // namespace corvane::afx

// ---------------------------------------------------------------------------
// [Map]

CWnd::CWnd() : m_hWnd() {}

// Stores the handle without entering the map, so such an object does not own the window and its
// destructor leaves the window alone.
CWnd::CWnd(HWND hWnd) : m_hWnd(hWnd) {}

CWnd::~CWnd() {
    if (this == &wndTop || this == &wndBottom) {
        return;
    }
    // Only the permanent object destroys the window; a temporary or unregistered wrapper just goes
    // away.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) {
        // The object goes first: the window follows it (its last messages reach
        // only CWnd's handlers, the derived parts being gone already).
        if (::IsWindow(m_hWnd)) {
            ::DestroyWindow(m_hWnd);
        }
        // Normally OnNcDestroy has detached the object by now. This covers a handle whose window
        // was already gone, so that the map keeps no pointer to a dead object. PostNcDestroy
        // resolves to CWnd's empty version during destruction, so a derived "delete this" does not
        // run a second time.
        if (m_hWnd) {
            Detach();
        }
    }
}

HWND CWnd::GetSafeHwnd() const {
    return corvane::afx::is_null(this) ? HWND() : m_hWnd;
}

// Returns the permanent object if there is one, otherwise a temporary that lasts until
// DeleteTempMap. Dead handles are refused first, so no temporary is made for a window that does
// not exist.
CWnd* CWnd::FromHandle(HWND hWnd) {
    if (!hWnd || !::IsWindow(hWnd)) {
        return nullptr;
    }
    return static_cast<CWnd*>(
        window_map().from_handle(static_cast<WORD>(hWnd), RUNTIME_CLASS(CWnd)));
}

// Never creates a wrapper, so null means that no object is attached. The ownership and dispatch
// code relies on this.
CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    return static_cast<CWnd*>(window_map().lookup_permanent(static_cast<WORD>(hWnd)));
}

void CWnd::DeleteTempMap() {
    window_map().delete_temporaries();
}

// Refuses a null handle, an object that already has a window and a window that already has a
// permanent object, and changes nothing in those cases. It leaves the window procedure as it is;
// SubclassWindow replaces that.
BOOL CWnd::Attach(HWND hWndNew) {
    if (!hWndNew || m_hWnd || FromHandlePermanent(hWndNew) != nullptr) {
        return FALSE;
    }
    window_map().set_permanent(static_cast<WORD>(hWndNew), this);
    m_hWnd = hWndNew;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND hWnd = m_hWnd;
    if (hWnd) {
        // A temporary has a handle too, but the map's permanent entry, if there is one, belongs to
        // another object and must stay.
        if (FromHandlePermanent(hWnd) == this) {
            window_map().remove_permanent(static_cast<WORD>(hWnd));
        }
        m_hWnd = HWND();
    }
    return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    // Attach comes before the procedure is changed, so a refusal leaves the window as it was.
    if (!::IsWindow(hWnd) || !Attach(hWnd)) {
        return FALSE;
    }
    auto& supers = state().super_procs;
    auto old = reinterpret_cast<WNDPROC>(
        ::SetWindowLong(hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // A window already running AfxWndProc must not have it stored as its previous procedure:
    // default processing would then call back into AfxWndProc without end.
    if (old != &AfxWndProc) {
        supers[static_cast<WORD>(hWnd)] = old;
    }
    // Finds the procedure just stored or one recorded earlier for this handle. With neither,
    // m_pfnSuper is null and default processing goes to the system.
    auto it = supers.find(static_cast<WORD>(hWnd));
    m_pfnSuper = it == supers.end() ? nullptr : it->second;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    HWND hWndControl = ::GetDlgItem(corvane::afx::hwnd_of(pParent), nID);
    // FALSE also covers a dialog that has no control with this id.
    return hWndControl && SubclassWindow(hWndControl);
}

HWND CWnd::UnsubclassWindow() {
    // The procedure goes back while m_hWnd is still set, since Detach clears it. With no saved
    // procedure the object is merely detached and the window's procedure is left alone.
    if (m_pfnSuper) {
        ::SetWindowLong(m_hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        state().super_procs.erase(static_cast<WORD>(m_hWnd));
        m_pfnSuper = nullptr;
    }
    return Detach();
}

// ---------------------------------------------------------------------------
// [Creation]

namespace {

// Attaches the window that the framework is creating when its first messages
// arrive, so its object sees WM_NCCREATE and WM_CREATE.
bool is_creation_message(UINT message) {
    // WM_GETMINMAXINFO is listed because a window can receive it before WM_NCCREATE.
    return message == WM_GETMINMAXINFO || message == WM_NCCREATE || message == WM_NCCALCSIZE ||
           message == WM_CREATE;
}

LPCSTR default_window_class() {
    // The same attributes give the same class name, so repeated calls share one registered class.
    return AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(HINSTANCE(), IDC_ARROW));
}

} // namespace

// Last chance to change the creation parameters: CreateEx passes on the fields of cs, not its own
// arguments. An override that returns FALSE cancels the creation.
BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (cs.lpszClass == nullptr) {
        cs.lpszClass = default_window_class();
    }
    return TRUE;
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    // Turns the edges into a position and size, so left 10 and right 110 give a width of 100. For
    // a child window the menu argument carries the control id, cut here to 16 bits.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    corvane::afx::hwnd_of(pParentWnd), HMENU(static_cast<WORD>(nID)), pContext);
}

// Leaves this object in pending_window for AfxWndProc, which attaches it to the first creation
// message that arrives. A window whose class has another procedure never passes through there and
// is subclassed after creation.
BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                    LPVOID lpParam) {
    // The values follow the field order of CREATESTRUCT, which puts height before width and y
    // before x.
    CREATESTRUCT cs{
        lpParam, AfxGetInstanceHandle(),     nIDorHMenu,     hWndParent,    nHeight,  nWidth, y,
        x,       static_cast<LONG>(dwStyle), lpszWindowName, lpszClassName, dwExStyle};
    if (!PreCreateWindow(cs)) {
        // No window exists, so no WM_NCDESTROY will come. Calling the hook here lets an object
        // that deletes itself there be freed, and nothing may use the object afterwards.
        PostNcDestroy();
        return FALSE;
    }
    auto& st = state();
    // Creations can nest, so an object still waiting for its window is remembered and put back
    // afterwards.
    CWnd* outer = st.pending_window;
    st.pending_window = this;
    HWND hWnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName,
                                 static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx, cs.cy,
                                 cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // AfxWndProc clears the slot when it takes the object, so finding this still there means
    // nobody did. After a failed creation the object may have deleted itself, which is why the
    // failure path uses just the pointer value, locals and the shared state.
    bool attached_at_creation = st.pending_window != this;
    st.pending_window = outer;
    if (!hWnd) {
        // True when creation failed before the object was attached; in that case neither
        // OnNcDestroy nor PostNcDestroy ran for it.
        st.refused_unseen = !attached_at_creation;
        return FALSE;
    }
    // A window of a class that is not the framework's saw its first messages
    // before the framework could attach it; it is subclassed now.
    if (!attached_at_creation) {
        // The class's own procedure becomes m_pfnSuper and keeps receiving whatever the object
        // does not handle. The object itself has missed WM_NCCREATE and WM_CREATE.
        SubclassWindow(hWnd);
    }
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    HWND hWnd = m_hWnd;
    if (!hWnd) {
        return FALSE;
    }
    // Asked before the call, because afterwards the map entry is gone and this may be deleted.
    bool permanent = FromHandlePermanent(hWnd) == this;
    BOOL bResult = ::DestroyWindow(hWnd);
    // A permanent object was detached by WM_NCDESTROY and may be gone now.
    if (!permanent) {
        // Messages are not delivered to a wrapper that is not permanent, so nothing else would
        // clear its handle.
        m_hWnd = HWND();
    }
    return bResult;
}

void CWnd::OnNcDestroy() {
    CWinApp* pApp = AfxGetApp();
    // Losing the main window ends the application: the pointer is cleared so nobody uses the dead
    // object, and the quit message stops the message loop.
    if (pApp && pApp->m_pMainWnd == this) {
        pApp->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    // Default processing needs m_hWnd and m_pfnSuper, so it has to run before both are cleared.
    Default();
    // Handles are reused. An entry left behind would send a later window with the same handle to
    // the wrong procedure.
    state().super_procs.erase(static_cast<WORD>(m_hWnd));
    m_pfnSuper = nullptr;
    Detach();
    PostNcDestroy(); // may delete this
}

// A hook that runs once the handle is cleared, so an override may delete the object. CreateEx also
// calls it when PreCreateWindow refuses.
void CWnd::PostNcDestroy() {}

// ---------------------------------------------------------------------------
// [Dispatch]

namespace {

// Keeps the message being handled on the stack that Default() reads.
class MessageScope {
public:
    // Sent messages nest, so this is a stack: a handler that sends another message finds its own
    // on top again afterwards. The destructor also pops when an exception leaves the handler.
    explicit MessageScope(const corvane::afx::CurrentMessage& m) { state().messages.push_back(m); }
    ~MessageScope() { state().messages.pop_back(); }
    MessageScope(const MessageScope&) = delete;
    MessageScope& operator=(const MessageScope&) = delete;
};

// Tells the user about an exception that no handler caught, then disposes of it. A CUserException
// is dropped silently, and a memory failure gets its own text.
LRESULT report_exception(CException* e, UINT message) {
    if (!e->IsKindOf(RUNTIME_CLASS(CUserException))) {
        UINT nIDP = e->IsKindOf(RUNTIME_CLASS(CMemoryException)) ? AFX_IDP_FAILED_MEMORY_ALLOC
                                                                 : AFX_IDP_INTERNAL_FAILURE;
        AfxMessageBox(nIDP, MB_ICONSTOP);
    }
    e->Delete();
    // -1 from WM_CREATE makes the creation fail. For WM_NCCREATE the 0 has the same effect.
    return message == WM_CREATE ? -1 : 0;
}

// Searches the maps from the most derived class to the base and returns the first match, which is
// how a derived entry overrides an inherited one.
const AFX_MSGMAP_ENTRY* find_window_entry(const AFX_MSGMAP* map, UINT message) {
    for (; map != nullptr; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e) {
            // Command entries share these tables but are chosen by id and notification code in
            // OnCmdMsg, not here.
            if (e->nMessage == WM_COMMAND) {
                continue;
            }
            if (e->nMessage == message && e->pnRegisteredMessage == nullptr) {
                return e;
            }
            // A registered message whose variable is still 0 is skipped; otherwise its entry would
            // answer message 0.
            if (e->pnRegisteredMessage != nullptr && *e->pnRegisteredMessage != 0 &&
                *e->pnRegisteredMessage == message) {
                return e;
            }
        }
    }
    return nullptr;
}

// Restores the real type of a handler stored under one common pointer type. Nothing verifies the
// choice, so Sig must be exactly the signature that the entry's nSig stands for.
template <class Sig> auto handler(const AFX_MSGMAP_ENTRY* e) {
    return std::bit_cast<Sig CWnd::*>(static_cast<AFX_PMSGW>(e->pfn));
}

// The words are sign-extended, since a point can lie left of or above the origin: 0xFFFE becomes
// -2, not 65534.
CPoint point_of(LPARAM lParam) {
    return CPoint(static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
}

template <class H> WORD word_of(H handle) {
    return static_cast<WORD>(handle);
}

// Calls the handler with the message's parameters unpacked as its signature
// says (the 16-bit packing of each message). The handler may delete pWnd.
LRESULT dispatch(CWnd* pWnd, const AFX_MSGMAP_ENTRY* e, WPARAM wParam, LPARAM lParam) {
    // A new signature needs a case here that matches both the handler's type and the packing of
    // its message. Void handlers report 0 as the message result.
    switch (e->nSig) {
    case AfxSig_vv:
        (pWnd->*handler<void()>(e))();
        return 0;
    case AfxSig_bv:
        return (pWnd->*handler<BOOL()>(e))();
    case AfxSig_wv:
        return (pWnd->*handler<UINT()>(e))();
    case AfxSig_is:
        return (pWnd->*handler<int(LPCREATESTRUCT)>(e))(reinterpret_cast<LPCREATESTRUCT>(lParam));
    case AfxSig_bs:
        return (pWnd->*handler<BOOL(LPCREATESTRUCT)>(e))(reinterpret_cast<LPCREATESTRUCT>(lParam));
    // These words stay unsigned, so a width or height above 32767 does not turn negative. The
    // two-integer case below sign-extends instead, as positions can be negative.
    case AfxSig_vwii:
        (pWnd->*handler<void(UINT, int, int)>(e))(wParam, LOWORD(lParam), HIWORD(lParam));
        return 0;
    case AfxSig_vii:
        (pWnd->*handler<void(int, int)>(e))(static_cast<SHORT>(LOWORD(lParam)),
                                            static_cast<SHORT>(HIWORD(lParam)));
        return 0;
    case AfxSig_vwp:
        (pWnd->*handler<void(UINT, CPoint)>(e))(wParam, point_of(lParam));
        return 0;
    case AfxSig_wp:
        return (pWnd->*handler<UINT(CPoint)>(e))(point_of(lParam));
    case AfxSig_vwww:
        (pWnd->*handler<void(UINT, UINT, UINT)>(e))(wParam, LOWORD(lParam), HIWORD(lParam));
        return 0;
    case AfxSig_vW:
        (pWnd->*handler<void(CWnd*)>(e))(CWnd::FromHandle(HWND(wParam)));
        return 0;
    case AfxSig_bD:
        return (pWnd->*handler<BOOL(CDC*)>(e))(CDC::FromHandle(HDC(wParam)));
    case AfxSig_hDWw: {
        HBRUSH hbr = (pWnd->*handler<HBRUSH(CDC*, CWnd*, UINT)>(e))(
            CDC::FromHandle(HDC(wParam)), CWnd::FromHandle(HWND(LOWORD(lParam))), HIWORD(lParam));
        return word_of(hbr);
    }
    case AfxSig_vw:
        (pWnd->*handler<void(UINT)>(e))(wParam);
        return 0;
    case AfxSig_vb:
        (pWnd->*handler<void(BOOL)>(e))(static_cast<BOOL>(wParam));
        return 0;
    case AfxSig_vbw:
        (pWnd->*handler<void(BOOL, UINT)>(e))(static_cast<BOOL>(wParam), LOWORD(lParam));
        return 0;
    case AfxSig_vwWb:
        (pWnd->*handler<void(UINT, CWnd*, BOOL)>(e))(wParam, CWnd::FromHandle(HWND(LOWORD(lParam))),
                                                     static_cast<BOOL>(HIWORD(lParam)));
        return 0;
    // The low word is the position and the high word the scroll bar control. A window's own scroll
    // bar sends no handle, and the handler then receives null.
    case AfxSig_vwwS:
        (pWnd->*handler<void(UINT, UINT, CScrollBar*)>(e))(
            wParam, LOWORD(lParam),
            static_cast<CScrollBar*>(CWnd::FromHandle(HWND(HIWORD(lParam)))));
        return 0;
    case AfxSig_vM:
        (pWnd->*handler<void(CMenu*)>(e))(CMenu::FromHandle(HMENU(wParam)));
        return 0;
    case AfxSig_vMwb:
        (pWnd->*handler<void(CMenu*, UINT, BOOL)>(e))(
            CMenu::FromHandle(HMENU(wParam)), LOWORD(lParam), static_cast<BOOL>(HIWORD(lParam)));
        return 0;
    case AfxSig_vwwh:
        (pWnd->*handler<void(UINT, UINT, HMENU)>(e))(wParam, LOWORD(lParam), HMENU(HIWORD(lParam)));
        return 0;
    case AfxSig_bWww:
        return (pWnd->*handler<BOOL(CWnd*, UINT, UINT)>(e))(CWnd::FromHandle(HWND(wParam)),
                                                            LOWORD(lParam), HIWORD(lParam));
    case AfxSig_iWww:
        return (pWnd->*handler<int(CWnd*, UINT, UINT)>(e))(CWnd::FromHandle(HWND(wParam)),
                                                           LOWORD(lParam), HIWORD(lParam));
    case AfxSig_vwl:
        (pWnd->*handler<void(UINT, LPARAM)>(e))(wParam, lParam);
        return 0;
    case AfxSig_vbh:
        (pWnd->*handler<void(BOOL, HTASK)>(e))(static_cast<BOOL>(wParam), HTASK(LOWORD(lParam)));
        return 0;
    // Gets the raw parameters and returns the full result, for messages that have no packing of
    // their own.
    case AfxSig_lwl:
        return (pWnd->*handler<LRESULT(WPARAM, LPARAM)>(e))(wParam, lParam);
    // An unknown signature calls nothing, yet OnWndMsg still reports the message as handled with
    // result 0.
    default:
        return 0;
    }
}

} // namespace

// Entry point from the system for framework windows. It finds the object for the handle, attaching
// the pending one if the window is just being created, and hands the message to WindowProc.
// Exceptions are stopped here, so they do not travel through the system's message code.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& st = state();
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd == nullptr && st.pending_window != nullptr && is_creation_message(message)) {
        pWnd = st.pending_window;
        // Emptied before any handler runs, so a window created inside WM_CREATE does not pick up
        // this object. CreateEx reads the empty slot as proof that the object was attached.
        st.pending_window = nullptr;
        pWnd->Attach(hWnd);
        auto it = st.super_procs.find(static_cast<WORD>(hWnd));
        pWnd->m_pfnSuper = it == st.super_procs.end() ? nullptr : it->second;
    }
    if (pWnd == nullptr) {
        // No object is attached, for example after Detach, but the window still runs this
        // procedure, so its messages go to the saved one or to the system's default.
        auto it = st.super_procs.find(static_cast<WORD>(hWnd));
        if (it != st.super_procs.end()) {
            return ::CallWindowProc(it->second, hWnd, message, wParam, lParam);
        }
        return ::DefWindowProc(hWnd, message, wParam, lParam);
    }
    // Declared outside the try block, so the message is still on the stack while an exception is
    // reported. It keeps no pointer to the object, which a handler may delete.
    MessageScope scope({hWnd, message, wParam, lParam});
    try {
        return pWnd->WindowProc(message, wParam, lParam);
    } catch (CException* e) {
        return report_exception(e, message);
    }
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT lResult = 0;
    // The object may be gone once a message has been handled, so members are used afterwards only
    // on the unhandled path.
    if (!OnWndMsg(message, wParam, lParam, &lResult)) {
        lResult = DefWindowProc(message, wParam, lParam);
    }
    return lResult;
}

// Tries to handle one message and says whether it did; FALSE sends it to default processing.
// Commands take the route through OnCommand, while other messages are looked up in the maps.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_COMMAND) {
        // A command nobody takes counts as unhandled and goes on to default processing.
        if (!OnCommand(wParam, lParam)) {
            return FALSE;
        }
        *pResult = 1;
        return TRUE;
    }
    if (message == WM_CTLCOLOR) {
        // Lets the control choose its own colours before the parent does. Only a permanent object
        // is asked, since a temporary has no handlers of its own.
        CWnd* pChild = FromHandlePermanent(HWND(LOWORD(lParam)));
        if (pChild != nullptr && pChild != this &&
            pChild->OnChildNotify(message, wParam, lParam, pResult)) {
            return TRUE;
        }
    }
    // GetMessageMap is virtual, so the search starts at the object's most derived class.
    const AFX_MSGMAP_ENTRY* e = find_window_entry(GetMessageMap(), message);
    if (e == nullptr) {
        return FALSE;
    }
    *pResult = dispatch(this, e, wParam, lParam);
    return TRUE;
}

namespace {

// Collects whether a command is enabled, without touching any menu.
class EnabledProbe : public CCmdUI {
public:
    // Records the decision of an update handler in a member; the other setters do nothing because
    // no menu item is involved.
    void Enable(BOOL bOn) override {
        enabled = bOn;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCSTR) override {}
    // Starts as TRUE, so a command without an update handler counts as enabled.
    BOOL enabled = TRUE;
};

} // namespace

// The low word of lParam is the sending control and the high word its notification code. A zero
// handle means a menu or an accelerator. The return value says whether the command was dealt with.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT nID = wParam;
    HWND hWndCtrl = HWND(LOWORD(lParam));
    int nCode = HIWORD(lParam);
    if (!hWndCtrl) {
        // A menu item or an accelerator: a command disabled meanwhile is dropped.
        EnabledProbe probe;
        probe.m_nID = nID;
        // The result is ignored: if no update handler is found, the probe simply stays enabled.
        OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &probe, nullptr);
        if (!probe.enabled) {
            // TRUE although nothing ran, so the dropped command does not go on to default
            // processing.
            return TRUE;
        }
        // The code word differs between menus (0) and accelerators (1), so both are mapped to one
        // code and reach the same map entries.
        nCode = CN_COMMAND;
    } else {
        // A control with its own object may handle its notification first; if it does, the
        // parent's maps are not consulted.
        CWnd* pChild = FromHandlePermanent(hWndCtrl);
        if (pChild != nullptr && pChild != this &&
            pChild->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr)) {
            return TRUE;
        }
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) {
    // FALSE means that the control leaves the message to its parent.
    return FALSE;
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    // FALSE lets the message continue to normal translation and dispatch.
    return FALSE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

// Grows a client rectangle to the window size that contains it. The FALSE says there is no menu,
// so the height of a menu bar is not included.
void CWnd::CalcWindowRect(LPRECT lpClientRect) {
    ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, GetExStyle());
}

// A subclassed window falls back to the procedure it had before, so a control keeps its built-in
// behaviour for whatever the object does not handle.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper) {
        return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    }
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Runs default processing for the message being handled, with its original parameters: values that
// a handler has changed are not passed on. Outside any message it returns 0.
LRESULT CWnd::Default() {
    const auto& messages = state().messages;
    if (messages.empty()) {
        return 0;
    }
    // Copied, because default processing can send further messages and the growing stack may move
    // its elements.
    corvane::afx::CurrentMessage m = messages.back();
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

// ---------------------------------------------------------------------------
// [Handlers]

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_CTLCOLOR()
ON_WM_NCDESTROY()
END_MESSAGE_MAP()

int CWnd::OnCreate(LPCREATESTRUCT) {
    // Like the plain handlers below, ignores its arguments and lets Default take the message from
    // the stack. CWnd's own map lists just two of them; the others run when a derived handler
    // calls its base or a derived map names them.
    return static_cast<int>(Default());
}
BOOL CWnd::OnNcCreate(LPCREATESTRUCT) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnDestroy() {
    Default();
}
void CWnd::OnClose() {
    Default();
}
void CWnd::OnPaint() {
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnSize(UINT, int, int) {
    Default();
}
void CWnd::OnMove(int, int) {
    Default();
}
void CWnd::OnShowWindow(BOOL, UINT) {
    Default();
}
void CWnd::OnEnable(BOOL) {
    Default();
}
void CWnd::OnActivate(UINT, CWnd*, BOOL) {
    Default();
}
void CWnd::OnActivateApp(BOOL, HTASK) {
    Default();
}
void CWnd::OnSetFocus(CWnd*) {
    Default();
}
void CWnd::OnKillFocus(CWnd*) {
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnMButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnMButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint) {
    Default();
}
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) {
    return static_cast<int>(Default());
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) {
    return static_cast<BOOL>(Default());
}
UINT CWnd::OnNcHitTest(CPoint) {
    return static_cast<UINT>(Default());
}
void CWnd::OnChar(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSysChar(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSysKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSysKeyUp(UINT, UINT, UINT) {
    Default();
}
UINT CWnd::OnGetDlgCode() {
    return static_cast<UINT>(Default());
}
void CWnd::OnTimer(UINT) {
    Default();
}
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) {
    Default();
}
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) {
    Default();
}
void CWnd::OnInitMenu(CMenu*) {
    Default();
}
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) {
    Default();
}
void CWnd::OnMenuSelect(UINT, UINT, HMENU) {
    Default();
}
void CWnd::OnSysCommand(UINT, LPARAM) {
    Default();
}
BOOL CWnd::OnQueryEndSession() {
    // The procedure's answer is passed on, as FALSE here refuses to let the session end.
    return static_cast<BOOL>(Default());
}
void CWnd::OnEndSession(BOOL) {
    Default();
}

HBRUSH CWnd::OnCtlColor(CDC* pDC, CWnd*, UINT nCtlColor) {
    // Runs first because default processing may set colours in the DC, which the dialog colours
    // below then replace. The result is a 16-bit brush handle.
    HBRUSH hbr = HBRUSH(static_cast<WORD>(Default()));
    // The framework's dialogs take the application's dialog colours for their
    // own ground and the controls drawn on it; edits and list boxes keep theirs.
    CWinApp* pApp = AfxGetApp();
    bool on_ground = nCtlColor == CTLCOLOR_DLG || nCtlColor == CTLCOLOR_STATIC ||
                     nCtlColor == CTLCOLOR_BTN || nCtlColor == CTLCOLOR_MSGBOX;
    // All conditions must hold, among them that the application has set a dialog brush and that
    // this window is a dialog; otherwise the default brush is returned.
    if (pApp && pApp->m_hDlgBkBrush && on_ground && IsKindOf(RUNTIME_CLASS(CDialog)) && pDC) {
        pDC->SetBkColor(pApp->m_crDlgBkClr);
        pDC->SetTextColor(pApp->m_crDlgTextClr);
        return pApp->m_hDlgBkBrush;
    }
    return hbr;
}

// ---------------------------------------------------------------------------
// [Wrappers]

DWORD CWnd::GetStyle() const {
    return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const {
    return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_EXSTYLE));
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    DWORD dwStyle = GetStyle();
    // Bits are removed before others are added, so a bit named in both ends up set: 0x5 without
    // 0x1 plus 0x2 gives 0x6. The result is FALSE if this changes nothing.
    DWORD dwNewStyle = (dwStyle & ~dwRemove) | dwAdd;
    if (dwStyle == dwNewStyle) {
        return FALSE;
    }
    ::SetWindowLong(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(dwNewStyle));
    // Extra flags such as SWP_FRAMECHANGED make the window take notice of its new style. Size,
    // position and order are masked out, so the zeros are not used.
    if (nFlags != 0) {
        ::SetWindowPos(m_hWnd, HWND(), 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    }
    return TRUE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

void CWnd::SetWindowText(LPCSTR lpszString) {
    ::SetWindowText(m_hWnd, lpszString);
}

int CWnd::GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const {
    return ::GetWindowText(m_hWnd, lpszStringBuf, nMaxCount);
}

void CWnd::GetWindowText(CString& rString) const {
    int nLen = ::GetWindowTextLength(m_hWnd);
    // The count includes the terminator, hence nLen + 1: "plain" needs 5 characters plus one. The
    // number actually copied sets the final length, as the text may turn out shorter than
    // announced.
    int nGot = ::GetWindowText(m_hWnd, rString.GetBuffer(nLen), nLen + 1);
    rString.ReleaseBuffer(std::max(nGot, 0));
}

int CWnd::GetWindowTextLength() const {
    return ::GetWindowTextLength(m_hWnd);
}

// The window merely remembers the font handle, so the font must live as long as the window uses
// it.
void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
    ::SendMessage(m_hWnd, WM_SETFONT, static_cast<WPARAM>(corvane::afx::hgdi_of(pFont)),
                  static_cast<LPARAM>(bRedraw));
}

CFont* CWnd::GetFont() const {
    return CFont::FromHandle(HFONT(static_cast<WORD>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0))));
}

CMenu* CWnd::GetMenu() const {
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}

BOOL CWnd::SetMenu(CMenu* pMenu) {
    return ::SetMenu(m_hWnd, corvane::afx::hmenu_of(pMenu));
}

void CWnd::DrawMenuBar() {
    ::DrawMenuBar(m_hWnd);
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const {
    // With bRevert set the system restores the standard menu and returns no handle.
    return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert));
}

BOOL CWnd::IsIconic() const {
    return ::IsIconic(m_hWnd);
}
BOOL CWnd::IsZoomed() const {
    return ::IsZoomed(m_hWnd);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
    // Converts edges to a size: (10, 20, 110, 80) is placed at 10, 20 with 100 by 60.
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left,
               lpRect->bottom - lpRect->top, bRepaint);
}

// wndTop and wndBottom can be passed here; their special handle values select the place in the
// window order.
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    return ::SetWindowPos(m_hWnd, corvane::afx::hwnd_of(pWndInsertAfter), x, y, cx, cy, nFlags);
}

void CWnd::BringWindowToTop() {
    ::BringWindowToTop(m_hWnd);
}
void CWnd::GetWindowRect(LPRECT lpRect) const {
    ::GetWindowRect(m_hWnd, lpRect);
}
void CWnd::GetClientRect(LPRECT lpRect) const {
    ::GetClientRect(m_hWnd, lpRect);
}
void CWnd::ClientToScreen(LPPOINT lpPoint) const {
    ::ClientToScreen(m_hWnd, lpPoint);
}
void CWnd::ScreenToClient(LPPOINT lpPoint) const {
    ::ScreenToClient(m_hWnd, lpPoint);
}

// A RECT is laid out as two points, its top left and bottom right corners, so one call with a
// count of 2 converts both. The other rectangle overloads do the same.
void CWnd::ClientToScreen(LPRECT lpRect) const {
    ::MapWindowPoints(m_hWnd, HWND(), reinterpret_cast<POINT*>(lpRect), 2);
}

void CWnd::ScreenToClient(LPRECT lpRect) const {
    ::MapWindowPoints(HWND(), m_hWnd, reinterpret_cast<POINT*>(lpRect), 2);
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const {
    ::MapWindowPoints(m_hWnd, corvane::afx::hwnd_of(pwndTo), lpPoint, nCount);
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const {
    ::MapWindowPoints(m_hWnd, corvane::afx::hwnd_of(pwndTo), reinterpret_cast<POINT*>(lpRect), 2);
}

// Centres the window in its parent's client area, over its owner or over the given window. The
// area has to be in the coordinates that SetWindowPos expects: the parent's for a child, the
// screen's otherwise.
void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    CRect rcArea;
    HWND hWndCenter = pAlternateOwner ? corvane::afx::hwnd_of(pAlternateOwner) : HWND();
    if (GetStyle() & WS_CHILD) {
        HWND hWndParent = ::GetParent(m_hWnd);
        ::GetClientRect(hWndParent, &rcArea);
        // The given window's rectangle comes in screen coordinates and is converted to those of
        // the parent.
        if (hWndCenter) {
            ::GetWindowRect(hWndCenter, &rcArea);
            ::MapWindowPoints(HWND(), hWndParent, reinterpret_cast<POINT*>(&rcArea), 2);
        }
    } else {
        if (!hWndCenter) {
            hWndCenter = ::GetWindow(m_hWnd, GW_OWNER);
        }
        // A hidden or minimised owner has no useful position, so the whole screen serves instead.
        if (hWndCenter && ::IsWindowVisible(hWndCenter) && !::IsIconic(hWndCenter)) {
            ::GetWindowRect(hWndCenter, &rcArea);
        } else {
            rcArea.SetRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
        }
    }
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    if (GetStyle() & WS_CHILD) {
        ::MapWindowPoints(HWND(), ::GetParent(m_hWnd), reinterpret_cast<POINT*>(&rcWindow), 2);
    }
    // Half the spare room goes on each side: an area of 640 and a window of 200 give an offset of
    // 220. If the window is larger the offset is negative and it overhangs evenly.
    int x = rcArea.left + (rcArea.Width() - rcWindow.Width()) / 2;
    int y = rcArea.top + (rcArea.Height() - rcWindow.Height()) / 2;
    if (!(GetStyle() & WS_CHILD)) {
        // Keep a top-level window on the screen.
        x = std::clamp(x, 0, std::max(0, ::GetSystemMetrics(SM_CXSCREEN) - rcWindow.Width()));
        // The inner max keeps the upper limit from falling below 0, which clamp requires. A window
        // of 600 on a screen of 480 is thus placed at 0 with its top visible.
        y = std::clamp(y, 0, std::max(0, ::GetSystemMetrics(SM_CYSCREEN) - rcWindow.Height()));
    }
    ::SetWindowPos(m_hWnd, HWND(), x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CDC* CWnd::GetDC() {
    // The wrapper does not own the DC, so the caller has to give it back with ReleaseDC before
    // idle time frees a temporary wrapper.
    return CDC::FromHandle(::GetDC(m_hWnd));
}
CDC* CWnd::GetWindowDC() {
    return CDC::FromHandle(::GetWindowDC(m_hWnd));
}
int CWnd::ReleaseDC(CDC* pDC) {
    return ::ReleaseDC(m_hWnd, corvane::afx::hdc_of(pDC));
}

void CWnd::UpdateWindow() {
    ::UpdateWindow(m_hWnd);
}

void CWnd::SetRedraw(BOOL bRedraw) {
    ::SendMessage(m_hWnd, WM_SETREDRAW, static_cast<WPARAM>(bRedraw), 0);
}

BOOL CWnd::GetUpdateRect(LPRECT lpRect, BOOL bErase) {
    return ::GetUpdateRect(m_hWnd, lpRect, bErase);
}

void CWnd::Invalidate(BOOL bErase) {
    ::InvalidateRect(m_hWnd, nullptr, bErase);
}
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) {
    ::InvalidateRect(m_hWnd, lpRect, bErase);
}
void CWnd::ValidateRect(LPCRECT lpRect) {
    ::ValidateRect(m_hWnd, lpRect);
}
BOOL CWnd::ShowWindow(int nCmdShow) {
    return ::ShowWindow(m_hWnd, nCmdShow);
}
BOOL CWnd::IsWindowVisible() const {
    return ::IsWindowVisible(m_hWnd);
}
BOOL CWnd::IsWindowEnabled() const {
    return ::IsWindowEnabled(m_hWnd);
}
BOOL CWnd::EnableWindow(BOOL bEnable) {
    // The result describes the state before the call: nonzero if the window was disabled.
    return ::EnableWindow(m_hWnd, bEnable);
}

CWnd* CWnd::GetActiveWindow() {
    return FromHandle(::GetActiveWindow());
}
CWnd* CWnd::SetActiveWindow() {
    // Returns the window that was active before, or null if there was none; SetFocus and
    // SetCapture below follow the same pattern.
    return FromHandle(::SetActiveWindow(m_hWnd));
}
CWnd* CWnd::GetFocus() {
    return FromHandle(::GetFocus());
}
CWnd* CWnd::SetFocus() {
    return FromHandle(::SetFocus(m_hWnd));
}
CWnd* CWnd::GetCapture() {
    return FromHandle(::GetCapture());
}
CWnd* CWnd::SetCapture() {
    return FromHandle(::SetCapture(m_hWnd));
}
CWnd* CWnd::GetDesktopWindow() {
    return FromHandle(::GetDesktopWindow());
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) {
    ::CheckDlgButton(m_hWnd, nIDButton, nCheck);
}

void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
    ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton);
}

// Tries the ids in order, both ends included, and returns the first that is checked. 0 means none,
// so a button with id 0 could not be told apart.
int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) {
    for (int nID = nIDFirstButton; nID <= nIDLastButton; ++nID) {
        if (IsDlgButtonChecked(nID)) {
            return nID;
        }
    }
    return 0;
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const {
    return ::IsDlgButtonChecked(m_hWnd, nIDButton);
}

CWnd* CWnd::GetDlgItem(int nID) const {
    // Null if there is no such control; otherwise possibly a temporary that must not be kept.
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}

int CWnd::GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const {
    return ::GetDlgItemText(m_hWnd, nID, lpStr, nMaxCount);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const {
    // Emptied first, so a missing control leaves an empty string and a length of 0 instead of old
    // text.
    rString.Empty();
    if (HWND hWndItem = ::GetDlgItem(m_hWnd, nID)) {
        CWnd* pItem = FromHandle(hWndItem);
        pItem->GetWindowText(rString);
    }
    return rString.GetLength();
}

void CWnd::SetDlgItemText(int nID, LPCSTR lpszString) {
    ::SetDlgItemText(m_hWnd, nID, lpszString);
}

UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
    // An empty or invalid field also yields 0; lpTrans is what separates that from a real zero.
    return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) {
    ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned);
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendDlgItemMessage(m_hWnd, nID, message, wParam, lParam);
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const {
    return FromHandle(::GetNextDlgGroupItem(m_hWnd, corvane::afx::hwnd_of(pWndCtl), bPrevious));
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const {
    return FromHandle(::GetNextDlgTabItem(m_hWnd, corvane::afx::hwnd_of(pWndCtl), bPrevious));
}

int CWnd::GetDlgCtrlID() const {
    return ::GetDlgCtrlID(m_hWnd);
}

CWnd* CWnd::GetParent() const {
    // For a popup window the system's GetParent answers with the owner.
    return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::SetParent(CWnd* pWndNewParent) {
    return FromHandle(::SetParent(m_hWnd, corvane::afx::hwnd_of(pWndNewParent)));
}

CFrameWnd* CWnd::GetParentFrame() const {
    // Starts at the parent, so a frame never finds itself. Temporaries are not considered: they
    // are plain CWnd objects and could not pass the kind test.
    for (HWND hWnd = ::GetParent(m_hWnd); hWnd; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
            return static_cast<CFrameWnd*>(pWnd);
        }
    }
    return nullptr;
}

CWnd* CWnd::GetTopWindow() const {
    return FromHandle(::GetTopWindow(m_hWnd));
}
CWnd* CWnd::GetWindow(UINT nCmd) const {
    return FromHandle(::GetWindow(m_hWnd, nCmd));
}
CWnd* CWnd::GetNextWindow(UINT nFlag) const {
    return FromHandle(::GetNextWindow(m_hWnd, nFlag));
}
BOOL CWnd::IsChild(const CWnd* pWnd) const {
    return ::IsChild(m_hWnd, corvane::afx::hwnd_of(pWnd));
}

CWnd* CWnd::ChildWindowFromPoint(POINT point) const {
    return FromHandle(::ChildWindowFromPoint(m_hWnd, point));
}

CWnd* CWnd::WindowFromPoint(POINT point) {
    return FromHandle(::WindowFromPoint(point));
}

CWnd* CWnd::FindWindow(LPCSTR lpszClassName, LPCSTR lpszWindowName) {
    return FromHandle(::FindWindow(lpszClassName, lpszWindowName));
}

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType) {
    // Has to live until the message box returns, since the box runs its own message loop inside
    // the call. A missing caption becomes the application's name.
    corvane::afx::ModalLoop loop;
    return ::MessageBox(m_hWnd, lpszText, lpszCaption ? lpszCaption : AfxGetAppName(), nType);
}

UINT CWnd::SetTimer(UINT nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
    // Without a callback the timer arrives as WM_TIMER and so reaches OnTimer through the message
    // map.
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(int nIDEvent) {
    return ::KillTimer(m_hWnd, static_cast<UINT>(nIDEvent));
}

int CWnd::GetScrollPos(int nBar) const {
    return ::GetScrollPos(m_hWnd, nBar);
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw) {
    // Returns the previous position, not the new one.
    return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw);
}

void CWnd::GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const {
    ::GetScrollRange(m_hWnd, nBar, lpMinPos, lpMaxPos);
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
    ::SetScrollRange(m_hWnd, nBar, nMinPos, nMaxPos, bRedraw);
}

void CWnd::ShowScrollBar(UINT nBar, BOOL bShow) {
    ::ShowScrollBar(m_hWnd, nBar, bShow);
}
