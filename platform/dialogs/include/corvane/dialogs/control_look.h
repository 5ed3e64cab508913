// How dialogs and their controls look, in one place.
//
// The controls hand all their drawing of frames, bevels, boxes and grounds to a
// look object; they keep only their behaviour. USER has the flat classic look;
// the 3D library installs a selector that gives the 3D look to the windows of
// the dialogs it subclassed.
#pragma once

#include <initializer_list>

#include "win16/types.h"

namespace corvane::user {

struct ButtonFace {
    bool pressed = false;
    bool is_default = false;
    bool enabled = true;
};

enum class Arrow { Up, Down, Left, Right };

// Sizes of the boxes of check boxes and radio buttons, in pixels.
inline constexpr int kCheckBoxSize = 13;
inline constexpr int kRadioSize = 12;

// Pixel art for draw_pattern ('X' the ink): the 7 x 7 check mark of menus and
// 3D check boxes, and the 4 x 4 dot of a checked radio button.
extern const std::initializer_list<const char*> kCheckMark;
extern const std::initializer_list<const char*> kRadioDot;

class ControlLook {
public:
    virtual ~ControlLook() = default;

    virtual bool is_3d() const = 0;

    // Frame, bevel and face of a push button over `rect`; answers the room left
    // inside for the text (before the pressed offset).
    virtual RECT push_button(HDC dc, const RECT& rect, const ButtonFace& face) const = 0;
    // Offset of the content of a pressed push button.
    virtual int pressed_offset() const = 0;
    // The 13 x 13 box at x, y: check 0 (empty), 1 (checked) or 2 (indeterminate).
    virtual void check_box(HDC dc, int x, int y, int check, bool pressed, bool enabled) const = 0;
    // The 12 x 12 circle at x, y.
    virtual void radio_button(HDC dc, int x, int y, bool checked, bool pressed,
                              bool enabled) const = 0;
    // The frame of a group box; the caller then draws the caption over its top line.
    virtual void group_frame(HDC dc, const RECT& frame) const = 0;

    // The border of edit controls, list boxes and combo boxes that have WS_BORDER:
    // its width, and its painting over the outer ring of `rect` (window coordinates).
    virtual int field_border() const = 0;
    virtual void field_frame(HDC dc, const RECT& rect) const = 0;

    // Scroll bar and combo box parts.
    virtual void arrow_button(HDC dc, const RECT& rect, Arrow dir, bool pressed,
                              bool enabled) const = 0;
    virtual void scroll_thumb(HDC dc, const RECT& rect) const = 0;
    virtual void scroll_track(HDC dc, const RECT& rect, bool pressed) const = 0;

    // What a dialog answers for WM_CTLCOLOR when its procedure leaves it alone:
    // sets the DC's colours and answers a brush that the caller must not delete.
    virtual HBRUSH ctlcolor(HDC dc, int type) const = 0;
};

// The classic flat look; the 3D look builds on it.
class FlatLook : public ControlLook {
public:
    bool is_3d() const override { return false; }
    RECT push_button(HDC dc, const RECT& rect, const ButtonFace& face) const override;
    int pressed_offset() const override { return 2; }
    void check_box(HDC dc, int x, int y, int check, bool pressed, bool enabled) const override;
    void radio_button(HDC dc, int x, int y, bool checked, bool pressed,
                      bool enabled) const override;
    void group_frame(HDC dc, const RECT& frame) const override;
    int field_border() const override { return 1; }
    void field_frame(HDC dc, const RECT& rect) const override;
    void arrow_button(HDC dc, const RECT& rect, Arrow dir, bool pressed,
                      bool enabled) const override;
    void scroll_thumb(HDC dc, const RECT& rect) const override;
    void scroll_track(HDC dc, const RECT& rect, bool pressed) const override;
    HBRUSH ctlcolor(HDC dc, int type) const override;

protected:
    // The black arrow of scroll bars and combo boxes, centred in `rect`.
    static void arrow_glyph(HDC dc, const RECT& rect, Arrow dir, COLORREF color);
};

const ControlLook& flat_look();

// A solid brush of a system colour, kept by USER (never deleted by the caller).
HBRUSH sys_color_brush(int index);

// The look of a window (a dialog or a control of one).
const ControlLook& control_look(HWND hwnd);

// The 3D library decides per window: null from the selector means the flat look.
using LookSelector = const ControlLook* (*)(HWND hwnd);
void set_look_selector(LookSelector selector);

// Called for every dialog the dialog manager creates, as soon as its window
// exists and before its controls are made (the 3D library marks it there, so
// that the controls take their look from the start). `wants_3d`: its template
// asks for the 3D look (DS_3DLOOK).
using DialogCreatedHook = void (*)(HWND dialog, bool wants_3d);
void set_dialog_created_hook(DialogCreatedHook hook);

} // namespace corvane::user
