// The tab dialogs as a user meets them: painting the sample's dialogs, opening
// and closing the modal one, switching tabs by click and by Ctrl+Tab, and
// generated dialogs of 6 to 5,400 tabs opened, painted, switched and closed.
//
// The sample's resources (sample/res/crvn_sam.rc) are compiled into this
// executable, and CBenchTabDlg sets up its tabs as the sample's modal dialog
// does: the six captions and pages, the six bitmaps, the caption colours, red
// for the current tab, three tabs a row, starting on "About...", the list box
// items and the edit text. It leaves out what needs the sample's view (the
// status texts) and the digit filter of the edit control, neither of which
// takes part in painting or switching.
//
// Sections:
//   1. The application, its frame and the dialogs
//   2. Measuring helpers: idle, input, pixels
//   3. Painting
//   4. Opening and closing
//   5. Switching tabs
//   6. Scaling
//   7. main
#include <benchmark/benchmark.h>

#include <afxwin.h>
#include <ctl3d.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "corvane/gdi/surface.h"
#include "corvane/kernel/module.h"
#include "corvane/kernel/state.h"
#include "corvane/user/input.h"
#include "corvane/user/platform.h"
#include "corvane/user/state.h"
#include "resource.h"
#include "tabdlg.h"
#include "tablayout.h"

namespace {

using Clock = std::chrono::steady_clock;

// ---------------------------------------------------------------------------
// 1. The application, its frame and the dialogs
// ---------------------------------------------------------------------------

class CBenchApp : public CWinApp {
public:
    CBenchApp() : CWinApp("Corvane Bench") {}
};

CBenchApp theApp;

const char* const kCaptions[6] = {
    "Radio Buttons", "Check Boxes", "Edit Control", "Demos", "List Box", "About...",
};
const char* const kPages[6] = {
    "RADIO_DIALOG", "CHECK_DIALOG", "EDIT_DIALOG", "DEMO_DIALOG", "LIST_DIALOG", "ABOUT_DIALOG",
};
const char* const kBitmapNames[6] = {"TABBITMAP", "ARROW", "ABC", "GRAPH", "DRAW", "KOR"};
const COLORREF kColors[6] = {
    RGB(0, 0, 255),  RGB(255, 77, 166), RGB(64, 128, 128),
    RGB(0, 54, 108), RGB(0, 0, 0),      RGB(128, 128, 0),
};

enum class Look { Bevelled, Square, Vertical };

// Tag of the constructors that create the window at once.
struct Modeless {};

// Lists handed to SetTabInfo: captions and pages become the dialog's, the
// bitmap and colour lists stay with the caller.
struct TabLists {
    CPtrArray* pTitles = new CPtrArray;
    CPtrArray* pPages = new CPtrArray;
    CWordArray bitmaps;
    CDWordArray colors;
};

class CBenchTabDlg : public CTabDialog {
public:
    // Modal, as the sample's menu commands open it.
    CBenchTabDlg(CWnd* pParent, Look look)
        : CTabDialog(IDD_TABDIALOG, pParent, 0, FALSE, look == Look::Square,
                     look == Look::Vertical) {}
    // The same dialog, modeless, so that it stays open between measurements.
    CBenchTabDlg(Modeless, CWnd* pParent, Look look)
        : CTabDialog(0, FALSE, look == Look::Square, look == Look::Vertical) {
        Create(IDD_TABDIALOG, pParent);
    }
    ~CBenchTabDlg() override {
        for (HBITMAP hBitmap : m_hBitmaps)
            if (hBitmap)
                ::DeleteObject(hBitmap);
    }

    BOOL OnInitDialog() override {
        for (int i = 0; i < 6; ++i) {
            m_hBitmaps[i] = ::LoadBitmap(AfxGetInstanceHandle(), kBitmapNames[i]);
            m_lists.pTitles->Add(TabNewString(kCaptions[i]));
            m_lists.pPages->Add(TabNewString(kPages[i]));
            m_lists.bitmaps.Add(static_cast<WORD>(m_hBitmaps[i]));
            m_lists.colors.Add(kColors[i]);
        }
        SetTabInfo(m_lists.pTitles, m_lists.pPages, IDC_PAGE_AREA, 5, &m_lists.bitmaps,
                   &m_lists.colors, TAB_DEFAULT_FONT, TAB_DEFAULT_FONT, TAB_DEFAULT_FONT,
                   RGB(255, 0, 0), 3);
        CTabDialog::OnInitDialog();
        for (const char* item : {"Item 1", "Item 2", "Item 3", "Item 4"})
            SendDlgItemMessage(IDC_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        m_strEdit = "Sample Text";
        UpdateData(FALSE);
        return FALSE;
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        CTabDialog::DoDataExchange(pDX);
        DDX_Text(pDX, IDC_EDIT_NODIGIT, m_strEdit);
    }

private:
    TabLists m_lists;
    HBITMAP m_hBitmaps[6] = {};
    CString m_strEdit;
};

// The six bitmaps, loaded once and shared by every tab of the generated dialogs.
std::vector<HBITMAP> g_sharedBitmaps;

// A modeless tab dialog of n tabs "Tab 1" ... "Tab n", every one with the
// generated page of ten controls, a bitmap and a caption colour, six tabs a row.
class CGenTabDlg : public CTabDialog {
public:
    CGenTabDlg(CWnd* pParent, int nTabs) : CTabDialog(0, FALSE, FALSE, FALSE), m_nTabs(nTabs) {
        Create(IDD_TABDIALOG, pParent);
    }

    BOOL OnInitDialog() override {
        m_lists.pTitles->SetSize(0, m_nTabs);
        m_lists.pPages->SetSize(0, m_nTabs);
        for (int i = 0; i < m_nTabs; ++i) {
            m_lists.pTitles->Add(TabNewString(("Tab " + std::to_string(i + 1)).c_str()));
            m_lists.pPages->Add(TabNewString("GEN_PAGE"));
            m_lists.bitmaps.Add(static_cast<WORD>(g_sharedBitmaps[i % 6]));
            m_lists.colors.Add(kColors[i % 6]);
        }
        SetTabInfo(m_lists.pTitles, m_lists.pPages, IDC_PAGE_AREA, 0, &m_lists.bitmaps,
                   &m_lists.colors, TAB_DEFAULT_FONT, TAB_DEFAULT_FONT, TAB_DEFAULT_FONT,
                   RGB(255, 0, 0), 6);
        return CTabDialog::OnInitDialog();
    }

private:
    int m_nTabs;
    TabLists m_lists;
};

// The main window: the owner of every dialog here, and the target of the
// menu command that opens the modal dialog.
class CBenchFrame : public CFrameWnd {
public:
    // Set while a DoModal is measured: when the modal loop first finds
    // nothing left to do (everything painted), the time is taken and Cancel
    // is posted to the dialog.
    struct OpenProbe {
        bool active = false;
        bool seen = false;
        Clock::time_point idle;
    } probe;

protected:
    afx_msg void OnModal() {
        CBenchTabDlg dlg(this, Look::Bevelled);
        dlg.DoModal();
        InvalidateRect(nullptr, TRUE);
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && probe.active && !probe.seen) {
            probe.seen = true;
            probe.idle = Clock::now();
            ::PostMessage(HWND(LOWORD(lParam)), WM_COMMAND, IDCANCEL, 0);
            return 0;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBenchFrame, CFrameWnd)
ON_COMMAND(ID_DIALOG_MODAL, OnModal)
END_MESSAGE_MAP()

CBenchFrame* g_pFrame = nullptr;

// ---------------------------------------------------------------------------
// 2. Measuring helpers: idle, input, pixels
// ---------------------------------------------------------------------------

void Idle() {
    corvane::user::run_until_idle();
}

void Click(POINT screen) {
    corvane::user::raw_mouse_move(screen.x, screen.y);
    corvane::user::raw_mouse_button(0, true);
    corvane::user::raw_mouse_button(0, false);
}

void CtrlTab() {
    corvane::user::raw_key(VK_CONTROL, true);
    corvane::user::raw_key(VK_TAB, true);
    corvane::user::raw_key(VK_TAB, false);
    corvane::user::raw_key(VK_CONTROL, false);
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The screen filled with a colour nothing paints, so that afterwards every
// other pixel is one that was written.
constexpr std::uint32_t kSentinel = 0x00010203;

void FillSentinel() {
    corvane::gdi::Surface& s = corvane::gdi::screen();
    for (int y = 0; y < s.height(); ++y)
        std::fill(s.row(y), s.row(y) + s.width(), kSentinel);
}

struct Touched {
    long long inside = 0;
    long long outside = 0;
};

Touched CountTouched(const corvane::gdi::Region& allowed) {
    const corvane::gdi::Surface& s = corvane::gdi::screen();
    Touched t;
    for (int y = 0; y < s.height(); ++y) {
        const std::uint32_t* row = s.row(y);
        for (int x = 0; x < s.width(); ++x) {
            if (row[x] == kSentinel)
                continue;
            if (allowed.contains(x, y))
                ++t.inside;
            else
                ++t.outside;
        }
    }
    return t;
}

long long Area(const corvane::gdi::Region& r) {
    long long a = 0;
    for (const RECT& rc : r.rects())
        a += static_cast<long long>(rc.right - rc.left) * (rc.bottom - rc.top);
    return a;
}

corvane::gdi::Region ScreenRegion(const RECT& rc) {
    corvane::gdi::Region r(rc);
    const corvane::gdi::Surface& s = corvane::gdi::screen();
    r.intersect(corvane::gdi::Region(RECT{0, 0, s.width(), s.height()}));
    return r;
}

// What a tab change may repaint, on the screen: the dialog's repaint
// rectangle of a change (rows and page) within its client area, and the
// visible controls, the new page's among them.
corvane::gdi::Region SwitchBudget(CTabDialog& dlg) {
    RECT rc = TabRepaintRect(dlg.m_rcPage, dlg.m_nRows, dlg.m_nTextHeight, dlg.m_bVertical,
                             dlg.m_bSharedPage);
    RECT client;
    dlg.GetClientRect(&client);
    IntersectRect(&rc, &rc, &client);
    dlg.ClientToScreen(&rc);
    corvane::gdi::Region budget = ScreenRegion(rc);
    for (HWND c = ::GetWindow(dlg.m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(c))
            continue;
        RECT wr;
        ::GetWindowRect(c, &wr);
        budget.unite(ScreenRegion(wr));
    }
    return budget;
}

// The centre of a tab's hit rectangle, on the screen; false before the first paint.
bool TabCentre(CTabDialog& dlg, int nTab, POINT& out) {
    for (int i = 0; i < dlg.m_rectTabIndex.GetSize(); ++i) {
        if (dlg.m_rectTabIndex[i] != nTab)
            continue;
        const RECT& r = *static_cast<const RECT*>(dlg.m_tabRects[i]);
        out = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        dlg.ClientToScreen(&out);
        return true;
    }
    return false;
}

void PerItem(benchmark::State& state, const char* name, double items_per_iteration) {
    state.counters[name] =
        benchmark::Counter(items_per_iteration, benchmark::Counter::kIsIterationInvariantRate |
                                                    benchmark::Counter::kInvert);
}

Look LookOf(const benchmark::State& state) {
    return static_cast<Look>(state.range(0));
}

void Looks(benchmark::internal::Benchmark* b) {
    b->ArgName("look")
        ->Arg(static_cast<int>(Look::Bevelled))
        ->Arg(static_cast<int>(Look::Square))
        ->Arg(static_cast<int>(Look::Vertical))
        ->Unit(benchmark::kMicrosecond);
}

// ---------------------------------------------------------------------------
// 3. Painting
// ---------------------------------------------------------------------------

// The dialog's own WM_PAINT over its whole client area: the rows of tabs with
// their captions and bitmaps, the page frame and the focus title window's
// placing, without the erase and without the controls.
void BM_OnPaint(benchmark::State& state) {
    CBenchTabDlg dlg(Modeless{}, g_pFrame, LookOf(state));
    Idle();
    const std::uint64_t before = corvane::gdi::pixels_written();
    for (auto _ : state) {
        ::InvalidateRect(dlg.m_hWnd, nullptr, FALSE);
        ::UpdateWindow(dlg.m_hWnd);
    }
    state.counters["pixels"] =
        benchmark::Counter(static_cast<double>(corvane::gdi::pixels_written() - before),
                           benchmark::Counter::kAvgIterations);
    dlg.DestroyWindow();
    Idle();
}

// The whole dialog repainted: erase, OnPaint and every visible control.
void BM_RepaintAll(benchmark::State& state) {
    CBenchTabDlg dlg(Modeless{}, g_pFrame, LookOf(state));
    Idle();
    const std::uint64_t before = corvane::gdi::pixels_written();
    for (auto _ : state) {
        ::InvalidateRect(dlg.m_hWnd, nullptr, TRUE);
        Idle();
    }
    state.counters["pixels"] =
        benchmark::Counter(static_cast<double>(corvane::gdi::pixels_written() - before),
                           benchmark::Counter::kAvgIterations);
    dlg.DestroyWindow();
    Idle();
}

BENCHMARK(BM_OnPaint)->Apply(Looks);
BENCHMARK(BM_RepaintAll)->Apply(Looks);

// ---------------------------------------------------------------------------
// 4. Opening and closing
// ---------------------------------------------------------------------------

// From the menu command to the first moment the dialog's modal loop finds
// nothing to do: created, laid out, every page built, shown and completely
// painted. Budget: under 5 ms.
void BM_ModalOpen(benchmark::State& state) {
    for (auto _ : state) {
        g_pFrame->probe = {};
        g_pFrame->probe.active = true;
        const Clock::time_point start = Clock::now();
        g_pFrame->SendMessage(WM_COMMAND, ID_DIALOG_MODAL, 0);
        g_pFrame->probe.active = false;
        Idle();
        if (!g_pFrame->probe.seen) {
            state.SkipWithError("the modal loop never went idle");
            break;
        }
        state.SetIterationTime(Seconds(g_pFrame->probe.idle - start));
    }
}

// The whole round: the command, the first complete paint, Cancel, the dialog
// destroyed and the main window repainted where it was, until idle.
void BM_ModalOpenClose(benchmark::State& state) {
    for (auto _ : state) {
        g_pFrame->probe = {};
        g_pFrame->probe.active = true;
        g_pFrame->SendMessage(WM_COMMAND, ID_DIALOG_MODAL, 0);
        g_pFrame->probe.active = false;
        Idle();
    }
    if (!g_pFrame->probe.seen)
        state.SkipWithError("the modal loop never went idle");
}

BENCHMARK(BM_ModalOpen)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModalOpenClose)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------
// 5. Switching tabs
// ---------------------------------------------------------------------------

enum class Switch { Click, CtrlTab };

// From the input event until idle with everything repainted, going round all
// six tabs of the modal sample dialog. Besides the time per switch: `written`,
// the pixels written (overdraw counted); `touched`, the distinct screen pixels
// written; `allowed`, the area of the repaint rectangle of the change and the
// visible controls; `outside`, pixels touched outside that area (must be 0).
// Budgets: under 0.3 ms, and `touched` within `allowed`.
void RunSwitches(benchmark::State& state, Switch how) {
    CBenchTabDlg dlg(Modeless{}, g_pFrame, Look::Bevelled);
    Idle();
    double written = 0;
    double touched = 0;
    double allowed = 0;
    double outside = 0;
    for (auto _ : state) {
        const int next = (dlg.m_nCurTab + 1) % dlg.GetTabCount();
        POINT at{};
        if (how == Switch::Click && !TabCentre(dlg, next, at)) {
            state.SkipWithError("no hit rectangle for the tab");
            break;
        }
        FillSentinel();
        const std::uint64_t before = corvane::gdi::pixels_written();
        const Clock::time_point start = Clock::now();
        if (how == Switch::Click)
            Click(at);
        else
            CtrlTab();
        Idle();
        state.SetIterationTime(Seconds(Clock::now() - start));
        if (dlg.m_nCurTab != next) {
            state.SkipWithError("the tab did not change");
            break;
        }
        written += static_cast<double>(corvane::gdi::pixels_written() - before);
        const corvane::gdi::Region budget = SwitchBudget(dlg);
        const Touched t = CountTouched(budget);
        touched += static_cast<double>(t.inside + t.outside);
        outside += static_cast<double>(t.outside);
        allowed += static_cast<double>(Area(budget));
    }
    const auto avg = benchmark::Counter::kAvgIterations;
    state.counters["written"] = benchmark::Counter(written, avg);
    state.counters["touched"] = benchmark::Counter(touched, avg);
    state.counters["allowed"] = benchmark::Counter(allowed, avg);
    state.counters["outside"] = benchmark::Counter(outside);
    dlg.DestroyWindow();
    Idle();
}

void BM_SwitchByClick(benchmark::State& state) {
    RunSwitches(state, Switch::Click);
}

void BM_SwitchByCtrlTab(benchmark::State& state) {
    RunSwitches(state, Switch::CtrlTab);
}

BENCHMARK(BM_SwitchByClick)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwitchByCtrlTab)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------
// 6. Scaling
// ---------------------------------------------------------------------------

// Every tab costs 12 handles (ten controls, its copy of the page template and
// the list of its controls) and all handles share one table of 65,535 (65,471
// outside its reserve), so 5,400 tabs is as far as a dialog goes; 6,000 would
// need 72,000 handles.
constexpr int kMaxTabs = 5400;
constexpr int kControlsPerPage = 10;

// Handles of every kind in the one table, out of 65,535.
std::size_t LiveHandles() {
    const corvane::kernel::KernelCounts counts = corvane::kernel::kernel_counts();
    std::size_t n = 0;
    for (std::size_t live : counts.handles)
        n += live;
    return n;
}

bool AllPagesBuilt(int nTabs) {
    return corvane::user::user_counts().windows >=
           static_cast<std::size_t>(nTabs) * kControlsPerPage;
}

// A generated dialog laid out and built, painted, switched once by Ctrl+Tab
// and closed, until idle each time. `per_tab` is the time divided by the
// tabs; budget: at the largest size at most 1.3 times its value at 60.
// `handles` is what the open dialog and everything else hold of the table.
void BM_ScaleCycle(benchmark::State& state) {
    const int nTabs = static_cast<int>(state.range(0));
    std::size_t handles = 0;
    for (auto _ : state) {
        auto dlg = std::make_unique<CGenTabDlg>(g_pFrame, nTabs);
        if (!AllPagesBuilt(nTabs) || dlg->GetTabCount() != nTabs) {
            state.SkipWithError("the dialog was not built whole");
            break;
        }
        handles = LiveHandles();
        Idle();
        CtrlTab();
        Idle();
        if (dlg->m_nCurTab != 1) {
            state.SkipWithError("the tab did not change");
            break;
        }
        dlg->DestroyWindow();
        Idle();
    }
    PerItem(state, "per_tab", nTabs);
    state.counters["handles"] = static_cast<double>(handles);
}

// One Ctrl+Tab in an open generated dialog, until idle, going on from tab to
// tab: five changes in six stay in the row next to the page, the sixth brings
// the next row forward. `written` is the pixels written a switch. Budget: at
// 5,400 tabs at most 3 times its time at 6, in the same run.
void BM_ScaleSwitch(benchmark::State& state) {
    const int nTabs = static_cast<int>(state.range(0));
    CGenTabDlg dlg(g_pFrame, nTabs);
    if (!AllPagesBuilt(nTabs)) {
        state.SkipWithError("the dialog was not built whole");
        return;
    }
    Idle();
    const std::uint64_t before = corvane::gdi::pixels_written();
    for (auto _ : state) {
        const int next = (dlg.m_nCurTab + 1) % nTabs;
        CtrlTab();
        Idle();
        if (dlg.m_nCurTab != next) {
            state.SkipWithError("the tab did not change");
            break;
        }
    }
    state.counters["written"] =
        benchmark::Counter(static_cast<double>(corvane::gdi::pixels_written() - before),
                           benchmark::Counter::kAvgIterations);
    dlg.DestroyWindow();
    Idle();
}

void TabCounts(benchmark::internal::Benchmark* b) {
    b->ArgName("tabs")->Arg(6)->Arg(60)->Arg(600)->Arg(kMaxTabs)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_ScaleCycle)->Apply(TabCounts);
BENCHMARK(BM_ScaleSwitch)->Apply(TabCounts);

} // namespace

// ---------------------------------------------------------------------------
// 7. main
// ---------------------------------------------------------------------------

// The platform and the library started as the sample starts them, with a
// main window on the screen.
int main(int argc, char** argv) {
    static char headless[] = "--headless";
    std::vector<char*> args{argv[0], headless, nullptr};
    int platform_argc = 2;
    if (!corvane::user::platform_start(platform_argc, args.data()))
        return 2;
    AfxWinInit(corvane::kernel::main_instance(), HINSTANCE(), nullptr, SW_SHOWNORMAL);
    TabLibInit();
    theApp.SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 0));
    g_pFrame = new CBenchFrame;
    if (!g_pFrame->Create(nullptr, "Corvane Bench")) {
        std::fprintf(stderr, "bench_tabdlg: no main window\n");
        return 2;
    }
    theApp.m_pMainWnd = g_pFrame;
    g_pFrame->ShowWindow(SW_SHOWNORMAL);
    g_pFrame->UpdateWindow();
    Ctl3dRegister(AfxGetInstanceHandle());
    Ctl3dAutoSubclass(AfxGetInstanceHandle());
    for (const char* name : kBitmapNames)
        g_sharedBitmaps.push_back(::LoadBitmap(AfxGetInstanceHandle(), name));
    Idle();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    for (HBITMAP hBitmap : g_sharedBitmaps)
        ::DeleteObject(hBitmap);
    g_pFrame->DestroyWindow();
    Idle();
    TabLibTerm();
    Ctl3dUnregister(AfxGetInstanceHandle());
    return corvane::user::platform_stop(0);
}
