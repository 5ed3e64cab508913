// The GDI's state: every live object and DC, the stock objects, the screen,
// accounting and reset.
#include <cstring>

#include "corvane/gdi/state.h"
#include "internal.h"

namespace corvane::gdi {
namespace detail {

// Keeps the one GdiState that the functions here share, and governs the lifetime of the objects
// and DCs registered in it. The state is built on first use and not deleted. Making a DC first
// makes the stock objects, since a new DC starts with stock handles selected. Destroying an object
// puts stock defaults back into the DCs that held it, and a change of surface, origin or system
// clip is followed by clip_changed(), so that Dc::clip() works the region out again when next
// asked. reset_gdi() destroys DCs before objects, then clears the tables so that the stock is
// remade on demand.
GdiState& state() {
    static GdiState* s = new GdiState;
    return *s;
}

namespace {

// The face is cut to LF_FACESIZE - 1 characters. The structure starts zeroed, so the last byte
// stays 0 and ends the string even when strncpy writes no terminator.
LOGFONT stock_font(int height, int weight, BYTE charset, BYTE pitch_family, const char* face) {
    LOGFONT lf{};
    lf.lfHeight = static_cast<SHORT>(height);
    lf.lfWeight = static_cast<SHORT>(weight);
    lf.lfCharSet = charset;
    lf.lfPitchAndFamily = pitch_family;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// Searches the live objects for the handle, and does nothing if none has it. The flag keeps an
// object out of gdi_counts() and stops attach_bitmap() from giving it an owning DC.
void mark_stock(WORD h) {
    for (Object* o : state().objects) {
        if (o->handle == h) {
            o->stock = true;
        }
    }
}

} // namespace

void ensure_stock() {
    GdiState& s = state();
    if (s.stock_made) {
        return;
    }
    // Set before anything is made, so that a nested call returns at once instead of making the set
    // a second time.
    s.stock_made = true;
    auto brush = [](COLORREF c, UINT style) { return make_brush(LOGBRUSH{style, c, 0}, nullptr); };
    auto pen = [](UINT style, COLORREF c) { return make_pen(LOGPEN{style, {1, 0}, c}); };
    s.stock[WHITE_BRUSH] = brush(RGB(255, 255, 255), BS_SOLID);
    s.stock[LTGRAY_BRUSH] = brush(RGB(192, 192, 192), BS_SOLID);
    s.stock[GRAY_BRUSH] = brush(RGB(128, 128, 128), BS_SOLID);
    s.stock[DKGRAY_BRUSH] = brush(RGB(64, 64, 64), BS_SOLID);
    s.stock[BLACK_BRUSH] = brush(RGB(0, 0, 0), BS_SOLID);
    s.stock[NULL_BRUSH] = brush(0, BS_NULL);
    s.stock[WHITE_PEN] = pen(PS_SOLID, RGB(255, 255, 255));
    s.stock[BLACK_PEN] = pen(PS_SOLID, RGB(0, 0, 0));
    s.stock[NULL_PEN] = pen(PS_NULL, 0);
    s.stock[OEM_FIXED_FONT] =
        make_font(stock_font(12, FW_NORMAL, OEM_CHARSET, FIXED_PITCH | FF_MODERN, "Terminal"));
    s.stock[ANSI_FIXED_FONT] =
        make_font(stock_font(13, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Courier"));
    s.stock[ANSI_VAR_FONT] = make_font(
        stock_font(13, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif"));
    s.stock[SYSTEM_FONT] =
        make_font(stock_font(16, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "System"));
    s.stock[DEVICE_DEFAULT_FONT] =
        make_font(stock_font(16, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "System"));
    s.stock[SYSTEM_FIXED_FONT] =
        make_font(stock_font(15, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Fixedsys"));
    auto palette = std::make_unique<PaletteObject>();
    for (COLORREF c : default_palette()) {
        palette->entries.push_back(PALETTEENTRY{GetRValue(c), GetGValue(c), GetBValue(c), 0});
    }
    // When the palette cannot be entered the slot is left as it was, and the rest of the stock is
    // still made.
    if (PaletteObject* entered = enter(std::move(palette))) {
        s.stock[DEFAULT_PALETTE] = entered->handle;
    }
    if (BitmapObject* bitmap = make_bitmap(1, 1, true)) {
        s.default_bitmap = bitmap->handle;
    }
    // Slots that hold 0 have no object to mark and are passed over.
    for (WORD h : s.stock) {
        if (h) {
            mark_stock(h);
        }
    }
    // The default bitmap lives outside the stock array, so the loop above does not reach it.
    mark_stock(s.default_bitmap);
}

// Makes the stock on demand. An id outside the array gives 0; the test for a negative id comes
// before the cast, which would turn -1 into a huge index.
WORD stock_handle(int id) {
    ensure_stock();
    if (id < 0 || id >= static_cast<int>(state().stock.size())) {
        return 0;
    }
    return state().stock[static_cast<std::size_t>(id)];
}

namespace {

// A DC must never hold a handle that is gone: whatever it had selected of the
// dying object goes back to the stock default.
void forget_in_state(DcState& st, const Object& object) {
    if (object.kind == HandleKind::Pen && st.pen == object.handle) {
        st.pen = stock_handle(BLACK_PEN);
    }
    if (object.kind == HandleKind::Brush && st.brush == object.handle) {
        st.brush = stock_handle(WHITE_BRUSH);
    }
    if (object.kind == HandleKind::Font && st.font == object.handle) {
        st.font = stock_handle(SYSTEM_FONT);
    }
    // Changes the handle alone. The surface, clip and mono flag of a live DC are put right by
    // destroy_object() through attach_bitmap().
    if (object.kind == HandleKind::Bitmap && st.bitmap == object.handle) {
        st.bitmap = state().default_bitmap;
    }
    if (object.kind == HandleKind::Palette && st.palette == object.handle) {
        st.palette = stock_handle(DEFAULT_PALETTE);
    }
}

} // namespace

// Takes the object over and deletes it, so the caller's pointer is dead afterwards.
void destroy_object(Object* object) {
    GdiState& s = state();
    for (Dc* dc : s.dcs) {
        // Saved states are mended as well, or restoring one could bring back a handle that is
        // gone.
        for (DcState& saved : dc->saved) {
            forget_in_state(saved, *object);
        }
        // Must be noted before forget_in_state() replaces st.bitmap. Afterwards nothing would show
        // that dc->surface still points into the dying bitmap's pixels.
        bool had_bitmap = object->kind == HandleKind::Bitmap && dc->st.bitmap == object->handle;
        forget_in_state(dc->st, *object);
        if (had_bitmap) {
            attach_bitmap(*dc, bitmap_of(s.default_bitmap));
        }
    }
    auto& table = kernel::handle_table();
    // The table entry is removed only while it still leads to this very object, so an entry that
    // now belongs to another is left alone.
    if (table.lookup(object->handle, object->kind) == object) {
        table.remove(object->handle, object->kind);
    }
    s.objects.erase(object);
    delete object;
}

// The DC comes back with no bitmap, surface or clip chosen here; the caller supplies them, as
// create_surface_dc() does. With no handle to be had the result is null and the DC is freed.
Dc* new_dc(DcKind kind) {
    ensure_stock();
    auto dc = std::make_unique<Dc>();
    WORD h = kernel::handle_table().add(HandleKind::Dc, dc.get());
    if (h == 0) {
        return nullptr;
    }
    dc->handle = h;
    dc->kind = kind;
    dc->st.pen = stock_handle(BLACK_PEN);
    dc->st.brush = stock_handle(WHITE_BRUSH);
    dc->st.font = stock_handle(SYSTEM_FONT);
    dc->st.palette = stock_handle(DEFAULT_PALETTE);
    state().dcs.insert(dc.get());
    // From here the DC belongs to the state's set, until destroy_dc() erases and deletes it.
    return dc.release();
}

void destroy_dc(Dc* dc) {
    // The bitmap outlives the DC, so its back pointer is cleared, but only if it names this DC.
    if (BitmapObject* bitmap = bitmap_of(dc->st.bitmap); bitmap && bitmap->selected_in == dc) {
        bitmap->selected_in = nullptr;
    }
    auto& table = kernel::handle_table();
    if (table.lookup(dc->handle, HandleKind::Dc) == dc) {
        table.remove(dc->handle, HandleKind::Dc);
    }
    state().dcs.erase(dc);
    delete dc;
}

void attach_bitmap(Dc& dc, BitmapObject* bitmap) {
    if (BitmapObject* old = bitmap_of(dc.st.bitmap); old && old->selected_in == &dc) {
        old->selected_in = nullptr;
    }
    dc.st.bitmap = bitmap ? bitmap->handle : 0;
    // A stock bitmap may be in many DCs at once, so no single one is recorded as its holder.
    if (bitmap && !bitmap->stock) {
        bitmap->selected_in = &dc;
    }
    // Points into the bitmap object itself, so the bitmap must not be deleted while this stands.
    dc.surface = bitmap ? &bitmap->pixels : nullptr;
    dc.mono = bitmap ? bitmap->mono : true;
    dc.system_clip =
        bitmap ? Region(RECT{0, 0, bitmap->pixels.width(), bitmap->pixels.height()}) : Region();
    dc.clip_changed();
}

// Gives the cached region, or builds it as the overlap of the system clip, the surface and the
// DC's own clip. Without a surface it is empty.
const Region& Dc::clip() {
    if (!clip_valid_) {
        clip_ = system_clip;
        if (surface) {
            clip_.intersect(Region(RECT{0, 0, surface->width(), surface->height()}));
        } else {
            clip_.clear();
        }
        if (st.clip) {
            // Works on a copy, as st.clip stays relative to the origin. With origin (100, 50), a
            // clip of (0, 0, 10, 10) becomes (100, 50, 110, 60) on the surface.
            Region own = *st.clip;
            own.offset(origin.x, origin.y);
            clip_.intersect(own);
        }
        clip_valid_ = true;
    }
    return clip_;
}

} // namespace detail

using namespace detail;

Surface::Surface(int width, int height, std::uint32_t fill) {
    resize(width, height, fill);
}

// Replaces the contents; old pixels are not carried over. A negative size counts as 0, and the
// product is taken in size_t so that it cannot overflow int.
void Surface::resize(int width, int height, std::uint32_t fill) {
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    const std::size_t n = static_cast<std::size_t>(width_) * height_;
    if (fill == 0) {
        pixels_ = Pixels(n); // fresh zeroed memory rather than zeroes written
    } else {
        pixels_.assign(n, fill);
    }
}

Surface& screen() {
    static Surface* s = new Surface(640, 480);
    return *s;
}

// The Surface object stays the same, so DCs that point at it remain valid. Their cached clips were
// cut to the old size and must be dropped.
void set_screen_size(int width, int height) {
    screen().resize(width, height);
    for (Dc* dc : state().dcs) {
        dc->clip_changed();
    }
}

HDC create_surface_dc(Surface& surface, POINT origin, const Region& clip) {
    Dc* dc = new_dc(DcKind::Display);
    if (!dc) {
        return HDC{};
    }
    // The surface is kept by address and must outlive the DC.
    dc->surface = &surface;
    dc->origin = origin;
    dc->system_clip = clip;
    dc->clip_changed();
    return HDC{dc->handle};
}

// Moves an existing DC to a new origin and clip. Handles that lead to no DC, or to one of another
// kind, are ignored.
void set_surface_dc_clip(HDC hdc, POINT origin, const Region& clip) {
    Dc* dc = dc_of(hdc);
    if (!dc || dc->kind != DcKind::Display) {
        return;
    }
    dc->origin = origin;
    dc->system_clip = clip;
    dc->clip_changed();
}

void delete_surface_dc(HDC hdc) {
    if (Dc* dc = dc_of(hdc); dc && dc->kind == DcKind::Display) {
        destroy_dc(dc);
    }
}

std::uint64_t pixels_written() {
    return state().pixels_written;
}

GdiCounts gdi_counts() {
    GdiCounts c;
    for (const Object* o : state().objects) {
        if (o->stock) {
            continue;
        }
        switch (o->kind) {
        case HandleKind::Pen:
            ++c.pens;
            break;
        case HandleKind::Brush:
            ++c.brushes;
            break;
        case HandleKind::Font:
            ++c.fonts;
            break;
        case HandleKind::Bitmap:
            ++c.bitmaps;
            break;
        case HandleKind::Region:
            ++c.regions;
            break;
        case HandleKind::Palette:
            ++c.palettes;
            break;
        case HandleKind::Icon:
            ++c.icons;
            break;
        default:
            break;
        }
    }
    // DCs have no stock among them, so the whole set is counted.
    c.dcs = state().dcs.size();
    return c;
}

void reset_gdi() {
    GdiState& s = state();
    // DCs go first: destroy_object() would otherwise select stock handles into them that may
    // already be destroyed. The set's beginning is fetched afresh on each turn because destroying
    // erases from it.
    while (!s.dcs.empty()) {
        destroy_dc(*s.dcs.begin());
    }
    // Stock objects go too: nothing may refer to them once the DCs are gone.
    while (!s.objects.empty()) {
        destroy_object(*s.objects.begin());
    }
    s.stock.fill(0);
    // Lets the next ensure_stock() build the set again.
    s.stock_made = false;
    s.default_bitmap = 0;
    s.loaded_icons.clear();
    s.decoded_bitmaps.clear();
    s.stock_icons.fill(0);
    s.pixels_written = 0;
    // No DC is left whose clip would need refreshing, so the surface is resized directly.
    screen().resize(640, 480);
}

} // namespace corvane::gdi
