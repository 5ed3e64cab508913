// Icons: LoadIcon from RT_GROUP_ICON resources, the stock icons drawn here,
// CreateIcon, DestroyIcon and DrawIcon.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "corvane/gdi/image.h"
#include "corvane/kernel/module.h"
#include "internal.h"
#include "win16/kernel.h"

using namespace corvane::gdi;
using namespace corvane::gdi::detail;

namespace {

// Makes icons from three sources and draws them, each one a colour surface plus a mask byte per
// pixel: 0 replaces the destination, 1 keeps it for the XOR with the colour. LoadIcon paints stock
// icons on an IconCanvas or decodes a module's resources, and keeps the handles in the GDI state
// for later calls; CreateIcon converts the caller's bits. All of them end in enter_icon, whose
// stock and shared flags later tell DestroyIcon what it may free. DrawIcon combines colour and
// mask with the device surface.
constexpr int kIconSize = 32;

// The mask must hold width * height bytes, row by row without padding, since DrawIcon indexes it
// that way. Ownership passes to enter, and callers test the result for null.
IconObject* enter_icon(Surface image, std::vector<std::uint8_t> mask, bool stock, bool shared) {
    auto icon = std::make_unique<IconObject>();
    icon->image = std::move(image);
    icon->mask = std::move(mask);
    icon->stock = stock;
    icon->shared = shared;
    return enter(std::move(icon));
}

// ---- Stock icons ------------------------------------------------------------

// Glyphs drawn at twice their size onto the stock icons.
using Art = std::array<const char*, 10>;
// Each row needs its six characters: art() reads columns 0 to 5 without looking for the end of the
// string.
constexpr Art kQuestion = {".####.", "##..##", "....##", "...##.", "..##..",
                           "..##..", "......", "..##..", "..##..", "......"};
constexpr Art kBang = {"..##..", "..##..", "..##..", "..##..", "..##..",
                       "..##..", "......", "..##..", "..##..", "......"};
constexpr Art kInfo = {"..##..", "..##..", "......", ".###..", "..##..",
                       "..##..", "..##..", "..##..", ".####.", "......"};

class IconCanvas {
public:
    // Starts fully transparent: black with mask 1 leaves the destination as it was. Only pixels
    // that go through set() become opaque.
    IconCanvas() : image_(kIconSize, kIconSize, 0), mask_(kIconSize * kIconSize, 1) {}

    // Paints every pixel for which `inside(x, y)` holds, with a black rim where a
    // neighbour is outside.
    template <class F> void shape(F inside, std::uint32_t fill) {
        for (int y = 0; y < kIconSize; ++y) {
            for (int x = 0; x < kIconSize; ++x) {
                if (!inside(x, y)) {
                    continue;
                }
                // `inside` is also asked about coordinates -1 and 32 here, so it must answer for
                // points off the canvas.
                bool rim = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) ||
                           !inside(x, y + 1);
                set(x, y, rim ? 0x000000 : fill);
            }
        }
    }
    void art(const Art& rows, int left, int top, std::uint32_t color) {
        for (int r = 0; r < 10; ++r) {
            for (int c = 0; c < 6; ++c) {
                if (rows[static_cast<std::size_t>(r)][c] == '#') {
                    // k runs over a 2 x 2 block: k % 2 is the column, k / 2 the row. With left 10
                    // and top 7, the '#' at row 0, column 1 covers x 12 to 13 and y 7 to 8.
                    for (int k = 0; k < 4; ++k) {
                        set(left + c * 2 + k % 2, top + r * 2 + k / 2, color);
                    }
                }
            }
        }
    }
    void set(int x, int y, std::uint32_t p) {
        if (x < 0 || y < 0 || x >= kIconSize || y >= kIconSize) {
            return;
        }
        image_.row(y)[x] = p;
        // Clearing the mask is what makes black paint as black; with mask 1 it would be invisible.
        mask_[static_cast<std::size_t>(y * kIconSize + x)] = 0;
    }
    // Moves the surface and mask out, so it is the last call on a canvas.
    WORD enter_stock() {
        IconObject* icon = enter_icon(std::move(image_), std::move(mask_), true, true);
        return icon ? icon->handle : 0;
    }

private:
    Surface image_;
    std::vector<std::uint8_t> mask_;
};

// Measures from pixel centres to the middle of the canvas, which lies between pixels 15 and 16.
// With r = 15, row 15 spans x 1 to 30: x = 1 gives 14.5² + 0.5² = 210.5, within 225, while x = 0
// gives 240.5.
bool in_disc(int x, int y, double r) {
    double dx = x + 0.5 - 16, dy = y + 0.5 - 16;
    return dx * dx + dy * dy <= r * r;
}

// Later calls paint over earlier ones, so the shape comes first and the details follow.
WORD make_stock_icon(int id) {
    IconCanvas c;
    switch (id) {
    case 32512: // IDI_APPLICATION: a window with a caption bar
        c.shape([](int x, int y) { return x >= 1 && x < 31 && y >= 3 && y < 29; }, 0xFFFFFF);
        // Stays one pixel inside the window's edge, so the black rim from shape() survives.
        for (int y = 4; y < 9; ++y) {
            for (int x = 2; x < 30; ++x) {
                c.set(x, y, 0x000080);
            }
        }
        for (int x = 2; x < 30; ++x) {
            c.set(x, 9, 0x000000);
        }
        break;
    case 32513: // IDI_HAND: a red disc with a white cross
        c.shape([](int x, int y) { return in_disc(x, y, 15); }, 0xFF0000);
        for (int y = 9; y < 23; ++y) {
            for (int x = 9; x < 23; ++x) {
                // a is 0 on one diagonal and b on the other; 31 is 9 + 22, the first and last
                // index of the square. Allowing 1 either way makes each bar three pixels wide in a
                // row.
                int a = x - y, b = x + y - 31;
                if (std::abs(a) <= 1 || std::abs(b) <= 1) {
                    c.set(x, y, 0xFFFFFF);
                }
            }
        }
        break;
    case 32514: // IDI_QUESTION
        c.shape([](int x, int y) { return in_disc(x, y, 15); }, 0xFFFFFF);
        c.art(kQuestion, 10, 7, 0x0000C0);
        break;
    case 32515: // IDI_EXCLAMATION: a yellow triangle
        c.shape(
            [](int x, int y) {
                // The half width grows from 0 at the top to 15 at the bottom. Row 2 allows 0.27
                // and gets no pixel, row 3 allows 0.80 and gets x 15 and 16, row 29 allows 14.73
                // and gets x 1 to 30.
                return y >= 2 && y < 30 && std::abs(x + 0.5 - 16) <= (y + 0.5 - 2) * 15.0 / 28.0;
            },
            0xFFFF00);
        c.art(kBang, 10, 10, 0x000000);
        break;
    case 32516: // IDI_ASTERISK: information
        c.shape([](int x, int y) { return in_disc(x, y, 15); }, 0xFFFFFF);
        c.art(kInfo, 10, 7, 0x0000C0);
        break;
    default:
        return 0;
    }
    return c.enter_stock();
}

} // namespace

HICON WINAPI LoadIcon(HINSTANCE hinst, LPCSTR lpszIcon) {
    GdiState& s = state();
    if (!hinst) {
        if (!IS_INTRESOURCE(lpszIcon)) {
            return HICON{};
        }
        auto id = static_cast<int>(reinterpret_cast<std::uintptr_t>(lpszIcon));
        if (id < 32512 || id > 32516) {
            return HICON{};
        }
        WORD& slot = s.stock_icons[static_cast<std::size_t>(id - 32512)];
        // Drawn on the first request, and again if the slot no longer names an icon. A failed
        // entry stores 0, so the next call retries.
        if (!icon_of(slot)) {
            slot = make_stock_icon(id);
        }
        return HICON{slot};
    }
    if (!lpszIcon) {
        return HICON{};
    }
    auto key = std::make_pair(hinst.value(), corvane::kernel::resource_key(lpszIcon));
    // A cached handle counts only while it still names an icon; otherwise the resource is loaded
    // again and the entry overwritten.
    if (auto it = s.loaded_icons.find(key); it != s.loaded_icons.end() && icon_of(it->second)) {
        return HICON{it->second};
    }
    const std::vector<std::uint8_t> directory =
        corvane::kernel::read_resource(hinst, lpszIcon, RT_GROUP_ICON);
    std::string why;
    auto group = parse_icon_group(directory, &why);
    if (!group) {
        // Empty data is a plain failure to load; only data that is present but cannot be parsed is
        // traced.
        if (!directory.empty()) {
            corvane::kernel::trace_refused("LoadIcon", hinst, lpszIcon, RT_GROUP_ICON, why);
        }
        return HICON{};
    }
    // The group holds no pixels, only entries; the chosen one's id names the RT_ICON resource to
    // decode.
    const IconDirEntry& entry = (*group)[best_icon(*group)];
    const std::vector<std::uint8_t> bits =
        corvane::kernel::read_resource(hinst, MAKEINTRESOURCE(entry.id), RT_ICON);
    auto image = decode_icon(bits, &why);
    if (!image) {
        if (!bits.empty()) {
            corvane::kernel::trace_refused("LoadIcon", hinst, MAKEINTRESOURCE(entry.id), RT_ICON,
                                           why);
        }
        return HICON{};
    }
    // Shared, so that DestroyIcon leaves it alone and the cached handle stays valid.
    IconObject* icon = enter_icon(std::move(image->image), std::move(image->mask), false, true);
    if (!icon) {
        return HICON{};
    }
    s.loaded_icons[key] = icon->handle;
    return HICON{icon->handle};
}

HICON WINAPI CreateIcon(HINSTANCE, int nWidth, int nHeight, BYTE cPlanes, BYTE cBitsPixel,
                        const void FAR* lpvANDbits, const void FAR* lpvXORbits) {
    if (nWidth <= 0 || nHeight <= 0 || nWidth > 256 || nHeight > 256 || cPlanes != 1 ||
        !lpvANDbits || !lpvXORbits || (cBitsPixel != 1 && cBitsPixel != 24 && cBitsPixel != 32)) {
        return HICON{};
    }
    // Both parts go through CreateBitmap's layouts.
    HBITMAP mask_bm = CreateBitmap(nWidth, nHeight, 1, 1, lpvANDbits);
    HBITMAP image_bm = CreateBitmap(nWidth, nHeight, 1, cBitsPixel, lpvXORbits);
    const Surface* mask = bitmap_surface(mask_bm);
    const Surface* image = bitmap_surface(image_bm);
    IconObject* icon = nullptr;
    // If either bitmap failed, icon stays null and control still reaches both DeleteObject calls.
    if (mask && image) {
        std::vector<std::uint8_t> keep(static_cast<std::size_t>(nWidth * nHeight));
        for (int y = 0; y < nHeight; ++y) {
            for (int x = 0; x < nWidth; ++x) {
                keep[static_cast<std::size_t>(y * nWidth + x)] = mask->pixel(x, y) ? 1 : 0;
            }
        }
        // The surface is passed by value, so the icon has its own before the bitmap is deleted.
        // Being neither stock nor shared, it is freed by DestroyIcon.
        icon = enter_icon(*image, std::move(keep), false, false);
    }
    DeleteObject(mask_bm);
    DeleteObject(image_bm);
    return icon ? HICON{icon->handle} : HICON{};
}

namespace corvane::gdi {

std::optional<IconImage> icon_image(HICON hicon) {
    const IconObject* icon = icon_of(hicon.value());
    if (!icon) {
        return std::nullopt;
    }
    return IconImage{icon->image, icon->mask};
}

} // namespace corvane::gdi

BOOL WINAPI DestroyIcon(HICON hicon) {
    IconObject* icon = icon_of(hicon.value());
    if (!icon) {
        return FALSE;
    }
    // Stock and shared icons report success but stay alive, because LoadIcon goes on handing out
    // the same handle.
    if (!icon->stock && !icon->shared) {
        destroy_object(icon);
    }
    return TRUE;
}

BOOL WINAPI DrawIcon(HDC hdc, int x, int y, HICON hicon) {
    Dc* dc = dc_of(hdc);
    IconObject* icon = icon_of(hicon.value());
    if (!dc || !icon) {
        return FALSE;
    }
    int w = icon->image.width(), h = icon->image.height();
    int ox = dc->sx(x), oy = dc->sy(y);
    const RECT box{ox, oy, ox + w, oy + h};
    std::uint64_t written = 0;
    const bool mono = dc->mono;
    for_each_clipped(dc->clip(), box, [&](const RECT& r) {
        const int n = r.right - r.left;
        for (int py = r.top; py < r.bottom; ++py) {
            const int j = py - oy;
            std::uint32_t* d = dc->surface->row(py) + r.left;
            const std::uint32_t* image = icon->image.row(j) + (r.left - ox);
            // The mask index counts from the icon's corner, not the clip's: for a 32-wide icon at
            // ox 100, row 2 of a clip starting at x 110 begins at 2 * 32 + 10 = 74.
            const std::uint8_t* mask =
                icon->mask.data() + static_cast<std::size_t>(j * w + (r.left - ox));
            for (int i = 0; i < n; ++i) {
                const std::uint32_t keep = mask[i] ? 0xFFFFFF : 0;
                // Mask 0 gives the icon's colour. Mask 1 with black leaves the destination, and
                // with white inverts it: 0x123456 becomes 0xEDCBA9.
                d[i] = (d[i] & keep) ^ (mono ? mono_of(image[i]) : image[i]);
            }
        }
        // Counts the whole clipped area, including pixels the mask left unchanged.
        written += static_cast<std::uint64_t>(r.right - r.left) * (r.bottom - r.top);
    });
    count_pixels(written);
    return TRUE;
}
