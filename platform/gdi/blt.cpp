// Bitmaps and blits: CreateBitmap and its kin, bitmap bits, BitBlt, StretchBlt.
#include <algorithm>
#include <cstring>
#include <utility>

#include "corvane/gdi/image.h"
#include "internal.h"

using namespace corvane::gdi;
using namespace corvane::gdi::detail;

namespace {

int mono_stride(int width) {
    return (width + 15) / 16 * 2;
}

// Sets the bitmap's pixels from bits in CreateBitmap's layout; false for a depth
// that has no such layout here.
bool load_bits(BitmapObject& b, int bits_per_pixel, const std::uint8_t* bits, std::size_t size) {
    Surface& s = b.pixels;
    int w = s.width(), h = s.height();
    if (bits_per_pixel == 1) {
        auto stride = static_cast<std::size_t>(mono_stride(w));
        for (int y = 0; y < h && (y + 1) * stride <= size; ++y) {
            const std::uint8_t* row = bits + y * stride;
            for (int x = 0; x < w; ++x) {
                bool white = (row[x / 8] >> (7 - x % 8)) & 1;
                std::uint32_t p = white ? 0xFFFFFF : 0;
                s.row(y)[x] = p;
            }
        }
        return true;
    }
    if (bits_per_pixel != 24 && bits_per_pixel != 32) {
        return false;
    }
    int bpp = bits_per_pixel / 8;
    auto stride = static_cast<std::size_t>((w * bpp + 1) / 2 * 2);
    for (int y = 0; y < h && (y + 1) * stride <= size; ++y) {
        const std::uint8_t* row = bits + y * stride;
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = row + x * bpp;
            std::uint32_t px = (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
            s.row(y)[x] = b.mono ? mono_of(px) : px;
        }
    }
    return true;
}

std::size_t bits_size(const BitmapObject& b) {
    int w = b.pixels.width(), h = b.pixels.height();
    return static_cast<std::size_t>(b.mono ? mono_stride(w) : w * 4) * static_cast<std::size_t>(h);
}

} // namespace

HBITMAP WINAPI CreateBitmap(int nWidth, int nHeight, UINT cPlanes, UINT cBitsPerPel,
                            const void FAR* lpvBits) {
    if (nWidth < 0 || nHeight < 0 || cPlanes != 1) {
        return HBITMAP{};
    }
    bool mono = cBitsPerPel == 1 || nWidth == 0 || nHeight == 0;
    if (lpvBits && !mono && cBitsPerPel != 24 && cBitsPerPel != 32) {
        return HBITMAP{};
    }
    BitmapObject* b = make_bitmap(std::max(nWidth, 1), std::max(nHeight, 1), mono);
    if (!b) {
        return HBITMAP{};
    }
    if (lpvBits && nWidth > 0 && nHeight > 0) {
        int depth = static_cast<int>(cBitsPerPel);
        int bpp = depth / 8;
        std::size_t size = depth == 1
                               ? static_cast<std::size_t>(mono_stride(nWidth)) * nHeight
                               : static_cast<std::size_t>((nWidth * bpp + 1) / 2 * 2) * nHeight;
        load_bits(*b, depth, static_cast<const std::uint8_t*>(lpvBits), size);
    }
    return HBITMAP{b->handle};
}

HBITMAP WINAPI CreateBitmapIndirect(const BITMAP FAR* lpbm) {
    if (!lpbm) {
        return HBITMAP{};
    }
    return CreateBitmap(lpbm->bmWidth, lpbm->bmHeight, lpbm->bmPlanes, lpbm->bmBitsPixel, nullptr);
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int nWidth, int nHeight) {
    Dc* dc = dc_of(hdc);
    if (!dc || nWidth < 0 || nHeight < 0) {
        return HBITMAP{};
    }
    bool mono = dc->mono || nWidth == 0 || nHeight == 0;
    BitmapObject* b = make_bitmap(std::max(nWidth, 1), std::max(nHeight, 1), mono);
    return b ? HBITMAP{b->handle} : HBITMAP{};
}

LONG WINAPI GetBitmapBits(HBITMAP hbm, LONG cbBuffer, void FAR* lpvBits) {
    BitmapObject* b = bitmap_of(hbm.value());
    if (!b || !lpvBits || cbBuffer <= 0) {
        return 0;
    }
    const Surface& s = b->pixels;
    int w = s.width(), h = s.height();
    std::vector<std::uint8_t> out(bits_size(*b), 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = s.pixel(x, y);
            if (b->mono) {
                if (p) {
                    out[static_cast<std::size_t>(y * mono_stride(w) + x / 8)] |=
                        static_cast<std::uint8_t>(0x80 >> (x % 8));
                }
            } else {
                std::uint8_t* q = &out[static_cast<std::size_t>((y * w + x) * 4)];
                q[0] = static_cast<std::uint8_t>(p);
                q[1] = static_cast<std::uint8_t>(p >> 8);
                q[2] = static_cast<std::uint8_t>(p >> 16);
            }
        }
    }
    auto n = std::min<std::size_t>(out.size(), static_cast<std::size_t>(cbBuffer));
    std::memcpy(lpvBits, out.data(), n);
    return static_cast<LONG>(n);
}

LONG WINAPI SetBitmapBits(HBITMAP hbm, DWORD cBits, const void FAR* lpvBits) {
    BitmapObject* b = bitmap_of(hbm.value());
    if (!b || !lpvBits) {
        return 0;
    }
    auto n = std::min<std::size_t>(bits_size(*b), cBits);
    load_bits(*b, b->mono ? 1 : 32, static_cast<const std::uint8_t*>(lpvBits), n);
    return static_cast<LONG>(n);
}

namespace {

DWORD pack_size(SIZE size) {
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy)));
}

} // namespace

DWORD WINAPI SetBitmapDimension(HBITMAP hbm, int nWidth, int nHeight) {
    SIZE old{};
    return SetBitmapDimensionEx(hbm, nWidth, nHeight, &old) ? pack_size(old) : 0;
}

DWORD WINAPI GetBitmapDimension(HBITMAP hbm) {
    SIZE size{};
    return GetBitmapDimensionEx(hbm, &size) ? pack_size(size) : 0;
}

BOOL WINAPI SetBitmapDimensionEx(HBITMAP hbm, int nX, int nY, SIZE FAR* lpSize) {
    BitmapObject* b = bitmap_of(hbm.value());
    if (!b) {
        return FALSE;
    }
    const SIZE old = std::exchange(b->dimension, SIZE{nX, nY});
    if (lpSize) {
        *lpSize = old;
    }
    return TRUE;
}

BOOL WINAPI GetBitmapDimensionEx(HBITMAP hbm, SIZE FAR* lpSize) {
    BitmapObject* b = bitmap_of(hbm.value());
    if (!b || !lpSize) {
        return FALSE;
    }
    *lpSize = b->dimension;
    return TRUE;
}

namespace {

bool rop_uses_source(DWORD rop) {
    auto code = static_cast<std::uint8_t>(rop >> 16);
    return (((code >> 2) ^ code) & 0x33) != 0;
}

void set_conversion(Source& src, const Dc& from, const Dc& to) {
    if (from.mono && !to.mono) {
        src.convert = Source::Convert::MonoToColor;
        src.fg = device_pixel(to, to.st.text_color);
        src.bg = device_pixel(to, to.st.bk_color);
    } else if (!from.mono && to.mono) {
        src.convert = Source::Convert::ColorToMono;
        src.mono_key = pixel_from_colorref(dc_rgb(from, from.st.bk_color));
    }
}

} // namespace

BOOL WINAPI BitBlt(HDC hdcDest, int nXDest, int nYDest, int nWidth, int nHeight, HDC hdcSrc,
                   int nXSrc, int nYSrc, DWORD dwRop) {
    Dc* dst = dc_of(hdcDest);
    if (!dst) {
        return FALSE;
    }
    bool need_src = rop_uses_source(dwRop);
    Dc* from = need_src ? dc_of(hdcSrc) : nullptr;
    if (need_src && (!from || !from->surface)) {
        return FALSE;
    }
    if (nWidth <= 0 || nHeight <= 0) {
        return TRUE;
    }
    RECT area{dst->sx(nXDest), dst->sy(nYDest), dst->sx(static_cast<long long>(nXDest) + nWidth),
              dst->sy(static_cast<long long>(nYDest) + nHeight)};
    Source src;
    if (from) {
        src.surface = from->surface;
        src.dx = from->sx(nXSrc) - area.left;
        src.dy = from->sy(nYSrc) - area.top;
        set_conversion(src, *from, *dst);
    }
    Paint paint = realise_brush(*dst, brush_of(dst->st.brush));
    return raster_rect(*dst, area, static_cast<std::uint8_t>(dwRop >> 16), &paint,
                       from ? &src : nullptr);
}

BOOL WINAPI StretchBlt(HDC hdcDest, int nXOriginDest, int nYOriginDest, int nWidthDest,
                       int nHeightDest, HDC hdcSrc, int nXOriginSrc, int nYOriginSrc, int nWidthSrc,
                       int nHeightSrc, DWORD dwRop) {
    if (nWidthDest == nWidthSrc && nHeightDest == nHeightSrc && nWidthDest > 0 && nHeightDest > 0) {
        return BitBlt(hdcDest, nXOriginDest, nYOriginDest, nWidthDest, nHeightDest, hdcSrc,
                      nXOriginSrc, nYOriginSrc, dwRop);
    }
    Dc* dst = dc_of(hdcDest);
    if (!dst) {
        return FALSE;
    }
    bool need_src = rop_uses_source(dwRop);
    Dc* from = need_src ? dc_of(hdcSrc) : nullptr;
    if (need_src && (!from || !from->surface)) {
        return FALSE;
    }
    if (nWidthDest == 0 || nHeightDest == 0 || (need_src && (nWidthSrc == 0 || nHeightSrc == 0))) {
        return TRUE;
    }
    RECT area = surface_rect(*dst, nXOriginDest, nYOriginDest,
                             static_cast<long long>(nXOriginDest) + nWidthDest,
                             static_cast<long long>(nYOriginDest) + nHeightDest);
    Source src;
    if (from) {
        // Mirrored when exactly one of the two rectangles runs backwards on an axis.
        bool flip_x = (nWidthDest < 0) != (nWidthSrc < 0);
        bool flip_y = (nHeightDest < 0) != (nHeightSrc < 0);
        long long xs = nXOriginSrc, ys = nYOriginSrc;
        int sl = from->sx(std::min(xs, xs + nWidthSrc));
        int st = from->sy(std::min(ys, ys + nHeightSrc));
        int sw = clamp_coord(std::llabs(static_cast<long long>(nWidthSrc)));
        int sh = clamp_coord(std::llabs(static_cast<long long>(nHeightSrc)));
        src.surface = from->surface;
        src.stretch = true;
        src.x0 = flip_x ? sl + sw : sl;
        src.y0 = flip_y ? st + sh : st;
        src.w = flip_x ? -sw : sw;
        src.h = flip_y ? -sh : sh;
        src.dest_left = area.left;
        src.dest_top = area.top;
        src.dest_w = area.right - area.left;
        src.dest_h = area.bottom - area.top;
        set_conversion(src, *from, *dst);
    }
    Paint paint = realise_brush(*dst, brush_of(dst->st.brush));
    return raster_rect(*dst, area, static_cast<std::uint8_t>(dwRop >> 16), &paint,
                       from ? &src : nullptr);
}

namespace corvane::gdi {

const Surface* bitmap_surface(HBITMAP bitmap) {
    BitmapObject* b = bitmap_of(bitmap.value());
    return b ? &b->pixels : nullptr;
}

bool bitmap_is_mono(HBITMAP bitmap) {
    BitmapObject* b = bitmap_of(bitmap.value());
    return b && b->mono;
}

} // namespace corvane::gdi
