// The host under the platform: where the screen is shown and input comes from.
//
// The SDL host shows the screen surface in a real window at an integer scale
// and turns the window's mouse and keyboard into raw events; the headless host
// has no display and no input of its own. Nothing above USER knows which runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "corvane/gdi/surface.h"

namespace corvane::host {

struct RawEvent {
    enum class Kind : std::uint8_t { Key, MouseMove, MouseButton, Quit };
    Kind kind = Kind::Key;
    unsigned vk = 0; // virtual key (US layout)
    bool down = false;
    int button = 0; // 0 left, 1 right, 2 middle
    int x = 0;      // screen pixels
    int y = 0;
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
};

std::unique_ptr<Host> create_headless_host();
// A window `width` x `height` screen pixels at `scale` (0: the largest that
// fits the display). Null with `error` set when there is no display.
std::unique_ptr<Host> create_sdl_host(int width, int height, int scale, std::string& error);

// PNG files of surfaces (8-bit RGB).
bool write_png(const gdi::Surface& surface, const std::string& path, std::string& error);
bool read_png(const std::string& path, gdi::Surface& out, std::string& error);

} // namespace corvane::host
