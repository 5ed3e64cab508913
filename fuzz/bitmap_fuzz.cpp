// Fuzz target: arbitrary bytes as a bitmap resource (a packed DIB, with or
// without its file header), through the decoder behind LoadBitmap. What
// decodes has a size inside the limits and one pixel per position.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "corvane/gdi/image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto image = corvane::gdi::decode_dib(std::span<const std::uint8_t>(data, size));
    if (!image)
        return 0;
    const corvane::gdi::Surface& pixels = image->pixels;
    if (pixels.width() <= 0 || pixels.height() <= 0 ||
        pixels.pixels().size() != static_cast<std::size_t>(pixels.width()) * pixels.height())
        std::abort();
    // Every pixel is a colour 0x00RRGGBB.
    for (std::uint32_t p : pixels.pixels())
        if (p > 0xFFFFFF)
            std::abort();
    return 0;
}
