// What every control's procedure does alike, written once.
//
// A control is a record type (kept in a ControlTable) and a ControlClass that
// names its window class and what is its own; register_control registers the
// class with control_window_proc as its procedure. control_proc takes the
// common messages:
//   - WM_NCCREATE makes the record (then `create`), WM_NCDESTROY drops it
//     (after `destroy`); without a record every message goes to DefWindowProc;
//   - WM_SETFONT keeps the font (then `font_changed`, then the repaint when
//     asked), WM_GETFONT answers it: for records that have a `font`;
//   - WM_ENABLE (after `enabled`), and WM_SETTEXT with `repaint_on_text`,
//     repaint the whole control;
//   - WM_ERASEBKGND is left undone (every control paints its whole ground) and
//     WM_PAINT calls `paint` between BeginPaint and EndPaint;
//   - with `field_border`, a WS_BORDER control takes the look's field border:
//     the room of its wider rings off the client area and the frame painted.
// Every other message goes to `message`, which ends in DefWindowProc.
#pragma once

#include "control_data.h"
#include "corvane/dialogs/control_look.h"
#include "corvane/user/draw_scope.h"
#include "windows.h"

namespace corvane::user {

template <class Data> struct ControlClass {
    void (*create)(HWND hwnd, Data& data, const CREATESTRUCT& cs) = nullptr;
    void (*destroy)(HWND hwnd, Data& data) = nullptr;
    void (*font_changed)(HWND hwnd, Data& data) = nullptr;
    void (*enabled)(HWND hwnd, Data& data, bool enable) = nullptr;
    void (*paint)(HWND hwnd, HDC dc, const Data& data) = nullptr;
    LRESULT (*message)(HWND hwnd, Data& data, UINT msg, WPARAM wParam, LPARAM lParam) = nullptr;
    bool repaint_on_text = false;
    bool field_border = false;
    const char* class_name = nullptr;
    UINT class_style = CS_GLOBALCLASS;
    bool text_cursor = false; // the I-beam over the control, not the arrow
};

// The room the look's field border takes inside the one-pixel border that
// WS_BORDER gives (0 without WS_BORDER).
int field_border_extra(HWND hwnd);
// The field border's frame over the window's outer ring (WS_BORDER only).
void paint_field_border(HWND hwnd);

template <class Data>
LRESULT control_proc(ControlTable<Data>& table, const ControlClass<Data>& cls, HWND hwnd, UINT msg,
                     WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        Data& data = table.create(hwnd);
        if (cls.create) {
            cls.create(hwnd, data, *reinterpret_cast<const CREATESTRUCT*>(lParam));
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    Data* data = table.get(hwnd);
    if (!data) {
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    switch (msg) {
    case WM_NCDESTROY:
        if (cls.destroy) {
            cls.destroy(hwnd, *data);
        }
        table.erase(hwnd);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_NCCALCSIZE:
        if (cls.field_border) {
            const LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
            if (const int extra = field_border_extra(hwnd)) {
                auto* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
                InflateRect(&p->rgrc[0], -extra, -extra);
            }
            return r;
        }
        break;
    case WM_NCPAINT:
        if (cls.field_border) {
            const LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
            paint_field_border(hwnd);
            return r;
        }
        break;
    case WM_SETFONT:
        if constexpr (requires { data->font; }) {
            data->font = HFONT(wParam);
            if (cls.font_changed) {
                cls.font_changed(hwnd, *data);
            }
            if (LOWORD(lParam)) {
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            return 0;
        }
        break;
    case WM_GETFONT:
        if constexpr (requires { data->font; }) {
            return data->font.value();
        }
        break;
    case WM_SETTEXT:
        if (cls.repaint_on_text) {
            const LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return r;
        }
        break;
    case WM_ENABLE:
        if (cls.enabled) {
            cls.enabled(hwnd, *data, wParam != 0);
        }
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_ERASEBKGND:
        return TRUE;
    case WM_PAINT: {
        PaintScope paint(hwnd);
        cls.paint(hwnd, paint.dc(), *data);
        return 0;
    }
    default:
        break;
    }
    return cls.message(hwnd, *data, msg, wParam, lParam);
}

template <auto& table, const auto& cls>
LRESULT CALLBACK control_window_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return control_proc(table, cls, hwnd, msg, wParam, lParam);
}

void register_control_class(const char* name, UINT style, bool text_cursor, WNDPROC proc);

template <auto& table, const auto& cls> void register_control() {
    register_control_class(cls.class_name, cls.class_style, cls.text_cursor,
                           control_window_proc<table, cls>);
}

} // namespace corvane::user
