// Golden screenshots of a tab dialog in the four looks of the sample, each
// with the title window focused and unfocused. The images were checked by eye
// when they were made; from then on every pixel must match.
//
// CORVANE_UPDATE_GOLDEN=1 writes the images afresh instead of comparing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <ostream>

#include "corvane/gdi/surface.h"
#include "corvane/host/host.h"
#include "corvane/user/state.h"
#include "ctl3d.h"
#include "tabtest_dialog.h"
#include "tabtest_util.h"

namespace {

using corvane::gdi::Surface;
using tabtest::CRecordingTabDlg;
using tabtest::TabConfig;

// The application object gives the dialogs their grey ground, as the sample's does.
class CGoldenApp : public CWinApp {
public:
    CGoldenApp() : CWinApp("tabgolden") {}
};
CGoldenApp theApp;

std::string GoldenPath(const std::string& name) {
    const char* root = std::getenv("CORVANE_SOURCE_DIR");
    return std::string(root != nullptr ? root : ".") + "/tabdlg/tests/golden/" + name + ".png";
}

Surface Crop(const Surface& screen, const RECT& rc) {
    Surface out(rc.right - rc.left, rc.bottom - rc.top);
    for (int y = rc.top; y < rc.bottom; ++y) {
        for (int x = rc.left; x < rc.right; ++x) {
            out.row(y - rc.top)[x - rc.left] = screen.pixel(x, y);
        }
    }
    return out;
}

// The current page's OK button: every page has one, only one is shown.
HWND VisibleOK(const CWnd& dlg) {
    for (HWND h = ::GetWindow(dlg.m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (::GetDlgCtrlID(h) == IDOK && ::IsWindowVisible(h)) {
            return h;
        }
    }
    return nullptr;
}

struct Look {
    const char* name;
    BOOL bSquare;
    BOOL bVertical;
    bool bPlain; // the modeless sample's: no bitmaps, no colours, no row limit
};

// GoogleTest shows a case by this in place of its bytes.
void PrintTo(const Look& c, std::ostream* os) {
    *os << c.name;
}

class TabGoldenTest : public ::testing::TestWithParam<Look> {
protected:
    void SetUp() override {
        tabtest::StartPlatform();
        static const bool bReady = [] {
            theApp.SetDialogBkColor();
            Ctl3dRegister(AfxGetInstanceHandle());
            Ctl3dAutoSubclass(AfxGetInstanceHandle());
            return true;
        }();
        (void)bReady;
        TabLibInit();
    }
    void TearDown() override { TabLibTerm(); }

    void Compare(const CWnd& dlg, const std::string& name) {
        RECT rc;
        dlg.GetWindowRect(&rc);
        const Surface shot = Crop(corvane::gdi::screen(), rc);
        std::string error;
        if (std::getenv("CORVANE_UPDATE_GOLDEN") != nullptr) {
            ASSERT_TRUE(corvane::host::write_png(shot, GoldenPath(name), error)) << error;
            return;
        }
        Surface golden;
        ASSERT_TRUE(corvane::host::read_png(GoldenPath(name), golden, error)) << error;
        const bool bSame = golden.width() == shot.width() && golden.height() == shot.height() &&
                           golden.pixels() == shot.pixels();
        if (!bSame) {
            corvane::host::write_png(shot, name + ".actual.png", error);
        }
        EXPECT_TRUE(bSame) << name << " differs from its golden image; see " << name
                           << ".actual.png";
    }
};

TEST_P(TabGoldenTest, LooksAsItsGoldenImage) {
    const Look& look = GetParam();
    TabConfig config;
    config.bSquareTabs = look.bSquare;
    config.bVertical = look.bVertical;
    if (look.bPlain) {
        config.nInitialTab = 2;
        config.nMaxPerRow = 32000;
    } else {
        config.nInitialTab = 5;
        config.nBitmaps = 6;
        config.bColors = true;
        config.crSelText = RGB(255, 0, 0);
    }
    CRecordingTabDlg dlg(config);
    corvane::user::run_until_idle();
    ASSERT_GE(dlg.m_nRows, 2);
    ASSERT_TRUE(dlg.m_bTitleFocus);
    Compare(dlg, std::string(look.name) + "_focus");

    ::SetFocus(VisibleOK(dlg));
    corvane::user::run_until_idle();
    ASSERT_FALSE(dlg.m_bTitleFocus);
    Compare(dlg, std::string(look.name) + "_nofocus");
    dlg.DestroyWindow();
    corvane::user::run_until_idle();
}

INSTANTIATE_TEST_SUITE_P(SampleLooks, TabGoldenTest,
                         ::testing::Values(Look{"bevelled", FALSE, FALSE, false},
                                           Look{"square", TRUE, FALSE, false},
                                           Look{"vertical", FALSE, TRUE, false},
                                           Look{"vertical_plain", FALSE, TRUE, true}),
                         [](const ::testing::TestParamInfo<Look>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
