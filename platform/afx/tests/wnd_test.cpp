// Windows: the creation hook, permanent and temporary wrappers, subclassing
// with default processing, and objects that delete themselves mid-message.
#include <string>
#include <vector>

#include "afx_test_app.h"
#include "corvane/user/state.h"

namespace {

// Records creation and destruction messages in the order they arrive.
std::vector<std::string> g_seen;

class CRecordWnd : public CWnd {
public:
    afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpcs) {
        g_seen.push_back("nccreate");
        // The base runs default processing, and its result decides whether creation continues.
        return CWnd::OnNcCreate(lpcs);
    }
    afx_msg int OnCreate(LPCREATESTRUCT lpcs) {
        // Logging the window name shows that the handler received the real CREATESTRUCT and not
        // just the message.
        g_seen.push_back(std::string("create ") + lpcs->lpszName);
        return CWnd::OnCreate(lpcs);
    }
    afx_msg void OnDestroy() {
        g_seen.push_back("destroy");
        CWnd::OnDestroy();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecordWnd, CWnd)
ON_WM_NCCREATE()
ON_WM_CREATE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

using WindowTest = AfxTest;

TEST_F(WindowTest, CreateAttachesTheObjectFromNcCreateOn) {
    g_seen.clear();
    CRecordWnd wnd;
    // The class comes from AfxRegisterWndClass, so the framework's procedure is in place from the
    // first message and the object sees its own creation.
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "Recorder", WS_OVERLAPPED, 10, 10, 100, 80,
                             HWND(), HMENU()));
    EXPECT_EQ(g_seen, (std::vector<std::string>{"nccreate", "create Recorder"}));
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
    EXPECT_EQ(CWnd::FromHandle(wnd.m_hWnd), &wnd);
    // Saved now because DestroyWindow empties m_hWnd.
    HWND hWnd = wnd.m_hWnd;
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(g_seen.back(), "destroy");
    // WM_NCDESTROY detached the object.
    EXPECT_EQ(wnd.m_hWnd, HWND());
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    EXPECT_FALSE(::IsWindow(hWnd));
}

TEST_F(WindowTest, AfxRegisterWndClassRegistersOnceByAttributes) {
    HCURSOR arrow = ::LoadCursor(HINSTANCE(), IDC_ARROW);
    // The names are copied into strings, so a later call cannot change what is compared.
    std::string a = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW);
    std::string b = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW);
    std::string c = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, arrow);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    WNDCLASS wc{};
    ASSERT_TRUE(::GetClassInfo(AfxGetInstanceHandle(), a.c_str(), &wc));
    EXPECT_EQ(wc.style, CS_HREDRAW | CS_VREDRAW);
    EXPECT_EQ(wc.hbrBackground, HBRUSH());
    EXPECT_EQ(wc.hCursor, HCURSOR());
}

// Answers WM_USER with a recognisable sum, so a test can tell from the result whether this
// procedure ran.
LRESULT CALLBACK plain_proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) {
        return 0x5A + wParam;
    }
    return ::DefWindowProc(hWnd, message, wParam, lParam);
}

// Makes a window the framework knows nothing about: its own procedure and no CWnd object. The
// caller destroys it. On later calls the class name is already registered, and that failure is
// ignored.
HWND plain_window() {
    WNDCLASS wc{};
    wc.lpfnWndProc = plain_proc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.lpszClassName = "PlainTestWindow";
    ::RegisterClass(&wc);
    return ::CreateWindow("PlainTestWindow", "plain", WS_OVERLAPPED, 0, 0, 50, 50, HWND(), HMENU(),
                          AfxGetInstanceHandle(), nullptr);
}

TEST_F(WindowTest, FromHandleGivesTemporariesThatIdleTimeFrees) {
    HWND hWnd = plain_window();
    ASSERT_TRUE(hWnd);
    CWnd* temp = CWnd::FromHandle(hWnd);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->m_hWnd, hWnd);
    EXPECT_EQ(CWnd::FromHandle(hWnd), temp); // one temporary per handle
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    EXPECT_EQ(CWnd::FromHandle(HWND()), nullptr);

    // Idle time deletes the temporary, never the window.
    test_app().OnIdle(0);
    EXPECT_TRUE(::IsWindow(hWnd));
    // A permanent wrapper takes precedence from now on.
    CWnd wnd;
    ASSERT_TRUE(wnd.Attach(hWnd));
    EXPECT_EQ(CWnd::FromHandle(hWnd), &wnd);
    CWnd other;
    EXPECT_FALSE(other.Attach(hWnd)); // a window has one permanent object
    EXPECT_EQ(wnd.Detach(), hWnd);
    // Without a permanent object FromHandle falls back to a temporary, which cannot be wnd.
    EXPECT_NE(CWnd::FromHandle(hWnd), &wnd);
    ::DestroyWindow(hWnd);
}

class CDefaultingWnd : public CWnd {
public:
    afx_msg LRESULT OnUserMessage(WPARAM wParam, LPARAM) {
        // Default processing runs the window's previous procedure with the same message.
        return Default() + 0x100 + wParam;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDefaultingWnd, CWnd)
ON_MESSAGE(WM_USER, OnUserMessage)
END_MESSAGE_MAP()

TEST_F(WindowTest, SubclassedWindowsKeepTheirDefaultProcessing) {
    HWND hWnd = plain_window();
    CDefaultingWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(hWnd));
    // The handler adds 0x100 + 2 to what Default returns, and Default reaches plain_proc, which
    // answers 0x5A + 2. Both terms must be present.
    EXPECT_EQ(::SendMessage(hWnd, WM_USER, 2, 0), 0x100 + 2 + 0x5A + 2);
    EXPECT_EQ(wnd.UnsubclassWindow(), hWnd);
    // With the old procedure restored only plain_proc's 0x5A + 2 remains.
    EXPECT_EQ(::SendMessage(hWnd, WM_USER, 2, 0), 0x5A + 2);
    ::DestroyWindow(hWnd);
}

int g_deleted = 0;

// Destroys its own window inside a handler and deletes itself in PostNcDestroy.
class CSelfDeletingWnd : public CWnd {
public:
    ~CSelfDeletingWnd() override { ++g_deleted; }
    // The object is already deleted when DestroyWindow returns, so nothing may follow that uses a
    // member.
    afx_msg void OnLButtonDown(UINT, CPoint) { DestroyWindow(); }
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSelfDeletingWnd, CWnd)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

TEST_F(WindowTest, AnObjectDeletingItselfInItsOwnHandlerIsSurvived) {
    g_deleted = 0;
    // Allocated with new because PostNcDestroy deletes it; the test must not delete it or touch
    // pWnd after the click.
    auto* pWnd = new CSelfDeletingWnd;
    // The null class name makes PreCreateWindow supply the default class.
    ASSERT_TRUE(pWnd->CreateEx(0, nullptr, "self", WS_OVERLAPPED, 0, 0, 40, 40, HWND(), HMENU()));
    HWND hWnd = pWnd->m_hWnd;
    ::SendMessage(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // Exactly one deletion: zero would be a leak, two a double delete.
    EXPECT_EQ(g_deleted, 1);
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
}

TEST_F(WindowTest, DestroyingTheObjectDestroysItsWindow) {
    HWND hWnd;
    {
        CWnd wnd;
        ASSERT_TRUE(
            wnd.CreateEx(0, nullptr, "scoped", WS_OVERLAPPED, 0, 0, 40, 40, HWND(), HMENU()));
        hWnd = wnd.m_hWnd;
    }
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    // This count is absolute, so it also requires that no other window is left alive.
    EXPECT_EQ(corvane::user::user_counts().windows, 0u);
}

} // namespace
