// The host under the platform: where the screen is shown and input comes from.
//
// The SDL host shows the screen surface in a real window at an integer scale
// and turns the window's mouse and keyboard into raw events; the headless host
// has no display and no input of its own. Nothing above USER knows which runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "corvane/gdi/surface.h"

namespace corvane::host {

struct RawEvent {
    // Text: characters the keyboard layout made of the keys (dead keys and
    // compose sequences included), apart from the Key events of those keys.
    enum class Kind : std::uint8_t { Key, Text, MouseMove, MouseButton, Quit };
    Kind kind = Kind::Key;
    unsigned vk = 0; // virtual key (US layout)
    std::string text; // Text: UTF-8
    bool down = false;
    int button = 0; // 0 left, 1 right, 2 middle
    int x = 0;      // screen pixels
    int y = 0;
};

// A picture with transparency for the window's icon and the pointer: 0xAARRGGBB
// pixels, row by row from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// The desktop's pointer shapes; Image is a picture of the program's own.
enum class Pointer : std::uint8_t {
    Arrow,
    IBeam,
    Wait,
    Cross,
    UpArrow,
    SizeNWSE,
    SizeNESW,
    SizeWE,
    SizeNS,
    SizeAll,
    No,
    Hidden,
    Image,
};

class Host {
public:
    virtual ~Host() = default;
    virtual bool has_display() const = 0;
    // Shows the surface (a no-op without a display).
    virtual void present(const gdi::Surface& screen) = 0;
    // The next event, if one is waiting.
    virtual bool poll(RawEvent& event) = 0;
    // Sleeps until an event arrives or `timeout_ms` passes (negative: no limit).
    virtual void wait(int timeout_ms) = 0;
    // A short sound where the host can play one.
    virtual void beep() = 0;
    virtual int scale() const = 0;

    // Joining the desktop; a host without a display ignores them.
    // The window's title (UTF-8) and icon.
    virtual void set_title(const std::string&) {}
    virtual void set_icon(const Image&) {}
    // The pointer over the window; for Pointer::Image, `image` with its hot spot.
    virtual void set_pointer(Pointer, const Image* /*image*/ = nullptr, int /*hot_x*/ = 0,
                             int /*hot_y*/ = 0) {}
    // The desktop's clipboard text (UTF-8): false when it holds none.
    virtual bool clipboard_text(std::string&) { return false; }
    virtual void set_clipboard_text(const std::string&) {}
};

std::unique_ptr<Host> create_headless_host();
// A window `width` x `height` screen pixels at `scale` (0: the largest that
// fits the display). Null with `error` set when there is no display or SDL2
// cannot be loaded: the library is opened here, on first use, so that a
// program without a window never maps it.
std::unique_ptr<Host> create_sdl_host(int width, int height, int scale, std::string& error);

// PNG files of surfaces (8-bit RGB).
bool write_png(const gdi::Surface& surface, const std::string& path, std::string& error);
bool read_png(const std::string& path, gdi::Surface& out, std::string& error);

} // namespace corvane::host
