// Logical palettes on a true-colour display: tables of colours that
// PALETTEINDEX reads in the DC they are selected into. There is no system
// palette, so realising maps nothing and nothing on the screen changes colour.
#include <algorithm>
#include <utility>

#include "internal.h"

using namespace corvane::gdi::detail;

namespace {

// A palette the caller may change: not the stock one.
PaletteObject* changeable(HPALETTE hpal) {
    PaletteObject* p = palette_of(hpal.value());
    // An unknown handle and the stock palette both give null, so callers refuse the two in the
    // same way.
    return p && !p->stock ? p : nullptr;
}

// The entries from `start` that exist of the `count` asked for.
UINT entries_within(const PaletteObject& p, UINT start, UINT count) {
    const auto size = static_cast<UINT>(p.entries.size());
    // Testing start first keeps the unsigned subtraction from wrapping. With 16 entries, start 14
    // and count 5 give 2, and start 16 gives 0.
    return start < size ? std::min<UINT>(count, static_cast<UINT>(size - start)) : 0;
}

} // namespace

HPALETTE WINAPI CreatePalette(const LOGPALETTE FAR* lplgpl) {
    // Refusing a count of zero means a palette made here has an entry 0, which
    // GetNearestPaletteIndex takes as its first candidate.
    if (!lplgpl || lplgpl->palVersion != 0x300 || lplgpl->palNumEntries == 0) {
        return HPALETTE{};
    }
    auto palette = std::make_unique<PaletteObject>();
    // The entries are copied, so the caller may free or reuse its LOGPALETTE afterwards.
    palette->entries.assign(lplgpl->palPalEntry, lplgpl->palPalEntry + lplgpl->palNumEntries);
    PaletteObject* p = enter(std::move(palette));
    return p ? HPALETTE{p->handle} : HPALETTE{};
}

HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE hpal, BOOL /*bForceBackground*/) {
    Dc* dc = dc_of(hdc);
    // Both handles are checked before the exchange, so a failed call leaves the DC's current
    // palette selected.
    if (!dc || !palette_of(hpal.value())) {
        return HPALETTE{};
    }
    // The caller gets the palette that was selected before, and can select it again to restore the
    // DC.
    return HPALETTE{std::exchange(dc->st.palette, hpal.value())};
}

UINT WINAPI RealizePalette(HDC /*hdc*/) {
    return 0;
}

UINT WINAPI GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT nEntries, PALETTEENTRY FAR* lppe) {
    const PaletteObject* p = palette_of(hpal.value());
    if (!p) {
        return 0;
    }
    if (!lppe) {
        // Without a buffer the call asks for the palette's size; iStart and nEntries are ignored.
        return static_cast<UINT>(p->entries.size());
    }
    const UINT n = entries_within(*p, iStart, nEntries);
    std::copy_n(p->entries.begin() + iStart, n, lppe);
    return n;
}

UINT WINAPI SetPaletteEntries(HPALETTE hpal, UINT iStart, UINT nEntries,
                              const PALETTEENTRY FAR* lppe) {
    PaletteObject* p = changeable(hpal);
    if (!p || !lppe) {
        return 0;
    }
    // A run that passes the end is cut short, not refused, and the return value tells how many
    // entries were stored.
    const UINT n = entries_within(*p, iStart, nEntries);
    std::copy_n(lppe, n, p->entries.begin() + iStart);
    return n;
}

UINT WINAPI GetNearestPaletteIndex(HPALETTE hpal, COLORREF crColor) {
    const PaletteObject* p = palette_of(hpal.value());
    if (!p) {
        return 0xFFFF;
    }
    const COLORREF c = plain_rgb(crColor);
    // Squared distance is enough because only the order matters. From (255,0,0) to (250,10,0) it
    // is 25 + 100 = 125, and the largest, 3 * 255 * 255, fits an int.
    auto distance = [c](const PALETTEENTRY& e) {
        const int r = GetRValue(c) - e.peRed, g = GetGValue(c) - e.peGreen,
                  b = GetBValue(c) - e.peBlue;
        return r * r + g * g + b * b;
    };
    UINT best = 0;
    for (UINT i = 1; i < p->entries.size(); ++i) {
        // The strict comparison keeps the lowest index when several entries are equally near.
        if (distance(p->entries[i]) < distance(p->entries[best])) {
            best = i;
        }
    }
    return best;
}

void WINAPI AnimatePalette(HPALETTE hpal, UINT iStart, UINT nEntries,
                           const PALETTEENTRY FAR* lppe) {
    PaletteObject* p = changeable(hpal);
    if (!p || !lppe) {
        return;
    }
    const UINT n = entries_within(*p, iStart, nEntries);
    for (UINT i = 0; i < n; ++i) {
        PALETTEENTRY& e = p->entries[iStart + i];
        // Entries without PC_RESERVED are skipped, but lppe still advances with them. The flags
        // are overwritten too, so an entry given flags without PC_RESERVED is passed over by later
        // calls.
        if (e.peFlags & PC_RESERVED) {
            e = lppe[i];
        }
    }
}

BOOL WINAPI ResizePalette(HPALETTE hpal, UINT nEntries) {
    PaletteObject* p = changeable(hpal);
    if (!p || nEntries == 0) {
        return FALSE;
    }
    // Shrinking drops the entries at the end. Growing adds black ones with no flags, which
    // AnimatePalette leaves alone until SetPaletteEntries marks them reserved.
    p->entries.resize(nEntries, PALETTEENTRY{0, 0, 0, 0});
    return TRUE;
}

UINT WINAPI GetSystemPaletteEntries(HDC /*hdc*/, UINT /*iStart*/, UINT /*nEntries*/,
                                    PALETTEENTRY FAR* /*lppe*/) {
    return 0;
}

int WINAPI UpdateColors(HDC hdc) {
    return dc_of(hdc) ? 1 : 0;
}
