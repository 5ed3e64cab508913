// Bitmap and icon files turned into their resource forms, with every size checked.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace corvane::rc16 {

// What a device-independent bitmap's header says.
struct DibInfo {
    std::uint32_t header_size = 0; // 12 (core header) or 40
    std::int32_t width = 0;
    std::int32_t height = 0; // an icon image's height counts both masks
    std::uint16_t planes = 0;
    std::uint16_t bit_count = 0;
    std::uint32_t compression = 0; // 0 none, 1 RLE8, 2 RLE4
    std::uint32_t colors = 0;      // entries in the colour table
    std::uint64_t palette_bytes = 0;
    std::uint64_t bits_bytes = 0; // the pixel bits of `height` rows (or the RLE data)
};

// Checks the header at the start of `dib`; on failure `error` says why.
bool read_dib_header(std::span<const std::uint8_t> dib, DibInfo& info, std::string& error);

// A .bmp file without its 14-byte file header, the pixel bits placed right
// after the colour table.
bool bitmap_from_file(std::span<const std::uint8_t> file, std::vector<std::uint8_t>& dib,
                      std::string& error);

struct IconImage {
    std::uint8_t width = 0;
    std::uint8_t height = 0;
    std::uint8_t color_count = 0;
    std::uint16_t planes = 0;
    std::uint16_t bit_count = 0;
    std::uint16_t hotspot_x = 0, hotspot_y = 0; // cursors only
    std::uint16_t dib_height = 0;               // both masks
    std::vector<std::uint8_t> data;             // the image as RT_ICON or RT_CURSOR holds it
};

// Every image of a .ico file that 16-bit resources can hold; `skipped` counts
// those left out (PNG-compressed, or of 16 or 32 bits a pixel). Fails when no
// image is left.
bool icon_from_file(std::span<const std::uint8_t> file, std::vector<IconImage>& images,
                    std::string& error, int& skipped);
// The same for a .cur file; each image's data starts with its hot spot.
bool cursor_from_file(std::span<const std::uint8_t> file, std::vector<IconImage>& images,
                      std::string& error, int& skipped);

// The RT_GROUP_CURSOR directory: per image its width, height (both masks),
// planes, bit count, byte count and RT_CURSOR ordinal, each a word but the
// byte count.
std::vector<std::uint8_t> encode_cursor_group(const std::vector<IconImage>& images,
                                              const std::vector<std::uint16_t>& ordinals);

// The RT_GROUP_ICON directory: the .ico directory with each image's file
// offset replaced by its RT_ICON ordinal (a 16-bit word).
std::vector<std::uint8_t> encode_icon_group(const std::vector<IconImage>& images,
                                            const std::vector<std::uint16_t>& ordinals);

} // namespace corvane::rc16
