// Fuzz target: arbitrary bytes as an icon image (RT_ICON) and as an icon
// directory (RT_GROUP_ICON), through the decoders behind LoadIcon.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "corvane/gdi/image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    if (auto icon = corvane::gdi::decode_icon(bytes)) {
        const corvane::gdi::Surface& image = icon->image;
        if (icon->mask.size() != static_cast<std::size_t>(image.width()) * image.height()) {
            std::abort();
        }
        for (std::uint8_t m : icon->mask) {
            if (m > 1) {
                std::abort();
            }
        }
    }
    if (auto entries = corvane::gdi::parse_icon_group(bytes)) {
        if (entries->empty() || corvane::gdi::best_icon(*entries) >= entries->size()) {
            std::abort();
        }
    }
    return 0;
}
