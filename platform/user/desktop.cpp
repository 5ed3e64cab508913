// The program on the desktop: the host window's title and icon, the pointer,
// and the clipboard's text exchanged with other programs. Each pushes to the
// host only what changed since it last did.
#include <algorithm>
#include <string_view>

#include "corvane/gdi/image.h"
#include "corvane/kernel/codepage.h"
#include "corvane/user/desktop.h"
#include "corvane/user/platform.h"
#include "host_link.h"
#include "wnd.h"

namespace corvane::user {

namespace {

struct Desktop {
    Host* host = nullptr; // the host the values below were sent to
    std::string title;
    HICON icon;
    host::Pointer pointer = host::Pointer::Arrow;
    HCURSOR image_cursor;
    std::string exchanged; // the clipboard text last read from or offered to the desktop
};

// The display host, with what was sent to an earlier host forgotten.
Host* display(Desktop& d) {
    Host* h = current_host();
    if (!h || !h->has_display()) {
        return nullptr;
    }
    if (d.host != h) {
        d = Desktop{};
        d.host = h;
    }
    return h;
}

Desktop& desktop() {
    static Desktop d;
    return d;
}

// The icon with its mask's transparency; the pixels the mask keeps and the
// image inverts (rare in application icons) show as black.
host::Image picture_of(const gdi::IconImage& icon) {
    host::Image out;
    out.width = icon.image.width();
    out.height = icon.image.height();
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * out.width + x;
            const std::uint32_t rgb = icon.image.pixel(x, y) & 0xFFFFFF;
            const bool keep = i < icon.mask.size() && icon.mask[i];
            out.pixels[i] = keep ? (rgb ? 0xFF000000u : 0u) : 0xFF000000u | rgb;
        }
    }
    return out;
}

// The desktop's shape for a system cursor, in LoadCursor's order of IDC_* ids.
host::Pointer system_pointer(std::size_t index) {
    using P = host::Pointer;
    static constexpr P kShapes[] = {P::Arrow,    P::IBeam,   P::Wait,  P::Cross,
                                    P::UpArrow,  P::SizeAll, P::Arrow, P::SizeNWSE,
                                    P::SizeNESW, P::SizeWE,  P::SizeNS};
    return index < std::size(kShapes) ? kShapes[index] : P::Arrow;
}

// Line ends: CR LF inside, LF on the desktop.
std::string lf_lines(std::string_view crlf) {
    std::string out;
    out.reserve(crlf.size());
    for (std::size_t i = 0; i < crlf.size(); ++i) {
        if (!(crlf[i] == '\r' && i + 1 < crlf.size() && crlf[i + 1] == '\n')) {
            out += crlf[i];
        }
    }
    return out;
}

std::string crlf_lines(std::string_view lf) {
    std::string out;
    out.reserve(lf.size());
    for (std::size_t i = 0; i < lf.size(); ++i) {
        if (lf[i] == '\n' && (i == 0 || lf[i - 1] != '\r')) {
            out += '\r';
        }
        out += lf[i];
    }
    return out;
}

} // namespace

void update_desktop_window() {
    Desktop& d = desktop();
    Host* h = display(d);
    if (!h) {
        return;
    }
    auto& s = state();
    Window* top = s.active ? top_level_of(s.active) : nullptr;
    Window* main = window_from(main_window());
    if ((!top || top->text.empty()) && main) {
        top = main;
    }
    if (top && !top->text.empty() && top->text != d.title) {
        d.title = top->text;
        h->set_title(kernel::ansi_to_utf8(d.title));
    }
    const HICON icon = main ? main->cls->icon : HICON();
    if (icon && icon != d.icon) {
        d.icon = icon;
        if (auto image = gdi::icon_image(icon)) {
            h->set_icon(picture_of(*image));
        }
    }
}

void update_pointer() {
    Desktop& d = desktop();
    Host* h = display(d);
    if (!h) {
        return;
    }
    auto& s = state();
    const HCURSOR shape = s.cursor_count < 0 ? HCURSOR() : s.cursor_shape;
    if (!shape) {
        if (d.pointer != host::Pointer::Hidden) {
            h->set_pointer(host::Pointer::Hidden);
        }
        d.pointer = host::Pointer::Hidden;
        return;
    }
    const auto system = std::find(s.system_cursors.begin(), s.system_cursors.end(), shape);
    if (system != s.system_cursors.end()) {
        const host::Pointer p =
            system_pointer(static_cast<std::size_t>(system - s.system_cursors.begin()));
        if (p != d.pointer) {
            h->set_pointer(p);
        }
        d.pointer = p;
        return;
    }
    if (d.pointer == host::Pointer::Image && d.image_cursor == shape) {
        return;
    }
    for (const auto& [key, cursor] : s.loaded_cursors) {
        if (cursor->handle == shape) {
            const host::Image picture = picture_of(cursor->picture);
            h->set_pointer(host::Pointer::Image, &picture, cursor->hot_x, cursor->hot_y);
            d.pointer = host::Pointer::Image;
            d.image_cursor = shape;
            return;
        }
    }
}

bool take_desktop_clipboard(std::string& ansi) {
    Desktop& d = desktop();
    Host* h = display(d);
    std::string text;
    if (!h || !h->clipboard_text(text) || text == d.exchanged) {
        return false;
    }
    d.exchanged = text;
    ansi = crlf_lines(kernel::utf8_to_ansi(text));
    return true;
}

void offer_desktop_clipboard(const std::string& ansi) {
    Desktop& d = desktop();
    Host* h = display(d);
    if (!h) {
        return;
    }
    d.exchanged = kernel::ansi_to_utf8(lf_lines(ansi));
    h->set_clipboard_text(d.exchanged);
}

} // namespace corvane::user
