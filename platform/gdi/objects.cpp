// GDI objects: stock objects, pens, brushes, fonts, SelectObject, DeleteObject,
// GetObject, and the colour helpers every drawing call uses.
//
// Sections:
//   Colours          COLORREF to device pixels, the default palette
//   Makers           make_pen, make_brush, make_font, make_bitmap
//   Creation         the classic Create* calls
//   Selection        SelectObject, DeleteObject, GetObject
#include <algorithm>
#include <cstring>

#include "corvane/gdi/image.h"
#include "corvane/kernel/faults.h"
#include "internal.h"
#include "win16/kernel.h"

namespace corvane::gdi::detail {

// ---- Colours ----------------------------------------------------------------

namespace {

// The order matters beyond lookup by index: EnumObjects leaves out positions 8 to 11 by number, so
// the four extra colours must stay in the middle, with eight colours on either side.
constexpr std::array<COLORREF, 20> kDefaultPalette = {
    RGB(0, 0, 0),       RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),
    RGB(0, 0, 128),     RGB(128, 0, 128),   RGB(0, 128, 128),   RGB(192, 192, 192),
    RGB(192, 220, 192), RGB(166, 202, 240), RGB(255, 251, 240), RGB(160, 160, 164),
    RGB(128, 128, 128), RGB(255, 0, 0),     RGB(0, 255, 0),     RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(255, 255, 255),
};

} // namespace

const std::array<COLORREF, 20>& default_palette() {
    return kDefaultPalette;
}

// A high byte of 1 marks a palette index held in the low 16 bits, so 0x01000009 gives RGB(166,
// 202, 240); an index of 20 or more falls back to entry 0, black. With another high byte the value
// is taken as plain RGB and that byte is dropped.
COLORREF plain_rgb(COLORREF c) {
    if ((c >> 24) == 0x01) {
        std::size_t index = c & 0xFFFF;
        return index < kDefaultPalette.size() ? kDefaultPalette[index] : kDefaultPalette[0];
    }
    return c & 0x00FFFFFF;
}

std::uint32_t mono_of(std::uint32_t p) {
    unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    // The weights add up to 100, so comparing with 128 * 100 tests for half brightness without
    // division. Pure green scores 255 * 59 = 15045 and becomes white; pure red scores 7650 and
    // becomes black; grey 128 lands exactly on 12800 and is white.
    return r * 30 + g * 59 + b * 11 >= 128 * 100 ? 0xFFFFFF : 0;
}

COLORREF dc_rgb(const Dc& dc, COLORREF c) {
    const PaletteObject* palette = palette_of(dc.st.palette);
    // Only a palette index needs the DC's palette. Plain colours, and indexes in a DC whose
    // palette handle finds no palette object, are resolved by plain_rgb.
    if ((c >> 24) != 0x01 || !palette) {
        return plain_rgb(c);
    }
    // An index past the palette's end takes its first entry.
    std::size_t index = c & 0xFFFF;
    const PALETTEENTRY& e = palette->entries[index < palette->entries.size() ? index : 0];
    return RGB(e.peRed, e.peGreen, e.peBlue);
}

std::uint32_t device_pixel(const Dc& dc, COLORREF c) {
    // The palette index is resolved first, then red and blue change places, and only then is
    // brightness tested, because mono_of expects red in bits 16 to 23 as surface pixels have it.
    std::uint32_t p = pixel_from_colorref(dc_rgb(dc, c));
    return dc.mono ? mono_of(p) : p;
}

// ---- Makers -----------------------------------------------------------------

WORD make_pen(const LOGPEN& log) {
    auto pen = std::make_unique<PenObject>();
    pen->log = log;
    PenObject* p = enter(std::move(pen));
    // The handle is assigned inside enter, so it is read from the pointer that comes back; the
    // unique_ptr has been moved from by then.
    return p ? p->handle : 0;
}

WORD make_brush(const LOGBRUSH& log, const Pattern* pattern) {
    auto brush = std::make_unique<BrushObject>();
    brush->log = log;
    // The pattern is copied into the brush, so the caller's may be a local. Without one the tile
    // stays zeroed.
    if (pattern) {
        brush->pattern = *pattern;
    }
    BrushObject* b = enter(std::move(brush));
    return b ? b->handle : 0;
}

WORD make_font(const LOGFONT& log) {
    auto font = std::make_unique<FontObject>();
    font->log = log;
    // The caller's LOGFONT may fill the whole name array without a terminator; ending it here lets
    // later readers treat the name as a C string.
    font->log.lfFaceName[LF_FACESIZE - 1] = 0;
    FontObject* f = enter(std::move(font));
    return f ? f->handle : 0;
}

BitmapObject* make_bitmap(int width, int height, bool mono) {
    // Both limits are inclusive: 4096 x 4096 is exactly kMaxBitmapPixels and passes, while 4097 x
    // 4096 is refused although each side is well within range.
    if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide ||
        static_cast<long long>(width) * height > kMaxBitmapPixels) {
        return nullptr;
    }
    auto bitmap = std::make_unique<BitmapObject>();
    bitmap->pixels.resize(width, height, 0);
    bitmap->mono = mono;
    return enter(std::move(bitmap));
}

namespace {

// Copies an 8 x 8 tile out of the bitmap, so the brush doesn't depend on the bitmap's later
// contents or lifetime. A smaller bitmap repeats: with a width of 3 the columns read 0 1 2 0 1 2 0
// 1. Of a larger one only the top left corner is used.
Pattern pattern_from(const BitmapObject& bitmap) {
    Pattern p;
    p.mono = bitmap.mono;
    const Surface& s = bitmap.pixels;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            p.px[static_cast<std::size_t>(y * 8 + x)] = s.pixel(x % s.width(), y % s.height());
        }
    }
    return p;
}

std::optional<Pattern> pattern_from_packed_dib(HGLOBAL mem) {
    auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(mem));
    if (!bytes) {
        return std::nullopt;
    }
    auto image = decode_dib(std::span<const std::uint8_t>(bytes, GlobalSize(mem)));
    // The decoded image owns its pixels, so the block can be unlocked before the result is tested,
    // which keeps lock and unlock paired on the failure path too.
    GlobalUnlock(mem);
    if (!image) {
        return std::nullopt;
    }
    // The mono flag stays false even for a black and white DIB, so its own colours are kept.
    Pattern p;
    const Surface& s = image->pixels;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            p.px[static_cast<std::size_t>(y * 8 + x)] = s.pixel(x % s.width(), y % s.height());
        }
    }
    return p;
}

} // namespace
} // namespace corvane::gdi::detail

using namespace corvane::gdi;
using namespace corvane::gdi::detail;

// ---- Creation ---------------------------------------------------------------

HGDIOBJ WINAPI GetStockObject(int fnObject) {
    return HGDIOBJ{stock_handle(fnObject)};
}

HPEN WINAPI CreatePen(int fnPenStyle, int nWidth, COLORREF crColor) {
    if (fnPenStyle < PS_SOLID || fnPenStyle > PS_INSIDEFRAME) {
        return HPEN{};
    }
    // A negative width is stored as 0. Only the x part of a pen's width is meaningful, so y is set
    // to 0.
    LOGPEN log{static_cast<UINT>(fnPenStyle), {std::max(nWidth, 0), 0}, crColor};
    return HPEN{make_pen(log)};
}

HPEN WINAPI CreatePenIndirect(const LOGPEN FAR* lplgpn) {
    if (!lplgpn) {
        return HPEN{};
    }
    // Passing through CreatePen applies the same style check and width clamp to both calls.
    return CreatePen(lplgpn->lopnStyle, lplgpn->lopnWidth.x, lplgpn->lopnColor);
}

HBRUSH WINAPI CreateSolidBrush(COLORREF crColor) {
    return HBRUSH{make_brush(LOGBRUSH{BS_SOLID, crColor, 0}, nullptr)};
}

HBRUSH WINAPI CreateHatchBrush(int fnStyle, COLORREF crColor) {
    if (fnStyle < HS_HORIZONTAL || fnStyle > HS_DIAGCROSS) {
        return HBRUSH{};
    }
    return HBRUSH{make_brush(LOGBRUSH{BS_HATCHED, crColor, static_cast<SHORT>(fnStyle)}, nullptr)};
}

HBRUSH WINAPI CreatePatternBrush(HBITMAP hbmp) {
    BitmapObject* bitmap = bitmap_of(hbmp.value());
    if (!bitmap) {
        return HBRUSH{};
    }
    Pattern pattern = pattern_from(*bitmap);
    // The bitmap's handle is kept in lbHatch for GetObject to report; the tile itself comes from
    // the copied pattern.
    return HBRUSH{make_brush(LOGBRUSH{BS_PATTERN, 0, static_cast<SHORT>(hbmp.value())}, &pattern)};
}

HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH FAR* lplb) {
    if (!lplb) {
        return HBRUSH{};
    }
    switch (lplb->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(lplb->lbColor);
    case BS_NULL:
        // Colour and hatch are stored as 0, whatever the caller's structure holds in them.
        return HBRUSH{make_brush(LOGBRUSH{BS_NULL, 0, 0}, nullptr)};
    case BS_HATCHED:
        return CreateHatchBrush(lplb->lbHatch, lplb->lbColor);
    case BS_PATTERN:
        // For a pattern, lbHatch carries a handle in a signed field. The cast to WORD restores it:
        // handle 0x9000 is stored as -28672 and comes back as 0x9000.
        return CreatePatternBrush(HBITMAP{static_cast<WORD>(lplb->lbHatch)});
    // Here lbHatch is a global memory handle holding a packed DIB. The brush keeps the caller's
    // LOGBRUSH as given, next to the tile decoded from the block.
    case BS_DIBPATTERN: {
        auto pattern = pattern_from_packed_dib(HGLOBAL{static_cast<WORD>(lplb->lbHatch)});
        if (!pattern) {
            return HBRUSH{};
        }
        return HBRUSH{make_brush(*lplb, &*pattern)};
    }
    default:
        return HBRUSH{};
    }
}

HBRUSH WINAPI CreateDIBPatternBrush(HGLOBAL hglbDIBPacked, UINT fnColorSpec) {
    // The arguments are packed into a LOGBRUSH so that the BS_DIBPATTERN case above does the
    // decoding for both calls; fnColorSpec is kept in lbColor.
    LOGBRUSH log{BS_DIBPATTERN, fnColorSpec, static_cast<SHORT>(hglbDIBPacked.value())};
    return CreateBrushIndirect(&log);
}

HFONT WINAPI CreateFontIndirect(const LOGFONT FAR* lplf) {
    // The fault point is asked before the null test, so a call with a null pointer reaches it too.
    // CreateFont ends here and shares it.
    if (corvane::kernel::should_fail(corvane::kernel::FaultPoint::CreateFontIndirect) || !lplf) {
        return HFONT{};
    }
    return HFONT{make_font(*lplf)};
}

HFONT WINAPI CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int fnWeight,
                        BYTE fbItalic, BYTE fbUnderline, BYTE fbStrikeOut, BYTE fbCharSet,
                        BYTE fbOutputPrecision, BYTE fbClipPrecision, BYTE fbQuality,
                        BYTE fbPitchAndFamily, LPCSTR lpszFace) {
    LOGFONT lf{};
    lf.lfHeight = static_cast<SHORT>(nHeight);
    lf.lfWidth = static_cast<SHORT>(nWidth);
    lf.lfEscapement = static_cast<SHORT>(nEscapement);
    lf.lfOrientation = static_cast<SHORT>(nOrientation);
    lf.lfWeight = static_cast<SHORT>(fnWeight);
    lf.lfItalic = fbItalic;
    lf.lfUnderline = fbUnderline;
    lf.lfStrikeOut = fbStrikeOut;
    lf.lfCharSet = fbCharSet;
    lf.lfOutPrecision = fbOutputPrecision;
    lf.lfClipPrecision = fbClipPrecision;
    lf.lfQuality = fbQuality;
    lf.lfPitchAndFamily = fbPitchAndFamily;
    if (lpszFace) {
        // Copying one character less than the array holds leaves the last zero of the cleared
        // structure in place, so a longer name is cut but still terminated.
        std::strncpy(lf.lfFaceName, lpszFace, LF_FACESIZE - 1);
    }
    return CreateFontIndirect(&lf);
}

COLORREF WINAPI GetNearestColor(HDC hdc, COLORREF cr) {
    Dc* dc = dc_of(hdc);
    if (!dc) {
        return CLR_INVALID;
    }
    // The answer is the colour drawing would really use: on a monochrome DC red comes back as
    // black, and a palette index comes back as the RGB it stands for.
    return colorref_from_pixel(device_pixel(*dc, cr));
}

BOOL WINAPI UnrealizeObject(HGDIOBJ hgdiobj) {
    // Brush patterns are aligned afresh on every use: nothing is kept to forget.
    auto kind = corvane::kernel::handle_table().kind_of(hgdiobj.value());
    return kind == HandleKind::Brush || kind == HandleKind::Palette;
}

int WINAPI EnumObjects(HDC hdc, int nObjectType, GOBJENUMPROC lpObjectFunc, LPARAM lParam) {
    if (!dc_of(hdc) || !lpObjectFunc || (nObjectType != OBJ_PEN && nObjectType != OBJ_BRUSH)) {
        return 0;
    }
    // The sixteen colours: the default palette without its four extra colours.
    const auto& palette = default_palette();
    // Starts non-zero so that the loop runs. A callback returning 0 stops the enumeration, and the
    // last callback's value is the result.
    int result = 1;
    for (std::size_t i = 0; i < palette.size() && result != 0; ++i) {
        if (i >= 8 && i < 12) {
            continue;
        }
        // Both structures live for one pass of the loop, so the callback must copy what it wants
        // to keep.
        LOGPEN pen{PS_SOLID, {1, 0}, palette[i]};
        LOGBRUSH brush{BS_SOLID, palette[i], 0};
        result = nObjectType == OBJ_PEN ? lpObjectFunc(&pen, lParam) : lpObjectFunc(&brush, lParam);
    }
    return result;
}

// ---- Selection --------------------------------------------------------------

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ hgdiobj) {
    Dc* dc = dc_of(hdc);
    if (!dc) {
        return HGDIOBJ{};
    }
    WORD h = hgdiobj.value();
    // The DC stores handles, not pointers. The previous handle is returned so that the caller can
    // select it again when done.
    auto swap = [&](WORD& slot) {
        WORD old = slot;
        slot = h;
        return HGDIOBJ{old};
    };
    switch (corvane::kernel::handle_table().kind_of(h)) {
    case HandleKind::Pen:
        return swap(dc->st.pen);
    case HandleKind::Brush:
        return swap(dc->st.brush);
    case HandleKind::Font:
        return swap(dc->st.font);
    case HandleKind::Bitmap: {
        BitmapObject* bitmap = bitmap_of(h);
        // A bitmap can be in one memory DC at a time. Selecting it again into the DC that already
        // holds it is allowed; a display DC or a second memory DC gets a null handle and stays
        // unchanged.
        if (dc->kind != DcKind::Memory || (bitmap->selected_in && bitmap->selected_in != dc)) {
            return HGDIOBJ{};
        }
        // Read before attach_bitmap runs, while the DC still names the earlier bitmap.
        WORD old = dc->st.bitmap;
        attach_bitmap(*dc, bitmap);
        return HGDIOBJ{old};
    }
    case HandleKind::Region:
        // For a region the value returned is SelectClipRgn's result code in the form of a handle,
        // not the previous region, so it must not be selected back or deleted.
        return HGDIOBJ{static_cast<WORD>(SelectClipRgn(hdc, HRGN{h}))};
    default:
        return HGDIOBJ{};
    }
}

BOOL WINAPI DeleteObject(HGDIOBJ hgdiobj) {
    WORD h = hgdiobj.value();
    HandleKind kind = corvane::kernel::handle_table().kind_of(h);
    switch (kind) {
    case HandleKind::Pen:
    case HandleKind::Brush:
    case HandleKind::Font:
    case HandleKind::Bitmap:
    case HandleKind::Region:
    case HandleKind::Palette:
        break;
    default:
        return FALSE;
    }
    Object* object = object_of<Object>(h, kind);
    // Deleting a stock object reports success but leaves it alive, since its handle is shared by
    // everyone who asks GetStockObject for it.
    if (!object->stock) {
        destroy_object(object);
    }
    return TRUE;
}

int WINAPI GetObject(HGDIOBJ hgdiobj, int cbBuffer, void FAR* lpvObject) {
    WORD h = hgdiobj.value();
    // A null buffer asks for the full size. Otherwise at most cbBuffer bytes are copied: a
    // negative count copies nothing, a short buffer gets the leading part, and a large one gets no
    // more than the structure.
    auto copy = [&](const void* data, int size) {
        if (!lpvObject) {
            return size;
        }
        int n = std::clamp(cbBuffer, 0, size);
        std::memcpy(lpvObject, data, static_cast<std::size_t>(n));
        return n;
    };
    switch (corvane::kernel::handle_table().kind_of(h)) {
    case HandleKind::Pen:
        // The lookup needs no null check here or in the cases below, because kind_of has just
        // confirmed the handle's kind.
        return copy(&pen_of(h)->log, sizeof(LOGPEN));
    case HandleKind::Brush:
        return copy(&brush_of(h)->log, sizeof(LOGBRUSH));
    case HandleKind::Font:
        return copy(&font_of(h)->log, sizeof(LOGFONT));
    case HandleKind::Bitmap: {
        const BitmapObject& b = *bitmap_of(h);
        int w = b.pixels.width();
        BITMAP bm{};
        bm.bmWidth = static_cast<SHORT>(w);
        bm.bmHeight = static_cast<SHORT>(b.pixels.height());
        // Monochrome rows are reported as padded to 16 bits: a width of 17 gives 32 / 16 * 2 = 4
        // bytes. Colour rows take four bytes a pixel, so the same width gives 68.
        bm.bmWidthBytes = static_cast<SHORT>(b.mono ? (w + 15) / 16 * 2 : w * 4);
        bm.bmPlanes = 1;
        bm.bmBitsPixel = b.mono ? 1 : 32;
        return copy(&bm, sizeof(BITMAP));
    }
    case HandleKind::Palette: {
        // A palette reports just its number of entries, as one WORD, not the colours.
        auto entries = static_cast<WORD>(palette_of(h)->entries.size());
        return copy(&entries, sizeof(WORD));
    }
    default:
        return 0;
    }
}
