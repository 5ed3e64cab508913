// What the GDI's own files share: the objects behind the handles, device
// contexts, the layer's state, and the raster entry points. Not for other layers.
//
// Sections:
//   Objects          pens, brushes, fonts, bitmaps, regions, palettes, icons
//   Device contexts  the saved attributes and the DC itself
//   State            every live object and DC, stock objects, counters
//   Raster           painting rectangles, spans and pixels in surface coordinates
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "corvane/gdi/image.h"
#include "corvane/gdi/surface.h"
#include "corvane/kernel/handles.h"
#include "win16/gdi.h"

namespace corvane::gdi::detail {

using kernel::HandleKind;

// ---- Objects ----------------------------------------------------------------

struct Object {
    explicit Object(HandleKind k) : kind(k) {}
    virtual ~Object() = default;
    HandleKind kind;
    WORD handle = 0;
    bool stock = false;
};

struct PenObject : Object {
    PenObject() : Object(HandleKind::Pen) {}
    LOGPEN log{};
};

// 8 x 8 pixels, row by row; a monochrome pattern holds 0 or 0xFFFFFF.
struct Pattern {
    std::array<std::uint32_t, 64> px{};
    bool mono = false;
};

struct BrushObject : Object {
    BrushObject() : Object(HandleKind::Brush) {}
    LOGBRUSH log{};
    Pattern pattern; // BS_PATTERN only
};

class RealFont;

struct FontObject : Object {
    FontObject() : Object(HandleKind::Font) {}
    LOGFONT log{};
    RealFont* real = nullptr; // found by the font mapper on first use; owned by the font cache
};

struct Dc;

struct BitmapObject : Object {
    BitmapObject() : Object(HandleKind::Bitmap) {}
    Surface pixels; // a monochrome bitmap holds only 0 and 0xFFFFFF
    bool mono = false;
    Dc* selected_in = nullptr;
    SIZE dimension{0, 0}; // SetBitmapDimension's size, tenths of a millimetre
};

struct RegionObject : Object {
    RegionObject() : Object(HandleKind::Region) {}
    Region region;
};

struct PaletteObject : Object {
    PaletteObject() : Object(HandleKind::Palette) {}
    std::vector<PALETTEENTRY> entries;
};

struct IconObject : Object {
    IconObject() : Object(HandleKind::Icon) {}
    Surface image;                  // the XOR image
    std::vector<std::uint8_t> mask; // the AND mask, one byte a pixel: 1 keeps the destination
    bool shared = false;            // from LoadIcon: lives until reset_gdi
};

// ---- Device contexts --------------------------------------------------------

struct DcState {
    WORD pen = 0;
    WORD brush = 0;
    WORD font = 0;
    WORD bitmap = 0; // memory DCs only
    WORD palette = 0;
    COLORREF text_color = RGB(0, 0, 0);
    COLORREF bk_color = RGB(255, 255, 255);
    int bk_mode = OPAQUE;
    UINT text_align = TA_LEFT | TA_TOP | TA_NOUPDATECP;
    int rop2 = R2_COPYPEN;
    int stretch_mode = BLACKONWHITE;
    int poly_fill_mode = ALTERNATE;
    int char_extra = 0;
    int break_extra = 0; // SetTextJustification: spread over break_count break characters
    int break_count = 0;
    POINT position{0, 0};
    POINT brush_org{0, 0};
    POINT window_org{0, 0};
    POINT viewport_org{0, 0};
    std::optional<Region> clip; // the DC's own clip region, device coordinates
    int pen_phase = 0;          // where a styled pen is in its dash pattern
};

enum class DcKind { Display, Memory };

// Coordinates are kept within +-2^28 after every translation, so that sums and
// differences of two of them never overflow, whatever a caller passes.
constexpr long long kCoordLimit = 1LL << 28;
inline int clamp_coord(long long v) {
    return static_cast<int>(v < -kCoordLimit ? -kCoordLimit : v > kCoordLimit ? kCoordLimit : v);
}

struct Dc {
    WORD handle = 0;
    DcKind kind = DcKind::Display;
    Surface* surface = nullptr;
    POINT origin{0, 0}; // device (0, 0) in surface pixels
    Region system_clip; // what the window manager lets this DC paint, surface pixels
    bool mono = false;  // a memory DC with a monochrome bitmap selected
    bool created = false; // a display DC or IC of CreateDC or CreateIC: DeleteDC frees it
    DcState st;
    std::vector<DcState> saved;

    // Logical coordinates to surface pixels, held within kCoordLimit.
    int sx(long long x) const {
        return clamp_coord(x - st.window_org.x + st.viewport_org.x + origin.x);
    }
    int sy(long long y) const {
        return clamp_coord(y - st.window_org.y + st.viewport_org.y + origin.y);
    }
    // Logical to device coordinates (the clip region's).
    int dx(long long x) const { return clamp_coord(x - st.window_org.x + st.viewport_org.x); }
    int dy(long long y) const { return clamp_coord(y - st.window_org.y + st.viewport_org.y); }
    // Everything this DC may paint, surface pixels; recomputed when it changes.
    const Region& clip();
    void clip_changed() { clip_valid_ = false; }

private:
    Region clip_;
    bool clip_valid_ = false;
};

// ---- State ------------------------------------------------------------------

struct GdiState {
    std::unordered_set<Object*> objects;
    std::unordered_set<Dc*> dcs;
    std::array<WORD, SYSTEM_FIXED_FONT + 1> stock{};
    bool stock_made = false;
    WORD default_bitmap = 0; // the 1 x 1 monochrome bitmap of new memory DCs
    std::map<std::pair<WORD, std::string>, WORD> loaded_icons;
    // Bitmap resources decoded once, by (module, HRSRC): each LoadBitmap copies
    // the pixels into a new bitmap. Dropped when the module goes.
    std::map<std::pair<WORD, WORD>, DibImage> decoded_bitmaps;
    std::array<WORD, 5> stock_icons{};
    std::uint64_t pixels_written = 0;
};

GdiState& state();
// Makes the stock objects once (after start or reset).
void ensure_stock();
WORD stock_handle(int id);

// Enters a new object into the handle table; null (and the object freed) when full.
template <class T> T* enter(std::unique_ptr<T> object) {
    WORD h = kernel::handle_table().add(object->kind, object.get());
    if (h == 0)
        return nullptr;
    object->handle = h;
    state().objects.insert(object.get());
    return object.release();
}
void destroy_object(Object* object);

template <class T> T* object_of(WORD handle, HandleKind kind) {
    return static_cast<T*>(static_cast<Object*>(kernel::handle_table().lookup(handle, kind)));
}
inline PenObject* pen_of(WORD h) {
    return object_of<PenObject>(h, HandleKind::Pen);
}
inline BrushObject* brush_of(WORD h) {
    return object_of<BrushObject>(h, HandleKind::Brush);
}
inline FontObject* font_of(WORD h) {
    return object_of<FontObject>(h, HandleKind::Font);
}
inline BitmapObject* bitmap_of(WORD h) {
    return object_of<BitmapObject>(h, HandleKind::Bitmap);
}
inline RegionObject* region_of(WORD h) {
    return object_of<RegionObject>(h, HandleKind::Region);
}
inline PaletteObject* palette_of(WORD h) {
    return object_of<PaletteObject>(h, HandleKind::Palette);
}
inline IconObject* icon_of(WORD h) {
    return object_of<IconObject>(h, HandleKind::Icon);
}
inline Dc* dc_of(HDC hdc) {
    return static_cast<Dc*>(kernel::handle_table().lookup(hdc.value(), HandleKind::Dc));
}

// A new DC of either kind, entered into the table; null when the table is full.
Dc* new_dc(DcKind kind);
void destroy_dc(Dc* dc);
// Points the memory DC at the bitmap's pixels.
void attach_bitmap(Dc& dc, BitmapObject* bitmap);

// Colours: a COLORREF as a pixel of this DC (monochrome DCs take black or white
// by brightness). dc_rgb reads a PALETTEINDEX in the DC's palette, plain_rgb in
// the default palette; PALETTERGB is plain RGB.
std::uint32_t device_pixel(const Dc& dc, COLORREF c);
COLORREF dc_rgb(const Dc& dc, COLORREF c);
COLORREF plain_rgb(COLORREF c);
// The twenty reserved colours of the default palette.
const std::array<COLORREF, 20>& default_palette();
std::uint32_t mono_of(std::uint32_t pixel);

// ---- Raster -----------------------------------------------------------------
// Everything here works in surface pixels and clips to the DC's clip region.

// A brush realised for one DC: a repeating 8 x 8 tile aligned to the brush origin,
// with a mask where a hatch in TRANSPARENT mode leaves the background alone.
struct Paint {
    bool none = true; // null brush: paints nothing
    bool solid = false;
    std::array<std::uint32_t, 64> px{};
    std::array<std::uint8_t, 64> mask{}; // 1: paint this pixel
    bool masked = false;
    int org_x = 0; // surface coordinates of the tile's (0, 0)
    int org_y = 0;
};
Paint realise_brush(const Dc& dc, const BrushObject* brush);

// Where the source pixels of a blit come from.
struct Source {
    const Surface* surface = nullptr;
    // Without stretching: source = destination + (dx, dy).
    int dx = 0;
    int dy = 0;
    // Stretching (nearest): source x = x0 + (dest x - dest_left) * w / dest_w, likewise y.
    bool stretch = false;
    int x0 = 0, y0 = 0, w = 0, h = 0; // source rectangle; negative w or h mirrors
    int dest_left = 0, dest_top = 0, dest_w = 0, dest_h = 0;
    enum class Convert { None, MonoToColor, ColorToMono } convert = Convert::None;
    std::uint32_t fg = 0;       // MonoToColor: the colour for 0 (black) pixels
    std::uint32_t bg = 0;       // MonoToColor: the colour for 1 (white) pixels
    std::uint32_t mono_key = 0; // ColorToMono: the source pixel that becomes white
};

// Applies the ternary raster operation (the rop's byte 2) over `area` (surface
// pixels), clipped to the DC. Returns false when the rop needs a source or a
// pattern and none is given.
bool raster_rect(Dc& dc, const RECT& area, std::uint8_t rop, const Paint* paint,
                 const Source* source);
// Fills `area` with one pixel value, clipped to the DC.
void fill_rect(Dc& dc, const RECT& area, std::uint32_t pixel);

// Fast clip test for per-pixel drawing.
class ClipTest {
public:
    explicit ClipTest(Dc& dc)
        : clip_(dc.clip()), bounds_(clip_.bounds()), single_(clip_.rects().size() == 1) {}
    bool operator()(int x, int y) const {
        if (x < bounds_.left || x >= bounds_.right || y < bounds_.top || y >= bounds_.bottom)
            return false;
        return single_ || clip_.contains(x, y);
    }
    const RECT& bounds() const { return bounds_; }
    bool covers(const RECT& r) const; // the whole rectangle is inside the clip
    bool empty() const { return clip_.empty(); }

private:
    const Region& clip_;
    RECT bounds_;
    bool single_;
};

// The binary raster operation of SetROP2 on one pixel.
std::uint32_t apply_rop2(int rop2, std::uint32_t pen, std::uint32_t dest);

inline void count_pixels(std::uint64_t n) {
    state().pixels_written += n;
}

inline bool rect_empty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}
inline RECT intersect_rect(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

// Calls f(r) for each rectangle r of `clip` within `area`, clipped to it and
// not empty. Bands are sorted top down, so only those that can meet the area
// are visited.
template <class F> void for_each_clipped(const Region& clip, const RECT& area, F f) {
    const std::vector<RECT>& rects = clip.rects();
    auto it = std::upper_bound(rects.begin(), rects.end(), area.top,
                               [](int top, const RECT& r) { return top < r.bottom; });
    for (; it != rects.end() && it->top < area.bottom; ++it) {
        const RECT r = intersect_rect(*it, area);
        if (!rect_empty(r))
            f(r);
    }
}
// A logical rectangle in surface pixels, with left <= right and top <= bottom.
RECT surface_rect(const Dc& dc, long long left, long long top, long long right, long long bottom);

// Shapes, shared by the drawing calls and the regions of the same shapes.
// Row y of a box with corners rounded by quarter ellipses of half-axes a and b
// (an ellipse when they are half the box): the pixels [first, second) whose
// centres lie inside; empty outside the box.
std::pair<int, int> round_span(const RECT& box, double a, double b, int y);

// The rings of a PolyPolygon call: n of counts[i] points each, at least two;
// false (and none) for a null array, no rings or a ring of fewer points.
bool polygon_rings(const POINT* points, const int* counts, int n,
                   std::vector<std::vector<POINT>>& rings);

// Closed polygons scanned row by row through pixel centres: a pixel is inside
// when its centre is, by the ALTERNATE or WINDING rule over all the rings.
class PolygonScan {
public:
    PolygonScan(std::vector<std::vector<POINT>> rings, bool winding);
    // The rows that can hold pixels: [top, bottom).
    int top() const { return top_; }
    int bottom() const { return bottom_; }
    // Appends row y's spans, left to right, neither overlapping nor touching.
    void row(int y, std::vector<RECT>& out);
    const std::vector<std::vector<POINT>>& rings() const { return rings_; }

private:
    std::vector<std::vector<POINT>> rings_;
    bool winding_;
    int top_ = 0;
    int bottom_ = 0;
    std::vector<std::pair<double, int>> crossings_;
};

// Fonts, for the text code: the realised font of the DC's selected font.
RealFont& dc_font(Dc& dc);
// Forgets every realised font (reset_gdi).
void reset_fonts();

// Object makers that every path shares (stock objects included): no fault
// injection here, the public calls add it. Each returns 0 when the table is full.
WORD make_pen(const LOGPEN& log);
WORD make_brush(const LOGBRUSH& log, const Pattern* pattern);
WORD make_font(const LOGFONT& log);
// Black, or white for monochrome; null for a size that is not positive or too large.
BitmapObject* make_bitmap(int width, int height, bool mono);
// Largest bitmap side and pixel count the GDI makes.
constexpr int kMaxBitmapSide = 32767;
constexpr long long kMaxBitmapPixels = 16LL * 1024 * 1024;

} // namespace corvane::gdi::detail
