// Message maps: dispatch with unpacked parameters, base maps, overriding
// entries, command ranges and update handlers, and the command route of the
// document architecture (view, document, frame, application).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afx_test_app.h"

namespace {

// Shared by the handlers of this file and the test application. Tests clear it before the step
// they check, since entries otherwise pile up from one step to the next.
std::vector<std::string> g_log;
// A registered message's number is known only at run time.
UINT g_nRegistered = 0;

// The attribute lets the compiler check the arguments against the format: the format is parameter
// 1 and the values start at parameter 2.
std::string text(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string text(const char* format, ...) {
    char buffer[128];
    va_list args;
    va_start(args, format);
    // Cuts the text at 127 characters plus the terminator, which is ample for the short log
    // entries made here.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// Handlers log their name with the parameters they received, so one string comparison checks both
// which handler ran and how the message was unpacked.
class CBaseWnd : public CWnd {
public:
    afx_msg void OnPaint() { g_log.push_back("base paint"); }
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point) {
        g_log.push_back(text("base down %u %d,%d", nFlags, point.x, point.y));
    }
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
        g_log.push_back(text("base char %u %u %04X", nChar, nRepCnt, nFlags));
    }
    afx_msg void OnSize(UINT nType, int cx, int cy) {
        g_log.push_back(text("base size %u %dx%d", nType, cx, cy));
    }
    afx_msg void OnOne() { g_log.push_back("base one"); }
    afx_msg void OnTwo() { g_log.push_back("base two"); }
    // Disabling is all it takes to stop OnTwo: CWnd::OnCommand runs the update handler before a
    // menu command and drops the command if it comes out disabled.
    afx_msg void OnUpdateTwo(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    afx_msg void OnRange(UINT nID) { g_log.push_back(text("base range %u", nID)); }
    afx_msg void OnEditChange() { g_log.push_back("base edit change"); }
    afx_msg LRESULT OnUser(WPARAM wParam, LPARAM lParam) {
        // Packs both parameters into one result, so 4 and 2 give 4002 and a swap would be noticed.
        return static_cast<LRESULT>(wParam) * 1000 + lParam;
    }
    afx_msg LRESULT OnRegistered(WPARAM, LPARAM lParam) { return lParam * 2; }
    DECLARE_MESSAGE_MAP()
};

// The registered entry refers to the variable g_nRegistered, not to its value, so it begins to
// match as soon as the variable is set, although the map itself never changes.
BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_CHAR()
ON_WM_SIZE()
ON_COMMAND(1, OnOne)
ON_COMMAND(2, OnTwo)
ON_UPDATE_COMMAND_UI(2, OnUpdateTwo)
ON_COMMAND_RANGE(10, 19, OnRange)
ON_EN_CHANGE(7, OnEditChange)
ON_MESSAGE(WM_USER + 1, OnUser)
ON_REGISTERED_MESSAGE(g_nRegistered, OnRegistered)
END_MESSAGE_MAP()

class CDerivedWnd : public CBaseWnd {
public:
    afx_msg void OnPaint() { g_log.push_back("derived paint"); }
    afx_msg void OnOne() { g_log.push_back("derived one"); }
    afx_msg void OnFifteen() { g_log.push_back("derived fifteen"); }
    DECLARE_MESSAGE_MAP()
};

// Searched before the base map. Command 15 also lies in the base's range of 10 to 19, but the
// entry here is met first; 14 has no entry here and falls through to the range.
BEGIN_MESSAGE_MAP(CDerivedWnd, CBaseWnd)
ON_WM_PAINT()
ON_COMMAND(1, OnOne)
ON_COMMAND(15, OnFifteen)
END_MESSAGE_MAP()

TEST(MessageMaps, DispatchUnpacksParametersAndWalksTheBaseMaps) {
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        const char* expected;
    };
    // The packed values show the unpacking: 0xFFFE in the high word is read as the signed
    // coordinate -2, and 'a' is logged as 97. A nonzero low word of lParam in WM_COMMAND marks a
    // control's notification.
    const Case cases[] = {
        {WM_PAINT, 0, 0, "derived paint"}, // derived entry overrides
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 0xFFFE), "base down 1 3,-2"}, // base map
        {WM_CHAR, 'a', MAKELPARAM(2, 0x001E), "base char 97 2 001E"},
        {WM_SIZE, SIZE_RESTORED, MAKELPARAM(320, 200), "base size 0 320x200"},
        {WM_COMMAND, 1, 0, "derived one"},      // a menu command
        {WM_COMMAND, 14, 0, "base range 14"},   // a range in the base
        {WM_COMMAND, 15, 0, "derived fifteen"}, // a single id beats the range
        {WM_COMMAND, 7, MAKELPARAM(0x1234, EN_CHANGE), "base edit change"},
        {WM_COMMAND, 1, MAKELPARAM(0x1234, BN_CLICKED), "derived one"}, // a button's click
    };
    for (const Case& c : cases) {
        CDerivedWnd wnd;
        g_log.clear();
        // Called directly on an object that has no window: the handlers reached here need no
        // handle.
        wnd.WindowProc(c.message, c.wParam, c.lParam);
        EXPECT_EQ(g_log, std::vector<std::string>{c.expected}) << c.expected;
    }
}

TEST(MessageMaps, DisabledCommandsAndUnknownOnesAreNotRun) {
    CDerivedWnd wnd;
    g_log.clear();
    LRESULT lResult = 0;
    // The update handler disables command 2: a menu or accelerator command is dropped.
    EXPECT_TRUE(wnd.OnWndMsg(WM_COMMAND, 2, 0, &lResult));
    // No handler for 20 nor for EN_CHANGE of control 8.
    EXPECT_FALSE(wnd.OnWndMsg(WM_COMMAND, 20, 0, &lResult));
    EXPECT_FALSE(wnd.OnWndMsg(WM_COMMAND, 8, MAKELPARAM(0x1234, EN_CHANGE), &lResult));
    EXPECT_TRUE(g_log.empty());
    EXPECT_TRUE(wnd.OnWndMsg(WM_USER + 1, 4, 2, &lResult));
    EXPECT_EQ(lResult, 4002);
    // While g_nRegistered is 0 its entry is passed over, so the message is unhandled. After the
    // assignment the same map finds it and returns 21 * 2.
    EXPECT_FALSE(wnd.OnWndMsg(0xC123, 0, 21, &lResult));
    g_nRegistered = 0xC123;
    EXPECT_TRUE(wnd.OnWndMsg(0xC123, 0, 21, &lResult));
    EXPECT_EQ(lResult, 42);
}

// The four targets of the command route, each recording the commands it takes.
class CRouteDoc : public CDocument {
public:
    afx_msg void On100() { g_log.push_back("doc 100"); }
    afx_msg void On101() { g_log.push_back("doc 101"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CRouteDoc, CDocument)
ON_COMMAND(100, On100)
ON_COMMAND(101, On101)
END_MESSAGE_MAP()

class CRouteView : public CView {
public:
    // The view is never drawn in this test, so the override has nothing to do.
    void OnDraw(CDC*) override {}
    afx_msg void On100() { g_log.push_back("view 100"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CRouteView, CView)
ON_COMMAND(100, On100)
END_MESSAGE_MAP()

class CRouteFrame : public CFrameWnd {
public:
    afx_msg void On100() { g_log.push_back("frame 100"); }
    afx_msg void On101() { g_log.push_back("frame 101"); }
    afx_msg void On102() { g_log.push_back("frame 102"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CRouteFrame, CFrameWnd)
ON_COMMAND(100, On100)
ON_COMMAND(101, On101)
ON_COMMAND(102, On102)
END_MESSAGE_MAP()

TEST(MessageMaps, CommandsRouteThroughViewDocumentFrameApplication) {
    CRouteDoc doc;
    // The document lives on the stack and must not delete itself when its last view goes.
    doc.m_bAutoDelete = FALSE;
    CRouteView view;
    doc.AddView(&view);
    CRouteFrame frame;
    // The route starts from the frame's active view, and the view reaches the document through the
    // link that AddView made.
    frame.SetActiveView(&view, FALSE);
    struct Case {
        UINT nID;
        const char* expected;
    };
    // The test application handles 100 to 103 (afx_test_app.cpp).
    const Case cases[] = {
        {100, "view 100"}, {101, "doc 101"}, {102, "frame 102"}, {103, "app 103"}};
    // Each id is missing from one more target than the id before it, so the four cases stop one
    // step further along the route each time: 101 passes the view, 102 also the document, 103 also
    // the frame.
    for (const Case& c : cases) {
        g_log.clear();
        test_app().log = &g_log;
        EXPECT_TRUE(frame.OnCmdMsg(c.nID, CN_COMMAND, nullptr, nullptr));
        EXPECT_EQ(g_log, std::vector<std::string>{c.expected});
    }
    EXPECT_FALSE(frame.OnCmdMsg(104, CN_COMMAND, nullptr, nullptr));
    // Asking for the handler finds it without running it.
    g_log.clear();
    AFX_CMDHANDLERINFO info{};
    EXPECT_TRUE(frame.OnCmdMsg(101, CN_COMMAND, nullptr, &info));
    // The target is the document even though the frame was asked and also has an entry for 101,
    // because the document comes earlier on the route.
    EXPECT_EQ(info.pTarget, &doc);
    EXPECT_TRUE(g_log.empty());
    // Stops the application from recording into the log once this test is over.
    test_app().log = nullptr;
    // Clears the frame's pointer to the view before the local objects are destroyed.
    frame.SetActiveView(nullptr, FALSE);
}

} // namespace
