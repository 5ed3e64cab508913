// The sample's classes run in-process, headless, with the platform's fault
// injection: a modeless dialog whose window creation fails at any point
// leaves no window, no dialog-map entry and (under the sanitizers) no object
// behind, and the program goes on.
#include <gtest/gtest.h>

#include "stdafx.h"

#include "corvane/kernel/faults.h"
#include "corvane/kernel/module.h"
#include "corvane/user/platform.h"
#include "corvane/user/state.h"

namespace {

using corvane::kernel::FaultPoint;

// Starts the platform headless and the application as its InitInstance does.
class SampleEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static char szName[] = "sample_fault_test";
        static char szHeadless[] = "--headless";
        static char* argv[] = {szName, szHeadless, nullptr};
        int argc = 2;
        ASSERT_TRUE(corvane::user::platform_start(argc, argv));
        static char szCommandLine[] = "";
        ASSERT_TRUE(AfxWinInit(corvane::kernel::main_instance(), HINSTANCE(), szCommandLine,
                               SW_SHOWNORMAL));
        ASSERT_TRUE(AfxGetApp()->InitInstance());
        corvane::user::run_until_idle();
    }
    void TearDown() override {
        AfxGetMainWnd()->DestroyWindow();
        AfxGetApp()->ExitInstance();
        corvane::user::platform_stop(0);
    }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new SampleEnvironment);

void OpenModeless() {
    AfxGetMainWnd()->SendMessage(WM_COMMAND, ID_DIALOG_MODELESS, 0);
    corvane::user::run_until_idle();
}

// Cancels every sample dialog that is up; answers how many there were.
int CloseDialogs() {
    int n = 0;
    while (HWND hDlg = FindWindow(NULL, "Corvane Dialog")) {
        SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
        corvane::user::run_until_idle();
        if (IsWindow(hDlg)) {
            return -1;
        }
        ++n;
    }
    return n;
}

TEST(ModelessDialogFaults, AWindowThatCannotBeMadeLeavesNothingBehind) {
    const std::size_t windows = corvane::user::user_counts().windows;
    corvane::kernel::reset_faults();
    OpenModeless();
    const std::uint32_t calls = corvane::kernel::fault_calls(FaultPoint::CreateWindow);
    ASSERT_EQ(CloseDialogs(), 1);
    ASSERT_GT(calls, 1u);

    for (std::uint32_t nth = 1; nth <= calls; ++nth) {
        corvane::kernel::reset_faults();
        corvane::kernel::arm_fault(FaultPoint::CreateWindow, nth);
        OpenModeless();
        corvane::kernel::reset_faults();
        // The dialog may be up without a page or two; Cancel ends it all the same.
        EXPECT_GE(CloseDialogs(), 0) << "CreateWindow call " << nth;
        EXPECT_EQ(corvane::user::user_counts().windows, windows) << "CreateWindow call " << nth;
        EXPECT_EQ(g_tabDialogMap.GetCount(), 0) << "CreateWindow call " << nth;
    }
    // The program goes on: the next dialog opens as usual.
    OpenModeless();
    EXPECT_EQ(CloseDialogs(), 1);
}

} // namespace
