// Text: TextOut and ExtTextOut with alignment, background and quarter-turn
// escapement, extents and metrics, and the measuring helper for USER.
#include <algorithm>
#include <climits>
#include <cstring>

#include "corvane/gdi/text.h"
#include "font.h"
#include "internal.h"

using namespace corvane::gdi;
using namespace corvane::gdi::detail;

namespace {

// A null string has length 0 whatever the count says. A negative count means the string ends at
// its NUL, so -1 with "abc" gives 3; any other count is used as it stands, without looking for a
// terminator.
int string_length(LPCSTR s, int count) {
    if (!s) {
        return 0;
    }
    return count < 0 ? static_cast<int>(std::strlen(s)) : count;
}

// Where each character moves the pen: the caller's dx, or the glyph's advance
// plus the character extra, with SetTextJustification's break extra shared by
// the break characters (break_extra / break_count each, one more for the first
// break_extra % break_count of them).
std::vector<int> advances(const Dc& dc, RealFont& font, const unsigned char* s, int n,
                          const int* dx) {
    std::vector<int> out(static_cast<std::size_t>(n));
    // The caller's distances replace everything: glyph advances, character extra and break extra
    // play no part. The array must hold n entries.
    if (dx) {
        std::copy(dx, dx + n, out.begin());
        return out;
    }
    const int count = dc.st.break_count, extra = dc.st.break_extra;
    const unsigned char break_char = font.metrics().break_char;
    for (int i = 0, breaks = 0; i < n; ++i) {
        int a = font.glyph(s[i]).advance + dc.st.char_extra;
        // The test of count also guards the division. With extra 7 and count 3 the breaks get 3,
        // 2, 2; with -7 they get -3, -2, -2, since quotient and remainder both keep the sign.
        // Breaks past the count still get the quotient, and counting starts afresh on each call.
        if (count > 0 && s[i] == break_char) {
            a += extra / count + (breaks < std::abs(extra % count) ? (extra < 0 ? -1 : 1) : 0);
            ++breaks;
        }
        out[static_cast<std::size_t>(i)] = a;
    }
    return out;
}

// The distance the pen travels, not the extent of the ink: a glyph that overhangs its advance does
// not widen it.
int run_width(const std::vector<int>& adv) {
    int pen = 0;
    for (int a : adv) {
        pen += a;
    }
    return pen;
}

// An upright glyph whose cell starts at surface pixel (x, y), in the ink
// colour, within `rects` (the parts of the clip the text can reach), run by
// run; returns the pixels written.
std::uint64_t blit_glyph(Dc& dc, const Glyph& g, int x, int y, const std::vector<RECT>& rects,
                         std::uint32_t ink) {
    const RECT box{x, y, x + g.width, y + g.height};
    std::uint64_t written = 0;
    for (const RECT& c : rects) {
        const RECT r = intersect_rect(c, box);
        if (rect_empty(r)) {
            continue;
        }
        // Once one rectangle holds the whole cell, the others have nothing left to add, so this
        // branch returns instead of going on with the loop.
        if (r.left == box.left && r.top == box.top && r.right == box.right &&
            r.bottom == box.bottom) { // the whole glyph: no run needs cutting
            for (const Glyph::Span& s : g.spans) {
                std::uint32_t* d = dc.surface->row(y + s.y) + x;
                for (int px = s.left; px < s.right; ++px) {
                    d[px] = ink;
                }
                written += static_cast<std::uint64_t>(s.right - s.left);
            }
            return written;
        }
        for (const Glyph::Span& s : g.spans) {
            const int py = y + s.y;
            if (py < r.top || py >= r.bottom) {
                continue;
            }
            // Cuts the run to the rectangle. With x 10, a run of columns 2 to 8 and a rectangle
            // from 14 to 30, pixels 14 up to 18 are written, four in all.
            const int left = std::max(x + s.left, static_cast<int>(r.left));
            const int right = std::min(x + s.right, static_cast<int>(r.right));
            if (left >= right) {
                continue;
            }
            std::uint32_t* d = dc.surface->row(py);
            for (int px = left; px < right; ++px) {
                d[px] = ink;
            }
            written += static_cast<std::uint64_t>(right - left);
        }
    }
    return written;
}

// The rectangles of the clip, within the limit if any, that the cells of the
// upright glyphs reach when the run starts at `origin` (the top of its cell).
std::vector<RECT> clip_reached(Dc& dc, RealFont& font, const unsigned char* s, int n,
                               const std::vector<int>& adv, POINT origin, const RECT* limit) {
    // Starts inside out, so the first glyph's cell replaces all four sides. The caller passes at
    // least one character.
    RECT box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    // The pen must move before i does: the advance added is that of the character just handled.
    // The drawing loops in ExtTextOut step the same way, which keeps this box in line with what
    // they draw.
    for (int i = 0, pen = 0; i < n; pen += adv[static_cast<std::size_t>(i)], ++i) {
        const Glyph& g = font.glyph(s[i]);
        const int x = origin.x + pen + g.left, y = origin.y + g.top;
        box = RECT{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + g.width),
                   std::max(box.bottom, y + g.height)};
    }
    // Narrowing the box here puts the limit into the returned rectangles, so blit_glyph needs no
    // limit test of its own.
    if (limit) {
        box = intersect_rect(box, *limit);
    }
    std::vector<RECT> reach;
    for_each_clipped(dc.clip(), box, [&](const RECT& r) { reach.push_back(r); });
    return reach;
}

// A DC whose font handle yields no font object counts as upright.
int quarter_turns_of(const Dc& dc) {
    const FontObject* f = font_of(dc.st.font);
    return f ? quarter_turns(f->log.lfEscapement) : 0;
}

// Upright offsets (u along the text, v down from its top) turned by the escapement,
// for the pixel whose top-left corner is (u, v).
POINT turn(int q, int u, int v) {
    // The -1 is there because a turn moves a pixel's top-left corner to another corner. For one
    // quarter turn, pixel (0, 0) goes to (0, -1) and (5, 2) to (2, -6), so the text runs up the
    // screen; three turns run it down.
    switch (q) {
    case 1:
        return {v, -1 - u};
    case 2:
        return {-1 - u, -1 - v};
    case 3:
        return {-1 - v, u};
    default:
        return {u, v};
    }
}

// The upright rectangle [u0, u1) x [v0, v1) turned, as a rectangle of offsets.
RECT turn_rect(int q, int u0, int v0, int u1, int v1) {
    // turn maps pixels, not edges, so the first and last pixels are turned and the far side is
    // opened again with + 1. For q 1, [0, 10) x [0, 4) gives corners (0, -1) and (3, -10), hence
    // left 0, top -10, right 4, bottom 0.
    POINT a = turn(q, u0, v0), b = turn(q, u1 - 1, v1 - 1);
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1,
                std::max(a.y, b.y) + 1};
}

void fill_clipped(Dc& dc, RECT area, const RECT* limit, std::uint32_t pixel) {
    if (limit) {
        area = intersect_rect(area, *limit);
    }
    fill_rect(dc, area, pixel);
}

} // namespace

BOOL WINAPI ExtTextOut(HDC hdc, int nXStart, int nYStart, UINT fuOptions, const RECT FAR* lprc,
                       LPCSTR lpszString, UINT cbString, int FAR* lpDx) {
    Dc* dc = dc_of(hdc);
    if (!dc) {
        return FALSE;
    }
    std::optional<RECT> rect;
    if (lprc) {
        rect =
            RECT{dc->sx(lprc->left), dc->sy(lprc->top), dc->sx(lprc->right), dc->sy(lprc->bottom)};
    }
    std::uint32_t bk = device_pixel(*dc, dc->st.bk_color);
    // Comes before the test for an empty string, so a call with no text still fills the rectangle.
    // It depends on the flag alone, not on the background mode.
    if ((fuOptions & ETO_OPAQUE) && rect) {
        fill_rect(*dc, *rect, bk);
    }
    // A null string draws nothing even with a count, and that is still success.
    int n = lpszString ? static_cast<int>(cbString) : 0;
    if (n <= 0) {
        return TRUE;
    }

    RealFont& font = dc_font(*dc);
    const FontMetrics& m = font.metrics();
    const auto* text = reinterpret_cast<const unsigned char*>(lpszString);
    const std::vector<int> adv = advances(*dc, font, text, n, lpDx);
    const int width = run_width(adv);
    int q = quarter_turns_of(*dc);

    UINT align = dc->st.text_align;
    bool update_cp = (align & TA_UPDATECP) != 0;
    POINT ref = update_cp ? dc->st.position : POINT{nXStart, nYStart};
    // The centre and baseline values contain the bits of right and bottom, so they are compared
    // whole and tested first; a plain bit test would take centred text for right-aligned. For a
    // width of 51, centring starts at -25. These are upright offsets, turned later.
    int u0 = (align & TA_CENTER) == TA_CENTER ? -width / 2 : (align & TA_RIGHT) ? -width : 0;
    int v0 = (align & TA_BASELINE) == TA_BASELINE ? -m.ascent : (align & TA_BOTTOM) ? -m.height : 0;
    // Only the reference point is mapped to the surface; the offsets from it are already in
    // pixels.
    int ox = dc->sx(ref.x), oy = dc->sy(ref.y);
    const RECT* limit = (fuOptions & ETO_CLIPPED) && rect ? &*rect : nullptr;

    // Must come before the glyphs, or it would paint over them. The box spans the advances and one
    // cell height, so ink overhanging the run gets no background.
    if (dc->st.bk_mode == OPAQUE) {
        RECT box = turn_rect(q, u0, v0, u0 + width, v0 + m.height);
        fill_clipped(*dc, RECT{ox + box.left, oy + box.top, ox + box.right, oy + box.bottom}, limit,
                     bk);
    }

    std::uint32_t ink = device_pixel(*dc, dc->st.text_color);
    ClipTest clip(*dc);
    RECT text_box = turn_rect(q, u0, v0 - m.height, u0 + width + m.max_width, v0 + 2 * m.height);
    text_box =
        RECT{ox + text_box.left, oy + text_box.top, ox + text_box.right, oy + text_box.bottom};
    // With a limit each pixel is tested, even where the clip covers the whole box.
    bool unclipped = !limit && clip.covers(text_box);
    std::uint64_t written = 0;
    // Takes upright offsets and turns them, so turned glyphs and the underline and strikeout share
    // it. The tests come before the surface row is touched.
    auto plot = [&](int u, int v) {
        POINT p = turn(q, u, v);
        int x = ox + p.x, y = oy + p.y;
        if (!unclipped) {
            if (!clip(x, y)) {
                return;
            }
            if (limit &&
                (x < limit->left || x >= limit->right || y < limit->top || y >= limit->bottom)) {
                return;
            }
        }
        dc->surface->row(y)[x] = ink;
        ++written;
    };
    if (q == 0) { // upright: the glyphs' runs, clipped a rectangle at a time
        const std::vector<RECT> reach =
            clip_reached(*dc, font, text, n, adv, POINT{ox + u0, oy + v0}, limit);
        for (int i = 0, pen = 0; i < n; pen += adv[static_cast<std::size_t>(i)], ++i) {
            const Glyph& g = font.glyph(text[i]);
            written += blit_glyph(*dc, g, ox + u0 + pen + g.left, oy + v0 + g.top, reach, ink);
        }
    } else {
        for (int i = 0, pen = 0; i < n; pen += adv[static_cast<std::size_t>(i)], ++i) {
            const Glyph& g = font.glyph(text[i]);
            for (int y = 0; y < g.height; ++y) {
                // The ink map holds one byte per pixel, in rows of g.width with no padding. Turned
                // text uses it because a horizontal run does not stay a left-to-right run once
                // turned.
                const std::uint8_t* row = g.ink.data() + static_cast<std::size_t>(y * g.width);
                for (int x = 0; x < g.width; ++x) {
                    if (row[x]) {
                        plot(u0 + pen + g.left + x, v0 + g.top + y);
                    }
                }
            }
        }
    }
    const LOGFONT* lf = font_of(dc->st.font) ? &font_of(dc->st.font)->log : nullptr;
    // Each line is one pixel thick and as long as the advances, so it also crosses spaces. Where
    // it meets glyph ink, the pixel is counted again in `written`.
    if (lf && (lf->lfUnderline || lf->lfStrikeOut)) {
        for (int u = u0; u < u0 + width; ++u) {
            if (lf->lfUnderline) {
                plot(u, v0 + font.underline_row());
            }
            if (lf->lfStrikeOut) {
                plot(u, v0 + font.strikeout_row());
            }
        }
    }
    count_pixels(written);

    // Right-aligned text moves the position back by its width and centred text leaves it alone.
    // With left alignment, width 30 and one quarter turn, the step is (0, -30), up the screen.
    if (update_cp) {
        // The current position moves past the text, along its direction.
        int along = (align & TA_CENTER) == TA_CENTER ? 0 : (align & TA_RIGHT) ? -width : width;
        POINT step = q == 1   ? POINT{0, -along}
                     : q == 2 ? POINT{-along, 0}
                     : q == 3 ? POINT{0, along}
                              : POINT{along, 0};
        dc->st.position = POINT{ref.x + step.x, ref.y + step.y};
    }
    return TRUE;
}

// The count is settled here because ExtTextOut does not take a negative one as "up to the NUL"; it
// would draw nothing.
BOOL WINAPI TextOut(HDC hdc, int nXStart, int nYStart, LPCSTR lpszString, int cbString) {
    int n = string_length(lpszString, cbString);
    return ExtTextOut(hdc, nXStart, nYStart, 0, nullptr, lpszString, static_cast<UINT>(n), nullptr);
}

// A null or empty string succeeds with width 0 and the font's full cell height. Escapement is
// ignored: the size is that of the upright run.
BOOL WINAPI GetTextExtentPoint(HDC hdc, LPCSTR lpszString, int cbString, SIZE FAR* lpSize) {
    Dc* dc = dc_of(hdc);
    if (!dc || !lpSize) {
        return FALSE;
    }
    *lpSize = text_extent(
        hdc, std::string_view(lpszString ? lpszString : "",
                              static_cast<std::size_t>(string_length(lpszString, cbString))));
    return TRUE;
}

// Width goes in the low word and height in the high word, each cut to 16 bits: 100 by 16 gives
// 0x00100064. Failure gives 0.
DWORD WINAPI GetTextExtent(HDC hdc, LPCSTR lpszString, int cbString) {
    SIZE size{};
    if (!GetTextExtentPoint(hdc, lpszString, cbString, &size)) {
        return 0;
    }
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy)));
}

BOOL WINAPI GetTextMetrics(HDC hdc, TEXTMETRIC FAR* lptm) {
    Dc* dc = dc_of(hdc);
    if (!dc || !lptm) {
        return FALSE;
    }
    const FontMetrics& m = dc_font(*dc).metrics();
    const FontObject* f = font_of(dc->st.font);
    const TEXTMETRIC tm = text_metrics(m, f ? f->log : LOGFONT{});
    *lptm = tm;
    return TRUE;
}

// The buffer size includes the terminator but the result does not: a nine-letter name in a buffer
// of 4 leaves three letters and returns 3.
int WINAPI GetTextFace(HDC hdc, int cbBuffer, LPSTR lpszFace) {
    Dc* dc = dc_of(hdc);
    if (!dc || !lpszFace || cbBuffer <= 0) {
        return 0;
    }
    const std::string& face = dc_font(*dc).request().face;
    auto n = std::min<std::size_t>(face.size(), static_cast<std::size_t>(cbBuffer - 1));
    std::memcpy(lpszFace, face.data(), n);
    lpszFace[n] = 0;
    return static_cast<int>(n);
}

namespace {

// Calls `call` for each listed font until it answers 0; returns the last answer.
template <class F> int each_font(HDC hdc, LPCSTR face, bool has_callback, F call) {
    if (!dc_of(hdc) || !has_callback) {
        return 0;
    }
    // An empty list therefore answers 1, while a bad DC or a missing callback answers 0.
    int result = 1;
    for (const ListedFont& f : list_fonts(face)) {
        result = call(f);
        if (result == 0) {
            break;
        }
    }
    return result;
}

// strncpy leaves no terminator when the name fills the space, so the last byte is set by hand. The
// size must be at least 1.
void copy_name(char* to, std::size_t size, const std::string& name) {
    std::strncpy(to, name.c_str(), size - 1);
    to[size - 1] = 0;
}

} // namespace

int WINAPI EnumFonts(HDC hdc, LPCSTR lpszFace, OLDFONTENUMPROC lpFontFunc, LPARAM lParam) {
    return each_font(hdc, lpszFace, lpFontFunc != nullptr, [&](const ListedFont& f) {
        return lpFontFunc(&f.log, &f.metrics, f.type, lParam);
    });
}

int WINAPI EnumFontFamilies(HDC hdc, LPCSTR lpszFamily, FONTENUMPROC lpEnumFontFamProc,
                            LPARAM lParam) {
    return each_font(hdc, lpszFamily, lpEnumFontFamProc != nullptr, [&](const ListedFont& f) {
        ENUMLOGFONT elf{};
        elf.elfLogFont = f.log;
        // Weights from FW_SEMIBOLD up are called bold, so a medium weight is styled "Regular".
        // Only bold or italic faces get the style added to their full name.
        const bool bold = f.log.lfWeight >= FW_SEMIBOLD;
        const bool italic = f.log.lfItalic != 0;
        const std::string style = bold && italic ? "Bold Italic"
                                  : bold         ? "Bold"
                                  : italic       ? "Italic"
                                                 : "Regular";
        copy_name(elf.elfStyle, sizeof elf.elfStyle, style);
        std::string full = f.log.lfFaceName;
        if (bold || italic) {
            full += " " + style;
        }
        copy_name(elf.elfFullName, sizeof elf.elfFullName, full);
        NEWTEXTMETRIC ntm{};
        // NEWTEXTMETRIC begins with the same fields as TEXTMETRIC, so copying that many bytes
        // fills the common part. The ntm fields after it stay zero unless the font is TrueType.
        std::memcpy(&ntm, &f.metrics, sizeof f.metrics);
        if (f.type == TRUETYPE_FONTTYPE) {
            ntm.ntmFlags = (bold ? NTM_BOLD : 0) | (italic ? NTM_ITALIC : 0);
            if (!bold && !italic) {
                ntm.ntmFlags = NTM_REGULAR;
            }
            ntm.ntmSizeEM = static_cast<UINT>(f.real.em_units);
            ntm.ntmCellHeight = static_cast<UINT>(f.real.cell_units);
            ntm.ntmAvgWidth = static_cast<UINT>(f.real.ave_width_units);
        }
        return lpEnumFontFamProc(&elf, &ntm, f.type, lParam);
    });
}

int WINAPI AddFontResource(LPCSTR lpszFilename) {
    return add_font_file(lpszFilename);
}

BOOL WINAPI RemoveFontResource(LPCSTR lpszFile) {
    return remove_font_file(lpszFile) ? TRUE : FALSE;
}

// The range includes both ends, so 65 to 90 needs room for 26 widths. These are bare glyph
// advances, without the character and break extras that GetTextExtentPoint adds. The cap of 255
// keeps the cast to a byte exact.
BOOL WINAPI GetCharWidth(HDC hdc, UINT uFirstChar, UINT uLastChar, int FAR* lpnWidths) {
    Dc* dc = dc_of(hdc);
    if (!dc || !lpnWidths || uFirstChar > uLastChar || uLastChar > 255) {
        return FALSE;
    }
    RealFont& font = dc_font(*dc);
    for (UINT c = uFirstChar; c <= uLastChar; ++c) {
        lpnWidths[c - uFirstChar] = font.glyph(static_cast<unsigned char>(c)).advance;
    }
    return TRUE;
}

// Rounds to the nearest whole number, halves away from zero: 7 * 3 / 2 gives 11 and -7 * 3 / 2
// gives -11. A result of -1 may be a true quotient as well as an error.
int WINAPI MulDiv(int nMultiplicand, int nMultiplier, int nDivisor) {
    if (nDivisor == 0) {
        return -1;
    }
    long long p = static_cast<long long>(nMultiplicand) * nMultiplier;
    long long d = nDivisor;
    // Moving the sign to the product keeps d positive, which adding d / 2 for the rounding relies
    // on.
    if (d < 0) {
        p = -p;
        d = -d;
    }
    long long r = p >= 0 ? (p + d / 2) / d : -((-p + d / 2) / d);
    // The result must fit 16 bits though int is wider: 300 * 300 / 2 is 45000 and answers -1.
    if (r < -32768 || r > 32767) {
        return -1;
    }
    return static_cast<int>(r);
}

namespace corvane::gdi {

// Measures with the same advances that text drawn without a dx array uses, so the width matches
// the pen's travel there. Each character carries the character extra, the last one too: four
// characters with an extra of 2 grow by 8.
SIZE text_extent(HDC hdc, std::string_view text) {
    Dc* dc = dc_of(hdc);
    if (!dc) {
        return SIZE{0, 0};
    }
    RealFont& font = dc_font(*dc);
    const int width =
        run_width(advances(*dc, font, reinterpret_cast<const unsigned char*>(text.data()),
                           static_cast<int>(text.size()), nullptr));
    return SIZE{width, font.metrics().height};
}

} // namespace corvane::gdi
