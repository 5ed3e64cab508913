// Which windows take the 3D look: registration, automatic subclassing, by hand.
#include <gtest/gtest.h>

#include "corvane/dialogs/control_look.h"
#include "corvane/user/state.h"
#include "ctl3d.h"
#include "windows.h"

using corvane::user::control_look;

namespace {

class Ctl3dTest : public ::testing::Test {
protected:
    void SetUp() override { corvane::user::reset_user(); }
    void TearDown() override { corvane::user::reset_user(); }

    // A dialog with one edit control, created from a template in memory;
    // `styles` are added to the low word of its style.
    HWND dialog(unsigned styles = 0) {
        unsigned char tpl[] = {
            0x80, 0x00, 0xC8, 0x80,                       // WS_POPUP | WS_CAPTION | DS_MODALFRAME
            1,    0,    0,    0,    0,    100, 0,  50, 0, // one item; x, y, cx, cy
            0,    0,    'D',  0,                          // no menu, built-in class, caption
            5,    0,    5,    0,    50,   0,   12, 0,  10, 0, // edit at 5, 5, 50 x 12, id 10
            0x00, 0x00, 0x80, 0x50, 0x81, 0,   0}; // visible child with a border; no text
        tpl[0] = static_cast<unsigned char>(tpl[0] | (styles & 0xFF));
        tpl[1] = static_cast<unsigned char>(tpl[1] | (styles >> 8));
        return CreateDialogIndirect(HINSTANCE(), tpl, HWND(), nullptr);
    }
};

} // namespace

TEST_F(Ctl3dTest, AutoSubclassGivesLaterDialogsAndTheirControlsThe3DLook) {
    HINSTANCE app = GetModuleHandle(nullptr);
    HWND before = dialog();
    ASSERT_TRUE(before);
    EXPECT_FALSE(control_look(GetDlgItem(before, 10)).is_3d());

    Ctl3dRegister(app);
    EXPECT_FALSE(control_look(GetDlgItem(before, 10)).is_3d())
        << "registering alone changes nothing";
    EXPECT_TRUE(Ctl3dAutoSubclass(app));
    HWND after = dialog();
    ASSERT_TRUE(after);
    EXPECT_TRUE(control_look(after).is_3d());
    EXPECT_TRUE(control_look(GetDlgItem(after, 10)).is_3d());
    EXPECT_FALSE(control_look(GetDlgItem(before, 10)).is_3d());

    // A control the program adds to the dialog later takes the look too.
    HWND added = CreateWindow("Button", "x", WS_CHILD | BS_CHECKBOX, 0, 0, 10, 10, after, HMENU(11),
                              app, nullptr);
    EXPECT_TRUE(control_look(added).is_3d());

    Ctl3dUnregister(app);
    EXPECT_FALSE(control_look(GetDlgItem(after, 10)).is_3d());
}

TEST_F(Ctl3dTest, SubclassByHandAndUnregisteredCalls) {
    HINSTANCE app = GetModuleHandle(nullptr);
    EXPECT_FALSE(Ctl3dAutoSubclass(app)) << "not registered";
    HWND dlg = dialog();
    EXPECT_FALSE(Ctl3dSubclassDlg(dlg, CTL3D_ALL));
    Ctl3dRegister(app);
    EXPECT_TRUE(Ctl3dSubclassDlg(dlg, CTL3D_ALL));
    EXPECT_TRUE(control_look(GetDlgItem(dlg, 10)).is_3d());
    // The 3D ground is grey for dialogs and statics, white for edits.
    HDC dc = GetDC(dlg);
    const HBRUSH grey =
        Ctl3dCtlColorEx(WM_CTLCOLOR, dc.value(), MAKELPARAM(dlg.value(), CTLCOLOR_DLG));
    LOGBRUSH lb{};
    ASSERT_TRUE(GetObject(grey, sizeof lb, &lb));
    EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_BTNFACE));
    const HBRUSH white =
        Ctl3dCtlColorEx(WM_CTLCOLOR, dc.value(), MAKELPARAM(dlg.value(), CTLCOLOR_EDIT));
    ASSERT_TRUE(GetObject(white, sizeof lb, &lb));
    EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_WINDOW));
    ReleaseDC(dlg, dc);
}

TEST_F(Ctl3dTest, AResetForgetsTheRegistration) {
    HINSTANCE app = GetModuleHandle(nullptr);
    Ctl3dRegister(app);
    Ctl3dAutoSubclass(app);
    corvane::user::reset_user();
    HWND dlg = dialog();
    ASSERT_TRUE(dlg);
    EXPECT_FALSE(control_look(dlg).is_3d());
}

// A template with DS_3DLOOK asks for the look itself, without automatic
// subclassing; DS_CENTER puts the dialog in the middle of the screen.
TEST_F(Ctl3dTest, TheTemplateAsksForThe3DLookAndTheCentre) {
    HINSTANCE app = GetModuleHandle(nullptr);
    Ctl3dRegister(app);
    HWND plain = dialog();
    HWND asked = dialog(DS_3DLOOK);
    EXPECT_FALSE(control_look(GetDlgItem(plain, 10)).is_3d());
    EXPECT_TRUE(control_look(asked).is_3d());
    EXPECT_TRUE(control_look(GetDlgItem(asked, 10)).is_3d());

    RECT placed, centred;
    GetWindowRect(plain, &placed);
    HWND middle = dialog(DS_CENTER);
    GetWindowRect(middle, &centred);
    EXPECT_EQ(placed.left, 0);
    EXPECT_EQ(centred.right - centred.left, placed.right - placed.left);
    EXPECT_EQ(centred.left, (GetSystemMetrics(SM_CXSCREEN) - (centred.right - centred.left)) / 2);
    EXPECT_EQ(centred.top, (GetSystemMetrics(SM_CYSCREEN) - (centred.bottom - centred.top)) / 2);
}
