// A tab dialog's whole life with one platform call failing at a time: every
// call of each fault point that a round makes, in turn. Nothing may crash and
// nothing may be left behind; the dialog does without what it could not get.
#include <gtest/gtest.h>

#include "corvane/gdi/state.h"
#include "corvane/kernel/faults.h"
#include "corvane/kernel/state.h"
#include "corvane/user/state.h"
#include "tabtest_dialog.h"
#include "tabtest_util.h"

namespace {

using corvane::kernel::FaultPoint;
using tabtest::CRecordingTabDlg;
using tabtest::TabConfig;

struct Counts {
    corvane::user::UserCounts user;
    corvane::gdi::GdiCounts gdi;
    std::size_t blocks;
    std::size_t resources;
    bool operator==(const Counts&) const = default;
};

Counts Now() {
    const auto kernel = corvane::kernel::kernel_counts();
    return {corvane::user::user_counts(), corvane::gdi::gdi_counts(), kernel.global_blocks,
            kernel.loaded_resources};
}

// Start, paint, switch by keyboard and by click, close.
void Round() {
    TabConfig config;
    config.nBitmaps = 6;
    config.bColors = true;
    config.nInitialTab = 5;
    config.crSelText = RGB(255, 0, 0);
    auto* pDlg = new CRecordingTabDlg(config);
    corvane::user::run_until_idle();
    if (pDlg->m_hWnd) {
        pDlg->NextTab();
        pDlg->PrevTab();
        corvane::user::run_until_idle();
        if (pDlg->m_tabRects.GetSize() > 1) {
            const RECT& r = *static_cast<const RECT*>(pDlg->m_tabRects[1]);
            pDlg->SendMessage(WM_LBUTTONDOWN, 0,
                              MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        }
        corvane::user::run_until_idle();
        pDlg->DestroyWindow();
    }
    delete pDlg;
    corvane::user::run_until_idle();
}

class TabFaultTest : public ::testing::TestWithParam<FaultPoint> {
protected:
    void SetUp() override {
        tabtest::StartPlatform();
        TabLibInit();
    }
    void TearDown() override {
        corvane::kernel::reset_faults();
        TabLibTerm();
    }
};

TEST_P(TabFaultTest, EveryCallMayFail) {
    const FaultPoint point = GetParam();
    Round(); // the first round leaves what a program keeps for good (stock objects)
    const Counts before = Now();
    corvane::kernel::reset_faults();
    Round();
    const std::uint32_t nCalls = corvane::kernel::fault_calls(point);
    ASSERT_GT(nCalls, 0u);
    ASSERT_EQ(Now(), before);
    for (std::uint32_t n = 1; n <= nCalls; ++n) {
        corvane::kernel::reset_faults();
        corvane::kernel::arm_fault(point, n);
        Round();
        corvane::kernel::reset_faults();
        ASSERT_EQ(Now(), before) << "call " << n << " of " << nCalls << " failing";
    }
}

std::string PointName(const ::testing::TestParamInfo<FaultPoint>& info) {
    static const char* const names[] = {"GlobalAlloc", "LoadResource", "CreateWindow",
                                        "CreateFontIndirect", "LoadBitmap"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Points, TabFaultTest,
                         ::testing::Values(FaultPoint::GlobalAlloc, FaultPoint::LoadResource,
                                           FaultPoint::CreateWindow, FaultPoint::CreateFontIndirect,
                                           FaultPoint::LoadBitmap),
                         PointName);

} // namespace
