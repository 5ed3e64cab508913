// The raster core: span functions for every ternary raster operation, chosen
// once per call, brush realisation, and the clipped rectangle painter that
// every fill and blit ends in.
//
// Sections:
//   Span table       the 256 ternary and 16 binary operations
//   Brushes          realising a brush for one DC
//   Painting         raster_rect and fill_rect
#include <algorithm>
#include <cstring>
#include <utility>

#include "internal.h"

namespace corvane::gdi::detail {

RECT surface_rect(const Dc& dc, long long left, long long top, long long right, long long bottom) {
    RECT r{dc.sx(left), dc.sy(top), dc.sx(right), dc.sy(bottom)};
    if (r.left > r.right) {
        std::swap(r.left, r.right);
    }
    if (r.top > r.bottom) {
        std::swap(r.top, r.bottom);
    }
    return r;
}

bool ClipTest::covers(const RECT& r) const {
    if (single_) {
        return r.left >= bounds_.left && r.right <= bounds_.right && r.top >= bounds_.top &&
               r.bottom <= bounds_.bottom;
    }
    for (const RECT& c : clip_.rects()) {
        if (r.left >= c.left && r.right <= c.right && r.top >= c.top && r.bottom <= c.bottom) {
            return true;
        }
    }
    return false;
}

// ---- Span table -------------------------------------------------------------

namespace {

// One span: n destination pixels, the matching source pixels (or null), and the
// pattern row of 8 starting at `phase`.
using SpanFn = void (*)(std::uint32_t* d, const std::uint32_t* s, const std::uint32_t* pat,
                        int phase, int n);

// The operation's byte is its truth table: bit (P * 4 + S * 2 + D) gives the
// result for pattern, source and destination bits P, S and D. With the code a
// constant, the compiler folds the eight terms into a few bitwise operations.
template <unsigned Code>
constexpr std::uint32_t rop3(std::uint32_t p, std::uint32_t s, std::uint32_t d) {
    std::uint32_t r = 0;
    if constexpr ((Code & 0x01) != 0) {
        r |= ~p & ~s & ~d;
    }
    if constexpr ((Code & 0x02) != 0) {
        r |= ~p & ~s & d;
    }
    if constexpr ((Code & 0x04) != 0) {
        r |= ~p & s & ~d;
    }
    if constexpr ((Code & 0x08) != 0) {
        r |= ~p & s & d;
    }
    if constexpr ((Code & 0x10) != 0) {
        r |= p & ~s & ~d;
    }
    if constexpr ((Code & 0x20) != 0) {
        r |= p & ~s & d;
    }
    if constexpr ((Code & 0x40) != 0) {
        r |= p & s & ~d;
    }
    if constexpr ((Code & 0x80) != 0) {
        r |= p & s & d;
    }
    return r & 0x00FFFFFF;
}

template <unsigned Code>
void span3(std::uint32_t* d, const std::uint32_t* s, const std::uint32_t* pat, int phase, int n) {
    constexpr bool uses_s = (((Code >> 2) ^ Code) & 0x33) != 0;
    constexpr bool uses_p = (((Code >> 4) ^ Code) & 0x0F) != 0;
    if constexpr (uses_p) {
        for (int i = 0; i < n; ++i) {
            d[i] = rop3<Code>(pat[(phase + i) & 7], uses_s ? s[i] : 0, d[i]);
        }
    } else {
        for (int i = 0; i < n; ++i) {
            d[i] = rop3<Code>(0, uses_s ? s[i] : 0, d[i]);
        }
    }
}

template <std::size_t... I>
constexpr std::array<SpanFn, 256> make_table(std::index_sequence<I...>) {
    return {&span3<static_cast<unsigned>(I)>...};
}

constexpr std::array<SpanFn, 256> kSpans = make_table(std::make_index_sequence<256>{});

constexpr bool uses_source(std::uint8_t code) {
    return (((code >> 2) ^ code) & 0x33) != 0;
}
constexpr bool uses_pattern(std::uint8_t code) {
    return (((code >> 4) ^ code) & 0x0F) != 0;
}

} // namespace

std::uint32_t apply_rop2(int rop2, std::uint32_t p, std::uint32_t d) {
    // The code less one is the truth table over (P * 2 + D).
    unsigned t = static_cast<unsigned>(rop2 - 1) & 0x0F;
    std::uint32_t r = 0;
    if (t & 1) {
        r |= ~p & ~d;
    }
    if (t & 2) {
        r |= ~p & d;
    }
    if (t & 4) {
        r |= p & ~d;
    }
    if (t & 8) {
        r |= p & d;
    }
    return r & 0x00FFFFFF;
}

// ---- Brushes ----------------------------------------------------------------

namespace {

// Hatch tiles, one byte a row, most significant bit leftmost.
constexpr std::array<std::array<std::uint8_t, 8>, 6> kHatches = {{
    {0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, // HS_HORIZONTAL
    {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}, // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, // HS_BDIAGONAL
    {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}, // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, // HS_DIAGCROSS
}};

} // namespace

Paint realise_brush(const Dc& dc, const BrushObject* brush) {
    Paint paint;
    paint.org_x = dc.origin.x + dc.st.brush_org.x;
    paint.org_y = dc.origin.y + dc.st.brush_org.y;
    if (!brush || brush->log.lbStyle == BS_NULL) {
        return paint;
    }
    paint.none = false;
    switch (brush->log.lbStyle) {
    case BS_HATCHED: {
        std::uint32_t fg = device_pixel(dc, brush->log.lbColor);
        std::uint32_t bg = device_pixel(dc, dc.st.bk_color);
        const auto& rows =
            kHatches[static_cast<std::size_t>(std::clamp<int>(brush->log.lbHatch, 0, 5))];
        paint.masked = dc.st.bk_mode == TRANSPARENT;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                bool on = (rows[static_cast<std::size_t>(y)] >> (7 - x)) & 1;
                auto i = static_cast<std::size_t>(y * 8 + x);
                paint.px[i] = on ? fg : bg;
                paint.mask[i] = on || !paint.masked;
            }
        }
        break;
    }
    case BS_PATTERN:
    case BS_DIBPATTERN: {
        const Pattern& pat = brush->pattern;
        std::uint32_t fg = device_pixel(dc, dc.st.text_color);
        std::uint32_t bg = device_pixel(dc, dc.st.bk_color);
        for (std::size_t i = 0; i < 64; ++i) {
            std::uint32_t p = pat.px[i];
            if (pat.mono && !dc.mono) {
                p = p ? bg : fg;
            } else if (!pat.mono && dc.mono) {
                p = mono_of(p);
            }
            paint.px[i] = p;
        }
        break;
    }
    default: {
        paint.solid = true;
        paint.px.fill(device_pixel(dc, brush->log.lbColor));
        break;
    }
    }
    return paint;
}

// ---- Painting ---------------------------------------------------------------

namespace {

// Fills `tmp` with the n source pixels that destination row y, columns x..x+n-1 reads.
void source_row(const Source& src, int x, int y, int n, std::uint32_t* tmp) {
    const Surface& s = *src.surface;
    if (src.stretch) {
        int sy = src.y0 +
                 static_cast<int>((static_cast<long long>(y - src.dest_top) * src.h) / src.dest_h);
        if (src.h < 0) {
            sy -= 1;
        }
        const std::uint32_t* row = s.row(std::clamp(sy, 0, s.height() - 1));
        for (int i = 0; i < n; ++i) {
            int sx =
                src.x0 + static_cast<int>((static_cast<long long>(x + i - src.dest_left) * src.w) /
                                          src.dest_w);
            if (src.w < 0) {
                sx -= 1;
            }
            tmp[i] = row[std::clamp(sx, 0, s.width() - 1)];
        }
    } else {
        std::memcpy(tmp, s.row(y + src.dy) + x + src.dx, static_cast<std::size_t>(n) * 4);
    }
    switch (src.convert) {
    case Source::Convert::MonoToColor:
        for (int i = 0; i < n; ++i) {
            tmp[i] = tmp[i] ? src.bg : src.fg;
        }
        break;
    case Source::Convert::ColorToMono:
        for (int i = 0; i < n; ++i) {
            tmp[i] = tmp[i] == src.mono_key ? 0xFFFFFF : 0;
        }
        break;
    case Source::Convert::None:
        break;
    }
}

// The destination pixels whose source lies inside the source surface.
RECT source_limit(const Source& src) {
    if (src.stretch) {
        return RECT{src.dest_left, src.dest_top, src.dest_left + src.dest_w,
                    src.dest_top + src.dest_h};
    }
    return RECT{-src.dx, -src.dy, src.surface->width() - src.dx, src.surface->height() - src.dy};
}

} // namespace

namespace {

// Sixteen bytes of pixels, stored through memcpy: a span may start at any
// pixel, and an unaligned store is what every compiler makes of it.
using Pixels4 = std::uint32_t __attribute__((vector_size(16)));

inline void store4(std::uint32_t* d, const Pixels4& v) {
    std::memcpy(d, &v, sizeof v);
}

// One span of one value, by stores only. Long spans use the string store
// instruction where there is one: it writes whole cache lines without first
// reading them, as memset does; shorter ones take 64 bytes a step.
void fill_span(std::uint32_t* d, std::size_t n, std::uint32_t pixel) {
#if defined(__x86_64__)
    if (n >= 4096) {
        asm volatile("rep stosl" : "+D"(d), "+c"(n) : "a"(pixel) : "memory");
        return;
    }
#endif
    const Pixels4 v = {pixel, pixel, pixel, pixel};
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        store4(d + i, v);
        store4(d + i + 4, v);
        store4(d + i + 8, v);
        store4(d + i + 12, v);
    }
    for (; i + 4 <= n; i += 4) {
        store4(d + i, v);
    }
    for (; i < n; ++i) {
        d[i] = pixel;
    }
}

} // namespace

void fill_rect(Dc& dc, const RECT& area, std::uint32_t pixel) {
    Surface& s = *dc.surface;
    for_each_clipped(dc.clip(), area, [&](const RECT& r) {
        auto w = static_cast<std::size_t>(r.right - r.left);
        auto h = static_cast<std::size_t>(r.bottom - r.top);
        std::uint32_t* d = s.row(r.top) + r.left;
        const auto stride = static_cast<std::size_t>(s.width());
        if (w == stride) { // whole rows lie end to end: one span
            fill_span(d, w * h, pixel);
        } else if (w == 1) { // a vertical line or the side of a frame: one store a row
            for (std::size_t y = 0; y < h; ++y, d += stride) {
                *d = pixel;
            }
        } else if (w < 4) {
            for (std::size_t y = 0; y < h; ++y, d += stride) {
                for (std::size_t x = 0; x < w; ++x) {
                    d[x] = pixel;
                }
            }
        } else {
            for (std::size_t y = 0; y < h; ++y, d += stride) {
                fill_span(d, w, pixel);
            }
        }
        count_pixels(w * h);
    });
}

bool raster_rect(Dc& dc, const RECT& area, std::uint8_t rop, const Paint* paint,
                 const Source* source) {
    bool need_s = uses_source(rop);
    bool need_p = uses_pattern(rop);
    if (need_s && (!source || !source->surface || source->surface->width() == 0)) {
        return false;
    }
    if (need_p && (!paint || paint->none)) {
        return need_s ? false : true; // a null brush paints nothing
    }
    if (rect_empty(area) || !dc.surface) {
        return true;
    }

    RECT limit = area;
    if (need_s) {
        limit = intersect_rect(limit, source_limit(*source));
    }
    if (rect_empty(limit)) {
        return true;
    }

    if (rop == 0x00 || rop == 0xFF) {
        fill_rect(dc, limit, rop ? 0xFFFFFF : 0);
        return true;
    }
    if (rop == 0xF0 && paint->solid && !paint->masked) {
        fill_rect(dc, limit, paint->px[0]);
        return true;
    }

    // A source on the destination surface is read from a copy, so that
    // overlapping rectangles and several clip rectangles see the original pixels.
    Source copy;
    Surface snapshot;
    const Source* src = source;
    if (need_s && source->surface == dc.surface) {
        const Surface& s = *source->surface;
        snapshot = s;
        copy = *source;
        copy.surface = &snapshot;
        src = &copy;
    }
    bool plain_copy =
        rop == 0xCC && need_s && !src->stretch && src->convert == Source::Convert::None;
    SpanFn span = kSpans[rop];
    std::vector<std::uint32_t> tmp;
    static const std::array<std::uint32_t, 8> kNoPattern{};

    for_each_clipped(dc.clip(), limit, [&](const RECT& r) {
        int n = r.right - r.left;
        tmp.resize(static_cast<std::size_t>(n));
        for (int y = r.top; y < r.bottom; ++y) {
            std::uint32_t* d = dc.surface->row(y) + r.left;
            if (plain_copy) {
                std::memcpy(d, src->surface->row(y + src->dy) + r.left + src->dx,
                            static_cast<std::size_t>(n) * 4);
                continue;
            }
            const std::uint32_t* s = nullptr;
            if (need_s) {
                source_row(*src, r.left, y, n, tmp.data());
                s = tmp.data();
            }
            const std::uint32_t* pat = kNoPattern.data();
            int phase = 0;
            if (need_p) {
                pat = paint->px.data() + ((y - paint->org_y) & 7) * 8;
                phase = (r.left - paint->org_x) & 7;
            }
            if (need_p && paint->masked) {
                const std::uint8_t* mask = paint->mask.data() + ((y - paint->org_y) & 7) * 8;
                for (int i = 0; i < n; ++i) {
                    if (mask[(phase + i) & 7]) {
                        span(d + i, s ? s + i : nullptr, pat, (phase + i) & 7, 1);
                    }
                }
            } else {
                span(d, s, pat, phase, n);
            }
        }
        count_pixels(static_cast<std::uint64_t>(n) * static_cast<std::uint64_t>(r.bottom - r.top));
    });
    return true;
}

} // namespace corvane::gdi::detail
