// Bitmap and icon images: the decoders behind LoadBitmap and LoadIcon, bounded
// for untrusted bytes, and read access to a bitmap's pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "corvane/gdi/surface.h"
#include "win16/types.h"

namespace corvane::gdi {

struct DibImage {
    Surface pixels;
    // Two palette entries, one black and one white: loads as a monochrome bitmap.
    bool black_and_white = false;
};

// A packed DIB: a BITMAPINFOHEADER (or BITMAPCOREHEADER), its colour table and
// the bits: 1, 4, 8, 24 or 32 bits per pixel, bottom-up or top-down, or run-length
// encoded (RLE4, RLE8) bottom-up.
// Nothing outside `bytes` is read; damaged or unsupported input gives nothing,
// and `why`, if given, says what was wrong (as each reader below does).
std::optional<DibImage> decode_dib(std::span<const std::uint8_t> bytes, std::string* why = nullptr);

struct IconImage {
    Surface image;                  // the XOR image
    std::vector<std::uint8_t> mask; // the AND mask, one byte a pixel, 1 keeps the destination
};

// One RT_ICON resource: a DIB of twice the icon's height, the XOR image followed
// by the 1-bit AND mask.
std::optional<IconImage> decode_icon(std::span<const std::uint8_t> bytes,
                                     std::string* why = nullptr);

struct IconDirEntry {
    int width = 0;
    int height = 0;
    int colors = 0;
    int bit_count = 0;
    std::uint16_t id = 0; // the RT_ICON ordinal
};

// A live icon's image and mask, copied; nothing for a handle that is no icon.
std::optional<IconImage> icon_image(HICON icon);

// An RT_GROUP_ICON directory; nothing when damaged.
std::optional<std::vector<IconDirEntry>> parse_icon_group(std::span<const std::uint8_t> bytes,
                                                          std::string* why = nullptr);
// The entry LoadIcon takes: nearest to 32 x 32, then the most colours.
std::size_t best_icon(const std::vector<IconDirEntry>& entries);

// One RT_CURSOR resource: its hot spot (two words), then an image as RT_ICON
// holds one.
struct CursorImage {
    int hotspot_x = 0;
    int hotspot_y = 0;
    IconImage image;
};
std::optional<CursorImage> decode_cursor(std::span<const std::uint8_t> bytes,
                                         std::string* why = nullptr);

// An RT_GROUP_CURSOR directory (entries of width, height of both masks,
// planes, bit count, byte count and RT_CURSOR ordinal; the heights here are
// the cursor's own); nothing when damaged.
std::optional<std::vector<IconDirEntry>> parse_cursor_group(std::span<const std::uint8_t> bytes,
                                                            std::string* why = nullptr);

// The pixels of a live bitmap (a monochrome one holds 0 and 0xFFFFFF), or null.
const Surface* bitmap_surface(HBITMAP bitmap);
bool bitmap_is_mono(HBITMAP bitmap);

} // namespace corvane::gdi
