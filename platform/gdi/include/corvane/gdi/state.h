// The GDI's accounting and reset, for leak tests and for tests that start clean.
#pragma once

#include <cstddef>

namespace corvane::gdi {

// Live objects made by the program, by kind; stock objects are not counted.
struct GdiCounts {
    std::size_t pens = 0;
    std::size_t brushes = 0;
    std::size_t fonts = 0;
    std::size_t bitmaps = 0;
    std::size_t regions = 0;
    std::size_t palettes = 0;
    std::size_t icons = 0; // LoadIcon's shared icons included
    std::size_t dcs = 0;   // memory DCs and the window manager's surface DCs
    bool operator==(const GdiCounts&) const = default;
};

GdiCounts gdi_counts();

// Deletes every DC and GDI object (stock objects are made again on next use),
// forgets the loaded icons, zeroes pixels_written() and gives the screen its
// default size of 640 x 480, black.
void reset_gdi();

} // namespace corvane::gdi
