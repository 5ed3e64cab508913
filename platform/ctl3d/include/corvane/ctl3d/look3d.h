// The 3D look: the flat look's push buttons and scroll bars, with sunken
// fields, 3D check boxes and radio buttons, chiselled group boxes, raised
// dialog frames and the grey ground of dialogs.
#pragma once

#include "corvane/dialogs/control_look.h"
#include "corvane/user/nonclient.h"

namespace corvane::ctl3d {

class Look3D : public user::FlatLook {
public:
    bool is_3d() const override { return true; }
    void check_box(HDC dc, int x, int y, int check, bool pressed, bool enabled) const override;
    void radio_button(HDC dc, int x, int y, bool checked, bool pressed,
                      bool enabled) const override;
    void group_frame(HDC dc, const RECT& frame) const override;
    int field_border() const override { return 2; }
    void field_frame(HDC dc, const RECT& rect) const override;
    HBRUSH ctlcolor(HDC dc, int type) const override;

    // The frame band of a dialog (DS_MODALFRAME or WS_DLGFRAME), raised.
    void dialog_frame(HDC dc, const user::FrameLayout& layout, const RECT& window) const;
};

const Look3D& look3d();

} // namespace corvane::ctl3d
